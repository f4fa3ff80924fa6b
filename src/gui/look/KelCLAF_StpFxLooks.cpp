/*
 * Paints two kinds of toggle button, each as a coloured shape with its text fitted on top, all
 * within the background call. The trigger pad follows the toggle state alone, while the track tab
 * also reacts to being held down and to its fade property. The tab keeps one outline from
 * construction and fits a copy of it to the button on each paint.
 */
#include "gui/look/KelCLAF_StpFxLooks.h"

#include "gui/look/KelControlProps.h"
#include "gui/look/KelIcons.h"
#include "gui/look/KelLookDrawing.h"

void KelCLAF_StpFxTrigButton::drawButtonBackground (juce::Graphics& g, juce::Button& button,
                                                    const juce::Colour&, bool, bool)
{
    // Only the toggle state counts, so holding the pad down changes nothing until the toggle
    // itself flips.
    const bool on = button.getToggleState();
    const auto bounds = button.getLocalBounds().toFloat();

    keldraw::fillPath (g, keldraw::roundedRect (bounds, 1.0f),
                       button.findColour (on ? juce::TextButton::buttonOnColourId : juce::TextButton::buttonColourId));

    drawFittedFaceText (g, button.getButtonText(),
                        kelprops::readText (button, kelprops::fontface, "Trig"),
                        bounds, kelprops::readFloat (button, kelprops::fontsize, 0.5f),
                        button.findColour (on ? juce::TextButton::textColourOnId : juce::TextButton::textColourOffId),
                        juce::Justification::centred, 0.95f);
}

KelCLAF_StpFxTrkButton::KelCLAF_StpFxTrkButton()
    : tab (kelframes::tabOutline())
{
}

void KelCLAF_StpFxTrkButton::drawButtonBackground (juce::Graphics& g, juce::Button& button,
                                                   const juce::Colour&, bool, bool)
{
    const bool on = keldraw::isOnOrDown (button);
    const auto w = (float) button.getWidth(), h = (float) button.getHeight();
    const auto offColour = button.findColour (juce::TextButton::buttonColourId);

    // Fitting changes the path in place, so it works on a copy and the stored outline keeps its
    // shape for the next paint.
    auto outline = tab;

    // When the outline cannot be fitted, both fills are skipped but the text is still drawn.
    if (kelicons::fitInto (outline, { 0.5f, 0.5f, juce::jmax (w - 1.0f, 0.0f), juce::jmax (h - 1.0f, 0.0f) }))
    {
        // The off colour's own alpha is its resting opacity; the hover layer
        // underneath raises the tab towards opaque as the fade runs.
        keldraw::fillPath (g, outline, offColour.withAlpha (kelprops::alphaFromFraction (kelprops::readFade (button))));
        // The two layers add up: an off colour of alpha 0.5 over a hover layer of 0.5 covers 0.75
        // of what lies behind. The order matters, as an opaque colour here must hide the hover
        // layer.
        keldraw::fillPath (g, outline, on ? button.findColour (juce::TextButton::buttonOnColourId) : offColour);
    }

    // A disabled tab that is on keeps its on fill but takes the off text colour.
    const auto textColour = button.findColour (on && button.isEnabled() ? juce::TextButton::textColourOnId
                                                                         : juce::TextButton::textColourOffId);

    drawFittedFaceText (g, button.getButtonText(),
                        kelprops::readText (button, kelprops::fontface, "Medium"),
                        { 0.5f, 0.5f, w - 1.0f, h - 1.0f },
                        kelprops::readFloat (button, kelprops::fontsize, 0.9f),
                        textColour, juce::Justification::centred, 0.95f);
}
