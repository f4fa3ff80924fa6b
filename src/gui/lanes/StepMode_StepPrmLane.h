#pragma once

#include "gui/step/CenterTabButton.h"
#include "gui/widgets/KelGuiBase.h"

class MasterData;

// The editing area of one track, content of centre tabs 1 to 5: the centre
// tab row and the lane chooser on the left, the track's quick panel or one of
// its parameter lanes on the right.
class StepMode_StepPrmLane : public KelGuiBase
{
public:
    StepMode_StepPrmLane (int track, MasterData& model);
    ~StepMode_StepPrmLane() override;

    // Binds the area to a (new) model root.
    void setTree (juce::ValueTree root);

    // 3001: the main panel chose this track; 5000: it went back to the
    // step-effect tab.
    void handleCommandMessage (int commandId) override;
    void resized() override;

    int getTrack() const noexcept { return track; }

    CenterTabButton tabRow;

private:
    const int track;
    juce::ValueTree tree;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StepMode_StepPrmLane)
};
