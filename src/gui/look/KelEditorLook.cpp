#include "gui/look/KelEditorLook.h"

namespace
{
// Editors are built and destroyed on the message thread only.
int openEditors = 0;
} // namespace

KelEditorLook::KelEditorLook()
{
    JUCE_ASSERT_MESSAGE_THREAD

    if (openEditors++ == 0)
    {
        juce::LookAndFeel::setDefaultLookAndFeel (&base.get());
        juce::Typeface::clearTypefaceCache();
    }
}

KelEditorLook::~KelEditorLook()
{
    JUCE_ASSERT_MESSAGE_THREAD

    // Runs before the member releases the base: while it is still the default,
    // deleting it would leave the desktop pointing at a dead look-and-feel.
    if (--openEditors == 0)
    {
        if (&juce::LookAndFeel::getDefaultLookAndFeel() == &base.get())
            juce::LookAndFeel::setDefaultLookAndFeel (nullptr);

        juce::Typeface::clearTypefaceCache();
    }
}

int KelEditorLook::getNumOpenEditors() noexcept
{
    return openEditors;
}
