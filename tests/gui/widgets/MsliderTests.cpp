/*
 * Plays presses, drags, double clicks, hovers and wheel turns on a row of sixteen value bars and
 * checks the numbers that reach the ValueTree. The row takes the events, turns x into a bar and,
 * for the left button, y into a value; the bar it tracks is its current cell until release. Values
 * arrive in the tree within the same call, but the mark for a bar being drawn needs a run of the
 * message loop. The fixture starts each step at 0.5 in a range of 0 to 1.
 */
#include "gui/widgets/Mslider.h"
#include "gui/widgets/WidgetTestHelpers.h"
#include "TestHelpers.h"

#include <gtest/gtest.h>

using namespace widgettest;

namespace
{
// Bars are 57 px wide at a pitch of 58; a bar slider's track leaves one pixel
// at the top and bottom, so in a 100 px row y = 25.5 is 0.75 and y = 74.5 is 0.25.
constexpr float high = 25.5f, low = 74.5f;
float msliderXOf (int step) { return 58.0f * (float) step + 30.0f; }

struct StepRow : ::testing::Test
{
    StepRow()
    {
        row.setSize (928, 100);
        row.attachToTree (tree, "B_C_A_S_a", 1, 0.5f, { 0.0, 1.0 });
    }

    double stored (int step) const { return (double) tree["B_C_A_S_a" + juce::String (10 + step)]; }
    // Through the bar: a bound control learns of a tree change only when the
    // message loop next runs, and the test gives it no chance to.
    void store (int step, double v) { row.getCell (step).setValue (v, juce::sendNotificationSync); }
    // A property that was never set reads as 0, the same as one that was set back.
    int flag (int step, const char* name) { return (int) row.getCell (step).getProperties()[name]; }

    juce::ValueTree tree { "stepmodetree" };
    Mslider row { 1 };
};
} // namespace

TEST_F (StepRow, BindsSixteenKeysAndLaysTheBarsOutOnTheStepGrid)
{
    for (int i = 0; i < 16; ++i)
    {
        EXPECT_DOUBLE_EQ (stored (i), 0.5) << i;
        auto& bar = row.getCell (i);
        // The column at 58 * i stays free as the gap. The last bar starts at 871 and ends at 928,
        // exactly the row's width.
        EXPECT_EQ (bar.getBounds(), juce::Rectangle<int> (58 * i + 1, 0, 57, 100));
        EXPECT_EQ (bar.getName(), juce::String (i + 1));
        bool self = true, children = true;
        bar.getInterceptsMouseClicks (self, children);
        EXPECT_FALSE (self || children);
        EXPECT_EQ (bar.findColour (juce::Slider::thumbColourId), juce::Colour (0xb2c0c0c0));
        EXPECT_EQ (bar.thumbColour, juce::Colour (0xffc0c0c0));
        EXPECT_EQ (bar.getProperties()["bgc"].toString(), "ff2d2e2f");
    }
}

TEST_F (StepRow, PressAndDragPaintTheBarsTheyCross)
{
    // The track runs from y = 99 up to y = 1, so this press gives (99 - 25.5) / 98 = 0.75, with no
    // drag needed.
    row.mouseDown (mouseAt (row, msliderXOf (2), high));
    EXPECT_NEAR (stored (2), 0.75, 1.0e-9);
    EXPECT_EQ (row.getCurrentCell(), &row.getCell (2));
    EXPECT_EQ (flag (2, "mouseover"), 1);
    // The mark is set through a later message, so a check straight after the press could come too
    // early.
    EXPECT_TRUE (testhelpers::runMessageLoopUntil ([&] { return flag (2, "mousedown") == 1; }, 2000))
        << "a bar changed under the mouse is marked as being drawn";

    row.mouseDrag (mouseAt (row, msliderXOf (3), low));
    EXPECT_NEAR (stored (3), 0.25, 1.0e-9);
    EXPECT_NEAR (stored (2), 0.75, 1.0e-9);
    // Moving on to bar 3 takes both marks off bar 2 at once, without another run of the message
    // loop.
    EXPECT_EQ (flag (2, "mousedown"), 0);
    EXPECT_EQ (flag (2, "mouseover"), 0);

    // A fast drag: bars jumped over between two events keep their values.
    row.mouseDrag (mouseAt (row, msliderXOf (6), high));
    EXPECT_NEAR (stored (6), 0.75, 1.0e-9);
    EXPECT_DOUBLE_EQ (stored (4), 0.5);
    EXPECT_DOUBLE_EQ (stored (5), 0.5);

    // Within one bar the drag follows the pointer.
    row.mouseDrag (mouseAt (row, msliderXOf (6), low));
    EXPECT_NEAR (stored (6), 0.25, 1.0e-9);

    // Past the row's ends the pointer counts as over the last bar.
    row.mouseDrag (mouseAt (row, 2000.0f, high));
    EXPECT_NEAR (stored (15), 0.75, 1.0e-9);

    // The drag held on to bar 15 although the pointer was outside; the release lets go of it, and
    // with no bar under the pointer neither mark may stay.
    row.mouseUp (mouseAt (row, 2000.0f, high));
    EXPECT_EQ (row.getCurrentCell(), nullptr);
    EXPECT_EQ (flag (15, "mousedown"), 0);
    EXPECT_EQ (flag (15, "mouseover"), 0) << "released outside the row";
}

TEST_F (StepRow, DoubleClickReturnsABarToTheLaneDefaultEvenWhenDisabled)
{
    row.setLastStep (7);
    // Set directly on the bars, which works for the disabled bar 10 too. 0.9 differs from the
    // default and from the 0.75 or 0.25 a press would draw.
    store (4, 0.9);
    store (10, 0.9);

    row.mouseDoubleClick (mouseAt (row, msliderXOf (4), high));
    EXPECT_DOUBLE_EQ (stored (4), 0.5);

    // A disabled bar is found and made current, but a press leaves it alone.
    row.mouseDown (mouseAt (row, msliderXOf (10), low));
    EXPECT_EQ (row.getCurrentCell(), &row.getCell (10));
    row.mouseDrag (mouseAt (row, msliderXOf (10), high));
    EXPECT_DOUBLE_EQ (stored (10), 0.9);
    row.mouseUp (mouseAt (row, msliderXOf (10), high));

    row.mouseDoubleClick (mouseAt (row, msliderXOf (10), high));
    EXPECT_DOUBLE_EQ (stored (10), 0.5);
}

TEST_F (StepRow, TheRightButtonSelectsButNeverDraws)
{
    // With the left button this height would store 0.75, so any drawing would stand out against
    // 0.5.
    row.mouseDown (mouseAt (row, msliderXOf (1), high, right));
    EXPECT_EQ (row.getCurrentCell(), &row.getCell (1));
    row.mouseDrag (mouseAt (row, msliderXOf (2), high, right));
    row.mouseUp (mouseAt (row, msliderXOf (2), high, right));
    row.mouseDoubleClick (mouseAt (row, msliderXOf (2), high, right));

    for (int i = 0; i < 16; ++i)
        EXPECT_DOUBLE_EQ (stored (i), 0.5) << i;
}

TEST_F (StepRow, TheTooltipShowsOnlyWhileABarIsTracked)
{
    EXPECT_EQ (row.getTooltip(), "");
    row.mouseMove (mouseAt (row, msliderXOf (5), 10.0f, none));
    EXPECT_EQ (row.getCurrentCell(), &row.getCell (5));
    // The text is compared whole, with its four leading spaces.
    EXPECT_EQ (row.getTooltip(), "    Sets the value of this step. Double click to reset.");
    EXPECT_TRUE (row.getCell (5).hovered);

    row.mouseExit (mouseAt (row, msliderXOf (5), -5.0f, none));
    EXPECT_EQ (row.getTooltip(), "");
    for (int i = 0; i < 16; ++i)
        EXPECT_FALSE (row.getCell (i).hovered) << i;
}

TEST_F (StepRow, LastStepAndHighlightKeepToTheSixteenSteps)
{
    struct Case { int asked, kept; };
    // Values out of range are pulled to the nearest end, so at least one bar stays enabled.
    for (auto c : { Case { 20, 15 }, Case { -4, 0 }, Case { 6, 6 } })
    {
        row.setLastStep (c.asked);
        EXPECT_EQ (row.getLastStep(), c.kept);
        for (int i = 0; i < 16; ++i)
            EXPECT_EQ (row.getCell (i).isEnabled(), i <= c.kept) << c.asked << " bar " << i;
    }

    row.setHighlightedStep (3);
    EXPECT_TRUE (row.getCell (3).highlighted);
    row.setHighlightedStep (5);
    EXPECT_FALSE (row.getCell (3).highlighted);
    EXPECT_TRUE (row.getCell (5).highlighted);

    // Unlike the last step, a highlight outside the row is ignored and not clamped, so bar 5 stays
    // lit. The value -1 is different: it means no highlight, and is tested on its own below.
    for (int outside : { 16, -2, 1000 })
    {
        row.setHighlightedStep (outside);
        EXPECT_EQ (row.getHighlightedStep(), 5) << outside;
        EXPECT_TRUE (row.getCell (5).highlighted);
    }

    row.setHighlightedStep (-1);
    EXPECT_EQ (row.getHighlightedStep(), -1);
    for (int i = 0; i < 16; ++i)
        EXPECT_FALSE (row.getCell (i).highlighted) << i;
}

TEST_F (StepRow, RandomizeTouchesOnlyUnlockedStepsUpToTheLast)
{
    row.setLastStep (11);
    bool locked[16] {};
    locked[2] = locked[7] = true;
    // A random draw is very unlikely to hit this value, so an exact comparison tells a step left
    // alone from a redrawn one.
    const double untouched = 0.123456;

    for (int mode : { 1, 0 })
    {
        // Attaching again under the same keys changes the mode. Mode 0 must keep its draws at or
        // below 0.6667, while mode 1 may go up to 1.0.
        row.attachToTree (tree, "B_C_A_S_a", mode, 0.5f, { 0.0, 1.0 });
        const double top = mode == 0 ? 0.6667 : 1.0;

        for (int round = 0; round < 5; ++round)
        {
            for (int i = 0; i < 16; ++i)
                store (i, untouched);

            row.randomize (false, 1.0f, { 0.0, 1.0 }, locked);

            for (int i = 0; i < 16; ++i)
            {
                const bool changes = i <= 11 && ! locked[i];
                if (changes)
                {
                    EXPECT_NE (stored (i), untouched) << "mode " << mode << " step " << i;
                    EXPECT_GE (stored (i), 0.0);
                    EXPECT_LE (stored (i), top + 1.0e-9) << "mode " << mode;
                }
                else
                {
                    EXPECT_EQ (stored (i), untouched) << "mode " << mode << " step " << i;
                }
            }
        }
    }

    // With true as the first argument, steps return to the lane default of 0.5. Steps 2, 7 and 12
    // to 15 still hold the marker value from the last round.
    row.randomize (true, 0.0f, { 0.0, 1.0 }, locked);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ (stored (i), i <= 11 && ! locked[i] ? 0.5 : untouched) << i;

    // Without lock flags every step up to the last counts as unlocked.
    row.randomize (true, 0.0f, { 0.0, 1.0 }, nullptr);
    EXPECT_DOUBLE_EQ (stored (2), 0.5);
}

TEST_F (StepRow, BipolarMarksEveryBarWithTheLastTypeGiven)
{
    struct Case { bool one, two; int type; };
    for (auto c : { Case { true, false, 1 }, Case { false, true, 2 }, Case { true, true, 2 } })
    {
        // A new row for each case, so old marks cannot pass for new ones. When both arguments are
        // true the second wins, giving type 2.
        Mslider fresh;
        fresh.setBipolar (c.one, c.two);
        for (int i = 0; i < 16; ++i)
        {
            EXPECT_EQ ((int) fresh.getCell (i).getProperties()["biflag"], 1);
            EXPECT_EQ ((int) fresh.getCell (i).getProperties()["bitype"], c.type);
        }
    }
}

TEST_F (StepRow, TheWheelStepsTheEnabledBarUnderThePointer)
{
    row.setLastStep (7);
    juce::MouseWheelDetails wheel {};
    wheel.deltaY = 0.1f;

    row.mouseWheelMove (mouseAt (row, msliderXOf (3), 50.0f, none), wheel);
    EXPECT_GT (stored (3), 0.5);
    EXPECT_EQ (row.getCurrentCell(), &row.getCell (3));

    row.mouseWheelMove (mouseAt (row, msliderXOf (9), 50.0f, none), wheel);
    EXPECT_DOUBLE_EQ (stored (9), 0.5) << "disabled";

    // A wheel turned while dragging belongs to the drag.
    row.mouseWheelMove (mouseAt (row, { msliderXOf (4), 50.0f }, left, 1, true, { msliderXOf (2), 50.0f }), wheel);
    EXPECT_DOUBLE_EQ (stored (4), 0.5);

    // A bar that ignores the wheel hands it back without looping.
    row.getCell (5).setScrollWheelEnabled (false);
    row.mouseWheelMove (mouseAt (row, msliderXOf (5), 50.0f, none), wheel);
    EXPECT_DOUBLE_EQ (stored (5), 0.5);
}
