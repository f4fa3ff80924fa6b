/*
 * Draws a button's caption, or the icon that caption names, inside an inset area, in the text
 * colour for its on or off state.
 */
#include "gui/look/KelLookDrawing.h"

#include "gui/look/KelControlProps.h"
#include "gui/look/KelIcons.h"

namespace keldraw
{
void drawInsetButtonText (juce::Graphics& g, const juce::Button& button, const KelIconNames::Vocabulary* icons)
{
    if (! button.isEnabled())
        return;

    const int W = button.getWidth(), H = button.getHeight();
    // Both insets are cut to whole pixels: a height of 30 gives d = 2 and ah = 26, then u = 2, so
    // an icon starts 4 pixels in.
    const int d = (int) (0.08f * (float) H);
    const int aw = juce::jmax (W - 2 * d, 0);
    const int ah = juce::jmax (H - 2 * d, 0);
    const auto colour = button.findColour (isOnOrDown (button) ? juce::TextButton::textColourOnId
                                                               : juce::TextButton::textColourOffId);

    if (icons != nullptr && kelprops::readInt (button, kelprops::svg, 0) == 1)
    {
        if (const auto* icon = icons->find (button.getButtonText()))
        {
            const int u = (int) (0.1f * (float) ah);
            kelicons::fillFitted (g, *icon,
                                  { (float) (d + u), (float) (d + u), (float) juce::jmax (aw - 2 * u, 0), (float) juce::jmax (ah - 2 * u, 0) },
                                  colour);
        }

        // Leaves even when no icon was found, so an unknown name is not written out as text.
        return;
    }

    g.setColour (colour);
    g.setFont (boldFace ("Medium", (float) ah * kelprops::readFloat (button, kelprops::fontsize, 0.65f)));
    g.drawFittedText (button.getButtonText(), { d, d, aw, ah }, juce::Justification::centred, 1, 0.3f);
}
} // namespace keldraw
