#include "gui/look/KelEditorLook.h"

namespace
{
// Editors are built and destroyed on the message thread only.
int openEditors = 0;

// What was the default before the first editor opened: the framework's own
// look in a host, but a program that draws with our faces throughout keeps
// them after its editors have closed. Weak, in case that look is deleted
// while an editor is open.
juce::WeakReference<juce::LookAndFeel> lookBeforeFirstEditor;
} // namespace

KelEditorLook::KelEditorLook()
{
    JUCE_ASSERT_MESSAGE_THREAD

    if (openEditors++ == 0)
    {
        lookBeforeFirstEditor = &juce::LookAndFeel::getDefaultLookAndFeel();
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
            juce::LookAndFeel::setDefaultLookAndFeel (lookBeforeFirstEditor.get());

        lookBeforeFirstEditor = nullptr;
        juce::Typeface::clearTypefaceCache();
    }
}

int KelEditorLook::getNumOpenEditors() noexcept
{
    return openEditors;
}
