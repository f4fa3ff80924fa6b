/*
 * Paints two slider styles: a knob built from a background arc, a disc, a value arc and a title,
 * and an upright slider built from a groove, a value bar and a halo. Each paint works out its
 * geometry afresh from the control's bounds and reads colours and the hover fade from the control,
 * so nothing is kept between calls. Layers go down from back to front, and a disabled control
 * stops before those that show its value. The knob's arcs all pass through arcOutline(), which
 * makes them shapes to fill.
 */
#include "gui/look/KelCLAF_FxUnitLooks.h"

#include "gui/look/KelControlProps.h"
#include "gui/look/KelLookDrawing.h"

namespace
{
constexpr float fxUnitPi = juce::MathConstants<float>::pi;

// An arc (angles clockwise from twelve o'clock) turned into its stroke outline
// with curved joins and rounded ends, ready to be filled.
juce::Path arcOutline (float cx, float cy, float r, float from, float to, float thickness)
{
    juce::Path arc, outline;
    arc.addCentredArc (cx, cy, r, r, 0.0f, from, to, true);
    juce::PathStrokeType (thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded)
        .createStrokedPath (outline, arc);
    return outline;
}
} // namespace

void KelCLAF_FlatKnob3::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height,
                                          float p, float s, float e, juce::Slider& slider)
{
    const auto W1 = (float) juce::jmax (width - 1, 0), H1 = (float) juce::jmax (height - 1, 0);
    const auto left = (float) x + 0.5f;
    // The 4 % margin at the top leaves room for the outer half of the arc's stroke. With height
    // 101, H1 is 100, H is 96 and K is 65.76, so D is at most 65.76 and the stroke rises 0.05 * D
    // = 3.3 pixels above top, inside the 4 kept free.
    const auto top = (float) y + 0.5f + 0.04f * H1;
    const auto H = 0.96f * H1;

    const juce::Rectangle<float> titleArea (left, top + H - 0.3f * H, W1, 0.3f * H);
    const auto K = 0.7f * H - 0.05f * 0.3f * H;

    // The knob keeps round: its diameter follows the smaller of the knob
    // height and the width, at the top of the area, centred across.
    const auto D = juce::jmin (K, W1), r = D / 2.0f;
    const auto cx = left + W1 / 2.0f, cy = top + r;
    const auto T = 0.1f * D;

    const bool bipolar = kelprops::readInt (slider, kelprops::center, 0) == 1;
    const bool active = slider.isEnabled() && slider.getName() != "--";
    const auto track = slider.findColour (juce::Slider::trackColourId);

    juce::Path background;

    // Rounded ends reach T / 2 past their angles, about 0.03 pi at this radius, so of the 0.12 pi
    // between the two halves roughly 0.056 pi stays visibly open.
    if (bipolar)
    {
        // A gap at twelve o'clock marks the centre.
        background.addPath (arcOutline (cx, cy, r, 1.3f * fxUnitPi, 1.94f * fxUnitPi, T));
        background.addPath (arcOutline (cx, cy, r, 2.06f * fxUnitPi, 2.7f * fxUnitPi, T));
    }
    else
    {
        background = arcOutline (cx, cy, r, 1.3f * fxUnitPi, 2.7f * fxUnitPi, T);
    }

    if (D > 0.0f)
        keldraw::fillPath (g, background, track.withAlpha ((juce::uint8) 51));

    if (active && D > 0.0f)
    {
        // Starting 2 T inside the circle centres the disc on the knob: its radius is 0.3 D, while
        // the arc's inner edge lies at 0.45 D. It is filled twice, first as a faint base and then
        // with a layer whose alpha follows the hover fade.
        const juce::Rectangle<float> disc (cx - r + 2.0f * T, top + 2.0f * T, 0.6f * D, 0.6f * D);
        g.setColour (track.withAlpha ((juce::uint8) 51));
        g.fillEllipse (disc);
        g.setColour (track.withAlpha (kelprops::alphaFromFraction (kelprops::readFade (slider))));
        g.fillEllipse (disc);

        bool hasArc = true;
        float from = s, to = s + p * (e - s);

        if (bipolar)
        {
            // Absolute angles beside twelve o'clock, with a dead zone around
            // the centre so a centred knob shows no arc.
            const auto d = (p - 0.5f) * (e - s);
            from = d < 0.0f ? -0.08f * fxUnitPi : 0.08f * fxUnitPi;
            to = d;
            hasArc = (p < 0.5f && d < -0.08f * fxUnitPi) || (p > 0.5f && d > 0.08f * fxUnitPi);
        }

        if (hasArc)
            keldraw::fillPath (g, arcOutline (cx, cy, r, from, to, T), track.brighter (0.2f));
    }

    const auto text = slider.findColour (juce::Slider::textBoxTextColourId);

    // An inactive knob keeps its title, only darker. The alpha is set last, so the title is opaque
    // whatever alpha the slider's text colour has.
    drawFittedFaceText (g, slider.getName(), "Medium", titleArea, kelprops::readFloat (slider, kelprops::fontsize, 0.65f),
                        (active ? text : text.darker (0.9f)).withAlpha ((juce::uint8) 255),
                        juce::Justification::centred, 0.95f);
}

void KelCLAF_FlatKnob3::drawLabel (juce::Graphics& g, juce::Label& label)
{
    if (! label.isEnabled())
        return;

    drawFittedFaceText (g, label.getText(), "Medium", label.getLocalBounds().toFloat(), 0.7f,
                        label.findColour (juce::Label::textColourId).withAlpha ((juce::uint8) 153),
                        juce::Justification::centred, 0.6f);
}

// q is already a pixel position, so the bar ends there without mapping the value again. The groove
// has to be stroked first: it shares the bar's centre line and thickness and would otherwise cover
// it.
void KelCLAF_VerSlider::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height,
                                          float q, float, float, juce::Slider::SliderStyle, juce::Slider& slider)
{
    const auto cx = (float) x + (float) width / 2.0f;
    const auto top = (float) y, bottom = (float) (y + height);
    const juce::PathStrokeType thick (8.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);

    juce::Path groove;
    groove.startNewSubPath (cx, bottom);
    groove.lineTo (cx, top);
    g.setColour (slider.findColour (juce::Slider::rotarySliderOutlineColourId));
    g.strokePath (groove, thick);

    if (! slider.isEnabled())
        return;

    juce::Path bar;
    bar.startNewSubPath (cx, bottom);
    bar.lineTo (cx, q);
    g.setColour (slider.findColour (juce::Slider::trackColourId));
    g.strokePath (bar, thick);

    const auto fade = kelprops::readFade (slider);
    const juce::Rectangle<float> halo (cx - 8.0f, q - 8.0f, 16.0f, 16.0f);

    // The fill takes only 0.4 of the fade and the thin outline below takes all of it, so the bar's
    // end stays visible through the halo.
    g.setColour (slider.findColour (juce::Slider::thumbColourId).brighter (0.3f)
                     .withAlpha (kelprops::alphaFromFraction (0.4f * fade)));
    g.fillEllipse (halo);

    g.setColour (slider.findColour (juce::Slider::backgroundColourId).withAlpha (kelprops::alphaFromFraction (fade)));
    g.drawEllipse (halo, 0.5f);
}
