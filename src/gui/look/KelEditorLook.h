#pragma once

#include "gui/look/KelCLAF_Base.h"

// Held by every open editor, as its first member, so that it exists before
// anything in the editor makes a font. The first open editor makes the shared
// KelCLAF_Base the process's default look-and-feel; the last one to close puts
// back the default it found (the framework's, in a host) before the base can
// be deleted.
//
// Fonts reach KelCLAF_Base::getTypefaceForFont only through the default
// look-and-feel, and only when the framework's typeface cache misses, so the
// cache is cleared at both changes: otherwise text resolved before the switch
// keeps the system face, and text after the last editor keeps ours.
class KelEditorLook
{
public:
    KelEditorLook();
    ~KelEditorLook();

    KelCLAF_Base& get() const noexcept { return base.get(); }

    // Editors that hold one now (message thread only).
    static int getNumOpenEditors() noexcept;

private:
    juce::SharedResourcePointer<KelCLAF_Base> base;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KelEditorLook)
};
