/*
 * Draws two looks for text buttons. The mixer look paints plate and text in one pass, its
 * drawButtonText being empty, while KelCLAF_DirButton leaves the text to the step the framework
 * runs after the background. Neither keeps state: colours and properties are read from the button
 * at every paint.
 */
#include "gui/look/KelCLAF_DirButton.h"

#include "gui/look/KelControlProps.h"
#include "gui/look/KelLookDrawing.h"

void KelCLAF_MixerTrkButton::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                                   bool shouldDrawButtonAsHighlighted, bool)
{
    const bool on = keldraw::isOnOrDown (button);
    // One rectangle is both the plate and the area the text is fitted into, so a change to it
    // moves the two together.
    const auto plate = keldraw::plateArea (button);

    auto plateColour = button.findColour (on ? juce::TextButton::buttonOnColourId : juce::TextButton::buttonColourId);

    if (shouldDrawButtonAsHighlighted)
        plateColour = plateColour.brighter (on ? 0.25f : 0.1f);

    g.setColour (plateColour);
    g.fillRoundedRectangle (plate, 1.0f);

    // A disabled button that is on keeps its on plate but not its on text.
    const auto textColour = button.findColour (on && button.isEnabled() ? juce::TextButton::textColourOnId
                                                                         : juce::TextButton::textColourOffId);

    drawFittedFaceText (g, button.getButtonText(), kelprops::readText (button, kelprops::fontface, "Medium"), plate,
                        kelprops::readFloat (button, kelprops::fontsize, 0.9f), textColour,
                        juce::Justification::centred, 0.95f);
}

void KelCLAF_DirButton::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&, bool, bool)
{
    if (! keldraw::hasPlateRoom (button))
        return;

    const bool lit = button.isEnabled() && keldraw::isOnOrDown (button);

    // The constant false stands where other looks pass the hover flag, which this method ignores.
    g.setColour (keldraw::plateColour (button, lit, false, 0.0f, 0.0f));
    g.fillPath (keldraw::buttonPlate (button, kelprops::readFloat (button, kelprops::cornerfactor, 2.0f)));
}

void KelCLAF_DirButton::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    keldraw::drawInsetButtonText (g, button);
}
