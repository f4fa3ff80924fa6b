/*
 * Checks the row of sixteen step locks: how it stores them in the step tree, follows changes made
 * there, rotates and clears them, and shares out its width. The tree holds the truth, one property
 * for each step, and both the cells and the engine's records follow it. The tests therefore change
 * one side and read the other, after letting pending messages through. A lane must be bound with
 * setModelTree before its cells or operations write anything.
 */
#include "gui/step/StepTestHelpers.h"

using namespace steptest;

namespace
{
struct LockLaneStep : StepPanelFixture
{
    LockLane& lane() { return panel.onOffEtcLane.lockLane; }
    // Starting from 10 keeps each number at two digits: step 0 is B_G_a10 and step 15 is B_G_a25.
    juce::String key (int step) { return "B_G_a" + juce::String (10 + step); }
    // A missing property also reads as false, so a test that needs to know whether a lock was
    // written must ask hasProperty as well.
    bool locked (int step) { return (bool) stepTree().getProperty (key (step)); }

    // Locks the steps given (0..15) and unlocks the others, as a restored
    // state or a pattern switch does.
    void lockOnly (std::initializer_list<int> steps)
    {
        // Writes all sixteen, so nothing is left from an earlier case, and passes no undo manager.
        for (int s = 0; s < 16; ++s)
            stepTree().setProperty (key (s), std::find (steps.begin(), steps.end(), s) != steps.end(), nullptr);

        // Lets the lane catch up with the tree before the caller works on its cells.
        deliverPendingMessages();
    }

    std::vector<int> lockedSteps()
    {
        std::vector<int> result;
        for (int s = 0; s < 16; ++s)
            if (locked (s))
                result.push_back (s);
        return result;
    }
};
} // namespace

TEST_F (LockLaneStep, MissingLocksAreWrittenUnlockedWithoutUndo)
{
    for (int s = 0; s < 16; ++s)
        stepTree().removeProperty (key (s), nullptr);

    panel.onOffEtcLane.setModelTree (processor.modelTree);

    for (int s = 0; s < 16; ++s)
    {
        ASSERT_TRUE (stepTree().hasProperty (key (s))) << s;
        EXPECT_FALSE (locked (s)) << s;
    }

    // One click has to reach three places: the tree, the engine's record for the same step, and
    // not the undo history.
    lane().lockCells.getCell (4).setToggleState (true, juce::sendNotification);
    EXPECT_TRUE (locked (4));
    EXPECT_TRUE ((bool) processor.masterData->stepMode.samplerData.stepLocks[4]) << "the engines see the lock";
    EXPECT_FALSE (processor.undoManager.canUndo());
}

TEST_F (LockLaneStep, TheLaneShowsTheStoredLocksOfEachStateBoundToIt)
{
    panel.onOffEtcLane.setModelTree (processor.modelTree);
    lockOnly ({ 3, 7 });
    EXPECT_TRUE (lane().lockCells.getCell (3).getToggleState());
    EXPECT_TRUE (lane().lockCells.getCell (7).getToggleState());
    EXPECT_FALSE (lane().lockCells.getCell (4).getToggleState());

    // A tree without a step tree leaves the old state alone.
    juce::ValueTree bare ("mastertree");
    panel.onOffEtcLane.setModelTree (bare);
    // After the bare tree the lane is bound to no step tree. Switching the cell off must then
    // leave the old tree's lock on step 3 as it was.
    lane().lockCells.getCell (3).setToggleState (false, juce::sendNotification);
    EXPECT_TRUE (locked (3));
}

TEST_F (LockLaneStep, ShiftsRotateTheLocksAroundTheSixteenSteps)
{
    panel.onOffEtcLane.setModelTree (processor.modelTree);

    struct Case { int op; std::vector<int> after; };
    // Locks at both ends make each shift wrap. Operation 3 moves right: 0 goes to 1 and 15 to 0.
    // Operation 2 moves left: 15 goes to 14 and 0 to 15. The other numbers must change nothing.
    const Case cases[] = { { 3, { 0, 1 } }, { 2, { 14, 15 } }, { 0, { 0, 15 } }, { 1, { 0, 15 } }, { 4, { 0, 15 } } };

    for (const auto& c : cases)
    {
        lockOnly ({ 0, 15 });
        lane().applyLaneOperation (c.op);
        EXPECT_EQ (lockedSteps(), c.after) << "op " << c.op;
    }
}

TEST_F (LockLaneStep, ClearUnlocksEveryStep)
{
    panel.onOffEtcLane.setModelTree (processor.modelTree);
    lockOnly ({ 0, 5, 15 });
    lane().clearLane();
    EXPECT_TRUE (lockedSteps().empty());
}

TEST_F (LockLaneStep, LayoutThresholds)
{
    panel.onOffEtcLane.setSize (1256, 30);
    EXPECT_EQ (lane().getBounds(), juce::Rectangle<int> (0, 3, 1256, 26));
    // The cells are right-aligned, 1256 - 928 = 328, which keeps them under the step numbers. The
    // dice button and the label share the space to their left.
    EXPECT_EQ (lane().lockCells.getBounds(), juce::Rectangle<int> (328, 0, 928, 26));
    EXPECT_EQ (lane().diceButton.getBounds(), juce::Rectangle<int> (0, 1, 18, 24));
    EXPECT_EQ (lane().getLabelBox(), juce::Rectangle<int> (24, 3, 149, 20));

    const auto label = lane().backgroundPath2.getPath().getBounds();
    EXPECT_FALSE (label.isEmpty()) << "\"Lock\" is drawn";
    EXPECT_TRUE (lane().getLabelBox().toFloat().expanded (0.5f).contains (label)) << label.toString();
    // Both start as true, so a false can only come from the call that fills them.
    bool clicks = true, childClicks = true;
    lane().backgroundPath2.getInterceptsMouseClicks (clicks, childClicks);
    EXPECT_FALSE (clicks) << "the label does not react to the mouse";

    struct Case { int width; int tabWidth; bool label; };
    // What counts is the space left of the 928 px of cells. The tab takes that space less 2, up to
    // 18: 948 leaves 20 and gives 18, 947 gives 17, and 930 gives 0. The label needs 32 px, so it
    // goes between 960 and 959. Below 928 the cells themselves shrink, from x 0.
    const Case cases[] = { { 960, 18, true }, { 959, 18, false }, { 948, 18, false }, { 947, 17, false },
                           { 931, 1, false }, { 930, 0, false }, { 928, 0, false }, { 500, 0, false } };

    for (const auto c : cases)
    {
        lane().setSize (c.width, 26);
        EXPECT_EQ (lane().diceButton.getWidth(), c.tabWidth) << c.width;
        EXPECT_EQ (lane().tabPath.getPath().getBounds().getWidth(), (float) c.tabWidth) << c.width;
        EXPECT_EQ (lane().getLabelBox().getWidth() > 0, c.label) << c.width;
        // A hidden label must also have an empty path, or its old outline would still be drawn
        // after the lane has shrunk.
        EXPECT_EQ (lane().backgroundPath2.getPath().isEmpty(), ! c.label) << c.width;
        EXPECT_EQ (lane().lockCells.getBounds(), juce::Rectangle<int> (c.width - juce::jmin (c.width, 928), 0, juce::jmin (c.width, 928), 26))
            << c.width;
    }
}

TEST_F (LockLaneStep, CellsShowTheLockIconAndTheDiceTheMenuIcon)
{
    // The icon is chosen by name through a component property. No tree is bound in this test, so
    // the names must be there from construction.
    for (int s = 0; s < 16; ++s)
        EXPECT_EQ (lane().lockCells.getCell (s).getProperties()["svgname"].toString(), "lock") << s;

    EXPECT_EQ (lane().diceButton.getProperties()["svgname"].toString(), "menu3");
    EXPECT_EQ (lane().lockCells.getTooltip(), "Locked step will ignore randomize/clear actions");
}
