#pragma once

#include "gui/look/KelCLAF_Base.h"

// The step-value cells of a parameter lane: a vertical bar rising from the
// bottom of the cell to the value, on the cell's own background ("bgc"), and,
// while the user drags the cell ("mouseover" and "mousedown" both 1), the
// value's text at the top in two colours: the slider's background colour where
// it lies over the bar, the bar colour above it.

// Also draws bipolar cells ("biflag" > 0) as bars up or down from the middle;
// "bitype" scales negative values (1: down to -24, 2: down to -100, else -1).
class KelCLAF_MSlider : public KelCLAF_Base
{
public:
    KelCLAF_MSlider() = default;

    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height,
                           float sliderPos, float minSliderPos, float maxSliderPos,
                           juce::Slider::SliderStyle, juce::Slider&) override;

    // The value's text box: "Medium" Bold at 0.99 of the cell height in
    // points, centred, light grey.
    juce::Label* createSliderTextBox (juce::Slider&) override;
};

// Unipolar only; the part of a bar for a value of 0.668 or more that lies
// above the fixed height 61.9939 (pixels from the cell's top) shows in the
// warning colour.
class KelCLAF_MSlider2 : public KelCLAF_MSlider
{
public:
    KelCLAF_MSlider2() = default;

    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height,
                           float sliderPos, float minSliderPos, float maxSliderPos,
                           juce::Slider::SliderStyle, juce::Slider&) override;

    // Where the warning part of a bar at slider position p ends in a cell of
    // height H: the fixed height, but never above the bar's own top nor below
    // the cell's bottom, so short and tall cells draw no negative heights.
    static float warningSplit (float p, float H) noexcept;
};
