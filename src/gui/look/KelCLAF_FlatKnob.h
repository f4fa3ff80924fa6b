#pragma once

#include "gui/look/KelCLAF_Base.h"

// The flat rotary knobs: an arc track, a lighter arc from the start of the
// travel to the value, and the knob's name (the slider's component name) in a
// band under the knob. A knob named "----" is a placeholder and draws like a
// disabled one. Drawing depends only on the arguments and the slider's state,
// colours and properties ("fade", "fontsize", and "center" for FlatKnob).

// A knob with a body: dark disc that glows with "fade", thin ring, pointer.
// "center" 1 gives a centre-detent knob whose value arc grows from the top.
// Also draws the value labels (slider text boxes) that use it.
class KelCLAF_FlatKnob : public KelCLAF_Base
{
public:
    KelCLAF_FlatKnob() = default;

    void drawLabel (juce::Graphics&, juce::Label&) override;

    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;
};

// A knob without a body: thinner arc, a dot at the value end that grows with
// "fade", and the value text inside the arc.
class KelCLAF_FlatKnob2 : public KelCLAF_Base
{
public:
    KelCLAF_FlatKnob2() = default;

    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;
};

// Where a flat knob draws, in the slider's coordinates.
struct KelFlatKnobLayout
{
    juce::Rectangle<float> labelBand;   // the name's band under the knob
    juce::Rectangle<float> knobBox;     // the square the knob is drawn in
};

// bandFraction is the name band's share of the height below the top margin:
// 0.3 for FlatKnob, 0.23 for FlatKnob2.
KelFlatKnobLayout flatKnobLayout (int x, int y, int width, int height, float bandFraction) noexcept;
