/*
 * Checks the sample slot of a track unit, which takes slices dropped on it. A drop carries its
 * unit and its start and end as properties of the dragged component; the slot checks them, stores
 * them in the track's settings and shows them. If the track already has a slice, the slot asks in
 * a modal window first and stores only after "OK". The answer comes through the message loop, so
 * those tests wait for its effect instead of reading it at once.
 */
#include "gui/grid/GridMainPanel.h"
#include "gui/grid/GridTrkUnitSamplePanel.h"

#include "gui/grid/GridTestHelpers.h"
#include "gui/look/LookTestHelpers.h"

namespace
{
struct GridSampleSlot : ::testing::Test
{
    GridSampleSlot()
    {
        // The question opens a window of its own, which Xvfb without a
        // window manager answers with errors Xlib would end the test on.
        looktest::tolerateXErrors();
        slot.setSize (80, 24);
        slot.setModelTree (grid.root);
    }

    // A drag is told apart by its description, and "slice" is the one the slot accepts. The
    // details only point to the source component, which therefore has to live until the drop is
    // handled.
    juce::DragAndDropTarget::SourceDetails dragOf (juce::Component& source, const juce::String& description = "slice")
    {
        return { description, &source, {} };
    }

    // A void value leaves the property out altogether, which lets a test tell a missing value from
    // one of 0.
    static void setSlice (juce::Component& source, juce::var unit, juce::var start, juce::var end)
    {
        if (! unit.isVoid())  source.getProperties().set ("slu", unit);
        if (! start.isVoid()) source.getProperties().set ("slp1", start);
        if (! end.isVoid())   source.getProperties().set ("slp2", end);
    }

    juce::ValueTree trackB() { return grid.settingsTrack (1); }

    gridtest::GridModel grid;
    // The slot belongs to track 1, so its keys carry the letter B.
    GridTrkUnitSamplePanel slot { 1, {} };
};
} // namespace

TEST_F (GridSampleSlot, ADroppedSliceIsStoredForTheTrackAsTheDropGivesIt)
{
    // The end has two expected values because the slot may show another than it stores: with start
    // 0.6 and end 0.2 it stores 0.2 but shows 0.6, a span of no length.
    struct Case { juce::var unit, start, end; int storedUnit; double storedStart, storedEnd, shownEnd; };
    const Case cases[] = {
        { 2, 0.25, 0.5, 2, 0.25, 0.5, 0.5 },
        { {}, {}, {}, 0, 0.0, 1.0, 1.0 },             // missing: the whole sample of unit 0
        { 7, -0.5, 1.7, 7, 0.0, 1.0, 1.0 },           // fractions held to 0..1
        { 3, 0.6, 0.2, 3, 0.6, 0.2, 0.6 },            // end before start: shown as an empty span, stored as given
        { "5", "0.5", "0.75", 5, 0.5, 0.75, 0.75 },   // numbers as text
    };

    for (const auto& c : cases)
    {
        // A stored slice would make the next drop ask first. Clearing the track lets each case
        // count as a first drop, although the slot still shows the one before.
        trackB().removeAllProperties (nullptr);
        juce::Component source;
        setSlice (source, c.unit, c.start, c.end);
        slot.itemDropped (dragOf (source));

        EXPECT_EQ ((int) trackB()["D_B_slu"], c.storedUnit);
        EXPECT_DOUBLE_EQ ((double) trackB()["D_B_slp1"], c.storedStart);
        EXPECT_DOUBLE_EQ ((double) trackB()["D_B_slp2"], c.storedEnd);
        EXPECT_DOUBLE_EQ ((double) trackB()["F_B_a"], 0.0);
        // The track was cleared, so this 1.0 can only come from the drop, which writes this pair
        // anew beside the slice.
        EXPECT_DOUBLE_EQ ((double) trackB()["F_B_b"], 1.0);
        EXPECT_EQ (slot.getUnit(), c.storedUnit);
        EXPECT_DOUBLE_EQ (slot.getStart(), c.storedStart);
        EXPECT_DOUBLE_EQ (slot.getEnd(), c.shownEnd);
        EXPECT_EQ (slot.getConfirmWindow(), nullptr) << "no slice before: no question";
    }
}

TEST_F (GridSampleSlot, DropsThatAreNoSliceChangeNothing)
{
    juce::Component source;
    setSlice (source, 2, 0.25, 0.5);

    EXPECT_FALSE (slot.isInterestedInDragSource (dragOf (source, "samplefile")));
    EXPECT_TRUE (slot.isInterestedInDragSource (dragOf (source)));
    slot.itemDropped (dragOf (source, "samplefile"));
    // The right description but no component, so there is nothing to read a slice from.
    slot.itemDropped ({ "slice", nullptr, {} });

    // Units run from 0 to 7. Besides the two neighbours of that range, 1e30 does not fit an int,
    // and a value that is no number has no order to compare by.
    for (const juce::var& unit : { juce::var (8), juce::var (-1), juce::var (1.0e30), juce::var (std::nan ("")) })
    {
        juce::Component bad;
        setSlice (bad, unit, 0.25, 0.5);
        slot.itemDropped (dragOf (bad));
    }

    EXPECT_FALSE (trackB().hasProperty ("D_B_slu"));
    // A negative start is the slot's mark for having no slice.
    EXPECT_LT (slot.getStart(), 0.0) << "still empty";
}

TEST_F (GridSampleSlot, ASecondSliceAsksFirstAndACancelKeepsTheFirst)
{
    juce::Component first, second;
    setSlice (first, 2, 0.25, 0.5);
    setSlice (second, 4, 0.1, 0.2);

    slot.itemDropped (dragOf (first));
    slot.itemDropped (dragOf (second));

    auto* window = slot.getConfirmWindow();
    ASSERT_NE (window, nullptr);
    EXPECT_TRUE (window->isCurrentlyModal());
    EXPECT_EQ ((int) trackB()["D_B_slu"], 2) << "nothing before the answer";

    // Ending the modal state only posts the answer, so the window is still there until the message
    // loop has run.
    window->exitModalState (ConfirmWindow::cancelResult);
    ASSERT_TRUE (testhelpers::runMessageLoopUntil ([&] { return slot.getConfirmWindow() == nullptr; }, 5000));
    EXPECT_EQ ((int) trackB()["D_B_slu"], 2);
    EXPECT_EQ (slot.getUnit(), 2);

    // "OK" stores the drop as it was when dropped, even with its source gone.
    {
        // The source is destroyed at the end of this block, before the question is answered. The
        // slot must have copied the values at the drop, as it could not read them later.
        juce::Component third;
        setSlice (third, 6, 0.3, 0.9);
        slot.itemDropped (dragOf (third));
    }
    ASSERT_NE (slot.getConfirmWindow(), nullptr);
    slot.getConfirmWindow()->exitModalState (ConfirmWindow::okResult);
    ASSERT_TRUE (testhelpers::runMessageLoopUntil ([&] { return (int) trackB()["D_B_slu"] == 6; }, 5000));
    EXPECT_DOUBLE_EQ ((double) trackB()["D_B_slp2"], 0.9);
    EXPECT_EQ (slot.getUnit(), 6);
}

TEST_F (GridSampleSlot, ASlotClosedWhileAskingTakesItsQuestionWithIt)
{
    auto owned = std::make_unique<GridTrkUnitSamplePanel> (1, GridUnitThumbnails {});
    owned->setModelTree (grid.root);
    // Written after the slot was bound, and still enough to make the drop ask: the question
    // depends on the stored state, not on what the slot shows.
    trackB().setProperty ("D_B_slu", 1, nullptr);

    juce::Component source;
    setSlice (source, 3, 0.0, 1.0);
    owned->itemDropped (dragOf (source));
    // This pointer turns null when the window is deleted, so it can be checked after the slot is
    // gone.
    juce::Component::SafePointer<ConfirmWindow> window (owned->getConfirmWindow());
    ASSERT_NE (window, nullptr);

    owned.reset();
    testhelpers::deliverPendingMessages();   // the gone window's answer comes as a message
    EXPECT_EQ (window, nullptr);
    // The dropped unit 3 was never confirmed, so the stored 1 stays.
    EXPECT_EQ ((int) trackB()["D_B_slu"], 1);
}

TEST_F (GridSampleSlot, AStoredSliceShowsWhenTheSlotIsBound)
{
    trackB().setProperty ("D_B_slu", 5, nullptr);
    trackB().setProperty ("D_B_slp1", 0.2, nullptr);
    trackB().setProperty ("D_B_slp2", 0.4, nullptr);
    // Stored values reach the slot when it is bound, so each change to the tree in this test is
    // followed by a new binding.
    slot.setModelTree (grid.root);
    EXPECT_EQ (slot.getUnit(), 5);
    EXPECT_DOUBLE_EQ (slot.getStart(), 0.2);
    EXPECT_DOUBLE_EQ (slot.getEnd(), 0.4);

    trackB().setProperty ("D_B_slu", 12, nullptr);
    slot.setModelTree (grid.root);
    EXPECT_LT (slot.getStart(), 0.0) << "a unit outside 0..7 shows no slice";
}

TEST_F (GridSampleSlot, AClickFocusesTheTrackInsideTheMainPanel)
{
    GridMainPanel panel (grid.model, {});
    panel.setSize (1280, 800);
    panel.setModelTree (grid.root);

    // Uses the slot inside a full main panel, as the fixture's own slot has no parent that could
    // take the focus. The click has to reach both the stored focus and the track tabs.
    auto& inPanel = panel.getTrackColumn().getUnit (3).getSampleSlot();
    inPanel.mouseDown (gridtest::eventAt (inPanel, { 2, 2 }));
    EXPECT_EQ ((int) grid.gridTree().getChildWithName ("gridtrksettingtree")["focustrk"], 3);
    EXPECT_EQ (panel.getTrackTabs().getCurrentTabIndex(), 3);
}
