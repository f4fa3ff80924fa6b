#pragma once

#include "gui/look/KelCLAF_Base.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace testhelpers
{
// The program draws every text with its own embedded faces, chosen by name
// ("Medium", "Numb", ...) through the default look-and-feel that an open
// editor sets. A test program holds this for its whole run, so that panels
// and looks drawn without an editor use those faces too: otherwise each face
// name would be looked up among the machine's fonts, and a test that
// measures text would pass or fail by the fonts installed.
class ProgramFaces
{
public:
    ProgramFaces()
    {
        juce::LookAndFeel::setDefaultLookAndFeel (&base.get());
        juce::Typeface::clearTypefaceCache();
    }

    ~ProgramFaces()
    {
        if (&juce::LookAndFeel::getDefaultLookAndFeel() == &base.get())
            juce::LookAndFeel::setDefaultLookAndFeel (nullptr);

        juce::Typeface::clearTypefaceCache();
    }

private:
    juce::SharedResourcePointer<KelCLAF_Base> base;

    JUCE_DECLARE_NON_COPYABLE (ProgramFaces)
};

// For a test about the framework's own default look (what a host process has
// while no editor is open): the machine's fonts answer face names while it
// lives, and the program's faces come back after it.
class FrameworkDefaultLook
{
public:
    FrameworkDefaultLook() : previous (&juce::LookAndFeel::getDefaultLookAndFeel())
    {
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
        juce::Typeface::clearTypefaceCache();
    }

    ~FrameworkDefaultLook()
    {
        juce::LookAndFeel::setDefaultLookAndFeel (previous.get());
        juce::Typeface::clearTypefaceCache();
    }

private:
    juce::WeakReference<juce::LookAndFeel> previous;

    JUCE_DECLARE_NON_COPYABLE (FrameworkDefaultLook)
};
} // namespace testhelpers
