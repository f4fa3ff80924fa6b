/*
 * Draws two rotary knobs and the value label that goes with one of them. Both knobs take their
 * geometry from flatKnobLayout, then paint in layers from back to front: the track, the body if
 * there is one, the value arc and its marker, and the texts. The slider position is turned into an
 * angle between the rotary start and end, while the track has fixed angles, so the two line up
 * only if the slider's travel matches the track's 1.3 pi to 2.7 pi.
 */
#include "gui/look/KelCLAF_FlatKnob.h"

#include "gui/look/KelControlProps.h"
#include "gui/look/KelLookDrawing.h"

namespace
{
constexpr float flatKnobPi = juce::MathConstants<float>::pi;

// Arc strokes of the knobs: curved joints, rounded ends.
juce::PathStrokeType arcStroke (float thickness)
{
    return { thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded };
}

// The placeholder name counts as inactive even on an enabled slider, which removes the value arc
// and dims the name.
bool isActive (const juce::Slider& slider)
{
    return slider.isEnabled() && slider.getName() != "----";
}
} // namespace

// For a 61 by 101 area at the origin with fraction 0.3, H is 100, the margin 4, H1 96 and the band
// 28.8. That leaves 65.76 for the knob, but W limits d to 60. The square stays at the top margin,
// so spare height widens the gap above the name.
KelFlatKnobLayout flatKnobLayout (int x, int y, int width, int height, float bandFraction) noexcept
{
    const auto W = (float) juce::jmax (width - 1, 0);
    const auto H = (float) juce::jmax (height - 1, 0);
    const auto margin = 0.04f * H;
    const auto H1 = H - margin;
    const auto band = bandFraction * H1;

    // A gap of 5 % of the band separates the knob from its name.
    const auto knobHeight = juce::jmax ((H1 - band) - 0.05f * band, 0.0f);
    const auto d = juce::jmin (knobHeight, W);

    const auto left = (float) x + 0.5f;
    const auto top = (float) y + 0.5f;

    return { { left, top + margin + H1 - band, W, band },
             { left + 0.5f * (W - d), top + margin, d, d } };
}

void KelCLAF_FlatKnob2::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                          float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider)
{
    const auto layout = flatKnobLayout (x, y, width, height, 0.23f);
    const auto box = layout.knobBox;
    const auto cx = box.getCentreX(), cy = box.getCentreY();

    const auto R = 0.45f * box.getWidth();
    // A 40-pixel box gives R 18 and T 1.8. The floor of 1 takes over once R drops below 10.
    const auto T = juce::jmax (0.1f * R, 1.0f);   // small knobs keep a visible arc

    // JUCE measures arc angles clockwise from the top, so 2 pi is straight up. The sweep is 252
    // degrees and leaves a 108-degree gap at the bottom.
    keldraw::strokeArc (g, cx, cy, R, 1.3f * flatKnobPi, 2.7f * flatKnobPi, arcStroke (T), juce::Colour (0xff404040));

    const bool active = isActive (slider);

    if (active)
    {
        const auto a = rotaryStartAngle + sliderPos * (rotaryEndAngle - rotaryStartAngle);
        keldraw::strokeArc (g, cx, cy, R, rotaryStartAngle, a, arcStroke (T), juce::Colour (0xff989898));

        // The dot's diameter goes from 2 T at fade 0 to 4 T at fade 1.
        const auto D = (2.0f * kelprops::readFade (slider) + 2.0f) * T;
        g.setColour (juce::Colour (0xffd0d0d0));
        // Sine gives x and minus cosine gives y because angle 0 points up and y grows downwards:
        // at 2 pi the dot is centred on (cx, cy - R).
        g.fillEllipse (cx + R * std::sin (a) - 0.5f * D, cy - R * std::cos (a) - 0.5f * D, D, D);
    }

    const auto textColour = slider.findColour (juce::Slider::textBoxTextColourId)
                                .withAlpha ((juce::uint8) (active ? 255 : 102));

    drawFittedFaceText (g, slider.getName(), "Medium", layout.labelBand,
                        kelprops::readFloat (slider, kelprops::fontsize, 0.63f),
                        textColour, juce::Justification::centred, 0.95f);

    // withAlpha replaces the 255 or 102 chosen above, so the value text has the same alpha whether
    // or not the knob is active.
    drawFittedFaceText (g, slider.getTextFromValue (slider.getValue()), "Regular", box, 0.34f,
                        textColour.withAlpha ((juce::uint8) 178), juce::Justification::centred, 0.95f);
}

void KelCLAF_FlatKnob::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                         float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider)
{
    const auto layout = flatKnobLayout (x, y, width, height, 0.3f);
    const auto box = layout.knobBox;
    const auto d = box.getWidth();
    const auto cx = box.getCentreX(), cy = box.getCentreY();
    const auto r = 0.5f * d;
    // With d 40, r is 20 and t is 4. The arc is centred on the edge of the box, so half its
    // thickness, 2 pixels, falls outside.
    const auto t = 0.1f * d;
    const bool centreMode = kelprops::readInt (slider, kelprops::center, 0) == 1;

    {
        juce::Path track;

        if (centreMode)
        {
            // The gap at the top marks the detent.
            track.addCentredArc (cx, cy, r, r, 0.0f, 1.3f * flatKnobPi, 1.94f * flatKnobPi, true);
            track.addCentredArc (cx, cy, r, r, 0.0f, 2.06f * flatKnobPi, 2.7f * flatKnobPi, true);
        }
        else
        {
            track.addCentredArc (cx, cy, r, r, 0.0f, 1.3f * flatKnobPi, 2.7f * flatKnobPi, true);
        }

        keldraw::fillStroke (g, track, arcStroke (t), juce::Colour (0xff404040));
    }

    // With d 40 the body is 24 across, leaving 6 pixels between it and the inner edge of the arc.
    const auto bodyDiameter = juce::jmax (d - 4.0f * t, 0.0f);
    const auto body = box.withSizeKeepingCentre (bodyDiameter, bodyDiameter);

    g.setColour (juce::Colour (0xff404040));
    g.fillEllipse (body);

    // The glow covers the dark disc but comes before the ring and pointer, which stay visible at
    // full fade.
    g.setColour (juce::Colour (0xffc0c0c0).withAlpha (kelprops::alphaFromFraction (kelprops::readFade (slider))));
    g.fillEllipse (body);

    g.setColour (juce::Colour (0xff101010));
    g.drawEllipse (body.reduced (0.18f * bodyDiameter), 1.0f);

    const auto a = rotaryStartAngle + sliderPos * (rotaryEndAngle - rotaryStartAngle);

    {
        juce::Path pointer;
        // Built pointing up from the origin, rotated, and only then moved to the centre; moving
        // first would swing it around the component's corner. With r 20 it reaches from 7 to 13
        // pixels out.
        pointer.addRoundedRectangle (-0.5f, -0.65f * r, 1.0f, 0.3f * r, 2.0f);
        pointer.applyTransform (juce::AffineTransform::rotation (a).translated (cx, cy));

        const bool lit = slider.isMouseOverOrDragging() && slider.isEnabled();
        g.setColour (juce::Colour (lit ? 0xff404040 : 0xff101010));
        g.fillPath (pointer);
    }

    const bool active = isActive (slider);

    if (active)
    {
        const auto valueStroke = arcStroke (t);
        const juce::Colour valueColour (0xffdddddd);

        if (! centreMode)
        {
            keldraw::strokeArc (g, cx, cy, r, rotaryStartAngle, a, valueStroke, valueColour);
        }
        else
        {
            // Angles from the top: a travel symmetric about the top is assumed.
            const auto rel = (sliderPos - 0.5f) * (rotaryEndAngle - rotaryStartAngle);

            if (sliderPos < 0.5f && rel < -0.08f * flatKnobPi)
                keldraw::strokeArc (g, cx, cy, r, -0.08f * flatKnobPi, rel, valueStroke, valueColour);
            else if (sliderPos > 0.5f && rel > 0.08f * flatKnobPi)
                keldraw::strokeArc (g, cx, cy, r, 0.08f * flatKnobPi, rel, valueStroke, valueColour);
        }
    }

    auto nameColour = slider.findColour (juce::Slider::textBoxTextColourId);

    // Dimming is done by darkening, since the name is drawn with its alpha forced to 255.
    if (! active)
        nameColour = nameColour.darker (0.9f);

    drawFittedFaceText (g, slider.getName(), "Medium", layout.labelBand,
                        kelprops::readFloat (slider, kelprops::fontsize, 0.65f),
                        nameColour.withAlpha ((juce::uint8) 255), juce::Justification::centred, 0.95f);
}

void KelCLAF_FlatKnob::drawLabel (juce::Graphics& g, juce::Label& label)
{
    // The label's own font is not used, and no background or outline is painted; disabling it
    // halves the text's alpha.
    const auto colour = label.findColour (juce::Label::textColourId)
                            .withAlpha ((juce::uint8) (label.isEnabled() ? 153 : 76));

    drawFittedFaceText (g, label.getText(), "Medium", label.getLocalBounds().toFloat(), 0.6f,
                        colour, juce::Justification::centred, 0.95f);
}
