#pragma once

#include "gui/widgets/AniStepLed.h"
#include "gui/widgets/KelGuiBase.h"

#include <array>
#include <memory>

class MasterData;

// The strip of sixteen lights under the step-effect rows that follows the
// step-effect clock: the playing step lights, the one before fades out. It
// polls the data model only while it is on screen, and only while the pattern
// the clock plays is the one shown.
class StepFx_LedPanel : public KelGuiBase,
                        public juce::MultiTimer
{
public:
    static constexpr int numSteps = 16;
    static constexpr int cellWidth = 58;

    enum TimerId
    {
        pollTimer = 0,
        watchTimer = 1
    };

    static constexpr int pollIntervalMs = 45;
    static constexpr int watchIntervalMs = 500;

    explicit StepFx_LedPanel (MasterData& model);
    ~StepFx_LedPanel() override;

    void resized() override;
    void visibilityChanged() override;
    void timerCallback (int timerId) override;

    // One poll of the data model: lights the clock's step, fades the last.
    void followClock();

    AniStepLed3& getLed (int step) { return *leds[(size_t) juce::jlimit (0, numSteps - 1, step)]; }
    int getLitStep() const noexcept { return lastLitStep; }

private:
    void watchVisibility();

    MasterData& model;
    std::array<std::unique_ptr<AniStepLed3>, numSteps> leds;
    int lastLitStep = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StepFx_LedPanel)
};
