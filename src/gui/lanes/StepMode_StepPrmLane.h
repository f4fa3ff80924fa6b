#pragma once

#include "gui/lanes/StepPrmLane_LaneAddPanel.h"
#include "gui/step/CenterTabButton.h"
#include "gui/widgets/KelGuiBase.h"

#include <memory>

class MasterData;
class MyTabbedComp;
class PrmLaneUnit;
class QuickPanel;

// The editing area of one track, content of centre tabs 1 to 5: the centre
// tab row and the lane chooser on the left, one page on the right: the
// track's quick panel (page 0) or one of its eleven parameter lanes (lane n
// on page n + 1).
class StepMode_StepPrmLane : public KelGuiBase
{
public:
    static constexpr int numPages = 12;
    static constexpr int pageWidth = 928;

    enum Command
    {
        refreshCommand = 1000,
        shiftLeftCommand = 1001,
        shiftRightCommand = 1002,
        laneRefreshCommand = 3000,
        laneTabCommand = 3001,
        stepControlCommand = 4000,
        stepFxTabCommand = 5000,
        firstLastStepCommand = 6000   // + the track's last step, 0..15
    };

    StepMode_StepPrmLane (int track, MasterData& model);
    ~StepMode_StepPrmLane() override;

    // Binds the area, its chooser and its pages to a (new) model root.
    void setTree (juce::ValueTree root);

    // Shows the page of a lane index (12 the quick panel, 0..10 a lane) when
    // selectTab is set, then enables that page and has it refresh. An index
    // without a page shows none.
    void showLane (int laneIndex, bool selectTab);

    void handleCommandMessage (int commandId) override;
    void resized() override;

    int getTrack() const noexcept { return track; }

    // The page on screen, -1 for none, and where the pages go.
    int getShownPage() const;
    juce::Rectangle<int> getPageArea() const;
    juce::Component* getPage (int page) const;
    QuickPanel* getQuickPanel() const;
    PrmLaneUnit* getLaneUnit (int lane) const;
    StepPrmLane_LaneAddPanel& getChooser() noexcept { return chooser; }

    // Whether the area's own first look at its lit lane, a moment after it
    // was built, is still to come.
    bool isFirstShowPending() const noexcept { return firstShowPending; }

    // The page index of a lane index: 0 for 12 ("Main"), else lane + 1.
    static int pageForLane (int laneIndex) noexcept { return laneIndex == lanechoice::mainLane ? 0 : laneIndex + 1; }

private:
    void postToPage (int page, int commandId) const;

    const int track;
    juce::DrawablePath chooserBackground;

public:
    CenterTabButton tabRow;

private:
    StepPrmLane_LaneAddPanel chooser;
    std::unique_ptr<MyTabbedComp> pages;
    juce::ValueTree tree;
    MasterData& model;
    bool firstShowPending = true;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StepMode_StepPrmLane)
};
