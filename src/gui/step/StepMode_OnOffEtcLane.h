#pragma once

#include "gui/step/LanePanelBase.h"
#include "gui/widgets/Mbutton.h"

class MasterData;

// The lock lane: sixteen lock switches on the step grid, shared by the five
// tracks and stored with each pattern ("B_G_a10" to "B_G_a25"). Randomise,
// reset and clear leave a locked step alone. Its lane menu shifts or clears
// the locks.
class LockLane : public LanePanelBase
{
public:
    static constexpr int stepAreaWidth = 928;

    explicit LockLane (MasterData& model);
    ~LockLane() override;

    void resized() override;

    // op 2 rotates the locks one step left, op 3 one step right.
    void applyLaneOperation (int op) override;
    // Unlocks every step.
    void clearLane() override;

    juce::DrawablePath tabPath;
    Mbutton lockCells;

    // The label's box, empty when the lane is too narrow to show it.
    juce::Rectangle<int> getLabelBox() const noexcept { return labelBox; }

private:
    juce::Rectangle<int> labelBox;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LockLane)
};

// The holder of the lock lane under the track rows; the step-mode panel binds
// it to the state.
class StepMode_OnOffEtcLane : public KelGuiBase
{
public:
    explicit StepMode_OnOffEtcLane (MasterData& model);
    ~StepMode_OnOffEtcLane() override;

    // Binds the sixteen locks to the model's "stepmodetree", writing the
    // missing ones unlocked.
    void setModelTree (juce::ValueTree model);

    void resized() override;

    LockLane lockLane;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StepMode_OnOffEtcLane)
};
