#pragma once

#include "gui/look/KelCLAF_Base.h"

// A rotary-style slider drawn as a number box over its whole bounds: the value
// text between a top and a bottom hairline, a translucent bar over the text
// showing where the value lies in the range (from the left, or from the centre
// when "biflag" > 0), optional one-pixel modulation strips along the top
// ("Mod1") and bottom ("Mod2") edges, and side lines that fade in with "fade"
// while the mouse is over the box.
class KelCLAF_Numbox : public KelCLAF_Base
{
public:
    KelCLAF_Numbox() = default;

    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;

    // Where the value lies in the slider's range, linearly whatever the
    // slider's skew, held to 0..1. An empty range or a value that is not a
    // number gives 0.
    static float valueProportion (const juce::Slider&) noexcept;

private:
    void drawModBar (juce::Graphics&, float amount, int polarity, int slot, juce::Colour colour,
                     float width, float height, float t) const;
};
