#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// SHELL-WIDGET: the animated controls and the tooltip strip are not on this
// branch yet. Until they are, the plain framework controls stand in; each
// marked line is the one place to switch when they arrive.
using ShellAniButton = juce::TextButton;   // SHELL-WIDGET: AniButton
using ShellAniSlider = juce::Slider;       // SHELL-WIDGET: AniSlider

// The hover fade colours of an animated button.
inline void setHoverFade (ShellAniButton&, juce::Colour /*on*/, juce::Colour /*off*/, float /*onAmount*/,
                          float /*offAmount*/)
{
    // SHELL-WIDGET: b.onColour = on; b.offColour = off; b.onAmount = onAmount; b.offAmount = offAmount;
}
