#pragma once

#include "gui/look/KelCLAF_Base.h"

// The step-effect slot's parameter knobs and mix slider. The slot gives each
// control its slot colour as Slider::trackColourId and its knobs the rotary
// range 1.25 pi .. 2.75 pi.

// An arc around a disc with the knob's name underneath; its own text box's
// value in drawLabel. A knob named "--" is inactive (no parameter behind it).
// Properties: "fade" (0), "fontsize" (0.65, the title), "center" (1: bipolar).
class KelCLAF_FlatKnob3 : public KelCLAF_Base
{
public:
    KelCLAF_FlatKnob3() = default;

    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height,
                           float sliderPos, float startAngle, float endAngle, juce::Slider&) override;
    void drawLabel (juce::Graphics&, juce::Label&) override;
};

// The vertical mix slider: a thick rounded groove and value bar with a halo at
// the thumb that fades in under the mouse. Property: "fade" (0).
class KelCLAF_VerSlider : public KelCLAF_Base
{
public:
    KelCLAF_VerSlider() = default;

    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height,
                           float sliderPos, float minSliderPos, float maxSliderPos,
                           juce::Slider::SliderStyle, juce::Slider&) override;
};
