/*
 * Feeds the engine one host position per block and checks the run state, per-sample clock,
 * counters and master gain that come out. A test writes its settings into md, passes positions
 * through sync, then reads the returned clock, engine.isRunning() or the values left in md. State
 * carries over between blocks, so the order of the sync calls is part of what is checked, and
 * prepare precedes the first of them. Unless a tempo is given, the numbers rest on 120 BPM at 48
 * kHz: a beat is 24000 samples, a four-beat bar 96000, and a clock cycle spans 3840 units, 240 per
 * step.
 */
#include "engine/EngineTestHelpers.h"
#include "engine/HostTransport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace enginetest;

namespace
{
// Joins the googletest fixture to the helper fixture so that test bodies can use engine, md,
// prepare and sync directly. Googletest constructs a new one for each test.
struct MainEngine : ::testing::Test, MainEngineFixture
{
};
} // namespace

//==============================================================================
TEST (StartGateTable, OpensOnlyJustAfterAWholeBeat)
{
    // The first two flags are the gate's state before the block and position is in beats. The last
    // two are the state to carry into the next block. What decides is the fraction of the beat:
    // 4.095 is 0.095 past beat 4, outside the 0.09 limit while waiting but inside the 0.1 limit
    // afterwards.
    struct Case { bool waiting, started; double position; bool runs, nextWaiting, nextStarted; };
    const Case cases[] = {
        { true,  false, 3.5,   false, false, false },   // first block after a stop, mid-beat
        { true,  false, 4.05,  true,  false, true },
        { true,  false, 4.095, false, false, false },   // the first block is held to 0.09
        { false, false, 4.095, true,  false, true },    // later blocks get 0.1
        { false, false, 3.5,   false, false, false },
        { false, false, 4.15,  false, false, false },
        { false, true,  4.5,   true,  false, true },    // once started it stays open
        { true,  true,  4.5,   false, false, false },   // a stop re-arms it
    };

    for (const auto& c : cases)
    {
        // The gate is const and evaluate returns the next state instead of storing it, so no row
        // depends on the row before.
        const StartGate gate { c.waiting, c.started };
        const auto r = gate.evaluate (c.position);
        EXPECT_EQ (r.runs, c.runs) << c.position << " waiting " << c.waiting << " started " << c.started;
        EXPECT_EQ (r.next.waitingForStart, c.nextWaiting) << c.position;
        EXPECT_EQ (r.next.started, c.nextStarted) << c.position;
    }
}

TEST_F (MainEngine, StartGateKeepsTheSequencerSilentUntilTheBeat)
{
    prepare (48000.0, 480);
    engine.startOnBeat = true;

    sync (playingAt (3.5), 480);
    EXPECT_FALSE (engine.isRunning());
    sync (playingAt (3.52), 480);
    EXPECT_FALSE (engine.isRunning());
    // The position leaps from 3.52 to 4.02 although a 480-sample block covers just 0.02 beats. The
    // gate opens because 4.02 lies 0.02 past a beat.
    sync (playingAt (4.02), 480);
    EXPECT_TRUE (engine.isRunning());
    sync (playingAt (4.5), 480);
    EXPECT_TRUE (engine.isRunning()) << "an open gate stays open";

    // Without this stopped block the gate would still be open from before, and running at 5.05
    // would show nothing about a new start.
    sync (stopped(), 480);
    sync (playingAt (5.05), 480);
    EXPECT_TRUE (engine.isRunning()) << "a start at 5.05 runs at once";
}

//==============================================================================
TEST_F (MainEngine, ClockSlopeFollowsSpeedAndType)
{
    // The factor multiplies the clock rate: 1.5 shortens the 96000-sample cycle to 64000 samples,
    // 2/3 stretches it to 144000.
    struct Case { int type; double factor; };
    const Case cases[] = { { 0, 1.0 }, { 1, 1.5 }, { 2, 2.0 / 3.0 } };

    for (const auto& c : cases)
    {
        prepare (48000.0, 512);
        md.stepMode.clockSpeed = 4;   // "1/16": one cycle a bar
        md.stepMode.clockType = c.type;

        double p = 0.0;
        std::vector<float> clock;
        // p advances by exactly one block, so the host appears to play on without a jump. The
        // assignment keeps the third block alone, well before the first wrap for all three types.
        for (int block = 0; block < 3; ++block, p += 512 * beatsPerSample (120.0))
            clock = sync (playingAt (p), 512);

        const double expected = 3839.78 / 96000.0 * c.factor;
        for (int i = 1; i < 512; ++i)
            ASSERT_NEAR (clock[(size_t) i] - clock[(size_t) i - 1], expected, 1.0e-4) << "type " << c.type << " sample " << i;
    }
}

TEST_F (MainEngine, ClockWrapsEvery96000SamplesAndCountsCycles)
{
    prepare (48000.0, 480);
    md.stepMode.clockSpeed = 4;

    // Each sample holds the position one sample on, so sample 95999 (the
    // 96000th) is the first of the next cycle.
    double p = 0.0;
    std::vector<float> clock;
    // These 199 blocks cover samples 0 to 95519, all inside the first cycle.
    for (int block = 0; block < 199; ++block, p += 480 * beatsPerSample (120.0))
    {
        clock = sync (playingAt (p), 480);
        ASSERT_EQ ((int) md.barCounter, 0) << "block " << block;
    }

    // The 200th block covers samples 95520 to 95999, so the wrap falls on its last index, 479, and
    // the counter must already have moved on by the end of this block.
    clock = sync (playingAt (p), 480);
    EXPECT_GT (clock[478], 3839.0f);
    EXPECT_LT (clock[479], 1.0f);
    EXPECT_EQ ((int) md.barCounter, 1);
    EXPECT_TRUE (md.isPlaying);
}

TEST_F (MainEngine, ShuffleZeroLeavesTheClockBitExact)
{
    prepare (48000.0, 256);
    md.stepMode.clockSpeed = 4;
    md.stepMode.clockShuffle = 0.0f;

    const double p = 1.3;
    const auto clock = sync (playingAt (p), 256);

    // The unshuffled clock: the same phasor, phase set from the position.
    Phasor reference;
    reference.prepare ({ 48000.0, 256, 1 });
    const float rate = tempoSyncRate (7, 0, 120.0f);
    reference.setFrequency (rate);
    reference.reset();
    // Beats times 60 / 120 gives seconds, and seconds times the rate gives cycles. At one cycle
    // per two-second bar, beat 1.3 is 0.65 s, or phase 0.325.
    reference.setPhase (p * (double) rate * 60.0 / 120.0);
    juce::AudioBuffer<float> expected (1, 256);
    reference.process (juce::dsp::AudioBlock<float> (expected));

    // Exact equality is intended: even a rounding difference from the shuffle path fails. The cap
    // keeps the clock below 3840, which divided by 240 would give step 16 in a cycle whose steps
    // run from 0 to 15.
    for (int i = 0; i < 256; ++i)
        ASSERT_EQ (clock[(size_t) i], juce::jmin (expected.getSample (0, i) * 3840.0f, 3839.78f)) << i;
}

TEST_F (MainEngine, EveryStepStartsOnItsGridLineAtEverySpeed)
{
    // Clock speeds 0..6 run a 16-step cycle over 16 bars down to a quarter
    // bar; a step is a sixteenth of that. The block starts 64 samples before
    // the step, and each sample holds the position one sample on, so sample
    // 63 is the first of the step.
    const double cyclesPerBar[] = { 0.0625, 0.125, 0.25, 0.5, 1.0, 2.0, 4.0 };

    // Step 0 is left out of the loops because its threshold would be 0, which the first sample
    // would already meet.
    for (int speed = 0; speed <= 6; ++speed)
        for (int midiGate : { 0, 1 })
            for (int step : { 1, 8, 15 })
            {
                prepare (48000.0, 128);
                md.stepMode.clockSpeed = speed;
                md.midiPatternTriggerOn = false;
                md.midiStopMode = midiGate;
                // At speed 4 a cycle is 4 beats, so step 1 starts at 0.25 beats; at speed 0 a
                // cycle is 64 beats and step 1 starts at beat 4.
                const double stepStart = 4.0 / cyclesPerBar[speed] / 16.0 * step;   // in beats
                const double p = stepStart - 64 * beatsPerSample (120.0);

                const auto clock = sync (playingAt (p), 128);
                // If no sample reaches the threshold, find_if returns end and the index becomes
                // 128, which fails the comparison with 63.
                const auto first = std::find_if (clock.begin(), clock.end(), [&] (float t) { return t >= 240.0f * (float) step; });
                EXPECT_EQ ((int) (first - clock.begin()), 63) << "speed " << speed << " step " << step;
                EXPECT_LT (clock.back(), 3840.0f);
            }
}

TEST_F (MainEngine, ShuffleMovesEverySecondStep)
{
    prepare (48000.0, 512);
    md.stepMode.clockSpeed = 4;

    struct Case { float shuffle; double secondStepAt; };   // in steps after the first of the pair
    // An even grid would put the second step at 1.0. Full shuffle either way moves it by 0.49 of a
    // step, so it stays between its neighbours.
    const Case cases[] = { { 1.0f, 1.49 }, { -1.0f, 0.51 } };

    for (const auto& c : cases)
    {
        md.stepMode.clockShuffle = c.shuffle;
        const double stepBeats = 0.25;   // 1/16 at one cycle a bar
        // Step 4 opens the pair and step 5 is the one that moves. For shuffle 1.0 the two probes
        // are at 1.365 and 1.38 beats, 0.03 steps either side of the expected start at 1.3725.
        const double justBefore = (4.0 + c.secondStepAt - 0.03) * stepBeats;
        const double justAfter = (4.0 + c.secondStepAt + 0.03) * stepBeats;

        EXPECT_LT (sync (playingAt (justBefore), 16).front(), 5.0f * 240.0f) << c.shuffle;
        EXPECT_GE (sync (playingAt (justAfter), 16).front(), 5.0f * 240.0f) << c.shuffle;
    }
}

TEST_F (MainEngine, LoopJumpRestartsTheClockAndResyncsTheCycleCount)
{
    prepare (48000.0, 480);
    md.stepMode.clockSpeed = 4;   // a cycle a bar: beats 4..8 are cycle 1

    const double step = 480 * beatsPerSample (120.0);
    double p = 4.0;
    // The bound ends the last block before beat 8, so the clock does not wrap here and the counter
    // stays at 1 until the jump.
    for (; p + step < 7.99; p += step)
        sync (playingAt (p, 120.0, true, 4.0, 8.0), 480);

    EXPECT_EQ ((int) md.barCounter, 1);

    // The host jumps back to the loop start.
    const auto clock = sync (playingAt (4.0, 120.0, true, 4.0, 8.0), 480);
    EXPECT_LT (clock.front(), 1.0f);
    EXPECT_EQ ((int) md.barCounter, 1) << "recomputed from the position, not counted on";
    EXPECT_FALSE (md.barCounterResync);
}

TEST_F (MainEngine, MidiPatternNoteStartsTheCycleAtItsOffset)
{
    prepare (48000.0, 512);
    md.stepMode.clockSpeed = 4;
    md.midiPatternTriggerOn = true;

    sync (playingAt (0.0), 512);
    sync (playingAt (512 * beatsPerSample (120.0)), 512);

    md.midiPatternNoteOffset = 100;
    md.restartRequest = true;
    // Beat 2 is half a bar in, where a clock taken from the position would read about 1920.
    // Starting from 0 therefore shows that the note sets the phase.
    const auto clock = sync (playingAt (2.0), 512, 3);

    for (int i = 0; i < 100; ++i)
        ASSERT_EQ (clock[(size_t) i], 0.0f) << i;

    const float slope = 3839.78f / 96000.0f;
    EXPECT_NEAR (clock[100], slope, 1.0e-4f) << "the cycle starts from 0 at the note";
    // Index 511 is the 412th sample counted from the note at 100, that sample included.
    EXPECT_NEAR (clock[511], slope * 412.0f, 1.0e-3f);
    EXPECT_EQ ((int) md.midiSelectedPattern, 3);
    EXPECT_EQ ((int) md.midiPatternNoteOffset, -1);
    EXPECT_EQ ((int) md.barCounter, 0);
}

TEST_F (MainEngine, CyclesPerBarFollowSpeedAndTypeChangesDuringPlayback)
{
    prepare (48000.0, 256);

    struct Case { int speed, type; float cyclesPerBar; };
    // Speed 9 is expected to give the same 4 cycles as speed 6. The literal 0.666666f matters,
    // because EXPECT_FLOAT_EQ allows 4 ULPs and an exact 2/3 would be further off than that.
    const Case cases[] = {
        { 4, 0, 1.0f }, { 0, 0, 0.0625f }, { 6, 0, 4.0f }, { 6, 1, 6.0f }, { 3, 2, 0.5f * 0.666666f }, { 9, 0, 4.0f },
    };

    double p = 0.0;
    for (const auto& c : cases)
    {
        md.stepMode.clockSpeed = c.speed;
        md.stepMode.clockType = c.type;
        sync (playingAt (p), 256);
        p += 256 * beatsPerSample (120.0);
        EXPECT_FLOAT_EQ (md.barCounterScale, c.cyclesPerBar) << c.speed << " " << c.type;
    }
}

TEST_F (MainEngine, ManualStartWaitsForThePatternNote)
{
    md.midiPatternTriggerOn = true;
    md.midiWaitForPatternNote = true;
    prepare (48000.0, 256);

    sync (playingAt (0.0), 256);
    EXPECT_FALSE (engine.isRunning());
    sync (playingAt (0.01), 256);
    EXPECT_FALSE (engine.isRunning());

    sync (playingAt (0.02), 256, 4);
    EXPECT_TRUE (engine.isRunning());
    EXPECT_EQ ((int) md.midiSelectedPattern, 4);
    // No pattern is passed here: one note is enough to start, and later blocks keep running
    // without another.
    sync (playingAt (0.03), 256);
    EXPECT_TRUE (engine.isRunning());
}

TEST_F (MainEngine, StopNoteEndsThePatternInEitherStopMode)
{
    for (int mode : { 0, 1 })
    {
        prepare (48000.0, 512);
        md.midiPatternTriggerOn = true;
        md.midiStopMode = mode;
        md.midiStopRequest = true;

        bool keepPlaying = true;
        // Called directly because the result comes back through keepPlaying, which starts as true
        // so that false can come only from the engine.
        engine.syncToHost (playingAt (0.0), -1, 512, keepPlaying);
        EXPECT_FALSE (keepPlaying) << "mode " << mode;
        md.midiStopRequest = false;
    }
}

//==============================================================================
TEST_F (MainEngine, MissingOrBrokenPositionReadsAsStopped)
{
    prepare (48000.0, 256);

    juce::AudioPlayHead::PositionInfo noPpq;
    noPpq.setIsPlaying (true);
    noPpq.setBpm (120.0);

    const Position cases[] = { Position(), stopped(), noPpq, playingAt (std::nan ("")),
                               playingAt (std::numeric_limits<double>::infinity()) };

    for (const auto& position : cases)
    {
        // A valid block first sets isPlaying, so the false read below cannot be left over from the
        // previous case.
        sync (playingAt (1.0), 256);
        ASSERT_TRUE (md.isPlaying);
        sync (position, 256);
        EXPECT_FALSE (md.isPlaying);
        EXPECT_FALSE (engine.isRunning());
    }
}

TEST_F (MainEngine, HostTempoEntersTheModelFiniteAndFloored)
{
    prepare (48000.0, 256);

    struct Case { double bpm; float tempo; float inverse; };
    // The order matters: the first row sets 140, and the four unusable tempos after it must leave
    // that value in place. The last row is usable but too low, so it is raised to 5, with inverse
    // 0.2.
    const Case cases[] = {
        { 140.0, 140.0f, 1.0f / 140.0f },
        { std::nan (""), 140.0f, 1.0f / 140.0f },                        // ignored
        { std::numeric_limits<double>::infinity(), 140.0f, 1.0f / 140.0f },
        { 0.0, 140.0f, 1.0f / 140.0f },
        { -60.0, 140.0f, 1.0f / 140.0f },
        { 2.0, 5.0f, 0.2f },
    };

    for (const auto& c : cases)
    {
        const auto clock = sync (playingAt (1.0, c.bpm), 256);
        EXPECT_FLOAT_EQ (md.hostTempo, c.tempo) << c.bpm;
        EXPECT_FLOAT_EQ (md.hostTempoInverse, c.inverse) << c.bpm;
        for (float v : clock)
            ASSERT_TRUE (std::isfinite (v) && v >= 0.0f && v < 3840.0f) << c.bpm;
    }
}

//==============================================================================
TEST_F (MainEngine, MasterLevelRampsTheGainOver30Milliseconds)
{
    prepare (48000.0, 2048);

    struct Case { float level; float gain; };
    const Case cases[] = { { 0.0f, 0.0f }, { 0.5f, 0.5f }, { 1.0f, 1.0f }, { 0.00001f, 0.0f } };

    for (const auto& c : cases)
    {
        // Preparing at level 1 puts the start of the ramp at unity in each round. Otherwise a
        // round would ramp from the level the previous one reached.
        md.masterLevel = 1.0f;
        engine.prepare ({ 48000.0, 2048, 2 });
        md.masterLevel = c.level;
        engine.updateMasterGain();

        // At 48 kHz, 0.03 s is 1440 samples. The extra one shows that the gain holds after the
        // ramp ends.
        juce::AudioBuffer<float> buffer (4, 1441);
        for (int ch = 0; ch < 4; ++ch)
            juce::FloatVectorOperations::fill (buffer.getWritePointer (ch), 1.0f, 1441);
        engine.applyMasterGain (buffer);

        // Filled with ones, the buffer reads back as the gain itself. Index 719 is the 720th of
        // 1440 samples, so half the change is done: level 0 gives about 0.5. The checks use
        // different channels because all must follow the same ramp.
        EXPECT_NEAR (buffer.getSample (3, 719), 1.0f + (c.gain - 1.0f) * 0.5f, 2.0e-3f) << c.level;
        EXPECT_NEAR (buffer.getSample (0, 1439), c.gain, 1.0e-4f) << "reached within 0.03 s, level " << c.level;
        EXPECT_NEAR (buffer.getSample (2, 1440), c.gain, 1.0e-4f) << c.level;
    }
}
