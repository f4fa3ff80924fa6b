/*
 * Covers the step lanes of a grid pattern: finding the step under a pointer, painting values with
 * the mouse, and laying out the panel that holds a lane and its extra row. The lookup and layout
 * cases call the functions with plain numbers. The mouse cases bind a lane to an empty pattern
 * tree, send it made-up events, and read the values back from the step sliders or the tree. Steps
 * are 25 wide throughout, so a pointer x is written as 25 × step plus an offset inside that step.
 */
#include "gui/grid/GridStepKeys.h"
#include "gui/grid/StepPanel.h"

#include "gui/grid/GridTestHelpers.h"

using gridtest::eventAt;

namespace
{
// The columns touch without overlapping, since a rectangle contains its left edge but not its
// right: x = 24 belongs to step 0 and x = 25 to step 1.
juce::Array<juce::Rectangle<int>> stepColumns (int height)
{
    juce::Array<juce::Rectangle<int>> steps;
    for (int i = 0; i < 32; ++i)
        steps.add ({ 25 * i, 0, 25, height });
    return steps;
}

// The step a drag reaches at a pointer x, for a lane of 32 steps 25 wide.
int stepUnderDrag (int x)
{
    const auto steps = stepColumns (180);
    // The y of 500 lies far below the 180 high steps on purpose: a drag is looked up on the middle
    // line, 90, whatever its height. The x is held within 1 to 799, so 5000 becomes 799, in step
    // 31, and -300 becomes 1, in step 0.
    return gridStepIndexAt (steps, gridStepDragPoint ({ x, 500 }, steps.getFirst().getX() + 1, steps.getLast().getRight() - 1, 90));
}

struct GridStepLane : ::testing::Test
{
    explicit GridStepLane (int lane = gridstep::velocityLane) : slider (0, lane)
    {
        slider.setSize (800, 180);
        // The tree holds no values yet, so the steps start at the lane's default of 0.79. Later
        // tests take that number as the sign of a step nobody touched.
        slider.bindPattern (tree);
    }

    double value (int step) { return slider.getSlider (step).getValue(); }

    // Where a value sits on the lane's sliders (their bar ends above the text box).
    int yFor (double proportion)
    {
        auto& s = slider.getSlider (0);
        // Slider 0 serves for all steps because they share one top and height. Rounding to a whole
        // pixel on a bar less than 180 high shifts the value by a few thousandths, hence the
        // tolerance of 0.02 in the drag tests.
        return juce::roundToInt (s.getPositionOfValue (s.proportionOfLengthToValue (proportion)));
    }

    juce::ValueTree tree { "ptrntree1" };
    StepSlider slider;
};
} // namespace

TEST (GridStepSliderLookup, ADragFindsTheStepUnderThePointerOnTheMiddleLine)
{
    struct Case { int x; int step; };
    const Case cases[] = {
        { 0, 0 }, { 24, 0 }, { 25, 1 }, { 3 * 25 + 12, 3 }, { 799, 31 },
        { 5000, 31 }, { -300, 0 },   // past either end: the last or first step
    };

    for (const auto& c : cases)
        EXPECT_EQ (stepUnderDrag (c.x), c.step) << "x " << c.x;

    EXPECT_EQ (gridStepIndexAt (stepColumns (180), { 100, 180 }), -1) << "below the steps";
}

TEST_F (GridStepLane, ADragPaintsEveryStepItCrossesAtThePointersHeight)
{
    const auto down = juce::Point<int> (3 * 25 + 10, yFor (0.2));
    slider.mouseDown (eventAt (slider, down));
    EXPECT_NEAR (value (3), 0.2, 0.02);

    // Each step gets its own height, from 0.1 at step 4 to 0.6 at step 9. A value landing one step
    // off would be wrong by 0.1, five times the tolerance.
    for (int step = 4; step <= 9; ++step)
        slider.mouseDrag (eventAt (slider, { step * 25 + 10, yFor (0.1 * step - 0.3) }, widgettest::left, true, down));

    slider.mouseUp (eventAt (slider, { 9 * 25 + 10, yFor (0.6) }));

    for (int step = 4; step <= 9; ++step)
        EXPECT_NEAR (value (step), 0.1 * step - 0.3, 0.02) << "step " << step;

    EXPECT_NEAR (value (10), 0.79, 1.0e-6) << "beyond the drag: untouched";
    EXPECT_NEAR (value (2), 0.79, 1.0e-6);
    EXPECT_NEAR ((double) tree[gridstep::valueKey (0, 0, 6)], 0.3, 0.02) << "written to the pattern tree";
}

TEST_F (GridStepLane, ADragPastTheRightEndKeepsSettingTheLastStep)
{
    const auto down = juce::Point<int> (30 * 25 + 5, yFor (0.5));
    slider.mouseDown (eventAt (slider, down));
    slider.mouseDrag (eventAt (slider, { 2000, yFor (0.1) }, widgettest::left, true, down));
    EXPECT_NEAR (value (31), 0.1, 0.02);
    // A second move, still farther out, shows that the last step keeps following the pointer's
    // height and is not merely set once on leaving.
    slider.mouseDrag (eventAt (slider, { 3000, yFor (0.9) }, widgettest::left, true, down));
    EXPECT_NEAR (value (31), 0.9, 0.02);
}

TEST_F (GridStepLane, ARightButtonDragChangesOnlyTheStepPressed)
{
    const auto down = juce::Point<int> (5 * 25 + 5, yFor (0.3));
    slider.mouseDown (eventAt (slider, down));
    // Only the drag carries the right button. The press has already set step 5, and the drag to
    // step 8 must add nothing.
    slider.mouseDrag (eventAt (slider, { 8 * 25 + 5, yFor (0.1) }, widgettest::right, true, down));

    EXPECT_NEAR (value (5), 0.3, 0.02);
    for (int step = 6; step <= 8; ++step)
        EXPECT_NEAR (value (step), 0.79, 1.0e-6);
}

TEST_F (GridStepLane, ADoubleClickReturnsAStepToTheLanesDefault)
{
    // Moved off the default first; otherwise the double click would have nothing to undo and the
    // check would pass without it.
    slider.getSlider (7).setValue (0.1);
    slider.mouseDoubleClick (eventAt (slider, { 7 * 25 + 3, 50 }));
    EXPECT_NEAR (value (7), 0.79, 1.0e-6);
}

TEST_F (GridStepLane, AWheelTurnChangesOnlyTheStepUnderIt)
{
    juce::MouseWheelDetails wheel { 0.0f, 0.5f, false, false, false };
    slider.mouseWheelMove (eventAt (slider, { 5 * 25 + 3, 50 }, widgettest::none), wheel);

    EXPECT_NE (value (5), 0.79f);
    for (int step : { 4, 6 })
        EXPECT_NEAR (value (step), 0.79, 1.0e-6);

    const auto before = value (6);
    // The same wheel turn, but with the left button held and the event marked as a drag. The value
    // is compared exactly, since not even a small change is allowed.
    slider.mouseWheelMove (eventAt (slider, { 6 * 25 + 3, 50 }, widgettest::left, true), wheel);
    EXPECT_EQ (value (6), before) << "a wheel turn during a drag changes nothing";
}

TEST (GridStepSliderLayout, Steps25WideWhateverTheWidth)
{
    StepSlider slider (0, 0);
    // Sharing 600 among 32 steps would make each 18.75 wide. They stay 25 and run on to 800, past
    // the component's right edge, and the lookup below follows the steps and not the width.
    slider.setSize (600, 100);

    for (int i : { 0, 5, 31 })
        EXPECT_EQ (slider.getSlider (i).getBounds(), juce::Rectangle<int> (25 * i, 0, 25, 100));

    EXPECT_EQ (slider.sliderIndexAt ({ 799, 10 }), 31);
    EXPECT_EQ (slider.sliderIndexAt ({ 800, 10 }), -1);
}

TEST (GridStepPanelLayout, RowsOfTheReverseAndRollLanes)
{
    struct Case { int lane; juce::Rectangle<int> sliders; int rowY, rowHeight; bool row; };
    // The parts add up to the height of 214. Roll has its row below: 179 for the sliders, 3 of
    // gap, 24 for the row and 8 left over. Reverse has it above: 8, then 23 for the row, 1 of gap
    // and 182 for the sliders.
    const Case cases[] = {
        { gridstep::rollLane, { 0, 0, 800, 179 }, 182, 24, true },      // d = 35, u = 3, quarter of 32 = 8
        { gridstep::reverseLane, { 0, 32, 800, 182 }, 8, 23, true },    // e = 32: 1 off the bottom, 8 off the top
        { gridstep::velocityLane, { 0, 0, 800, 214 }, 0, 0, false },
    };

    for (const auto& c : cases)
    {
        const auto l = StepPanel::layoutFor (c.lane, 800, 214);
        EXPECT_EQ (l.sliders, c.sliders) << "lane " << c.lane;
        EXPECT_EQ (l.hasRow, c.row);
        if (c.row)
        {
            EXPECT_EQ (l.rowY, c.rowY) << "lane " << c.lane;
            EXPECT_EQ (l.rowHeight, c.rowHeight) << "lane " << c.lane;
        }
    }

    // Each item keeps 1 px clear on every side of its 25 wide cell: 23 wide, 22 high in a row of
    // 24. Item 31 starts at 31 × 25 + 1 = 776.
    EXPECT_EQ (StepPanel::rowItem (800, 182, 24, 0), juce::Rectangle<int> (1, 183, 23, 22));
    EXPECT_EQ (StepPanel::rowItem (800, 182, 24, 31), juce::Rectangle<int> (776, 183, 23, 22));
    EXPECT_EQ (StepPanel::rowItem (810, 0, 10, 0).getX(), 6) << "centred: (810 - 800) / 2 + 1";
}

TEST (GridStepPanelRows, OnlyTheReverseAndRollLanesShowTheirRow)
{
    for (int lane = 0; lane < gridstep::numLanes; ++lane)
    {
        StepPanel panel (1, lane);
        // The switches and menus can be asked for in every lane, so it is the parent, not their
        // existence, that tells whether the panel shows them.
        EXPECT_EQ (panel.getReverseSwitch (0).getParentComponent() == &panel, lane == gridstep::reverseLane) << lane;
        EXPECT_EQ (panel.getRollMenu (0).getParentComponent() == &panel, lane == gridstep::rollLane) << lane;
    }

    StepPanel roll (1, gridstep::rollLane);
    juce::ValueTree tree ("ptrntree1");
    // The last digit of the key is the step here: menu 2 reads the key ending in 12, and menu 5
    // writes the one ending in 15. A step without a property shows "Flat".
    tree.setProperty ("Y_X_B_12", 3, nullptr);
    roll.bindPattern (tree, 0);
    EXPECT_EQ (roll.getRollMenu (2).getText(), "Down");
    EXPECT_EQ (roll.getRollMenu (0).getText(), "Flat");

    // The id is stored as it is, without an offset, and the tree has it as soon as the call
    // returns.
    roll.getRollMenu (5).setSelectedId (2);
    EXPECT_EQ ((int) tree["Y_X_B_15"], 2);
}
