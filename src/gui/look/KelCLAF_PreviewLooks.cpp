/*
 * Paints two self-contained buttons, each computing its shapes from the button's size on every
 * paint and holding them at zero or above when the button is tiny. The preview button draws one
 * plate or frame and puts a symbol on it; the voice switch draws two halves with opposite colours.
 * The first reacts to hover and to being held down, the second to neither.
 */
#include "gui/look/KelCLAF_PreviewLooks.h"

#include "gui/look/KelIcons.h"
#include "gui/look/KelLookDrawing.h"

void KelCLAF_PrevButton::drawButtonBackground (juce::Graphics& g, juce::Button& button,
                                               const juce::Colour&, bool isHover, bool)
{
    const auto w = (float) button.getWidth(), h = (float) button.getHeight();
    const auto t = juce::jmin (h, 1.0f);
    const auto W = juce::jmax (w - 2.0f, 0.0f);
    // Takes up to one pixel off the top and half a pixel off the bottom. A 22 x 20 button gives W
    // = 20 and H = 18.5, so the shape ends at y = 19.5; with no height, H is 0.
    const auto H = h - t - juce::jmin (h - t, 0.5f);
    const juce::Rectangle<float> A (1.0f, t, W, H);

    const auto shape = keldraw::roundedRect (A, juce::jmin (W / 2.0f, 2.0f), juce::jmin (H / 2.0f, 2.0f),
                                             false, false, false, true);
    juce::Colour iconColour;

    if (keldraw::isOnOrDown (button))
    {
        keldraw::fillPath (g, shape, juce::Colour (0xffc0c0c0));
        iconColour = juce::Colour (0xff202020);
    }
    else
    {
        const auto frame = button.findColour (juce::TextButton::buttonColourId);
        // Frame and symbol share this colour, so hover lights both. The lit state above ignores
        // hover.
        iconColour = isHover ? frame : frame.darker (0.6f);
        keldraw::strokePath (g, shape, iconColour, 1.0f);
    }

    if (button.getButtonText() == "prev")
    {
        // The triangle is as wide as it is high, two pixels clear of the shape above and below: H
        // = 18.5 gives K = 14.5 and L = 7.25. Up to H = 4 it has no size.
        const auto K = juce::jmax (H - 4.0f, 0.0f), L = K / 2.0f;
        const auto cx = 1.0f + W / 2.0f, cy = t + H / 2.0f;

        juce::Path triangle;
        triangle.addTriangle (cx - L, cy - L, cx - L, cy + L, cx + L, cy);
        keldraw::fillPath (g, triangle.createPathWithRoundedCorners (4.0f), iconColour);
    }
    else
    {
        kelicons::fillFitted (g, kelicons::get (KelIcon::loop), A, iconColour);
    }
}

void KelCLAF_MonoPolyButton::drawButtonBackground (juce::Graphics& g, juce::Button& button,
                                                   const juce::Colour&, bool, bool)
{
    const auto w1 = (float) juce::jmax (button.getWidth() - 1, 0);
    const auto h1 = (float) juce::jmax (button.getHeight() - 1, 0);
    const auto y0 = 0.5f + juce::jmin (h1, 1.0f);
    const auto hh = h1 - juce::jmin (h1, 1.0f);
    const auto m = w1 / 2.0f;

    // The second half starts where the first ends. A button 41 wide gives w1 = 40 and m = 20,
    // hence 0.5 to 20.5 and 20.5 to 40.5.
    const juce::Rectangle<float> halves[] = { { 0.5f, y0, m, hh }, { 0.5f + m, y0, w1 - m, hh } };

    const auto onColour = button.findColour (juce::TextButton::buttonOnColourId);
    const auto offColour = button.findColour (juce::TextButton::buttonColourId);
    const bool on = button.getToggleState();
    // Toggle on lights "Mono", toggle off lights "Poly". The order must match texts and halves,
    // since one index serves all three.
    const juce::Colour fills[] = { on ? onColour : offColour, on ? offColour : onColour };
    const char* texts[] = { "Mono", "Poly" };

    for (int i = 0; i < 2; ++i)
    {
        const auto& half = halves[i];
        const auto cornerX = juce::jmin (half.getWidth() / 2.0f, 2.0f), cornerY = juce::jmin (hh / 2.0f, 2.0f);
        const bool left = i == 0;

        // Rounded only on the switch's outer sides, so the halves meet square.
        keldraw::fillPath (g, keldraw::roundedRect (half, cornerX, cornerY, left, ! left, left, ! left), fills[i]);

        // Each half's text takes the other half's colour, darkened.
        drawFittedFaceText (g, texts[i], "Medium", half, 0.88f, fills[1 - i].darker (0.3f),
                            juce::Justification::centred, 0.95f);
    }
}
