// The lane chooser inside a track's lane area: what a fresh state lights,
// how a choice is stored for all five tracks, the lit entry's click, the
// step-control switches and damaged stored choices.
#include "gui/lanes/LaneTestHelpers.h"

#include <memory>

using namespace lanetest;

namespace
{
// Five lane areas, one per track, over one shared tree. The test builds them, not the constructor,
// so that it can put stored choices into the tree first.
struct LaneChooser : LaneFixture
{
    // Must run before area or chooser is used, as the pointers are null until then. A second call
    // replaces the areas held before.
    void buildAreas()
    {
        for (int t = 0; t < 5; ++t)
        {
            areas[(size_t) t] = std::make_unique<RecordingLaneArea> (t, model());
            areas[(size_t) t]->setSize (1100, 300);
            areas[(size_t) t]->setTree (root);
        }
    }

    RecordingLaneArea& area (int t) { return *areas[(size_t) t]; }
    StepPrmLane_LaneAddPanel& chooser (int t) { return area (t).getChooser(); }

    // The lane index of every lit entry.
    std::vector<int> lit (int t)
    {
        // Collecting every lit entry, and not stopping at the first, lets a comparison with a
        // one-element vector also prove that nothing else is lit.
        std::vector<int> lanes;
        for (int p = 0; p < lanechoice::numEntries; ++p)
            if (chooser (t).getEntry (p).nameButton.getToggleState())
                lanes.push_back (chooser (t).getEntry (p).getLaneIndex());
        return lanes;
    }

    juce::var stored (int t) { return steps().getProperty (lanechoice::choiceKey (t)); }

    std::array<std::unique_ptr<RecordingLaneArea>, 5> areas;
};
} // namespace

TEST (LaneChoice, StoredValuesNameAnEntryOrNone)
{
    struct Case { juce::var stored; int lane; };
    // Lanes 0 to 10 and 12 have entries; 11 lies in the gap and gives -2, the value for no entry.
    // Whole numbers pass as int, int64, double or padded text, while 6.5 and "6x" are refused, not
    // cut down to 6. NaN and 1.0e300 fit no int, so they must be ruled out before a cast.
    const Case cases[] = {
        { 12, 12 }, { 0, 0 }, { 10, 10 }, { 6.0, 6 }, { "7", 7 }, { " 3 ", 3 }, { juce::int64 (9), 9 },
        { 11, -2 }, { 13, -2 }, { -1, -2 }, { 6.5, -2 }, { "abc", -2 }, { "", -2 }, { "6x", -2 }, { "-", -2 },
        { juce::var(), -2 }, { std::numeric_limits<double>::quiet_NaN(), -2 }, { 1.0e300, -2 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (lanechoice::laneFromStored (c.stored), c.lane) << c.stored.toString();

    EXPECT_EQ (lanechoice::choiceKey (3).toString(), "B_C_D_Z_b");
}

TEST_F (LaneChooser, AFreshStateLightsMainAndShowsTheQuickPanelOnEveryTrack)
{
    buildAreas();

    for (int t = 0; t < 5; ++t)
    {
        EXPECT_EQ (lit (t), std::vector<int> { 12 }) << t;
        EXPECT_EQ (area (t).getShownPage(), 0) << t;
        EXPECT_EQ ((int) stored (t), 12) << t;
    }

    // Storing the default choice on load must leave no undo step, as the user has done nothing
    // yet.
    EXPECT_FALSE (processor.undoManager.canUndo());
}

TEST_F (LaneChooser, ChoosingPanOnOneTrackStoresItForAllFive)
{
    buildAreas();

    // Entry 0 is "Main" with lane 12, so the other lanes sit one position later: entry 7 is lane
    // 6, and its page is 7 as well.
    chooser (0).getEntry (7).nameButton.triggerClick();
    deliverPendingMessages();

    EXPECT_EQ (lit (0), std::vector<int> { 6 });
    EXPECT_EQ (area (0).getShownPage(), 7);
    for (int t = 0; t < 5; ++t)
        EXPECT_EQ ((int) stored (t), 6) << t;

    // Track D's area, refreshed when it becomes the edit track, follows.
    area (3).handleCommandMessage (3000);
    EXPECT_EQ (lit (3), std::vector<int> { 6 });
    EXPECT_EQ (area (3).getShownPage(), 7);
}

TEST_F (LaneChooser, ClickingTheLitEntryChangesNothing)
{
    buildAreas();
    chooser (1).getEntry (8).nameButton.triggerClick();
    deliverPendingMessages();
    ASSERT_EQ (lit (1), std::vector<int> { 7 });

    // Attached only after the first choice has been delivered, so that it sees just the second
    // click. The tree does not own this local, so it is removed again before it goes out of scope.
    LaneWriteCounter writes;
    root.addListener (&writes);
    chooser (1).getEntry (8).nameButton.triggerClick();
    deliverPendingMessages();
    root.removeListener (&writes);

    EXPECT_EQ (lit (1), std::vector<int> { 7 });
    EXPECT_EQ (area (1).getShownPage(), 8);
    EXPECT_TRUE (writes.written.isEmpty()) << writes.written.joinIntoString (", ");
}

TEST_F (LaneChooser, SwitchingStepControlOnShowsTheLaneAndTellsTheQuickPanel)
{
    buildAreas();
    auto& tune = chooser (2).getEntry (6);
    // Drops what was recorded while building, so the comparison below can demand exactly one 4000.
    area (2).heard.clear();

    tune.stepControlToggle.triggerClick();
    deliverPendingMessages();
    deliverPendingMessages();

    EXPECT_TRUE ((bool) steps().getProperty (laneKey (2, 5, "_y")));
    EXPECT_EQ (area (2).heard, std::vector<int> { 4000 });
    EXPECT_EQ (lit (2), std::vector<int> { 5 });
    EXPECT_EQ (area (2).getShownPage(), 6);
    EXPECT_EQ ((int) stored (4), 5);

    auto* unit = area (2).getLaneUnit (5);
    ASSERT_NE (unit, nullptr);
    EXPECT_TRUE (unit->cells.isVisible());

    // Off again: the page stays, the lane shows its empty body.
    tune.stepControlToggle.triggerClick();
    deliverPendingMessages();
    deliverPendingMessages();

    EXPECT_FALSE ((bool) steps().getProperty (laneKey (2, 5, "_y")));
    EXPECT_EQ (area (2).getShownPage(), 6);
    EXPECT_EQ (lit (2), std::vector<int> { 5 });
    EXPECT_FALSE (unit->cells.isVisible());
    EXPECT_TRUE (unit->bodyBackground.isVisible());
}

TEST_F (LaneChooser, ADamagedChoiceShowsMainAndIsStoredOnlyWhenTheUserChooses)
{
    // A number in the gap, plain text and a fraction: none names an entry. Each later pass first
    // overwrites the 8 that the pass before it stored.
    for (const juce::var& damaged : { juce::var (11), juce::var ("Pan"), juce::var (3.5) })
    {
        for (int t = 0; t < 5; ++t)
            steps().setProperty (lanechoice::choiceKey (t), damaged, nullptr);

        // Listens only while the areas are built, after the damaged values are set, so a choice
        // key in its list could only come from loading.
        LaneWriteCounter writes;
        root.addListener (&writes);
        buildAreas();
        root.removeListener (&writes);

        for (int t = 0; t < 5; ++t)
        {
            EXPECT_EQ (lit (t), std::vector<int> { 12 }) << damaged.toString();
            EXPECT_EQ (area (t).getShownPage(), 0);
            EXPECT_EQ (stored (t), damaged) << "not written on load";
            EXPECT_FALSE (writes.written.contains (lanechoice::choiceKey (t).toString()));
        }

        chooser (4).getEntry (0).nameButton.triggerClick();   // "Main", lit: nothing to choose
        deliverPendingMessages();
        EXPECT_EQ (stored (0), damaged);

        // Position 9 is lane 8, a real change from "Main", so now the damaged values of all five
        // tracks are replaced.
        chooser (4).getEntry (9).nameButton.triggerClick();
        deliverPendingMessages();
        for (int t = 0; t < 5; ++t)
            EXPECT_EQ ((int) stored (t), 8);
    }
}

TEST_F (LaneChooser, LaysOutTwelveEntriesWithTheirSwitches)
{
    buildAreas();
    auto& c = chooser (0);
    EXPECT_EQ (c.getBounds(), juce::Rectangle<int> (1, 23, 170, 275));

    for (int p = 0; p < lanechoice::numEntries; ++p)
        EXPECT_EQ (c.getEntry (p).getBounds(), juce::Rectangle<int> (3, 6 + 16 * p, 160, 14)) << p;

    EXPECT_EQ (c.getEntry (1).stepControlToggle.getBounds(), juce::Rectangle<int> (142, 0, 16, 14));
    EXPECT_EQ (c.getEntry (1).nameButton.getBounds(), juce::Rectangle<int> (2, 0, 135, 14));
    EXPECT_EQ (c.getEntry (0).nameButton.getBounds(), juce::Rectangle<int> (2, 0, 135, 14));
    EXPECT_FALSE (c.getEntry (0).stepControlToggle.isVisible()) << "\"Main\" has no switch";

    // A short chooser: the rows that do not fit get no height.
    c.setSize (170, 60);
    // Rows start every 16 pixels and may reach down to 58, two above the bottom edge of 60. Row 3
    // starts at 54 and keeps 4 of its 14 pixels; row 4 would start at 70 and gets none.
    EXPECT_EQ (c.getEntry (2).getBounds(), juce::Rectangle<int> (3, 38, 160, 14));
    EXPECT_EQ (c.getEntry (3).getBounds(), juce::Rectangle<int> (3, 54, 160, 4));
    EXPECT_EQ (c.getEntry (4).getHeight(), 0);
}
