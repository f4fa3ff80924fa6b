#pragma once

#include "gui/widgets/KelGuiBase.h"

#include <array>
#include <memory>

class MasterData;

// One numbered cell of the step-number row: a plain background and the step
// number drawn as glyph outlines.
class AniStepLed : public juce::Component
{
public:
    explicit AniStepLed (int stepIndex);

    void resized() override;

    const int index;
    juce::DrawablePath background, number;

private:
    juce::SharedResourcePointer<KelGuiPalette> palette;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AniStepLed)
};

// The row of step numbers 1 to 16 above the track rows, one 58 px cell per
// step column.
class StepMode_LedPanel : public KelGuiBase
{
public:
    static constexpr int numSteps = 16;
    static constexpr int cellWidth = 58;

    explicit StepMode_LedPanel (MasterData& model);
    ~StepMode_LedPanel() override;

    void resized() override;

    AniStepLed& getCell (int step) { return *cells[(size_t) juce::jlimit (0, numSteps - 1, step)]; }

private:
    std::array<std::unique_ptr<AniStepLed>, numSteps> cells;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StepMode_LedPanel)
};
