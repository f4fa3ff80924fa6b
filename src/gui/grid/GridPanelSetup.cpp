/*
 * Applies settings to buttons the caller owns: one function adds a radio group to the shared text
 * button set-up, the other stores a button's hover colours.
 */
#include "gui/grid/GridPanelSetup.h"

#include "gui/widgets/AniControls.h"
#include "gui/widgets/KelSetupSteps.h"

void setupTextButtonInGroup (juce::TextButton& button, const juce::String& text, bool clickingToggles, float fontSize,
                             float cornerFactor, int radioGroupId, juce::Colour on, juce::Colour off,
                             juce::Colour textOn, juce::Colour textOff, juce::Component& parent)
{
    setupTextButton (button, text, clickingToggles, fontSize, cornerFactor, on, off, textOn, textOff, parent);

    // Group 0 means no group in JUCE, so a button passed 0 toggles on its own.
    if (radioGroupId > 0)
        button.setRadioGroupId (radioGroupId);
}

void setHoverColours (AniButton& button, juce::Colour on, juce::Colour off, float onAmount, float offAmount)
{
    button.onColour = on;
    button.offColour = off;
    button.onAmount = onAmount;
    button.offAmount = offAmount;
}
