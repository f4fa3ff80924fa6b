#pragma once

#include "gui/look/KelCLAF_Base.h"

// The master volume slider drawn as a flat box: an outline that brightens
// with "fade", the caption "Master" at the left, the value text at the right
// ("fontsize") and a level bar across the box over both texts, as wide as the
// slider's value itself (1 is the whole inner width). A disabled box shows
// only its outline.
class KelCLAF_MasterVolBox : public KelCLAF_Base
{
public:
    KelCLAF_MasterVolBox() = default;

    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;
};

// The sample browser's preview volume: two concentric arcs, a fixed
// background arc and the value arc over it. No pointer, text, hover or
// disabled look.
class KelCLAF_VolKnob : public KelCLAF_Base
{
public:
    KelCLAF_VolKnob() = default;

    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;
};
