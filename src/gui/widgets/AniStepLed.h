#pragma once

#include "gui/widgets/KelGuiPalette.h"

#include <juce_gui_basics/juce_gui_basics.h>

// A step light that shows which step is playing: it comes on at once and,
// when switched off, fades out over ten ticks of 25 ms. AniStepLed2 lights a
// whole cell of the step-sample lane; AniStepLed3 a narrower bar of the
// step-effect LED row.
class AniStepLedBase : public juce::Component,
                       public juce::Timer
{
public:
    static constexpr int fadeIntervalMs = 25;

    ~AniStepLedBase() override;

    // Lit: full colour, no timer. Unlit: fades out from full brightness, also
    // when the light was already off (a flash the owner may use as a blink).
    void setLit (bool shouldBeLit);

    void timerCallback() override;

    const juce::Colour litColour;
    float progress = 0.0f;
    bool lit = false;
    const int index;

    // The light's current fill, as drawn.
    juce::Colour getLedColour() const;
    const juce::DrawablePath& getLed() const noexcept { return led; }

protected:
    AniStepLedBase (int stepIndex, juce::Colour colour);

    void setLedRectangle (juce::Rectangle<float>);

private:
    juce::SharedResourcePointer<KelGuiPalette> palette;
    juce::DrawablePath led;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AniStepLedBase)
};

class AniStepLed2 : public AniStepLedBase
{
public:
    explicit AniStepLed2 (int stepIndex) : AniStepLedBase (stepIndex, juce::Colour (0xffeb6372)) {}

    void resized() override;
};

class AniStepLed3 : public AniStepLedBase
{
public:
    explicit AniStepLed3 (int stepIndex) : AniStepLedBase (stepIndex, juce::Colour (0xffb3404c)) {}

    void resized() override;
};
