/*
 * Drives a row of sixteen switches with made-up mouse events and checks what reaches the ValueTree
 * it is attached to. The row takes each event, finds the switch under the pointer and toggles or
 * paints it, and the switch's bound key follows. Tests prepare patterns through the switches and
 * read them back from the tree, so the binding is exercised too. The fixture sizes and attaches
 * the row first, with every step off.
 */
#include "gui/widgets/Mbutton.h"
#include "gui/widgets/WidgetTestHelpers.h"

#include <gtest/gtest.h>

using namespace widgettest;

namespace
{
// A point well inside a switch: the pitch is 58 px, so step 0 gives 30 and step 7 gives 436.
float mbuttonXOf (int step) { return 58.0f * (float) step + 30.0f; }

struct SwitchRow : ::testing::Test
{
    SwitchRow()
    {
        row.setSize (928, 40);
        row.attachToTree (tree, "B_C_A_K_a", 0, false);
    }

    // Key suffixes start at 10, so step 0 is B_C_A_K_a10 and step 15 is B_C_A_K_a25.
    bool stored (int step) const { return (bool) tree["B_C_A_K_a" + juce::String (10 + step)]; }
    // Through the switch: a bound control learns of a tree change only when
    // the message loop next runs, and the test gives it no chance to.
    void store (int step, bool on) { row.getCell (step).setToggleState (on, juce::sendNotification); }

    void setStates (std::initializer_list<bool> states)
    {
        int i = 0;
        for (auto s : states)
            store (i++, s);
    }

    juce::ValueTree tree { "stepmodetree" };
    Mbutton row;
};
} // namespace

TEST (Mbutton, SwitchesStartInTheStepCellColours)
{
    Mbutton row;
    for (int i = 0; i < 16; ++i)
    {
        auto& cell = row.getCell (i);
        EXPECT_EQ (cell.getButtonText(), juce::String (i + 1));
        EXPECT_EQ ((int) cell.getProperties()["index"], i);
        EXPECT_EQ (cell.getProperties()["bgc"].toString(), "ff2d2e2f");
        EXPECT_EQ (cell.findColour (juce::TextButton::textColourOnId), juce::Colour (0xff2d2e2f));
        EXPECT_EQ (cell.findColour (juce::TextButton::textColourOffId), juce::Colour (0xff1e1e1f));
        EXPECT_EQ (cell.findColour (juce::TextButton::buttonOnColourId), juce::Colour (0xff28292a));
        EXPECT_EQ (cell.findColour (juce::TextButton::buttonColourId), juce::Colour (0xff2d2e2f));
        // Both flags start as true, so the false has to come from the call. Because the switches
        // let clicks through, the row gets the events and can follow a drag across them.
        bool self = true, children = true;
        cell.getInterceptsMouseClicks (self, children);
        EXPECT_FALSE (self || children);
        EXPECT_TRUE (cell.isToggleable());
    }

    // One colour yields both states, darkened by 0.3 for on and by 3.5 for off; the off colour
    // must also reach the bgc property as text.
    const juce::Colour c (0xff8a75fe);
    row.setStepColour (c);
    auto& cell = row.getCell (9);
    EXPECT_EQ (cell.findColour (juce::TextButton::buttonOnColourId), c.darker (0.3f));
    EXPECT_EQ (cell.findColour (juce::TextButton::buttonColourId), c.darker (3.5f));
    EXPECT_EQ (cell.findColour (juce::TextButton::textColourOffId), c.darker (3.5f));
    EXPECT_EQ (cell.getProperties()["bgc"].toString(), colourPropertyText (c.darker (3.5f)));
}

TEST (Mbutton, TheReverseLaneShowsTheReverseIcon)
{
    juce::ValueTree tree ("stepmodetree");
    Mbutton reverse, onOff;
    // The last argument is the default each row writes under its own prefix. Key a25 is step 15,
    // so reading it shows that the defaults reach the end of the row.
    reverse.attachToTree (tree, "B_C_A_C_a", Mbutton::reverseLane, false);
    onOff.attachToTree (tree, "B_C_A_K_a", 0, true);

    EXPECT_EQ (reverse.getCell (0).getProperties()["svgname"].toString(), "rev");
    EXPECT_FALSE (onOff.getCell (0).getProperties().contains ("svgname"));
    EXPECT_TRUE ((bool) tree["B_C_A_K_a25"]) << "defaults are written for the sixteen keys";
    EXPECT_FALSE ((bool) tree["B_C_A_C_a10"]);
}

TEST_F (SwitchRow, APressTogglesAndTheDragPaintsThatState)
{
    // The press turns step 0 on, and on stays the state for the whole drag: steps 1 to 7 are set
    // to it, not toggled one by one.
    row.mouseDown (mouseAt (row, mbuttonXOf (0), 20));
    for (int i = 1; i < 8; ++i)
        row.mouseDrag (mouseAt (row, mbuttonXOf (i), 20));
    row.mouseUp (mouseAt (row, mbuttonXOf (7), 20));

    for (int i = 0; i < 16; ++i)
        EXPECT_EQ (stored (i), i < 8) << i;
    EXPECT_EQ (row.getLastReleased(), 7);

    // Starting on a switch that is on paints off.
    row.mouseDown (mouseAt (row, mbuttonXOf (3), 20));
    row.mouseDrag (mouseAt (row, mbuttonXOf (4), 20));
    row.mouseDrag (mouseAt (row, mbuttonXOf (5), 30));
    row.mouseUp (mouseAt (row, mbuttonXOf (5), 30));
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ (stored (i), i < 3 || i > 5) << i;
}

TEST_F (SwitchRow, ASwitchIsPaintedOnlyOnEnteringIt)
{
    row.mouseDown (mouseAt (row, mbuttonXOf (2), 20));
    ASSERT_TRUE (stored (2));

    // Moving about on the pressed switch changes nothing.
    row.mouseDrag (mouseAt (row, mbuttonXOf (2) + 10, 5));
    row.mouseDrag (mouseAt (row, mbuttonXOf (2) - 10, 35));
    EXPECT_TRUE (stored (2));

    // Someone else switches it off meanwhile; the pointer stays on it.
    store (2, false);
    // The press still has on as its paint state, but the pointer has not left switch 2, so the row
    // does not write it again.
    row.mouseDrag (mouseAt (row, mbuttonXOf (2), 20));
    EXPECT_FALSE (stored (2));

    // Leaving and coming back paints it again.
    row.mouseDrag (mouseAt (row, mbuttonXOf (3), 20));
    row.mouseDrag (mouseAt (row, mbuttonXOf (2), 20));
    EXPECT_TRUE (stored (2));
}

TEST_F (SwitchRow, TheRightButtonTogglesNothingButItsDragPaintsTheLastLeftState)
{
    setStates ({ false, false, true, true });
    // This left press makes off the remembered paint state, which the right drag further down
    // uses.
    row.mouseDown (mouseAt (row, mbuttonXOf (2), 20));      // left: on -> off
    row.mouseUp (mouseAt (row, mbuttonXOf (2), 20));
    ASSERT_FALSE (stored (2));

    row.mouseDown (mouseAt (row, mbuttonXOf (0), 20, right));
    EXPECT_FALSE (stored (0)) << "a right press toggles nothing";
    EXPECT_EQ (row.getCurrentCell(), &row.getCell (0));

    ASSERT_TRUE (stored (3));
    row.mouseDrag (mouseAt (row, mbuttonXOf (3), 20, right));
    EXPECT_FALSE (stored (3)) << "the drag paints the state of the last left press";
}

TEST_F (SwitchRow, StepsBeyondTheLastAreNeverFound)
{
    // The last step counts from 0, so 3 leaves four steps in play and switch 4 is the first one
    // disabled.
    row.setLastStep (3);
    EXPECT_FALSE (row.getCell (4).isEnabled());

    row.mouseDown (mouseAt (row, mbuttonXOf (5), 20));
    EXPECT_EQ (row.getCurrentCell(), nullptr);
    EXPECT_FALSE (stored (5));

    row.mouseDown (mouseAt (row, mbuttonXOf (2), 20));
    for (int i = 3; i < 8; ++i)
        row.mouseDrag (mouseAt (row, mbuttonXOf (i), 20));

    for (int i = 0; i < 8; ++i)
        EXPECT_EQ (stored (i), i == 2 || i == 3) << i;

    // The one-pixel gap between two switches belongs to neither.
    row.mouseDown (mouseAt (row, 58.0f * 2.0f + 0.5f, 20));
    EXPECT_EQ (row.getCurrentCell(), nullptr);
}

TEST_F (SwitchRow, ShiftRotatesOnlyUpToTheLastStepAndClearTurnsEverythingOff)
{
    // The last step is 3, so the fifth entry lies outside the rotation and must come back
    // unchanged. In the second case step 0 moves left and wraps to step 3; in the third, step 3
    // moves right and wraps to step 0.
    struct Case { bool right; std::vector<bool> before, after; };
    const Case cases[] = {
        { true,  { true, false, false, false, true }, { false, true, false, false, true } },
        { false, { true, false, false, false, true }, { false, false, false, true, true } },
        { true,  { false, false, false, true, false }, { true, false, false, false, false } },
    };

    row.setLastStep (3);
    for (const auto& c : cases)
    {
        for (size_t i = 0; i < c.before.size(); ++i)
            store ((int) i, c.before[i]);

        row.shiftSteps (c.right);

        for (size_t i = 0; i < c.after.size(); ++i)
            EXPECT_EQ (stored ((int) i), c.after[i]) << (c.right ? "right " : "left ") << i;
    }

    for (int i = 0; i < 16; ++i)
        store (i, true);
    row.clearSteps();
    for (int i = 0; i < 16; ++i)
        EXPECT_FALSE (stored (i)) << "also beyond the last step: " << i;
}

TEST_F (SwitchRow, RandomizeLeavesLockedAndLaterStepsAlone)
{
    row.setLastStep (9);
    bool locked[16] {};
    locked[1] = locked[4] = true;

    for (bool all : { false, true })
    {
        row.randomAll = all;

        // Two settings of the untouched steps, so a step that was redrawn to
        // the same state cannot pass for one that was left alone.
        for (bool preset : { true, false })
        {
            // A step redrawn by mistake could match the preset by luck, hence many rounds: at a
            // chance of 0.30 to come on, it would stay off through all twenty with 0.7^20, about
            // 0.0008.
            for (int round = 0; round < 20; ++round)
            {
                for (int i = 0; i < 16; ++i)
                    store (i, preset);

                row.randomize (false, 1.0f, locked);
                EXPECT_EQ (stored (1), preset);
                EXPECT_EQ (stored (4), preset);
                for (int i = 10; i < 16; ++i)
                    EXPECT_EQ (stored (i), preset) << i;
            }
        }
    }

    for (int i = 0; i < 16; ++i)
        store (i, true);
    // With true as the first argument the unlocked steps up to 9 simply go off; 1, 4 and 10 to 15
    // keep the on state stored just before.
    row.randomize (true, 1.0f, locked);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ (stored (i), i == 1 || i == 4 || i > 9) << i;
}

TEST_F (SwitchRow, LeavingTheRowEndsTheHoverOfTheLastReleasedSwitch)
{
    row.mouseMove (mouseAt (row, mbuttonXOf (4), 20, none));
    EXPECT_TRUE (row.getCell (4).hovered);
    row.mouseDown (mouseAt (row, mbuttonXOf (4), 20));
    row.mouseUp (mouseAt (row, mbuttonXOf (4), 20));
    EXPECT_EQ (row.getCurrentCell(), nullptr);

    // The release has already dropped the current switch, so the row must reach switch 4 as the
    // last released one to end its hover.
    row.mouseExit (mouseAt (row, mbuttonXOf (4), -3, none));
    EXPECT_FALSE (row.getCell (4).hovered);
}

TEST_F (SwitchRow, RandomSwitchesAreOnLessOftenOnOddSteps)
{
    // Rates over many draws; the tolerance is several standard deviations, so
    // only a wrong threshold (or a swapped parity) fails.
    struct Case { bool all; float density; double even, odd; };
    // With randomAll set, a density of 0 still turns switches on, and odd steps come on more often
    // than even ones. Otherwise the density scales the rates: 0.5 halves 0.42 and 0.30 to 0.21 and
    // 0.15.
    const Case cases[] = { { true, 0.0f, 0.25, 0.30 }, { false, 1.0f, 0.42, 0.30 }, { false, 0.5f, 0.21, 0.15 } };
    // Gives 8 * 600 = 4800 draws for each parity. At a rate of 0.42 one standard deviation is
    // about 0.007, so fewer rounds would bring chance failures closer to the tolerance of 0.04.
    constexpr int rounds = 600;

    for (const auto& c : cases)
    {
        row.randomAll = c.all;
        int onEven = 0, onOdd = 0;

        for (int round = 0; round < rounds; ++round)
        {
            for (int i = 0; i < 16; ++i)
                store (i, false);

            row.randomize (false, c.density, nullptr);

            // Parity goes by the index from 0, so the odd steps are the switches labelled 2, 4 and
            // so on up to 16.
            for (int i = 0; i < 16; ++i)
                (i % 2 == 0 ? onEven : onOdd) += stored (i) ? 1 : 0;
        }

        EXPECT_NEAR (onEven / (8.0 * rounds), c.even, 0.04) << "all " << c.all << " density " << c.density;
        EXPECT_NEAR (onOdd / (8.0 * rounds), c.odd, 0.04) << "all " << c.all << " density " << c.density;
    }
}
