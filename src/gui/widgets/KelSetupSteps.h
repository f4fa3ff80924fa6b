#pragma once

#include "gui/widgets/AniControls.h"
#include "gui/widgets/KelGuiPalette.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The short set-up steps that panels run on rows of like controls: make the
// control a visible child, give it its text, look, tooltip, drawing
// properties and colours. Numbers go into the properties as the float the
// caller gave, widened to double.

// Visible child of parent, text without notification, justification, not
// editable, text colour, "fontsize" and "fontface".
void setupLabel (juce::Label& label, const juce::String& text, juce::Colour colour, float fontSize,
                 const juce::String& fontFace, juce::Justification justification, juce::Component& parent);

// Visible child of parent with its text, the click-toggle behaviour given,
// "fontsize" and "cornerfactor" and the on, off, text-on and text-off colours.
void setupTextButton (juce::TextButton& button, const juce::String& text, bool clickingToggles, float fontSize,
                      float cornerFactor, juce::Colour on, juce::Colour off, juce::Colour textOn,
                      juce::Colour textOff, juce::Component& parent);

// As setupTextButton with clicking toggling the state, and the radio group
// when radioGroupId is above 0.
void setupChoiceButton (juce::TextButton& button, const juce::String& text, float fontSize, float cornerFactor,
                        int radioGroupId, juce::Colour on, juce::Colour off, juce::Colour textOn,
                        juce::Colour textOff, juce::Component& parent);

// The steps of the owners that build their controls in a loop. Each takes the
// owner, the look the owner holds for these controls, and the control.
namespace kelsetup
{
inline constexpr int buttonRadioGroup = 1000;

inline const juce::String bankTooltip { "Selects the pattern bank (each bank contains 8 patterns )" };
inline const juce::String patternTooltip { "Parameters of the sampler units and Step FX (except fx types) will be "
                                           "stored in a pattern.  Right-click to open the edit menu" };

// A lane strip's Dice button; the owner adds its icon and hover colours.
void laneButton (juce::Component& owner, juce::LookAndFeel& flatButtonLook, const KelGuiPalette&,
                 juce::TextButton& button, const juce::String& text);

// One of the centre tab buttons; the owner sets each tab's tooltip.
void tabButton (juce::Component& owner, juce::LookAndFeel& tabLook, const KelGuiPalette&,
                juce::TextButton& button, const juce::String& text);

// One of the pattern bank buttons "A" to "D".
void bankButton (juce::Component& owner, juce::LookAndFeel& bankLook, const KelGuiPalette&,
                 juce::TextButton& button, const juce::String& text);

// One of the eight pattern buttons of a bank.
void patternButton (juce::Component& owner, juce::LookAndFeel& bankLook, const KelGuiPalette&,
                    juce::TextButton& button, const juce::String& text);

// One of the per-step menus of the step menu panel.
void stepComboBox (juce::Component& owner, juce::LookAndFeel& stepMenuLook, const KelGuiPalette&, AniCombo& combo);
} // namespace kelsetup
