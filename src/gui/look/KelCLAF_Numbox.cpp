/*
 * Paints a number box in layers, later ones covering earlier ones: hairlines, text, value bar,
 * modulation strips, side lines. valueProportion turns the value into a fraction t, and both the
 * bar and drawModBar place themselves by that same t, so the strips start where the bar ends. A
 * disabled box stops after the hairlines and the optional centre line. Nothing is stored between
 * paints; the flags, amounts and colours come from the slider and its properties.
 */
#include "gui/look/KelCLAF_Numbox.h"

#include "gui/look/KelControlProps.h"
#include "gui/look/KelLookDrawing.h"

#include <cmath>

namespace
{
constexpr float lighterKeep = 0.8333333f;
constexpr float darkerFactor = 0.7407407f;

// These three arrays are indexed by slot, 0 for the top strip and 1 for the bottom one, so their
// entries must stay in the same order.
const juce::Identifier modAmountKeys[]   { "Mod1", "Mod2" };
const juce::Identifier polarityKeys[]    { "polindex1", "polindex2" };
const juce::Identifier trackColourKeys[] { "mod1trkcolor", "mod2trkcolor" };
} // namespace

float KelCLAF_Numbox::valueProportion (const juce::Slider& slider) noexcept
{
    const auto minimum = slider.getMinimum();
    // A maximum below the minimum is raised to it, which makes the range empty and the result 0
    // instead of a division by a negative range. A range of 20 to 220 with value 70 gives 0.25.
    const auto maximum = juce::jmax (slider.getMaximum(), minimum);
    const auto range = maximum - minimum;

    if (! (range > 0.0))
        return 0.0f;

    const auto t = (slider.getValue() - minimum) / range;
    return std::isfinite (t) ? (float) juce::jlimit (0.0, 1.0, t) : 0.0f;
}

void KelCLAF_Numbox::drawRotarySlider (juce::Graphics& g, int, int, int, int, float, float, float, juce::Slider& slider)
{
    const auto W = (float) slider.getWidth(), H = (float) slider.getHeight();
    const bool bipolar = kelprops::readFloat (slider, kelprops::biflag, 0.0f) > 0.0f;
    const bool bar = kelprops::readFloat (slider, kelprops::barflag, 1.0f) > 0.0f;

    g.setColour (slider.findColour (juce::Slider::textBoxOutlineColourId));

    if (bipolar)
        g.fillRect (0.5f * W - 0.5f, 0.0f, 1.0f, H);

    {
        juce::Path hairlines;
        hairlines.addLineSegment ({ 0.5f, 0.5f, W - 0.5f, 0.5f }, 1.0f);
        hairlines.addLineSegment ({ 0.5f, H - 0.5f, W - 0.5f, H - 0.5f }, 1.0f);
        g.fillPath (hairlines);
    }

    if (! slider.isEnabled())
        return;

    drawFittedFaceText (g, slider.getTextFromValue (slider.getValue()), "Medium",
                        { 1.0f, 1.0f, juce::jmax (0.0f, W - 2.0f), juce::jmax (0.0f, H - 2.0f) },
                        kelprops::readFloat (slider, kelprops::fontsize, 0.75f),
                        slider.findColour (juce::Slider::textBoxTextColourId), juce::Justification::centred, 0.95f);

    const auto t = valueProportion (slider);

    // Drawn over the text: the thumb colour's alpha lets the text show through.
    {
        // The inset is 8 % of the height less one, held to 1..8 pixels, so the bar stays clear of
        // the hairlines. At H = 21 it is 1.6, giving a bar 16.8 high from y = 2.1.
        auto inset = juce::jmin (0.08f * (H - 1.0f), 8.0f);

        if (inset < 1.0f)
            inset = 1.0f;

        const auto top = 0.5f + inset;
        const auto barHeight = juce::jmax (0.0f, H - 1.0f - 2.0f * inset);

        g.setColour (slider.findColour (juce::Slider::thumbColourId));

        // The bipolar flag wins over "barflag", which matters only for bars from the left. With W
        // = 101, t = 0.75 fills 25 pixels right of the centre and t = 0.25 the 25 to its left;
        // exactly 0.5 draws no bar.
        if (bipolar)
        {
            if (t > 0.5f)
            {
                g.fillRect (0.5f * W, top, (t - 0.5f) * (W - 1.0f), barHeight);
            }
            else if (t < 0.5f)
            {
                const auto w = (0.5f - t) * (W - 1.0f);
                g.fillRect (0.5f * W - w, top, w, barHeight);
            }
        }
        else if (bar)
        {
            g.fillRect (0.5f, top, (W - 1.0f) * t, barHeight);
        }
    }

    for (int slot = 0; slot < 2; ++slot)
    {
        // Past two box widths every strip already runs off both ends, so a
        // larger amount draws the same; the limit keeps rectangles finite.
        const auto amount = (float) juce::jlimit (-2.0, 2.0, kelprops::readNumber (slider, modAmountKeys[slot], 0.0));

        if (amount == 0.0f)
            continue;

        const auto colour = keldraw::towardsWhite (kelprops::readColour (slider, trackColourKeys[slot], juce::Colour (0xff202020)),
                                                   lighterKeep);
        drawModBar (g, amount, kelprops::readInt (slider, polarityKeys[slot], 0), slot, colour, W, H, t);
    }

    if (slider.isMouseOverOrDragging())
    {
        g.setColour (juce::Colour (0xff909090).withAlpha (kelprops::alphaFromFraction (kelprops::readFade (slider))));

        // The side lines run from 2.5 to H - 2.5; below a height of 5 they shrink to nothing
        // instead of turning upside down.
        const auto lower = juce::jmax (0.0f, H - 5.0f) + 2.5f;
        juce::Path sides;
        sides.addLineSegment ({ 0.5f, 2.5f, 0.5f, lower }, 1.0f);
        sides.addLineSegment ({ W - 0.5f, 2.5f, W - 0.5f, lower }, 1.0f);
        g.fillPath (sides);
    }
}

// Draws one strip, measured from the value's position f. Any polarity but 1 gives a single run in
// the direction of a; polarity 1 gives half the amount on both sides, and the sign then shows only
// in which side gets the lighter colour.
void KelCLAF_Numbox::drawModBar (juce::Graphics& g, float a, int polarity, int slot, juce::Colour c,
                                 float W, float H, float t) const
{
    const auto X0 = 0.5f;
    const auto Wd = W - 1.0f;
    const auto e = Wd * t;          // the value's offset from the left edge
    const auto f = X0 + e;          // the value's position
    // Either strip lies half a pixel in from its edge: 0.5 to 1.5 at the top, H - 1.5 to H - 0.5
    // at the bottom.
    const auto y = slot == 0 ? 0.5f : (H - 1.0f) + 0.5f - 1.0f;

    const auto fill = [&g, y] (juce::Colour colour, float x, float w)
    {
        juce::Path p;
        p.addRectangle (x, y, w, 1.0f);
        g.setColour (colour);
        g.fillPath (p);
    };

    if (polarity != 1)
    {
        // Upwards it runs on past the right edge, where the bounds cut it;
        // downwards it stops at the left edge.
        if (a > 0.0f)
            fill (c, f, Wd * a);
        else
            fill (c, juce::jmax (f - std::abs (a) * Wd, X0), juce::jmin (std::abs (a) * Wd, e));

        return;
    }

    const auto h = std::abs (a) * 0.5f * Wd;
    const auto lighter = keldraw::towardsWhite (c, lighterKeep);
    const auto darker = keldraw::scaledChannels (c, darkerFactor);

    // The half-pixel shifts leave a one-pixel gap at the value. With W = 101, t = 0.25 and a =
    // 0.4, h is 20: the right part covers 26 to 46, the left part 5 to 25.
    fill (a > 0.0f ? lighter : darker, f + 0.5f, h);
    fill (a < 0.0f ? lighter : darker, juce::jmax (f - h - 0.5f, X0), juce::jmin (h, e));
}
