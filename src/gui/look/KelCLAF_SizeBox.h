#pragma once

#include "gui/look/KelCLAF_Base.h"

// The small value boxes of the track rows and pattern panels (step size,
// running direction and similar): four corner brackets around the value and a
// thin full frame fading in with "fade". Value texts that name a direction
// symbol ("<", ">", "?", "x", "?1", "?2", "><1", "><2") are drawn as icons;
// other texts in "Medium" at "fontsize" of the text area. A disabled box shows
// only its brackets and frame.
class KelCLAF_SizeBox : public KelCLAF_Base
{
public:
    KelCLAF_SizeBox();

    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;

private:
    juce::Path bracketPath;   // four open corner brackets in a 100 x 60 box
};
