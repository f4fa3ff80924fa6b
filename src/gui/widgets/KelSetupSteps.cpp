/*
 * Applies the same set-up to many controls, so that rows of them match. Small helpers write
 * colours and drawing properties, and the public steps combine them with text, parent and click
 * behaviour. Sizes and faces are stored as named properties on the component, apart from the JUCE
 * colour ids. The steps that take a look only point the control at it; the owner keeps it alive
 * and clears it from the control before the look goes.
 */
#include "gui/widgets/KelSetupSteps.h"

#include "gui/look/KelControlProps.h"

namespace
{
void setButtonColours (juce::TextButton& button, juce::Colour on, juce::Colour off, juce::Colour textOn,
                       juce::Colour textOff)
{
    button.setColour (juce::TextButton::buttonOnColourId, on);
    button.setColour (juce::TextButton::buttonColourId, off);
    button.setColour (juce::TextButton::textColourOnId, textOn);
    button.setColour (juce::TextButton::textColourOffId, textOff);
}

// Stores a drawing number under a property name. The widening is exact, so a reader that casts
// back to float gets the caller's value.
void setNumber (juce::Component& c, const juce::Identifier& id, float value)
{
    c.getProperties().set (id, (double) value);
}

// Takes palette positions instead of colours; a position outside the table gives transparent black
// and no error.
void setPaletteColours (juce::TextButton& button, const KelGuiPalette& palette, int on, int off, int textOn,
                        int textOff)
{
    setButtonColours (button, palette[on], palette[off], palette[textOn], palette[textOff]);
}

// The tab, bank and pattern steps differ only in their text size and tooltip.
void radioRowButton (juce::Component& owner, juce::LookAndFeel& look, const KelGuiPalette& palette,
                     juce::TextButton& button, const juce::String& text, float fontSize)
{
    // JUCE applies a radio group among the children of one parent, so rows that must select
    // independently need different owners: they all use the same group id here.
    owner.addAndMakeVisible (button);
    button.setButtonText (text);
    button.setRadioGroupId (kelsetup::buttonRadioGroup);
    button.setLookAndFeel (&look);
    // Needed for the radio group to work by mouse: without it a click would leave the toggle state
    // unchanged.
    button.setClickingTogglesState (true);
    setNumber (button, kelprops::fontsize, fontSize);
    setPaletteColours (button, palette, 22, 23, 24, 25);
}
} // namespace

void setupLabel (juce::Label& label, const juce::String& text, juce::Colour colour, float fontSize,
                 const juce::String& fontFace, juce::Justification justification, juce::Component& parent)
{
    parent.addAndMakeVisible (label);
    // Set without a notification, so label listeners do not take the initial text for an edit.
    label.setText (text, juce::dontSendNotification);
    label.setJustificationType (justification);
    // Rules out editing by single and by double click; the third flag concerns only what losing
    // focus does to an edit.
    label.setEditable (false, false, false);
    label.setColour (juce::Label::textColourId, colour);
    setNumber (label, kelprops::fontsize, fontSize);
    label.getProperties().set (kelprops::fontface, fontFace);
}

void setupTextButton (juce::TextButton& button, const juce::String& text, bool clickingToggles, float fontSize,
                      float cornerFactor, juce::Colour on, juce::Colour off, juce::Colour textOn,
                      juce::Colour textOff, juce::Component& parent)
{
    // Neither a look nor a tooltip is set here; a caller that wants them adds them afterwards, as
    // ChoiceButtonBase does.
    parent.addAndMakeVisible (button);
    button.setButtonText (text);
    button.setClickingTogglesState (clickingToggles);
    setNumber (button, kelprops::fontsize, fontSize);
    setNumber (button, kelprops::cornerfactor, cornerFactor);
    setButtonColours (button, on, off, textOn, textOff);
}

void setupChoiceButton (juce::TextButton& button, const juce::String& text, float fontSize, float cornerFactor,
                        int radioGroupId, juce::Colour on, juce::Colour off, juce::Colour textOn,
                        juce::Colour textOff, juce::Component& parent)
{
    // Toggling is fixed to true, since a choice is shown by the button's toggle state.
    setupTextButton (button, text, true, fontSize, cornerFactor, on, off, textOn, textOff, parent);

    // With 0 or a negative id the button stays an independent toggle that does not switch others
    // off.
    if (radioGroupId > 0)
        button.setRadioGroupId (radioGroupId);
}

namespace kelsetup
{
void laneButton (juce::Component& owner, juce::LookAndFeel& look, const KelGuiPalette& palette,
                 juce::TextButton& button, const juce::String& text)
{
    owner.addAndMakeVisible (button);
    button.setButtonText (text);
    button.setLookAndFeel (&look);
    // No radio group is set, so each lane's button toggles on its own.
    button.setClickingTogglesState (true);
    setNumber (button, kelprops::fontsize, 0.78f);
    button.getProperties().set (kelprops::fontface, "Medium");
    setNumber (button, kelprops::corner, 2.0f);
    // The outline takes palette entry 23, the same one used for the off fill below; properties
    // hold it as text, not as a colour object.
    button.getProperties().set (kelprops::outlinecolor, colourPropertyText (palette[23]));
    // Both text colours are the dim one: the Dice icon, not its text, shows.
    setPaletteColours (button, palette, 22, 23, 25, 25);
}

void tabButton (juce::Component& owner, juce::LookAndFeel& look, const KelGuiPalette& palette,
                juce::TextButton& button, const juce::String& text)
{
    radioRowButton (owner, look, palette, button, text, 0.9f);
}

void bankButton (juce::Component& owner, juce::LookAndFeel& look, const KelGuiPalette& palette,
                 juce::TextButton& button, const juce::String& text)
{
    // Bank and pattern buttons share the smaller 0.72 text size, against 0.9 for the tabs; the
    // colours are the same for all three.
    radioRowButton (owner, look, palette, button, text, 0.72f);
    button.setTooltip (bankTooltip);
}

void patternButton (juce::Component& owner, juce::LookAndFeel& look, const KelGuiPalette& palette,
                    juce::TextButton& button, const juce::String& text)
{
    radioRowButton (owner, look, palette, button, text, 0.72f);
    button.setTooltip (patternTooltip);
}

void stepComboBox (juce::Component& owner, juce::LookAndFeel& look, const KelGuiPalette& palette, AniCombo& combo)
{
    owner.addAndMakeVisible (combo);
    combo.setLookAndFeel (&look);
    setNumber (combo, kelprops::fontsize, 0.5f);
    setNumber (combo, kelprops::arrowsize, 0.15f);
    combo.setColour (juce::ComboBox::backgroundColourId, palette[30]);
    // The outline and text colours are fixed here, so a change to the palette does not reach them.
    combo.setColour (juce::ComboBox::outlineColourId, juce::Colour (0xff4a4a4a));
    combo.setColour (juce::ComboBox::textColourId, juce::Colour (0xffe0e0e0));
    // Repeats the background entry set above; change both together, or the combo's two records of
    // its resting colour disagree.
    combo.baseColour = palette[30];
    combo.amount = 0.09f;
}
} // namespace kelsetup
