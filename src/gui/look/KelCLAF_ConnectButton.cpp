/*
 * Paints buttons in the framework's two steps, drawButtonBackground for the plate and then
 * drawButtonText for what lies on it. The pop and connect looks share one plate helper and part
 * ways in the second step, while the unit selector paints plate and icon together in the first.
 * Toggle state, colours and properties are read from the button at every paint, so one look can
 * serve many buttons. The stored data are the unit selector's two icon outlines, fetched once in
 * its constructor.
 */
#include "gui/look/KelCLAF_ConnectButton.h"

#include "gui/look/KelControlProps.h"
#include "gui/look/KelIcons.h"
#include "gui/look/KelLookDrawing.h"

namespace
{
// The plate of the pop and connect looks: on colour only while enabled.
void drawConnectedPlate (juce::Graphics& g, juce::Button& button, float corner, bool highlighted)
{
    if (! keldraw::hasPlateRoom (button))
        return;

    // For a disabled button this is false even when it is toggled on, so the colour is then chosen
    // as for an off plate.
    const bool lit = button.isEnabled() && keldraw::isOnOrDown (button);
    g.setColour (keldraw::plateColour (button, lit, highlighted, 0.25f, 0.1f));
    g.fillPath (keldraw::buttonPlate (button, corner));
}

// Ignores whether the button is enabled. That suits the pop look, which has already returned for a
// disabled button, so text and plate agree.
juce::Colour textColourOf (const juce::Button& button)
{
    return button.findColour (keldraw::isOnOrDown (button) ? juce::TextButton::textColourOnId
                                                           : juce::TextButton::textColourOffId);
}

// Draws in the colour already set on the context, so the caller sets it first. The text stays on
// one line and may be squeezed to 30 percent of its width before it is cut short.
void drawPlainText (juce::Graphics& g, const juce::Button& button, juce::Rectangle<int> area, float height)
{
    g.setFont (keldraw::boldFace ("Medium", height));
    g.drawFittedText (button.getButtonText(), area, juce::Justification::centred, 1, 0.3f);
}
} // namespace

//==============================================================================
KelCLAF_SlicerUnitSelButton::KelCLAF_SlicerUnitSelButton()
    : loadedIcon (kelicons::get (KelIcon::waveformBars)),
      emptyIcon (kelicons::get (KelIcon::flatLine))
{
}

void KelCLAF_SlicerUnitSelButton::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&, bool, bool)
{
    const auto w = (float) juce::jmax (button.getWidth() - 1, 0);
    const auto h = (float) juce::jmax (button.getHeight() - 1, 0);
    const juce::Rectangle<float> plate (0.5f, 0.5f, w, h);

    // Ten percent of the width on every side, at least a pixel.
    const auto inset = juce::jmax (0.1f * w, 1.0f);
    // The inset comes from the width for all four sides, so a wide, low button can use up its
    // height: w 100 and h 20 give an inset of 10 and a zone of height 0. The clamp stops it going
    // negative.
    const juce::Rectangle<float> zone (0.5f + inset, 0.5f + inset,
                                       juce::jmax (w - 2.0f * inset, 0.0f), juce::jmax (h - 2.0f * inset, 0.0f));

    const bool selected = button.getToggleState();
    const auto onColour = button.findColour (juce::TextButton::buttonOnColourId);

    g.setColour (selected ? onColour : button.findColour (juce::TextButton::buttonColourId));
    g.fillRoundedRectangle (plate, 2.0f);

    // The cast picks the withAlpha overload that takes 0 to 255 (153 is 60 percent) and not the
    // one that takes a fraction.
    kelicons::fillFitted (g, button.getButtonText() == "1" ? loadedIcon : emptyIcon, zone,
                          selected ? juce::Colour (0xff101010) : onColour.withAlpha ((juce::uint8) 153));
}

//==============================================================================
void KelCLAF_PopButton::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                              bool shouldDrawButtonAsHighlighted, bool)
{
    drawConnectedPlate (g, button, 2.0f, shouldDrawButtonAsHighlighted);
}

void KelCLAF_PopButton::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    if (! button.isEnabled())
        return;

    // A 100 x 20 button gives d = 1, x = 3, aw = 94, ah = 18 and s = 18: the icon box is 11 x 11
    // at (82.5, 4.5) and the text gets 76 x 18 at (3, 1). If aw is smaller than ah, the square
    // takes the whole width and the text area is 0 wide.
    const int w4 = juce::jmax (button.getWidth() - 4, 0);
    const int h0 = juce::jmax (button.getHeight(), 0);
    const int d = (int) (0.08f * (float) h0);
    const int x = 2 + d;
    const int aw = juce::jmax (w4 - 2 * d, 0);
    const int ah = juce::jmax (h0 - 2 * d, 0);
    const int s = juce::jmin (aw, ah);
    const auto colour = textColourOf (button);

    // The icon keeps 3.5 pixels clear of its square on every side.
    kelicons::fillFitted (g, kelicons::get (KelIcon::popOut),
                          { (float) (x + aw - s) + 3.5f, (float) d + 3.5f,
                            (float) juce::jmax (s - 7, 0), (float) juce::jmax (ah - 7, 0) },
                          colour);

    g.setColour (colour);
    drawPlainText (g, button, { x, d, aw - s, ah }, (float) ah * kelprops::readFloat (button, kelprops::fontsize, 0.65f));
}

//==============================================================================
void KelCLAF_ConnectButton::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                                  bool shouldDrawButtonAsHighlighted, bool)
{
    drawConnectedPlate (g, button, kelprops::readFloat (button, kelprops::cornerfactor, 1.0f), shouldDrawButtonAsHighlighted);
}

void KelCLAF_ConnectButton::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    keldraw::drawInsetButtonText (g, button, &KelIconNames::connectButton);
}
