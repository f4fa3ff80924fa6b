#pragma once

#include "gui/look/KelCLAF_FlatButton4Looks.h"
#include "gui/look/KelCLAF_TrkEditLooks.h"
#include "gui/step/CenterTabButton.h"
#include "gui/widgets/AniControls.h"
#include "gui/widgets/KelGuiBase.h"
#include "gui/widgets/KelTreeBinder.h"

#include <array>
#include <memory>

class MasterData;
class StepPrmLane_LaneAddPanel;

namespace lanechoice
{
inline constexpr int numEntries = 12;
inline constexpr int mainLane = 12;   // the quick panel's "lane"
inline constexpr int noEntry = -2;

// The lane index of the entry at a position (0 "Main", 1..11 the lanes 0..10).
int laneAtPosition (int position) noexcept;
// The position of a lane index, or -1 when no entry has it.
int positionOfLane (int laneIndex) noexcept;
// The lane a stored choice names: 0..10 or 12, or noEntry for anything else
// (another number, a fraction, a text, nothing).
int laneFromStored (const juce::var& stored);

// "B_C_" + track letter + "_Z_b": the lane shown on a track's area.
juce::Identifier choiceKey (int track);
} // namespace lanechoice

// One entry of the lane chooser: the lane's name, which chooses its page, and
// (on the eleven lanes) the lane's step-control switch, which also shows
// whether the lane is step-controlled by lightening the name.
class PrmItem : public KelGuiBase
{
public:
    static const juce::Colour nameOnColour, nameOffColour;

    PrmItem (const juce::String& text, int laneIndex, int track, StepPrmLane_LaneAddPanel& chooser);
    ~PrmItem() override;

    // Binds the step-control switch to the lane's "_y" of the step tree.
    void setTree (juce::ValueTree root);

    void resized() override;

    int getLaneIndex() const noexcept { return laneIndex; }
    bool isMainEntry() const noexcept { return laneIndex == lanechoice::mainLane; }

    // What a click on the name or the switch does, after the click has
    // toggled it.
    void nameClicked();
    void stepControlClicked();

    AniButton nameButton;
    AniButton stepControlToggle;

private:
    void setupButton (const juce::String& text);
    void setupIconButton();
    void updateNameColour();

    juce::SharedResourcePointer<KelCLAF_FlatButton4> nameLook;
    juce::SharedResourcePointer<KelCLAF_StpButton> toggleLook;
    juce::SharedResourcePointer<KelTreeBinder> binder;

    const int laneIndex;
    const int track;
    StepPrmLane_LaneAddPanel& chooser;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PrmItem)
};

// The list at the left of a track's lane area that chooses its page: "Main"
// (the quick panel) or one of the eleven lanes. The choice is stored for all
// five tracks at once, so every track opens on the same lane.
class StepPrmLane_LaneAddPanel : public KelGuiBase
{
public:
    StepPrmLane_LaneAddPanel (int track, MasterData& model);
    ~StepPrmLane_LaneAddPanel() override;

    void setTree (juce::ValueTree root);

    // Lights the stored entry and shows its page. A stored value that names
    // no entry shows "Main" and is left in the state until the user chooses.
    void refreshFromTree();

    // Lights the entry of a lane index (0..10, 12), shows its page and stores
    // the choice.
    void chooseLane (int laneIndex);

    // Lights the entry at a position (0..11) alone and stores the choice.
    void selectLane (int position);

    // The lane index of the lit entry, -1 when none is lit.
    int getLitLane() const noexcept;

    void resized() override;

    PrmItem& getEntry (int position) { return *entries[(size_t) juce::jlimit (0, lanechoice::numEntries - 1, position)]; }
    int getTrack() const noexcept { return track; }

    // Bound to the stored centre tab but never placed: the lane area selects
    // its track's tab through it.
    CenterTabButton tabRow;

private:
    void lightOnly (int laneIndex);
    void showLaneInArea (int laneIndex);
    void storeChoice();

    const int track;
    std::array<std::unique_ptr<PrmItem>, lanechoice::numEntries> entries;
    juce::ValueTree tree;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StepPrmLane_LaneAddPanel)
};
