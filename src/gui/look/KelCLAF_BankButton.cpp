/*
 * Paints two kinds of button. The choice look does everything in drawButtonBackground and leaves
 * the text pass empty, because its two captions belong to cells whose fill and text colour depend
 * on the toggle state. The bank look splits the work as a TextButton paints it, plate first and
 * caption after, and leaves shapes and shades to the keldraw helpers.
 */
#include "gui/look/KelCLAF_BankButton.h"

#include "gui/look/KelControlProps.h"
#include "gui/look/KelLookDrawing.h"

void KelCLAF_ChoiseButton2::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                                  bool shouldDrawButtonAsHighlighted, bool)
{
    // Each half of the height holds a cell four pixels shorter than itself: a height of 41 gives
    // halves of 20 and 16-pixel cells at 2.5 and 22.5. Clamping at zero keeps a tiny button from
    // yielding negative sizes.
    const int W = button.getWidth(), H = button.getHeight();
    const auto H1 = (float) juce::jmax (H - 1, 0);
    const auto cellWidth = (float) juce::jmax (W - 8, 0);
    const auto half = 0.5f * H1;
    const auto cellHeight = juce::jmax (half - 4.0f, 0.0f);

    // Only the toggle state counts: a press alone does not swap the cells.
    const bool on = button.getToggleState();

    const auto plateOn = button.findColour (juce::TextButton::buttonOnColourId);
    const auto plateOff = button.findColour (juce::TextButton::buttonColourId);
    const auto textOn = button.findColour (juce::TextButton::textColourOnId);
    const auto textOff = button.findColour (juce::TextButton::textColourOffId);

    g.setFont (keldraw::boldFace ("Medium", cellHeight * kelprops::readFloat (button, kelprops::fontsize, 0.7f)));

    const auto drawCell = [&] (float top, bool filled, const char* text, int textTop)
    {
        const juce::Rectangle<float> cell (4.0f, top, cellWidth, cellHeight);

        if (filled)
        {
            g.setColour (plateOn);
            g.fillRoundedRectangle (cell, 2.0f);
        }
        else
        {
            g.setColour (plateOff);
            g.drawRoundedRectangle (cell, 2.0f, 1.0f);
        }

        g.setColour (filled ? textOn : textOff);
        g.drawFittedText (text, { 4, textTop, juce::roundToInt (cellWidth), juce::roundToInt (cellHeight) },
                          juce::Justification::centred, 1, 0.3f);
    };

    drawCell (2.5f, ! on, "Oneshot", 2);
    drawCell (half + 2.5f, on, "Repeat", juce::roundToInt (half + 2.5f));

    if (shouldDrawButtonAsHighlighted)
    {
        // The bars stand at x 1 and W - 1, outside the cells, which run from 4 to W - 4, so
        // hovering covers neither.
        const auto right = (float) juce::jmax (W - 2, 0) + 1.0f;
        g.setColour (plateOn);
        g.drawLine (1.0f, 0.5f, 1.0f, H1 + 0.5f, 1.0f);
        g.drawLine (right, 0.5f, right, H1 + 0.5f, 1.0f);
    }
}

//==============================================================================
void KelCLAF_BankButton::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                               bool shouldDrawButtonAsHighlighted, bool)
{
    // Only the plate is skipped here; the caption comes from a separate call that this return does
    // not stop.
    if (! keldraw::hasPlateRoom (button))
        return;

    g.setColour (keldraw::plateColour (button, keldraw::isOnOrDown (button), shouldDrawButtonAsHighlighted, 0.15f, 0.08f));
    g.fillPath (keldraw::buttonPlate (button, kelprops::readFloat (button, kelprops::cornerfactor, 2.0f)));
}

void KelCLAF_BankButton::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    keldraw::drawInsetButtonText (g, button);
}
