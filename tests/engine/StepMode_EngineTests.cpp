/*
 * Tests the step engine by itself through StepEngine, then inside the main engine through
 * PlayingEngine. The first fixture owns the buffers the engine works in and can write known values
 * straight into the track buffer, so gains and routing are checked without any sampler sound.
 * Readiness matters to the order of calls: a first prepare leaves the engine closed until a timer
 * or an offline block opens it, while a second prepare opens it at once. Tests that need running
 * stages therefore prepare twice.
 */
#include "engine/EngineTestHelpers.h"
#include "engine/StepMode_Engine.h"
#include "AllocationCounter.h"
#include "TestHelpers.h"

#include <gtest/gtest.h>

using namespace enginetest;

namespace
{
struct StepEngine : ::testing::Test
{
    TembrixAudioProcessor processor;
    // The declaration order matters: engine is constructed from md, the processor's sample blocks
    // and workView, and workView only points into work, so all of them must exist before engine
    // and outlive it.
    MasterData& md = *processor.masterData;
    juce::AudioBuffer<float> work { 2, 512 };
    juce::dsp::AudioBlock<float> workView { work };
    juce::AudioBuffer<float> scratch { 6, 512 };
    StepMode_Engine engine { md, processor.unitSamples.liveBlocks(), workView };

    StepEngine()
    {
        // An AudioBlock does not own its samples; scratch stays a member so that the memory lives
        // as long as the fixture.
        engine.setScratchBlock (juce::dsp::AudioBlock<float> (scratch));
    }

    // Renders `blocks` blocks of `n` samples with the clock stopped.
    void renderSilentBlocks (int blocks, int n)
    {
        juce::AudioBuffer<float> buffer (2, n);
        juce::MidiBuffer midi;
        StepMode_Engine::BusOffsets offsets { { 0, -1, -1, -1, -1, -1, -1, -1 } };
        for (int b = 0; b < blocks; ++b)
            engine.processBlock (buffer, offsets, {}, midi, false, true);
    }

    // Fills track t's two channels with t + 1 (left) and 10 (t + 1) (right).
    void fillTracks (int n)
    {
        // Track t owns channels 2t and 2t + 1, so track C (t = 2) puts 3 on channel 4 and 30 on
        // channel 5. Different values for each track and side make a swapped channel or a wrong
        // track show up in a sum.
        auto& tracks = engine.getTrackBuffer();
        for (int t = 0; t < 5; ++t)
        {
            juce::FloatVectorOperations::fill (tracks.getWritePointer (2 * t), (float) (t + 1), n);
            juce::FloatVectorOperations::fill (tracks.getWritePointer (2 * t + 1), (float) (10 * (t + 1)), n);
        }
    }
};
} // namespace

TEST_F (StepEngine, LevelCurveGivesTheTrackGains)
{
    // A tolerance of 0 demands the exact value. The last row feeds NaN, which must give the same
    // floor gain as volume 0 instead of spreading into the audio.
    struct Case { float volume; float gain; float tolerance; };
    const Case cases[] = {
        { 1.0f, 0.9999999f, 0.0f },
        { 0.7f, 0.9999999f, 0.0f },     // levels from 0.7 up play at unity
        { 0.0f, 1.0e-7f, 0.0f },
        { 0.0005f, 0.00071f, 0.00002f }, // between 0 and the table's second point
        { 0.35f, 0.50015f, 0.0005f },
        { std::nanf (""), 1.0e-7f, 0.0f },
    };

    for (const auto& c : cases)
        EXPECT_NEAR (engine.trackGainFor (c.volume), c.gain, c.tolerance) << c.volume;
}

TEST_F (StepEngine, TrackGainRampsToANewLevelIn0Point8Milliseconds)
{
    engine.prepare ({ 48000.0, 512, 2 });
    md.stepMode.currentStepPattern = 0;
    md.stepMode.samplerData.track (0, 0).volume = 0.0f;
    // The new volume takes effect as a ramp target here; applyTrackGains then moves towards it
    // sample by sample.
    engine.updateTrackGains();

    fillTracks (64);
    engine.applyTrackGains (64);

    const auto& tracks = engine.getTrackBuffer();
    // The ramp takes 38 samples, since 48000 * 0.0008 = 38.4 is rounded down. Sample 18 is its
    // 19th step, so the gain is about 1 - 19/38 = 0.5.
    EXPECT_NEAR (tracks.getSample (0, 18), 1.0f - 19.0f / 38.0f * (1.0f - 1.0e-7f), 0.03f);
    EXPECT_NEAR (tracks.getSample (1, 37), 10.0f * 1.0e-7f, 1.0e-5f) << "reached after floor(48000 * 0.0008) samples";
    EXPECT_NEAR (tracks.getSample (0, 63), 1.0e-7f, 1.0e-9f);
    // Channel 2 is the left side of track B, filled with 2, whose volume was not touched.
    EXPECT_NEAR (tracks.getSample (2, 63), 2.0f * engine.trackGainFor (md.stepMode.samplerData.track (1, 0).volume), 1.0e-5f)
        << "other tracks keep their level";
}

TEST_F (StepEngine, RoutesTracksThroughTheBusOffsetsAndSkipsDisabledBuses)
{
    engine.prepare ({ 48000.0, 64, 2 });

    // Main Out, Bus1 and Bus7 enabled; Bus3 disabled.
    const StepMode_Engine::BusOffsets offsets { { 0, 2, -1, -1, -1, -1, -1, 4 } };
    // These are indices into offsets: track C's output 1 finds channel 2, track E's output 7 finds
    // channel 4, and track D's output 3 finds -1 and must be dropped.
    const int outputs[] = { 0, 0, 1, 3, 7 };
    // Track B also targets Main Out but skips the step effects, so its 2 must not be in channel 0
    // yet; mixed in too early it would give 3 instead of 1.
    const bool stepFx[] = { true, false, true, true, true };
    for (int t = 0; t < 5; ++t)
    {
        md.stepMode.trackOutputs[(size_t) t] = outputs[t];
        md.stepMode.patternTable.patternSettings[0].trackFlags[(size_t) t] = stepFx[t];
    }
    md.stepMode.currentStepPattern = 0;

    // A ready engine (a second prepare), stopped clock: the stages run but
    // the sampler adds nothing, so the tracks are filled by hand.
    engine.prepare ({ 48000.0, 64, 2 });
    // The block is rendered before the fill, so that routeTracks sees the hand-written values.
    renderSilentBlocks (1, 64);
    fillTracks (64);

    juce::AudioBuffer<float> buffer (6, 64);
    buffer.clear();
    engine.routeTracks (buffer, offsets, 64);

    struct Case { int channel; float value; };
    const Case cases[] = {
        { 0, 1.0f }, { 1, 10.0f },      // track A straight to the step effects on Main Out
        { 2, 3.0f }, { 3, 30.0f },      // track C on Bus1
        { 4, 5.0f }, { 5, 50.0f },      // track E on Bus7; track D's Bus3 is disabled
    };
    // Small whole numbers are exact in a float, so equality can be asked for without a tolerance.
    for (const auto& c : cases)
        for (int i = 0; i < 64; ++i)
            ASSERT_EQ (buffer.getSample (c.channel, i), c.value) << "channel " << c.channel << " sample " << i;
}

TEST_F (StepEngine, TrackWithoutStepEffectsReachesMainOutAfterThem)
{
    engine.prepare ({ 48000.0, 64, 2 });
    engine.prepare ({ 48000.0, 64, 2 });
    md.stepMode.currentStepPattern = 0;
    md.stepMode.trackOutputs[1] = 0;
    md.stepMode.patternTable.patternSettings[0].trackFlags[1] = false;
    renderSilentBlocks (1, 64);

    fillTracks (64);
    juce::AudioBuffer<float> buffer (2, 64);
    // Routing adds tracks to what the buffer holds, so it has to start from zero.
    buffer.clear();
    const StepMode_Engine::BusOffsets offsets { { 0, -1, -1, -1, -1, -1, -1, -1 } };
    engine.routeTracks (buffer, offsets, 64);

    // The sum is 13; 15 would mean that track B's 2 went in ahead of the step effects.
    EXPECT_EQ (buffer.getSample (0, 10), 1.0f + 3.0f + 4.0f + 5.0f) << "track B waits in the side block";
}

TEST_F (StepEngine, ClockIsHeldBackJustBeforeTheLoopEnd)
{
    struct Case { bool looping; float end, position; bool allowed; };
    // With the loop end at 8, a position 0.1 before it still passes and one 0.08 before it does
    // not. The end itself is blocked too, and without looping the end has no effect.
    const Case cases[] = {
        { true, 8.0f, 7.92f, false },
        { true, 8.0f, 7.9f, true },
        { false, 8.0f, 7.95f, true },
        { true, 8.0f, 8.0f, false },
    };

    for (const auto& c : cases)
    {
        md.isLooping = c.looping;
        md.loopEnd = c.end;
        md.hostPosition = c.position;
        EXPECT_EQ (engine.isClockAllowed(), c.allowed) << c.position;
    }
}

//==============================================================================
TEST_F (StepEngine, ReadyHalfASecondAfterTheFirstPrepareInRealTime)
{
    engine.prepare ({ 48000.0, 512, 2 });
    EXPECT_FALSE (engine.isReady());

    // This is 102400 samples, about 2.1 s of audio. JUCE timers call back on the message thread,
    // which this test keeps busy, so none can fire until the message loop runs below.
    renderSilentBlocks (200, 512);   // far more than 0.5 s of audio
    EXPECT_FALSE (engine.isReady()) << "in real time only the timer opens it";

    EXPECT_TRUE (testhelpers::runMessageLoopUntil ([this] { return engine.isReady(); }, 5000));

    engine.prepare ({ 44100.0, 256, 2 });
    EXPECT_TRUE (engine.isReady()) << "a later prepare leaves it open";
}

TEST_F (StepEngine, ReadyWithTheFirstOfflineBlock)
{
    engine.prepare ({ 48000.0, 480, 2 });
    renderSilentBlocks (1, 480);
    // The real-time block must leave the gate closed, or the offline block after it would prove
    // nothing.
    ASSERT_FALSE (engine.isReady());

    engine.setNonRealtime (true);
    renderSilentBlocks (1, 480);
    EXPECT_TRUE (engine.isReady()) << "an offline block needs no start delay";
}

TEST_F (StepEngine, SecondPrepareOpensAGateTheTimerHasNotYet)
{
    engine.prepare ({ 48000.0, 512, 2 });
    ASSERT_FALSE (engine.isReady());
    // No message loop has run since the first prepare, so the timer cannot be what opens the
    // engine.
    engine.prepare ({ 48000.0, 512, 2 });
    EXPECT_TRUE (engine.isReady());
    EXPECT_TRUE (engine.isStopVoicesRequested()) << "every prepare stops the voices";
}

//==============================================================================
namespace
{
struct PlayingEngine : ::testing::Test, MainEngineFixture
{
};
} // namespace

TEST_F (PlayingEngine, StepNotesReachTheSamplerMidiWithoutAllocating)
{
    prepare (48000.0, 256);
    auto& stepEngine = engine.getStepEngine();
    stepEngine.prepare ({ 48000.0, 256, 2 });   // a second prepare: ready at once

    for (int t = 0; t < 5; ++t)
    {
        auto& track = md.stepMode.samplerData.track (t, 0);
        // With a unit on every step and the lanes on, each track plays a note on each step, five
        // notes a step in all.
        for (auto& s : track.steps)
            s.unit = 1;
        for (auto& lane : track.lanes)
            lane.on = true;
    }
    md.stepMode.clockSpeed = 6;   // "1/64": a step every 1500 samples at 120 BPM

    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer blockMidi;
    const StepMode_Engine::BusOffsets offsets { { 0, -1, -1, -1, -1, -1, -1, -1 } };

    const auto renderBlock = [&] (double p)
    {
        bool keepPlaying = true;
        // The sync comes first because it hands the block its host position; the master gain is
        // updated and applied last, as part of the path that must not allocate.
        engine.syncToHost (playingAt (p), -1, 256, keepPlaying);
        buffer.clear();
        engine.processBlock (buffer, offsets, blockMidi, keepPlaying);
        engine.updateMasterGain();
        engine.applyMasterGain (buffer);
    };

    // Warm up: the first blocks reset the engine and grow nothing further.
    double p = 0.0;
    const double blockBeats = 256 * beatsPerSample (120.0);
    // The warm-up covers samples 0 to 1023 and plays the step at 0, which is not counted. p keeps
    // its value, so the counted blocks go on from sample 1024.
    for (int b = 0; b < 4; ++b, p += blockBeats)
        renderBlock (p);

    int notes = 0;
    {
        testhelpers::ScopedAllocationCount allocations;
        for (int b = 0; b < 400; ++b, p += blockBeats)
        {
            // A stop and a restart halfway: the reset and the chainer's
            // relocation run on the audio thread too.
            if (b == 200)
            {
                bool keepPlaying = true;
                // Only the sync sees the stop; no block is rendered for it and p stays put, so
                // playback resumes at sample 52224, inside the step that began at 51000.
                engine.syncToHost (stopped(), -1, 256, keepPlaying);
            }

            renderBlock (p);
            for (const auto m : stepEngine.getRenderMidi())
                notes += (m.data[0] & 0xf0) == 0x90 ? 1 : 0;
        }

        if (testhelpers::allocationCountingAvailable())
        {
            EXPECT_EQ (allocations.count(), 0);
        }
    }

    // 400 blocks of 256 samples hold 68 steps of 1500 samples, 5 tracks
    // each; the restart plays the step it lands in once more.
    EXPECT_GE (notes, 5 * 68);
    // The counted samples run from 1024 to 103423 and hold the steps from 1500 to 102000, which is
    // 68. The replayed step makes 69, and the upper bound leaves room for one more.
    EXPECT_LE (notes, 5 * 70);
}
