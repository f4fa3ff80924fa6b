#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The set-up the grid panels run on their text buttons: a visible child of
// parent with its text, whether a click toggles it, "fontsize" and
// "cornerfactor", the radio group when above 0 and the on, off, text-on and
// text-off colours.
void setupTextButtonInGroup (juce::TextButton& button, const juce::String& text, bool clickingToggles, float fontSize,
                             float cornerFactor, int radioGroupId, juce::Colour on, juce::Colour off,
                             juce::Colour textOn, juce::Colour textOff, juce::Component& parent);

// A button's hover fade: the base colours and how far each brightens.
class AniButton;
void setHoverColours (AniButton& button, juce::Colour on, juce::Colour off, float onAmount, float offAmount);
