#pragma once

#include "gui/look/KelCLAF_Base.h"
#include "gui/look/KelIcons.h"

// The linear sliders of the mixer strips. Both fade a frame of corner brackets
// in with the control property "fade" while the mouse is over them.

// The horizontal pan slider: a dark track line, a centre triangle (filled
// while the pan is exactly centred), a round thumb kept 7 % from either end.
class KelCLAF_PanSlider : public KelCLAF_Base
{
public:
    KelCLAF_PanSlider();

    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                           float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle, juce::Slider&) override;

private:
    juce::Path bracketFrame;   // four open corner brackets in a 200 x 20 box
};

// The vertical volume fader: dark track, lighter line from the bottom to the
// thumb, a flat thumb with a drop shadow. Also shapes the fader's text box.
//
// The shadow is a blurred image of the thumb, the costly part of a paint. It
// is rendered again only when the thumb's size changes, on the message thread
// that paints; moving the thumb reuses it.
class KelCLAF_MixerSlider : public KelCLAF_Base
{
public:
    KelCLAF_MixerSlider() = default;

    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                           float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle, juce::Slider&) override;

    juce::Label* createSliderTextBox (juce::Slider&) override;

    // How often the shadow image has been rendered (for tests).
    int getShadowRenderCount() const noexcept { return shadowRenders; }

private:
    void drawThumbShadow (juce::Graphics&, juce::Rectangle<float> thumb);

    KnobFramePaths framePaths;

    juce::DropShadow thumbShadow;
    juce::Image shadowImage;            // the thumb's blurred shadow, thumb at (pad, pad)
    juce::Point<float> shadowThumbSize;  // the thumb size the image was rendered for
    int shadowPad = 0;
    int shadowRenders = 0;
};
