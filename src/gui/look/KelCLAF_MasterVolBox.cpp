/*
 * Paints two volume controls, a flat box with texts and a level bar and a small knob of two arcs.
 * Both are rotary sliders to JUCE, yet the box ignores the position and angles it is handed and
 * works from the slider's value, while the knob uses only position and angles. Neither keeps state
 * between paints. The order of drawing matters in both, as the bar lies over the texts and the
 * value arc over the background arc.
 */
#include "gui/look/KelCLAF_MasterVolBox.h"

#include "gui/look/KelControlProps.h"
#include "gui/look/KelLookDrawing.h"

#include <cmath>

void KelCLAF_MasterVolBox::drawRotarySlider (juce::Graphics& g, int, int, int, int, float, float, float, juce::Slider& slider)
{
    const auto W = (float) slider.getWidth(), H = (float) slider.getHeight();
    const auto fade = kelprops::readFade (slider);

    {
        juce::Path outline;
        // Half a pixel in from the edge, a stroke one pixel wide falls on whole pixels and stays
        // inside the component.
        outline.addRoundedRectangle (0.5f, 0.5f, W - 1.0f, H - 1.0f, 1.0f);
        keldraw::fillStroke (g, outline, { 1.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt },
                             slider.findColour (juce::Slider::textBoxOutlineColourId).brighter (0.35f * fade));
    }

    if (! slider.isEnabled())
        return;

    // For W = 201, d is 7, so the texts start at 7.5 and share 186 pixels: 83.7 for the caption
    // and 102.3 for the value. Each area then loses half a pixel at either side.
    const auto d = 0.035f * (W - 1.0f);
    const auto x0 = 0.5f + d;
    const auto innerWidth = juce::jmax (W - 1.0f - 2.0f * d, 0.0f);
    const auto innerHeight = juce::jmax (H - 2.0f, 0.0f);
    const auto captionWidth = 0.45f * innerWidth;
    const auto valueWidth = innerWidth - captionWidth;
    const auto textColour = slider.findColour (juce::Slider::textBoxTextColourId);
    const auto textHeight = juce::jmax (innerHeight - 1.0f, 0.0f);

    drawFittedFaceText (g, "Master", "Medium", { x0 + 0.5f, 1.5f, juce::jmax (captionWidth - 1.0f, 0.0f), textHeight },
                        kelprops::readFloat (slider, kelprops::fontsize, 0.685f), textColour,
                        juce::Justification::centredLeft, 0.95f);

    drawFittedFaceText (g, slider.getTextFromValue (slider.getValue()), "Medium",
                        { x0 + captionWidth + 0.5f, 1.5f, juce::jmax (valueWidth - 1.0f, 0.0f), textHeight },
                        kelprops::readFloat (slider, kelprops::fontsize, 0.685f), textColour,
                        juce::Justification::centredRight, 0.95f);

    // The bar goes over the texts: a translucent thumb colour lets them show.
    const auto inset = juce::jlimit (1.0f, 8.0f, 0.07f * (H - 1.0f));
    const auto value = (float) slider.getValue();
    // The bar scales with the value itself: for W = 201 and H = 31 the inset is 2.1, the full
    // width 195.8, and a value of 0.5 gives 97.9. Only values from 0 to 1 keep the bar within the
    // inner width.
    const auto barWidth = juce::jmax (W - 1.0f - 2.0f * inset, 0.0f) * value;

    // A value that is infinite or not a number would give a rectangle that cannot be drawn.
    // Outline and texts are already painted by then, so only the bar is left out.
    if (! std::isfinite (barWidth))
        return;

    const juce::Rectangle<float> bar (0.5f + inset, 0.5f + inset, barWidth, juce::jmax (H - 1.0f - 2.0f * inset, 0.0f));
    const auto thumb = slider.findColour (juce::Slider::thumbColourId);

    g.setColour (thumb);
    g.fillRect (bar);

    // The end mark's alpha replaces the colour's own, so it is the brightest
    // part of a faint bar.
    const auto e = juce::jmin (bar.getWidth(), 1.0f);
    g.setColour (thumb.withAlpha ((juce::uint8) 76));
    g.drawRect (juce::Rectangle<float> (bar.getRight() - e, bar.getY(), e, bar.getHeight()), 1.0f);
}

void KelCLAF_VolKnob::drawRotarySlider (juce::Graphics& g, int, int, int width, int height, float sliderPos,
                                        float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider)
{
    constexpr float pi = juce::MathConstants<float>::pi;

    const auto cx = 0.5f * (float) width, cy = 0.5f * (float) height;
    // The radius follows the height and the stroke the width, so the proportions hold for a
    // roughly square component. At a height of 40 the radius is about 17.3.
    const auto r = (float) height * 0.91f * 0.5f * 0.95f;
    const juce::PathStrokeType stroke (juce::jmax (0.14f * (float) width, 1.0f),
                                       juce::PathStrokeType::beveled, juce::PathStrokeType::square);

    keldraw::strokeArc (g, cx, cy, r, 1.2f * pi, 2.8f * pi, stroke,
                        slider.findColour (juce::Slider::rotarySliderOutlineColourId));

    // Starts at the background arc's start whatever the slider's own start.
    keldraw::strokeArc (g, cx, cy, r, 1.2f * pi, rotaryStartAngle + sliderPos * (rotaryEndAngle - rotaryStartAngle),
                        stroke, slider.findColour (juce::Slider::trackColourId));
}
