#include "gui/step/StepTestHelpers.h"

#include <cmath>
#include <limits>

using namespace steptest;

namespace
{
struct CentreTabs : StepPanelFixture
{
    // Every centre tab row of the bound panel: the step-effect panel's and
    // the five lane areas'.
    std::vector<CenterTabButton*> rows()
    {
        std::vector<CenterTabButton*> all { &panel.getFxPanel()->centreTabs };
        for (int track = 0; track < 5; ++track)
            all.push_back (&panel.getLaneArea (track)->tabRow);
        return all;
    }

    // "-" for a row that does not light exactly one tab, else the lit tab.
    static int litTab (const CenterTabButton& row)
    {
        int lit = -1;
        for (int i = 0; i < CenterTabButton::numTabs; ++i)
        {
            if (row.tabButtons[(size_t) i].getToggleState())
            {
                if (lit >= 0)
                    return -2;
                lit = i;
            }
        }
        return lit;
    }

    bool everyRowLights (int tab)
    {
        for (auto* row : rows())
            if (litTab (*row) != tab || row->getSelectedTab() != tab)
                return false;
        return true;
    }
};
} // namespace

TEST (CentreTabValue, StoredValuesNameATab)
{
    struct Case { double stored; int tab; };
    const Case cases[] = { { 0.0, 0 }, { 3.0, 3 }, { 3.7, 3 }, { 5.0, 5 }, { 9.0, 5 }, { -2.0, 0 },
                           { std::numeric_limits<double>::quiet_NaN(), 0 }, { std::numeric_limits<double>::infinity(), 0 } };

    for (const auto c : cases)
        EXPECT_EQ (centreTabFromValue (c.stored), c.tab) << c.stored;
}

TEST_F (CentreTabs, AStateWithoutTheTabGetsTabZeroLitInEveryRow)
{
    stepTree().removeProperty ("Z_f", nullptr);
    panel.setModelTree (processor.modelTree);

    ASSERT_TRUE (stepTree().hasProperty ("Z_f"));
    EXPECT_EQ ((double) stepTree().getProperty ("Z_f"), 0.0);
    EXPECT_TRUE (everyRowLights (0));
    EXPECT_FALSE (processor.undoManager.canUndo());
}

TEST_F (CentreTabs, AChangeOfTheStoredTabAlignsEveryRowAndShowsTheTrack)
{
    panel.setModelTree (processor.modelTree);

    // The track rows re-select their edit track once, a while after they were
    // built. On a busy machine that lands amid the change back to tab 0, finds
    // track C's edit button still on and stores tab 3 again: it goes first.
    ASSERT_TRUE (runUntilEarlierTimersFired (SliceLaneUnit::reselectDelayMs));

    stepTree().setProperty ("Z_f", 3, nullptr);
    ASSERT_TRUE (testhelpers::runMessageLoopUntil ([&] { return everyRowLights (3); }, 2000));
    // What the rows' selection posts to the lane area and the edit buttons,
    // and anything that answers it.
    deliverPendingMessages (2);

    EXPECT_EQ (panel.tabs.getCurrentTabIndex(), 3);
    EXPECT_TRUE ((bool) stepTree().getProperty ("B_H_C_w"));
    EXPECT_FALSE ((bool) stepTree().getProperty ("B_H_A_w"));

    stepTree().setProperty ("Z_f", 0, nullptr);
    ASSERT_TRUE (testhelpers::runMessageLoopUntil ([&] { return everyRowLights (0); }, 2000));
    deliverPendingMessages (2);
    EXPECT_EQ (panel.tabs.getCurrentTabIndex(), 0);
    EXPECT_FALSE ((bool) stepTree().getProperty ("B_H_C_w"));
}

TEST_F (CentreTabs, ClickingATabSelectsItsTrackEverywhere)
{
    panel.setModelTree (processor.modelTree);
    auto& row = panel.getFxPanel()->centreTabs;

    row.tabButtons[3].triggerClick();
    ASSERT_TRUE (testhelpers::runMessageLoopUntil ([&] { return panel.tabs.getCurrentTabIndex() == 3 && everyRowLights (3); }, 2000));
    // The selection's command to the lane area, and anything that answers it.
    deliverPendingMessages (2);

    EXPECT_EQ ((int) stepTree().getProperty ("Z_f"), 3);
    EXPECT_TRUE ((bool) stepTree().getProperty ("B_H_C_w"));

    // The lane area told of its selection lights its own tab again: nothing changes.
    EXPECT_TRUE (everyRowLights (3));

    // The lit tab clicked again stays lit and changes nothing.
    panel.getLaneArea (2)->tabRow.tabButtons[3].triggerClick();
    // A change would take the click, the slider's and the tree's reports,
    // the rows' own updates and the selection they post.
    deliverPendingMessages (4);
    EXPECT_TRUE (everyRowLights (3));
    EXPECT_EQ (panel.tabs.getCurrentTabIndex(), 3);
}

TEST_F (CentreTabs, BackToTheStepEffectTabFromTheMixerMovesEveryRow)
{
    panel.setModelTree (processor.modelTree);
    stepTree().setProperty ("Z_f", 4, nullptr);
    ASSERT_TRUE (testhelpers::runMessageLoopUntil ([&] { return everyRowLights (4); }, 2000));

    // A mixer strip's edit button going off asks for the step-effect panel
    // without storing: the contents' answer to 5000 moves the stored tab.
    panel.selectEditTrack (-1, false);
    ASSERT_TRUE (testhelpers::runMessageLoopUntil ([&] { return everyRowLights (0); }, 2000));
    // The tree's report of the stored tab, the rows' own updates and the
    // selection they make again.
    deliverPendingMessages (3);

    EXPECT_EQ ((int) stepTree().getProperty ("Z_f"), 0);
    EXPECT_EQ (panel.tabs.getCurrentTabIndex(), 0);
}

TEST_F (CentreTabs, ADamagedStoredTabLightsTheNearestOne)
{
    stepTree().setProperty ("Z_f", 9, nullptr);
    panel.setModelTree (processor.modelTree);
    EXPECT_TRUE (everyRowLights (5));

    stepTree().setProperty ("Z_f", "nonsense", nullptr);
    // The rows read it after the tree's report and their own update.
    deliverPendingMessages (2);
    for (auto* row : rows())
        EXPECT_TRUE (juce::isPositiveAndBelow (litTab (*row), 6));
}

TEST (CentreTabRow, SixJoinedTabsInOneHundredAndThreePixels)
{
    KelEditorLook look;
    CenterTabButton row;
    row.setSize (200, 22);

    int x = 0;
    for (int i = 0; i < CenterTabButton::numTabs; ++i)
    {
        const int w = i == 0 ? 18 : 17;
        EXPECT_EQ (row.tabButtons[(size_t) i].getBounds(), juce::Rectangle<int> (x, 1, w, 20)) << i;
        EXPECT_EQ (row.tabButtons[(size_t) i].getButtonText(), juce::String (i));
        EXPECT_EQ (row.tabButtons[(size_t) i].getRadioGroupId(), 1000);
        x += w;
    }
    EXPECT_EQ (x, 103);

    EXPECT_TRUE (row.tabButtons[0].isConnectedOnRight() && ! row.tabButtons[0].isConnectedOnLeft());
    EXPECT_TRUE (row.tabButtons[3].isConnectedOnRight() && row.tabButtons[3].isConnectedOnLeft());
    EXPECT_TRUE (row.tabButtons[5].isConnectedOnLeft() && ! row.tabButtons[5].isConnectedOnRight());

    row.setSize (200, 1);
    EXPECT_EQ (row.tabButtons[0].getHeight(), 0);
}

TEST (CentreTabRow, OutsideAStepModePanelAClickOnlyLightsTheTab)
{
    KelEditorLook look;
    juce::ValueTree model ("mastertree");
    model.addChild (juce::ValueTree ("stepmodetree"), -1, nullptr);

    CenterTabButton row;
    row.setModelTree (model);
    row.tabButtons[2].triggerClick();
    // The click, the slider's and the tree's reports, the row's own update.
    deliverPendingMessages (3);

    EXPECT_EQ (row.getSelectedTab(), 2);
    EXPECT_EQ ((int) model.getChildWithName ("stepmodetree").getProperty ("Z_f"), 2);
}
