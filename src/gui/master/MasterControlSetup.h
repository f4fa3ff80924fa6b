#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The set-up steps that the master section's panels share.

// A toggling text button: visible child of parent, its text, clicking toggles
// the state, "fontsize" and "cornerfactor" (as doubles) and the on, off,
// text-on and text-off colours; no radio group (setupChoiceButton is the twin
// with one).
void setupButton (juce::TextButton& button, const juce::String& text, float fontSize, float cornerFactor,
                  juce::Colour buttonOn, juce::Colour buttonOff, juce::Colour textOn, juce::Colour textOff,
                  juce::Component& parent);

// A captioned 0..1 rotary knob with a read-only 40 × 20 value box below: as
// setupRotaryKnob, plus the name as the component name (the knob looks draw
// it as the caption), an arc from 1.25π to 2.75π that stops at both ends and
// the text-box text colour.
void setupRotaryKnobWithTextBox (juce::Slider& knob, const juce::String& name, juce::Colour text, juce::Colour thumb,
                                 juce::Colour textBoxOutline, float fontSize, juce::Component& parent);
