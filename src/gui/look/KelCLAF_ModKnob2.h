#pragma once

#include "gui/look/KelCLAF_Base.h"

// The look of a modulation slot: a small box with the short label of its
// source and a trace round its outline that grows with the amount, in the
// source's colour. While "indicator" is 1 (the slot blinks because the
// pointer rests on its source's handle) the box is lit instead.
//
// Reads the slider's properties "modsrc" (default "-"), "polindex" (1 for a
// bipolar source), "indicator", "fade" and "fontsize" (default 0.88).
class KelCLAF_ModKnob2 : public KelCLAF_Base
{
public:
    KelCLAF_ModKnob2() = default;

    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;

    // Adds to path a trace of thickness 1 along the box's outline: from the
    // centre of the bottom edge (fromBottom) or the top edge, to the right for
    // a positive amount and to the left otherwise, |amount| × (width + height)
    // long, so an amount of 1 reaches the centre of the opposite edge.
    static void addModOutline (juce::Path& path, float amount, bool fromBottom, juce::Rectangle<float> box);
};
