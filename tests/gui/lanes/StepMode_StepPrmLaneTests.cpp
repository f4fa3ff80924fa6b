// A track's lane area: its pages, the page a stored choice shows, the
// commands it passes on to its pages, and its layout.
#include "gui/lanes/LaneTestHelpers.h"
#include "gui/lanes/QuickPanel.h"

using namespace lanetest;

namespace
{
struct LaneArea : LaneFixture
{
    LaneArea()
    {
        area.setSize (1100, 300);
    }

    RecordingLaneArea area { 1, *processor.masterData };
};
} // namespace

TEST_F (LaneArea, HoldsTheQuickPanelAndElevenLanesOfItsTrack)
{
    ASSERT_NE (area.getQuickPanel(), nullptr);
    EXPECT_EQ (area.getQuickPanel()->getTrack(), 1);
    EXPECT_EQ (area.getPage (0), area.getQuickPanel());

    for (int lane = 0; lane < prmlane::numLanes; ++lane)
    {
        auto* unit = area.getLaneUnit (lane);
        ASSERT_NE (unit, nullptr) << lane;
        EXPECT_EQ (unit->getTrack(), 1);
        EXPECT_EQ (unit->getLane(), lane);
        EXPECT_EQ (area.getPage (lane + 1), unit);
    }

    EXPECT_EQ (area.getLaneUnit (11), nullptr);
    EXPECT_EQ (area.getPage (12), nullptr);
}

TEST_F (LaneArea, AStoredChoiceShowsItsPage)
{
    struct Case { int stored; int page; };
    const Case cases[] = { { 12, 0 }, { 7, 8 }, { 0, 1 }, { 10, 11 }, { 3, 4 } };

    for (const auto c : cases)
    {
        steps().setProperty (lanechoice::choiceKey (1), c.stored, nullptr);
        area.setTree (root);
        EXPECT_EQ (area.getShownPage(), c.page) << c.stored;
        EXPECT_TRUE (area.getPage (c.page)->isVisible());
    }
}

TEST_F (LaneArea, ShowLaneRefreshesThePageItShows)
{
    area.setTree (root);
    steps().setProperty (laneKey (1, 7, "_y"), true, nullptr);

    area.showLane (7, true);
    EXPECT_EQ (area.getShownPage(), 8);
    deliverPendingMessages();
    EXPECT_TRUE (area.getLaneUnit (7)->cells.isVisible()) << "1000 reached the page";

    area.showLane (-2, true);
    EXPECT_EQ (area.getShownPage(), -1) << "an index without a page shows none";
}

TEST_F (LaneArea, ShiftsReachOnlyThePlayEffectAndRollLanes)
{
    area.setTree (root);

    for (int s = 0; s < 16; ++s)
    {
        steps().setProperty (stepKey (1, 3, "_b", s), s + 1, nullptr);
        steps().setProperty (stepKey (1, 4, "_b", s), s == 0 ? 3 : 1, nullptr);
        steps().setProperty (stepKey (1, 2, "_b", s), s == 0, nullptr);
    }

    area.handleCommandMessage (1001);
    deliverPendingMessages();
    deliverPendingMessages();

    for (int s = 0; s < 16; ++s)
    {
        EXPECT_EQ ((int) steps().getProperty (stepKey (1, 3, "_b", s)), (s + 1) % 16 + 1) << s;
        EXPECT_EQ ((int) steps().getProperty (stepKey (1, 4, "_b", s)), s == 15 ? 3 : 1) << s;
        EXPECT_EQ ((bool) steps().getProperty (stepKey (1, 2, "_b", s)), s == 0) << "the track row shifts the reverse row";
    }

    area.handleCommandMessage (1002);
    deliverPendingMessages();
    deliverPendingMessages();

    for (int s = 0; s < 16; ++s)
    {
        EXPECT_EQ ((int) steps().getProperty (stepKey (1, 3, "_b", s)), s + 1) << s;
        EXPECT_EQ ((int) steps().getProperty (stepKey (1, 4, "_b", s)), s == 0 ? 3 : 1) << s;
    }
}

TEST_F (LaneArea, ALastStepReachesAllElevenLanes)
{
    area.setTree (root);
    area.handleCommandMessage (6005);
    deliverPendingMessages();

    for (int lane = 0; lane < prmlane::numLanes; ++lane)
        for (int s = 0; s < 16; ++s)
            EXPECT_EQ (area.getLaneUnit (lane)->cells.getCell (s).isEnabled(), s <= 5) << lane << " " << s;

    area.handleCommandMessage (6016);   // no step
    deliverPendingMessages();
    EXPECT_TRUE (area.getLaneUnit (0)->cells.getCell (5).isEnabled());
    EXPECT_FALSE (area.getLaneUnit (0)->cells.getCell (6).isEnabled());
}

TEST_F (LaneArea, TheTrackTabAndTheStepEffectTabAreStored)
{
    area.setTree (root);

    area.handleCommandMessage (3001);
    EXPECT_EQ ((int) steps().getProperty ("Z_f"), 2);
    // The tree's report of the stored tab, then the row's own update.
    deliverPendingMessages (2);
    EXPECT_EQ (area.tabRow.getSelectedTab(), 2);

    area.handleCommandMessage (5000);
    EXPECT_EQ ((int) steps().getProperty ("Z_f"), 0);
    EXPECT_EQ (area.tabRow.getSelectedTab(), 0);
}

TEST_F (LaneArea, LaysOutTheTabsTheChooserAndThePages)
{
    struct Case { int w, h; juce::Rectangle<int> tabs, chooser, pages; };
    const Case cases[] = {
        { 1100, 300, { 0, 1, 169, 20 }, { 1, 23, 170, 275 }, { 172, 0, 928, 300 } },
        { 1268, 420, { 0, 1, 337, 20 }, { 1, 23, 338, 395 }, { 340, 0, 928, 420 } },
        { 928, 300, { 0, 1, 0, 20 }, { 1, 23, 0, 275 }, { 0, 0, 928, 300 } },
        { 600, 10, { 0, 1, 0, 8 }, { 1, 10, 0, 0 }, { 0, 0, 600, 10 } },
    };

    for (const auto& c : cases)
    {
        area.setSize (c.w, c.h);
        EXPECT_EQ (area.tabRow.getBounds(), c.tabs) << c.w << "x" << c.h;
        EXPECT_EQ (area.getChooser().getBounds(), c.chooser) << c.w << "x" << c.h;
        EXPECT_EQ (area.getPageArea(), c.pages) << c.w << "x" << c.h;
    }
}

TEST_F (LaneArea, AStepControlSwitchedOnOutsideTheTreeBringsItsLaneUp)
{
    area.setTree (root);

    // The area shows its lit lane once by itself, a moment after it was built
    // (later still on a busy machine): that comes first, so that it cannot
    // move the page this test shows by hand below.
    ASSERT_TRUE (testhelpers::runMessageLoopUntil ([this] { return ! area.isFirstShowPending(); }, 5000));
    area.showLane (lanechoice::mainLane, true);
    auto* quick = area.getQuickPanel();
    ASSERT_NE (quick, nullptr);

    // The cutoff's switch (H, index 7) turned on by a click on its mirror:
    // the chooser lights "Cutoff", stores it, and the lane's page shows.
    auto& mirror = quick->getStepControlMirror (7);
    mirror.triggerClick();
    deliverPendingMessages();

    EXPECT_TRUE ((bool) steps().getProperty (laneKey (1, 7, "_y")));
    EXPECT_EQ (area.getChooser().getLitLane(), 7);
    EXPECT_EQ ((int) steps().getProperty (lanechoice::choiceKey (1)), 7);
    EXPECT_EQ (area.getShownPage(), 8);

    // Switching it off from the panel leaves the lane where it is.
    mirror.triggerClick();
    deliverPendingMessages();
    EXPECT_FALSE ((bool) steps().getProperty (laneKey (1, 7, "_y")));
    EXPECT_EQ (area.getShownPage(), 8);

    // The same switch set in the tree (the chooser's own way) moves nothing.
    area.showLane (lanechoice::mainLane, true);
    steps().setProperty (laneKey (1, 5, "_y"), true, nullptr);
    deliverPendingMessages();
    EXPECT_EQ (area.getShownPage(), 0);
    EXPECT_EQ (area.getChooser().getLitLane(), 7) << "the chooser keeps its entry";
}
