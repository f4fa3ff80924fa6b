// The parameter lane unit: the keys it writes for a new track, its cell
// texts, its dice and reset with locks and a short track, the play highlight,
// the step-control switch and its layout.
#include "gui/lanes/LaneTestHelpers.h"
#include "gui/look/LookTestHelpers.h"

#include <memory>

using namespace lanetest;

namespace
{
// Tests that need the whole track call buildTrack() first; `units` is empty until then. The vector
// belongs to the derived fixture, so the units are destroyed before the processor and the root
// they are bound to.
struct PrmLane : LaneFixture
{
    // All eleven lanes of one track, bound to the fixture's root.
    void buildTrack (int track)
    {
        units.clear();
        for (int lane = 0; lane < prmlane::numLanes; ++lane)
        {
            units.push_back (std::make_unique<PrmLaneUnit> (track, lane, model()));
            units.back()->setSize (928, 200);
            units.back()->setTree (root);
        }
    }

    // No range check: the lane must be below numLanes and buildTrack() must have run.
    PrmLaneUnit& unit (int lane) { return *units[(size_t) lane]; }

    std::vector<std::unique_ptr<PrmLaneUnit>> units;
};

struct KeyDefault
{
    int lane;
    const char* suffix;   // a step suffix when `steps` is set
    bool steps;
    double value;
};
} // namespace

TEST_F (PrmLane, ANewTrackGetsEveryLaneKeyWithItsDefault)
{
    constexpr int track = 2;   // "C_": the track part of the keys is the unit's own
    buildTrack (track);

    // The first two groups give "_a" and "_h" for each of the eleven lanes; the rest are keys
    // checked for some lanes alone.
    const KeyDefault cases[] = {
        { 0, "_a", true, 0.6667 }, { 1, "_a", true, 1.0 }, { 2, "_a", true, 1.0 }, { 3, "_a", true, 1.0 },
        { 4, "_a", true, 0.0 },    { 5, "_a", true, 0.0 }, { 6, "_a", true, 0.0 }, { 7, "_a", true, 1.0 },
        { 8, "_a", true, 1.0 },    { 9, "_a", true, 0.0 }, { 10, "_a", true, 0.0 },
        { 0, "_h", false, 1.0 },   { 1, "_h", false, 1.0 }, { 2, "_h", false, 1.0 }, { 3, "_h", false, 1.0 },
        { 4, "_h", false, 1.0 },   { 5, "_h", false, 0.0 }, { 6, "_h", false, 0.5 }, { 7, "_h", false, 1.0 },
        { 8, "_h", false, 0.0 },   { 9, "_h", false, 0.0 }, { 10, "_h", false, 0.0 },
        { 2, "_b", true, 0.0 },    { 3, "_b", true, 1.0 },  { 4, "_b", true, 1.0 },
        { 2, "_i", false, 0.0 },   { 5, "_i", false, 0.0 },
        { 7, "_k", false, 0.0 },   { 7, "_i", false, 0.0 },  { 7, "_j", false, 0.0 },
        { 8, "_i", false, 1.0 },   { 8, "_j", false, 0.5 },
    };

    for (const auto& c : cases)
    {
        for (int step = 0; step < (c.steps ? 16 : 1); ++step)
        {
            const auto key = c.steps ? stepKey (track, c.lane, c.suffix, step) : laneKey (track, c.lane, c.suffix);
            // A missing property reads as 0.0, so without this check the rows that expect 0.0
            // would pass on a key that was not written.
            ASSERT_TRUE (steps().hasProperty (key)) << key;
            EXPECT_NEAR (number (key), c.value, 1.0e-6) << key;
        }
    }

    for (int lane = 0; lane < prmlane::numLanes; ++lane)
    {
        const auto key = laneKey (track, lane, "_y");
        ASSERT_TRUE (steps().hasProperty (key)) << key;
        EXPECT_FALSE ((bool) steps().getProperty (key)) << key;
    }

    // Pins the key spelling itself, which the checks above take from the helpers: track 2 gives C,
    // lane 0 gives A, lane 10 gives K, and step 0 is written as 10.
    EXPECT_EQ (laneKey (track, 0, "_a10"), "B_C_C_A_a10");
    EXPECT_EQ (laneKey (track, 10, "_y"), "B_C_C_K_y");
    // Filling in defaults must not give the user something to undo.
    EXPECT_FALSE (processor.undoManager.canUndo());
}

TEST_F (PrmLane, StoredValuesAreKeptWhenBound)
{
    // Written before the unit exists, and unlike the defaults of 0 and false, so a bind that
    // overwrote stored keys would show.
    steps().setProperty (stepKey (0, 6, "_a", 3), -40, nullptr);
    steps().setProperty (laneKey (0, 6, "_y"), true, nullptr);
    PrmLaneUnit pan (0, 6, model());
    pan.setTree (root);

    EXPECT_EQ (number (stepKey (0, 6, "_a", 3)), -40.0);
    EXPECT_EQ (pan.cells.getCell (3).getValue(), -40.0);
    EXPECT_TRUE (pan.stepControlToggle.getToggleState());
}

TEST_F (PrmLane, CellsShowTheLanesText)
{
    struct Case { int lane; double value; const char* text; };
    // Level counts 0.6667 as 100, so 1.0 reads 150. A chance of 0.555 reads 55, the fraction
    // dropped. Lane 4 shows the value plus one, except that 0 is a dash; pan 0 counts as left. The
    // scale of lane 7 is not linear: 0.4 is 329.7 Hz and 0.7 already 2.69 kHz.
    const Case cases[] = {
        { 4, 0.0, "-" },       { 4, 1.0, "2" },        { 4, 7.0, "8" },
        { 6, 0.0, "L0" },      { 6, 30.0, "R30" },     { 6, -25.0, "L25" },
        { 5, 12.0, "+12" },    { 5, 0.0, "0" },        { 5, -24.0, "-24" },
        { 0, 0.6667, "100" },  { 0, 1.0, "150" },      { 0, 0.0, "0" },
        { 1, 0.555, "55" },    { 9, 1.0, "100" },
        { 7, 0.0, "20 Hz" },   { 7, 1.0, "22 kHz" },   { 7, 0.4, "329.7 Hz" },  { 7, 0.7, "2.69 kHz" },
    };

    buildTrack (0);

    for (const auto& c : cases)
    {
        EXPECT_EQ (prmlane::cellText (c.lane, c.value), c.text) << "lane " << c.lane << " value " << c.value;
        EXPECT_EQ (unit (c.lane).cells.getCell (5).getTextFromValue (c.value), c.text) << "lane " << c.lane;
    }
}

TEST_F (PrmLane, AShortTrackRandomisesOnlyItsStepsWhileTheReverseRowTakesAllSixteen)
{
    buildTrack (0);
    // No step may be locked here, since the dice pass locked steps over.
    lockSteps ({});

    auto& chance = unit (1);
    auto& reverse = unit (2);

    // Command 6003 makes step 3 the last one of the track, which the enabled cells below confirm.
    for (auto* u : { &chance, &reverse })
        u->handleCommandMessage (6003);

    for (int i = 0; i < 16; ++i)
        EXPECT_EQ (chance.cells.getCell (i).isEnabled(), i <= 3) << i;

    // Collects, over the rounds, which values each reverse step has shown. If both values were
    // equally likely, sixty rounds would miss one of them at a given step with a chance of 2 in
    // 2^60.
    std::array<bool, 16> everOn {}, everOff {};

    for (int round = 0; round < 60; ++round)
    {
        chance.applyLaneEdit (PrmLaneUnit::randomizeOperation);
        reverse.applyLaneEdit (PrmLaneUnit::randomizeOperation);

        for (int i = 0; i < 16; ++i)
        {
            const bool on = (bool) steps().getProperty (stepKey (0, 2, "_b", i));
            (on ? everOn : everOff)[(size_t) i] = true;
        }
    }

    for (int i = 0; i < 16; ++i)
    {
        // The default is 1.0, so a lower value proves a draw, and an unchanged 1.0 shows that
        // steps 4 to 15 were left out.
        if (i <= 3)
            EXPECT_LT (number (stepKey (0, 1, "_a", i)), 1.0) << "step " << i << " was drawn";
        else
            EXPECT_EQ (number (stepKey (0, 1, "_a", i)), 1.0) << "step " << i << " is beyond the last step";

        EXPECT_TRUE (everOn[(size_t) i] && everOff[(size_t) i]) << "reverse step " << i;
        // For this lane the dice redraw the "_b" switches and leave the "_a" values at their
        // default.
        EXPECT_EQ (number (stepKey (0, 2, "_a", i)), 1.0) << "the reverse probabilities are not the dice's";
    }
}

TEST_F (PrmLane, LockedStepsKeepTheirValuesThroughDiceAndReset)
{
    buildTrack (1);
    lockSteps ({ 2, 5 });

    // Steps 2 and 5 of every lane hold a value neither the dice nor the reset
    // would give: a value off the lane's interval, shape 38, roll "Down".
    const double kept[] = { 0.9, 0.05, 0.02, 0.03, 6.0, 17.0, -63.0, 0.33, 0.44, 0.55, 0.66 };
    for (int lane = 0; lane < prmlane::numLanes; ++lane)
        for (int s : { 2, 5 })
            steps().setProperty (stepKey (1, lane, "_a", s), kept[lane], nullptr);
    for (int s : { 2, 5 })
    {
        steps().setProperty (stepKey (1, 2, "_b", s), true, nullptr);
        steps().setProperty (stepKey (1, 3, "_b", s), 38, nullptr);
        steps().setProperty (stepKey (1, 4, "_b", s), 3, nullptr);
    }

    // The order matters: the resets come last, so the unlocked steps can be compared with the
    // defaults, while the locked ones have been through both operations, ten edits in all.
    for (int operation : { PrmLaneUnit::randomizeOperation, PrmLaneUnit::resetOperation })
        for (int round = 0; round < 5; ++round)
            for (auto& u : units)
                u->applyLaneEdit (operation);

    for (int lane = 0; lane < prmlane::numLanes; ++lane)
    {
        const auto& spec = prmlane::spec (lane);

        for (int s = 0; s < 16; ++s)
        {
            const bool locked = s == 2 || s == 5;
            EXPECT_NEAR (number (stepKey (1, lane, "_a", s)), locked ? kept[lane] : spec.cellDefault, 1.0e-6)
                << "lane " << lane << " step " << s;
        }
    }

    for (int s = 0; s < 16; ++s)
    {
        const bool locked = s == 2 || s == 5;
        EXPECT_EQ ((bool) steps().getProperty (stepKey (1, 2, "_b", s)), locked) << "reverse " << s;
        EXPECT_EQ ((int) steps().getProperty (stepKey (1, 3, "_b", s)), locked ? 38 : 1) << "shape " << s;
        EXPECT_EQ ((int) steps().getProperty (stepKey (1, 4, "_b", s)), locked ? 3 : 1) << "roll " << s;
    }
}

TEST_F (PrmLane, RandomLevelsStayInTheLowerTwoThirdsAndRandomStepsKeepTheirInterval)
{
    buildTrack (0);
    lockSteps ({});
    // Guards against a draw that keeps to the limit merely by staying small. 30 rounds of 16 steps
    // give 480 draws; spread evenly up to 0.6667, they would all stay at or below 0.5 with a
    // chance of about 0.75 to the power 480.
    double highestLevel = 0.0;

    for (int round = 0; round < 30; ++round)
    {
        for (int lane : { 0, 4, 5, 6 })
            unit (lane).applyLaneEdit (PrmLaneUnit::randomizeOperation);

        for (int s = 0; s < 16; ++s)
        {
            const auto level = number (stepKey (0, 0, "_a", s));
            EXPECT_LE (level, 0.6667 + 1.0e-9);
            EXPECT_GE (level, 0.0);
            highestLevel = juce::jmax (highestLevel, level);

            for (int lane : { 4, 5, 6 })
            {
                const auto v = number (stepKey (0, lane, "_a", s));
                const auto& spec = prmlane::spec (lane);
                EXPECT_EQ (v, std::round (v)) << "lane " << lane;
                EXPECT_TRUE (v >= spec.cellStart && v <= spec.cellEnd) << "lane " << lane << " " << v;
            }
        }
    }

    EXPECT_GT (highestLevel, 0.5) << "the draws use the two thirds";
}

TEST_F (PrmLane, StepControlShowsTheStepEditors)
{
    buildTrack (0);

    // Lane 0 has no extra row and the other three have one, so both cases pass through the same
    // checks.
    for (int lane : { 0, 2, 3, 4 })
    {
        auto& u = unit (lane);
        EXPECT_FALSE (u.cells.isVisible());
        EXPECT_FALSE (u.diceButton.isVisible());
        EXPECT_FALSE (u.resetButton.isVisible());
        EXPECT_TRUE (u.bodyBackground.isVisible());
        EXPECT_TRUE (u.headerBackground.isVisible());
        EXPECT_TRUE (u.namePath.isVisible());
        if (auto* row = u.getExtraRow())
        {
            EXPECT_FALSE (row->isVisible()) << lane;
        }
        else
        {
            // A missing row is right for lane 0 and a failure for the others.
            EXPECT_EQ (lane, 0);
        }

        // The lane follows its "_y" from wherever it changes (the quick panel, a pattern switch).
        steps().setProperty (laneKey (0, lane, "_y"), true, nullptr);
        deliverPendingMessages();

        EXPECT_TRUE (u.cells.isVisible()) << lane;
        EXPECT_TRUE (u.diceButton.isVisible());
        EXPECT_TRUE (u.resetButton.isVisible());
        EXPECT_FALSE (u.bodyBackground.isVisible());
        if (auto* row = u.getExtraRow())
        {
            EXPECT_TRUE (row->isVisible()) << lane;
        }
    }
}

TEST_F (PrmLane, ThePlayHighlightFollowsTheShownPatternsStep)
{
    buildTrack (3);
    auto& level = unit (0);
    auto& sm = model().stepMode;
    // The highlight moves when the playing pattern is the one on screen, so both are made equal
    // first.
    sm.currentStepPattern = sm.currentPattern();

    struct Case { int step; int highlighted; };
    // -1 clears the highlight; the other values outside 0 to 15 land on the last step, so 16, 99
    // and -7 all give 15. The last case must leave 9, which the end of the test relies on.
    const Case cases[] = { { 4, 4 }, { 15, 15 }, { 16, 15 }, { 99, 15 }, { -7, 15 }, { 0, 0 }, { -1, -1 }, { 9, 9 } };

    for (const auto c : cases)
    {
        sm.trackCurrentStep[3] = c.step;
        level.timerCallback (PrmLaneUnit::playHighlightTimer);
        EXPECT_EQ (level.cells.getHighlightedStep(), c.highlighted) << "step " << c.step;
    }

    // Another pattern plays: the shown one keeps what it showed.
    sm.currentStepPattern = (sm.currentPattern() + 1) % 32;
    // Step 2 would move the highlight if the patterns were not compared.
    sm.trackCurrentStep[3] = 2;
    level.timerCallback (PrmLaneUnit::playHighlightTimer);
    EXPECT_EQ (level.cells.getHighlightedStep(), 9);
}

TEST_F (PrmLane, TheHighlightTimerRunsOnlyWhileTheUnitShows)
{
    PrmLaneUnit level (0, 0, model());
    level.setTree (root);
    // The watchdog runs even while the unit does not show; its callback starts and stops the
    // highlight timer.
    EXPECT_TRUE (level.isTimerRunning (PrmLaneUnit::watchdogTimer));

    level.timerCallback (PrmLaneUnit::watchdogTimer);
    EXPECT_FALSE (level.isTimerRunning (PrmLaneUnit::playHighlightTimer));

    looktest::tolerateXErrors();
    // A component counts as showing once it is visible and has a window, so the unit is put on the
    // desktop itself.
    level.setBounds (0, 0, 928, 200);
    level.addToDesktop (0);
    level.setVisible (true);
    level.timerCallback (PrmLaneUnit::watchdogTimer);
    EXPECT_TRUE (level.isTimerRunning (PrmLaneUnit::playHighlightTimer));

    level.setVisible (false);
    level.timerCallback (PrmLaneUnit::watchdogTimer);
    EXPECT_FALSE (level.isTimerRunning (PrmLaneUnit::playHighlightTimer));
    level.removeFromDesktop();
}

TEST_F (PrmLane, TheReverseRowIsReplacedAtEveryBind)
{
    buildTrack (0);
    auto& reverse = unit (2);
    // The safe pointer turns null when the row is deleted, which is how the replacement is noticed
    // below.
    const juce::Component::SafePointer<Mbutton> first (reverse.getReverseRow());
    ASSERT_NE (first, nullptr);

    juce::ValueTree other ("mastertree");
    other.appendChild (juce::ValueTree ("stepmodetree"), nullptr);
    reverse.setTree (other);

    EXPECT_EQ (first, nullptr) << "the old row is gone";
    ASSERT_NE (reverse.getReverseRow(), nullptr);
    EXPECT_TRUE (other.getChildWithName ("stepmodetree").hasProperty ("B_C_A_C_b25"));
    // No resize follows the bind, so the bind itself must place the new row.
    EXPECT_EQ (reverse.getReverseRow()->getBounds(), juce::Rectangle<int> (0, 40, 928, 24));
}

TEST_F (PrmLane, AStateWithoutStepTreeBindsNothingAndKeepsNoRow)
{
    PrmLaneUnit shapes (0, 3, model());
    // Bound to a complete state first, so that there is a row to remove.
    shapes.setTree (root);
    ASSERT_NE (shapes.getShapeRow(), nullptr);

    shapes.setTree (juce::ValueTree ("mastertree"));
    EXPECT_EQ (shapes.getShapeRow(), nullptr);
    EXPECT_FALSE (shapes.cells.isVisible());
}

TEST_F (PrmLane, LaysOutTheHeaderButtonsRowAndCells)
{
    struct Case { int lane; int w, h; juce::Rectangle<int> dice, reset, extra, cells; };
    // The header takes 40 pixels, or the whole height when there is less. On lane 2 the row covers
    // 40 to 64 and the cells start at 68, leaving 200 - 68 = 132. At a height of 60 the row is cut
    // to 20 and the cells get nothing.
    const Case cases[] = {
        { 0, 928, 200, { 113, 7, 28, 22 }, { 149, 7, 28, 22 }, {}, { 0, 40, 928, 160 } },
        { 2, 928, 200, { 113, 7, 28, 22 }, { 149, 7, 28, 22 }, { 0, 40, 928, 24 }, { 0, 68, 928, 132 } },
        { 3, 928, 60, { 113, 7, 28, 22 }, { 149, 7, 28, 22 }, { 0, 40, 928, 20 }, { 0, 60, 928, 0 } },
        { 4, 500, 30, { 66, 7, 13, 12 }, { 87, 7, 13, 12 }, { 0, 30, 500, 0 }, { 0, 30, 500, 0 } },
    };

    for (const auto& c : cases)
    {
        PrmLaneUnit u (0, c.lane, model());
        u.setTree (root);
        u.setSize (c.w, c.h);

        EXPECT_EQ (u.diceButton.getBounds(), c.dice) << c.lane << " " << c.w << "x" << c.h;
        EXPECT_EQ (u.resetButton.getBounds(), c.reset) << c.lane;
        if (auto* row = u.getExtraRow())
        {
            EXPECT_EQ (row->getBounds(), c.extra) << c.lane;
        }
        EXPECT_EQ (u.cells.getBounds(), c.cells) << c.lane;
    }
}
