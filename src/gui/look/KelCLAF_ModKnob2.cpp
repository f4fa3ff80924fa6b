/*
 * Paints a small labelled box whose outline carries a trace as long as the slider's value.
 * drawRotarySlider takes the first state that applies: lit, disabled (nothing drawn) or normal.
 * The normal state lays down background, frame and text, then gathers the trace through
 * addModOutline in one path and fills it last, over the frame.
 */
#include "gui/look/KelCLAF_ModKnob2.h"

#include "gui/look/KelControlProps.h"
#include "gui/look/KelFonts.h"

namespace
{
const juce::Identifier modKnobSourceKey { "modsrc" };
const juce::Identifier modKnobPolarityKey { "polindex" };
const juce::Identifier modKnobIndicatorKey { "indicator" };

// Each channel c becomes 255 - (255 - c) × keep, the alpha kept.
juce::Colour modKnobLighter (juce::Colour c, float keep)
{
    // With keep from 0 to 1 the result stays within 0 to 255: 1 leaves a channel alone, 0 gives
    // white. The cast drops the fraction, so channel 0 with keep 0.7692308 becomes 58.
    const auto lift = [keep] (juce::uint8 v) { return (juce::uint8) (255.0f - (255.0f - (float) v) * keep); };
    return juce::Colour (lift (c.getRed()), lift (c.getGreen()), lift (c.getBlue()), c.getAlpha());
}

void addModOutlineSegment (juce::Path& path, float x1, float y1, float x2, float y2)
{
    path.addLineSegment ({ x1, y1, x2, y2 }, 1.0f);
}
} // namespace

// Spends one length in turn on half the starting edge, the side, and half the opposite edge,
// returning once it is used up. In a 40 x 20 box an amount of 0.5 gives 30: 20 to the corner, then
// 10 along the side. Beyond 1 the trace still ends at the far centre.
void KelCLAF_ModKnob2::addModOutline (juce::Path& path, float amount, bool fromBottom, juce::Rectangle<float> box)
{
    const float w = box.getWidth(), h = box.getHeight();
    const float cx = box.getCentreX();
    const float y0 = fromBottom ? box.getBottom() : box.getY();
    const float d = amount > 0.0f ? 1.0f : -1.0f;
    float remaining = std::abs (amount) * (w + h);

    // Negated so that a NaN length leaves here too, like an amount of 0.
    if (! (remaining > 0.0f))
        return;

    const float first = juce::jmin (0.5f * w, remaining);
    const float sideX = cx + d * 0.5f * w;
    addModOutlineSegment (path, cx, y0, cx + d * first, y0);
    remaining -= first;

    if (remaining <= 0.0f)
        return;

    const float rise = juce::jmin (remaining, h);
    const float y1 = fromBottom ? y0 - rise : y0 + rise;
    addModOutlineSegment (path, sideX, y0, sideX, y1);
    remaining -= rise;

    if (remaining <= 0.0f)
        return;

    const float back = juce::jmin (0.5f * w, remaining);
    addModOutlineSegment (path, sideX, y1, sideX - d * back, y1);
}

void KelCLAF_ModKnob2::drawRotarySlider (juce::Graphics& g, int, int, int, int, float, float, float, juce::Slider& slider)
{
    const auto w = (float) slider.getWidth(), h = (float) slider.getHeight();
    const juce::Rectangle<float> boxArea (0.5f, 0.5f, juce::jmax (w - 1.0f, 0.0f), juce::jmax (h - 1.0f, 0.0f));
    juce::Path box;
    box.addRectangle (boxArea);

    const auto textColour = slider.findColour (juce::Slider::textBoxTextColourId);

    // Tested before isEnabled, so a disabled box still lights up.
    if (kelprops::readInt (slider, modKnobIndicatorKey, 0) > 0)
    {
        g.setColour (juce::Colours::black);
        g.fillPath (box);
        g.setColour (modKnobLighter (textColour, 0.7692308f).withAlpha ((juce::uint8) 0xcc));
        g.fillRect (boxArea);
        return;
    }

    if (! slider.isEnabled())
        return;

    // The literal has zero alpha; withAlpha supplies the real one from "fade".
    g.setColour (juce::Colour (0x353535).withAlpha (kelprops::alphaFromFraction (kelprops::readFloat (slider, kelprops::fade, 0.0f))));
    g.fillPath (box);
    g.setColour (slider.findColour (juce::Slider::textBoxOutlineColourId).withAlpha ((juce::uint8) 0xcc));
    g.strokePath (box, juce::PathStrokeType (1.0f));

    drawFittedFaceText (g, kelprops::readText (slider, modKnobSourceKey, "-"), "Medium",
                        { 0.1f * h, 0.1f * h, juce::jmax (w - 0.2f * h, 0.0f), juce::jmax (h - 0.2f * h, 0.0f) },
                        kelprops::readFloat (slider, kelprops::fontsize, 0.88f), textColour, juce::Justification::centred,
                        0.95f);

    const auto v = (float) slider.getValue();

    if (v == 0.0f || ! std::isfinite (v))
        return;

    const auto trackColour = slider.findColour (juce::Slider::trackColourId);
    const auto traceColour = modKnobLighter (modKnobLighter (trackColour, 0.952381f), 0.5555556f);
    const juce::Rectangle<float> outlineBox (0.0f, 0.0f, w, h);
    juce::Path trace;

    // A non-zero polarity splits the amount into two mirrored halves starting from one edge, so
    // the sign shows only in the choice of edge: top for positive, bottom for negative. An amount
    // of 1 then reaches the middle of both sides.
    if (kelprops::readInt (slider, modKnobPolarityKey, 0) != 0)
    {
        addModOutline (trace, v * 0.5f, v <= 0.0f, outlineBox);
        addModOutline (trace, -v * 0.5f, v <= 0.0f, outlineBox);
    }
    else
    {
        addModOutline (trace, v, false, outlineBox);
    }

    trace.closeSubPath();
    g.setColour (traceColour);
    g.fillPath (trace);
}
