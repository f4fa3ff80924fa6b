/*
 * Drives the step clock handler with a simulated tick clock and checks which steps fire, at which
 * sample, and what the LEDs, the chain and the effect gates show. A step lasts 240 ticks and 16
 * steps make a cycle of 3840. A test sets ticksPerSample, places the clock with moveTo, runs a
 * block, then reads the events and the shared state in sm and md. Sample i of a block stands at
 * the start tick plus (i + 1) times ticksPerSample, which the expected offsets rely on.
 */
#include "engine/ClockHandlerTestHelpers.h"

#include "core/SyncRateTable.h"

#include <gtest/gtest.h>

#include <set>

using namespace enginetest;

namespace
{
struct ClockHandler : ::testing::Test, ClockHandlerFixture
{
};

std::vector<int> sequence (StepMode_ClockHandler& handler, int lane, int count)
{
    std::vector<int> steps;
    for (int x = 0; x < count; ++x)
        steps.push_back (handler.computeStep (0, x, lane));
    return steps;
}
} // namespace

//==============================================================================
TEST_F (ClockHandler, DirectionsMapLanePositionsToSteps)
{
    // last is an index, so 3 means four steps. Direction 3 plays its end steps once and repeats
    // after 6 positions (position 6 gives 0); direction 4 plays them twice and repeats after 8
    // (positions 3 and 4 both give 3). With last at 0 a period of 2 * last would be zero, so
    // single-step lanes are cases of their own.
    struct Case { int direction, last; std::vector<int> steps; };
    const Case cases[] = {
        { 1, 3, { 0, 1, 2, 3, 0, 1, 2, 3, 0, 1 } },
        { 2, 3, { 3, 2, 1, 0, 3, 2, 1, 0, 3, 2 } },
        { 3, 3, { 0, 1, 2, 3, 2, 1, 0, 1, 2, 3 } },
        { 4, 3, { 0, 1, 2, 3, 3, 2, 1, 0, 0, 1 } },
        { 1, 0, { 0, 0, 0, 0, 0 } },
        { 2, 0, { 0, 0, 0, 0, 0 } },
        { 3, 0, { 0, 0, 0, 0, 0 } },
        { 4, 0, { 0, 0, 0, 0, 0 } },
        { 0, 3, { 0, 1, 2, 3, 0 } },   // codes outside 1..6 play forward
        { 9, 3, { 0, 1, 2, 3, 0 } },
    };

    for (const auto& c : cases)
    {
        // The track lane and the step-effect lane keep direction and length in different places,
        // so both get the same case.
        track (2).settingD = c.direction;
        track (2).lastStep = c.last;
        sm.patternTable.patternSettings[0].settingB = c.direction;
        sm.patternTable.patternSettings[0].lastStep = c.last;

        EXPECT_EQ (sequence (handler, 2, (int) c.steps.size()), c.steps) << "direction " << c.direction << " last " << c.last;
        EXPECT_EQ (sequence (handler, StepMode_ClockHandler::fxLane, (int) c.steps.size()), c.steps)
            << "step-effect lane, direction " << c.direction << " last " << c.last;
    }
}

TEST_F (ClockHandler, RandomDirectionsStayInTheLaneAndFollowTheSeed)
{
    track (0).lastStep = 3;

    for (int direction : { 5, 6 })
    {
        track (0).settingD = direction;
        handler.setRandomSeed (99);
        const auto first = sequence (handler, 0, 200);
        handler.setRandomSeed (99);
        EXPECT_EQ (sequence (handler, 0, 200), first) << "direction " << direction;

        const std::set<int> seen (first.begin(), first.end());
        // Equal sets show two things: no draw leaves the lane, and 200 draws reach every step.
        EXPECT_EQ (seen, (std::set<int> { 0, 1, 2, 3 })) << "direction " << direction;

        if (direction == 6)
        {
            for (size_t i = 1; i < first.size(); ++i)
                ASSERT_NE (first[i], first[i - 1]) << "draw " << i;
        }
    }
}

TEST_F (ClockHandler, LanePlaysItsDirectionOverSuccessiveSteps)
{
    struct Case { int direction; std::vector<int> steps; };
    const Case cases[] = {
        { 3, { 0, 1, 2, 3, 2, 1, 0, 1, 2 } },
        { 4, { 0, 1, 2, 3, 3, 2, 1, 0, 0, 1 } },
    };

    for (const auto& c : cases)
    {
        handler.reset();
        track (0).settingD = c.direction;
        track (0).lastStep = 3;

        std::vector<int> fired;
        ticksPerSample = 10.0;
        // Half a sample before step 0. The samples of block k then stand at ticks 240 k + 5 to 240
        // k + 235, so no step boundary falls on a block edge, where rounding could move it.
        moveTo (-5.0);
        for (size_t k = 0; k < c.steps.size(); ++k)
        {
            block (24);   // 240 ticks: exactly one step per block
            for (int s : stepsOf (0))
                fired.push_back (s);
        }

        EXPECT_EQ (fired, c.steps) << "direction " << c.direction;
    }
}

TEST_F (ClockHandler, DivideTwoAdvancesEverySecondStepAcrossTwoCycles)
{
    track (1).settingE = 2;
    ticksPerSample = 10.0;
    moveTo (-5.0);

    std::vector<int> fired, firedAt;
    // 32 blocks are two cycles of clock steps, in which the halved lane plays its 16 steps once.
    // Lane step 8 is due at block 16, so the lane must run on over the cycle's end instead of
    // starting again.
    for (int k = 0; k < 32; ++k)
    {
        block (24);
        for (int s : stepsOf (1))
        {
            fired.push_back (s);
            firedAt.push_back (k);
        }
    }

    std::vector<int> expected, expectedAt;
    for (int s = 0; s < 16; ++s)
    {
        expected.push_back (s);
        expectedAt.push_back (2 * s);
    }

    EXPECT_EQ (fired, expected);
    EXPECT_EQ (firedAt, expectedAt);
}

TEST_F (ClockHandler, StepWithoutSampleMovesTheLedButFiresNothing)
{
    track (1).steps[2].unit = -1;
    track (3).stepOn[2] = false;
    ticksPerSample = 10.0;
    moveTo (2 * 240.0 - 5.0);

    block (24);

    EXPECT_TRUE (stepsOf (1).empty());
    EXPECT_TRUE (stepsOf (3).empty());
    EXPECT_EQ (stepsOf (0), std::vector<int> { 2 });
    EXPECT_EQ ((int) sm.trackCurrentStep[1], 2);
    EXPECT_EQ ((int) sm.trackCurrentStep[3], 2);
}

TEST_F (ClockHandler, EventStartsOneSampleAfterTheStepBegins)
{
    ticksPerSample = 2.0;
    // Twenty samples lead up to tick 166, where the next block goes on, so that block continues a
    // running clock and step 1 is the only start in it.
    moveTo (240.0 - 2.0 * 37.0 - 2.0 * 20.0);
    block (20);
    moveTo (240.0 - 2.0 * 37.0);   // step 1 begins at sample 36 of the block

    block (64);

    ASSERT_EQ (events.size(), 5);
    for (const auto& e : events)
        EXPECT_EQ (e.sampleOffset, 37) << "track " << e.track;
}

TEST_F (ClockHandler, StoppedTransportClearsTheLeds)
{
    ticksPerSample = 10.0;
    block (20);
    ASSERT_EQ ((int) sm.trackCurrentStep[0], 0);

    handler.processBlock (false, clock.data(), 0, 20, events);
    for (auto& led : sm.trackCurrentStep)
        EXPECT_EQ ((int) led, -1);
    EXPECT_EQ ((int) sm.patternTable.fxCurrentStep, -1);
}

//==============================================================================
TEST_F (ClockHandler, EveryStepOfALargeFastBlockFires)
{
    // 1/64 triplet at 200 BPM: a step every 600 samples at 48 kHz, almost
    // seven steps in one 4096-sample block.
    const float rate = tempoSyncRate (6 + 3, 1, 200.0f);
    ticksPerSample = 3840.0 * rate / 48000.0;
    ASSERT_NEAR (240.0 / ticksPerSample, 600.0, 0.01);

    // The chain moves every 16 steps between patterns 1 and 2.
    sm.chainerOn = true;
    sm.chainerStepIncrement = 0;
    sm.chainerStepSize = 1;
    sm.chainerPatterns[0] = 1;
    sm.chainerPatterns[1] = 2;
    sm.chainerRepeats[0] = 0;
    sm.chainerRepeats[1] = 0;
    md.barCounterScale = 4.0f * 1.5f;

    int expectedStep = 0;
    for (int b = 0; b < 12; ++b)
    {
        const double before = ticks;
        block (4096);

        const auto fired = stepsOf (0);
        // Counts the step starts the block passed. Step 0 begins at tick 0 itself, so the first
        // block counts from -1: ending at tick 1638.4 it has started steps 0 to 6, and 6 - (-1) =
        // 7.
        const int stepsStarted = (int) std::floor (ticks / 240.0) - (b == 0 ? -1 : (int) std::floor (before / 240.0));
        ASSERT_EQ ((int) fired.size(), stepsStarted) << "block " << b;

        for (int s : fired)
            EXPECT_EQ (s, expectedStep++ % 16) << "block " << b;

        // The chain step follows the number of clock steps played.
        const int played = (int) std::floor (ticks / 240.0);
        // Clock step 20 gives 20 / 16 = 1, so chain step 1 and pattern 2; clock step 32 is back at
        // chain step 0.
        EXPECT_EQ ((int) sm.chainerCurrentStep, (played / 16) % 2) << "block " << b;
        EXPECT_EQ ((int) sm.currentStepPattern, (played / 16) % 2 == 0 ? 1 : 2) << "block " << b;
    }
}

TEST_F (ClockHandler, BlockStartingAHairBehindThePreviousEndFiresNoStepTwice)
{
    ticksPerSample = 10.0;
    moveTo (240.0 - 5.0 * 10.0);
    block (5);                        // ends exactly where step 1 begins
    ASSERT_EQ (stepsOf (0), (std::vector<int> { 0, 1 }));

    // The first sample now stands at tick 239.998, which taken by itself is still step 0, and the
    // second would cross into step 1 again. The handler has to remember that step 1 has fired.
    moveTo (240.0 - 10.0 - 0.002);    // the host puts the next block a hair back
    block (24);
    EXPECT_TRUE (stepsOf (0).empty());
    EXPECT_EQ ((int) sm.trackCurrentStep[0], 1);
}

TEST_F (ClockHandler, MidiStartedPatternFiresAtTheNoteOffset)
{
    md.midiPatternTriggerOn = true;
    md.midiSelectedPattern = 2;
    ticksPerSample = 0.5;
    moveTo (0.0);

    // Counted from the note at sample 100, the remaining 412 samples make 206 ticks, less than a
    // step, so step 0 alone is due.
    block (512, 100);

    EXPECT_EQ ((int) sm.currentStepPattern, 2);
    ASSERT_EQ (stepsOf (0), std::vector<int> { 0 });
    for (const auto& e : events)
        EXPECT_EQ (e.sampleOffset, 101) << "track " << e.track;
}

TEST_F (ClockHandler, PatternChangeRestartsEveryLane)
{
    // Seven steps a lane, so the lane position (cycle * 16 + step) shows
    // which cycle the lane counts from.
    track (0, 0).lastStep = 6;
    track (0, 1).lastStep = 6;
    ticksPerSample = 10.0;
    moveTo (3 * 3840.0 + 5 * 240.0 - 5.0);
    block (24);
    ASSERT_EQ (stepsOf (0), std::vector<int> { (3 * 16 + 5) % 7 });

    // The next block is clock step 6 of cycle 3. Counted on, the lane would be at (3 * 16 + 6) % 7
    // = 5; counted from cycle 0 it is at 6, so the two cannot be confused.
    sm.setCurrentSlot (1);
    block (24);
    EXPECT_EQ ((int) sm.currentStepPattern, 1);
    EXPECT_EQ ((int) md.barCounter, 0);
    EXPECT_EQ (stepsOf (0), std::vector<int> { 6 }) << "the lane restarts from cycle 0";
}

//==============================================================================
TEST_F (ClockHandler, ChainerPlaysEachStepItsRepeatsAndRelocates)
{
    sm.chainerOn = true;
    sm.chainerStepIncrement = 0;   // 16 clock steps a chain step
    sm.chainerStepSize = 1;        // two chain steps
    sm.chainerPatterns[0] = 3;
    sm.chainerPatterns[1] = 5;
    // A repeat count is the number of extra passes: pattern 3 takes two cycles and pattern 5 one,
    // so the chain comes round every three cycles.
    sm.chainerRepeats[0] = 1;
    sm.chainerRepeats[1] = 0;
    md.barCounterScale = 1.0f;

    const auto patternsOfCycles = [this] (int cycles)
    {
        std::vector<int> patterns;
        ticksPerSample = 10.0;
        for (int c = 0; c < cycles; ++c)
            for (int s = 0; s < 16; ++s)
            {
                block (24);
                if (s == 0)
                    patterns.push_back (sm.currentStepPattern);
            }
        return patterns;
    };

    moveTo (-5.0);
    EXPECT_EQ (patternsOfCycles (6), (std::vector<int> { 3, 3, 5, 3, 3, 5 }));

    struct Case { int cycle; std::vector<int> patterns; };
    // The place in the chain is the cycle modulo 3. Cycle 4 gives 1, the second pass of pattern 3,
    // so 3, 5, 3 follows; cycle 2 gives pattern 5 and cycle 3 the start.
    const Case relocations[] = { { 4, { 3, 5, 3 } }, { 2, { 5, 3, 3 } }, { 3, { 3, 3, 5 } } };

    for (const auto& c : relocations)
    {
        handler.reset();
        moveTo (c.cycle * 3840.0 - 5.0);
        EXPECT_EQ (patternsOfCycles (3), c.patterns) << "started in cycle " << c.cycle;
    }
}

TEST_F (ClockHandler, ChainStepNoneSilencesTheLanes)
{
    sm.chainerOn = true;
    sm.chainerStepSize = 0;
    sm.chainerPatterns[0] = -1;
    ticksPerSample = 10.0;
    moveTo (-5.0);

    block (24);
    EXPECT_TRUE (events.isEmpty());
    EXPECT_EQ ((int) sm.currentStepPattern, sm.currentPattern());
}

//==============================================================================
TEST_F (ClockHandler, StepEffectGatesOpenSixteenSamplesEarly)
{
    auto& slots = sm.patternTable.slots;
    slots[0][0].stepOn[1] = true;
    slots[1][0].stepOn[1] = false;
    slots[2][0].stepOn[2] = true;

    struct Case { double startTick; int expectedFirst; std::array<int, 4> offsets; std::array<bool, 4> on; };
    // An opening gate leads its step by 16 samples, 99 - 16 = 83, while the slots that are off
    // change at the step itself. In the second case 4 - 16 would be negative, so the offset stops
    // at 0, the start of the block.
    const Case cases[] = {
        { 240.0 - 2.0 * 100.0, 99, { { 83, 99, 99, 99 } }, { { true, false, false, false } } },   // step 1 at sample 99
        { 480.0 - 2.0 * 5.0, 4, { { 4, 4, 0, 4 } }, { { false, false, true, false } } },          // step 2 at sample 4
    };

    ticksPerSample = 2.0;
    for (const auto& c : cases)
    {
        moveTo (c.startTick);
        block (120);
        for (size_t k = 0; k < 4; ++k)
        {
            EXPECT_EQ ((int) md.fxSlotGate[k].on, (int) c.on[k]) << "slot " << k << " from " << c.startTick;
            EXPECT_EQ ((int) md.fxSlotGate[k].sampleOffset, c.offsets[k]) << "slot " << k << " from " << c.startTick;
        }
    }
}

TEST_F (ClockHandler, ABlockSpanningTwoStepsKeepsTheGateChangeOfTheFirst)
{
    // Steps 1 and 2 in one block (at samples 20 and 140): slot 0 is on for
    // both and must open before step 1, slot 1 only for step 2, slot 2 is
    // on for step 1 only and closes at step 2.
    auto& slots = sm.patternTable.slots;
    slots[0][0].stepOn[1] = slots[0][0].stepOn[2] = true;
    slots[1][0].stepOn[2] = true;
    slots[2][0].stepOn[1] = true;

    ticksPerSample = 2.0;
    moveTo (240.0 - 2.0 * 20.0);
    block (200);

    // Counted from index 0, the steps begin at 19 and 139: 19 - 16 = 3 opens slot 0 and 139 - 16 =
    // 123 opens slot 1. A slot holds one change a block, so slot 0, on at both steps, must keep 3.
    const int offsets[] = { 3, 123, 139 };
    const bool on[] = { true, true, false };
    for (size_t k = 0; k < 3; ++k)
    {
        EXPECT_EQ ((bool) md.fxSlotGate[k].on, on[k]) << "slot " << k;
        EXPECT_EQ ((int) md.fxSlotGate[k].sampleOffset, offsets[k]) << "slot " << k;
    }
}

TEST_F (ClockHandler, StepEffectNotesGateTheSlotsFromTheirOffset)
{
    md.stepFxMidiOn = true;
    md.stepFxNoteStates[0].held = true;
    md.stepFxNoteStates[0].sampleOffset = 40;
    ticksPerSample = 2.0;

    // Step 1 begins at sample 9, before the note at 40, so the gate has to wait for the note.
    moveTo (240.0 - 2.0 * 10.0);
    block (120);
    EXPECT_TRUE (md.fxSlotGate[0].on);
    EXPECT_EQ ((int) md.fxSlotGate[0].sampleOffset, 40) << "a new hold starts at its note";
    EXPECT_FALSE (md.fxSlotGate[1].on);

    // Goes on where the last block ended. The note state still says offset 40, but the hold is no
    // longer new, so the gate is open from sample 0.
    moveTo (480.0 - 2.0 * 10.0);
    block (120);
    EXPECT_TRUE (md.fxSlotGate[0].on);
    EXPECT_EQ ((int) md.fxSlotGate[0].sampleOffset, 0) << "a continuing hold covers the block";

    // The gate stays open for the samples before the step and closes where step 3 begins, at
    // sample 9.
    md.stepFxNoteStates[0].held = false;
    moveTo (720.0 - 2.0 * 10.0);
    block (120);
    EXPECT_FALSE (md.fxSlotGate[0].on);
    EXPECT_EQ ((int) md.fxSlotGate[0].sampleOffset, 9) << "a release takes effect at the step";
}
