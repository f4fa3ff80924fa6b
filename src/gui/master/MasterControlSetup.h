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

class AniButton;
class KelGuiPalette;

// The parts every section of the master and send pages is built from.
namespace mastersection
{
// The upright section title ("EQ", "COMP", "DELAY", ...): light text on the
// vertical-label look, its edge lines in 0xff606060.
void setupTitle (juce::Label& title, const juce::String& text, float fontSize, juce::LookAndFeel& verticalLabelLook,
                 juce::Component& parent);

// The section's "pwr" switch: a toggling icon button on the flat-button look.
void setupPowerButton (AniButton& power, const juce::String& tooltip, juce::LookAndFeel& flatButtonLook,
                       juce::Component& parent);

// A value box of the master chain: a rotary slider drawn as a number box.
void setupValueBox (juce::Slider& box, const juce::String& tooltip, const KelGuiPalette& palette,
                    juce::LookAndFeel& numboxLook, juce::Component& parent);

// One line of caption text, as glyph outlines added to `path`: "Medium" at
// the given point height, left-aligned and vertically centred, squeezed to
// 0.95 at most. An empty area adds nothing.
void addCaption (juce::Path& path, const juce::String& text, juce::Rectangle<float> area, float pointHeight);

// The fill of the section boxes: palette colour 4 brightened by 0.05.
juce::Colour boxColour (const KelGuiPalette& palette);
} // namespace mastersection
