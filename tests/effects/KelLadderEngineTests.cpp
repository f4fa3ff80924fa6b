/*
 * Exercises the ladder filter effect at two levels: the engine is run block by block through the
 * shared effect helpers, while StereoLadderFilter is also set directly to read its glide length
 * and coefficients. The engine tests prepare first, render a buffer, then measure the audio or
 * read the filter's derived values. The last test follows a display report from the audio call to
 * the message thread, where a timer or an explicit poll takes it over.
 */
#include "effects/FxEngineTestHelpers.h"
#include "dsp/SignalTestHelpers.h"

#include "effects/KelLadderEngine.h"
#include "TestHelpers.h"

#include <memory>

namespace
{
constexpr int ladderBlockSize = 256;

KelFxBlockInputs ladderInputs (float cutoff, float resonance, float drive)
{
    auto in = fxtest::inputs (true);
    in.values.p0 = cutoff;
    in.values.p1 = resonance;
    in.values.p2 = drive;
    in.values.mix = 0.0f;   // the ladder has no mix: this must not mute it
    return in;
}
} // namespace

TEST (KelLadderEngine, DriveTable)
{
    struct Case { float knob, drive, gain, drive2, gain2; };
    // The ends of the drive knob. Drive runs from about 1 to 5 while its gain falls from about 1
    // to 0.4, so more drive comes with less gain; the second pair moves much less, from 1 to 1.16.
    const Case cases[] = {
        { 0.0f, 1.00004f, 1.00054f, 1.0000016f, 1.0000222f },
        { 1.0f, 4.999996f, 0.39899f, 1.16f, 0.80263f },
    };

    for (auto c : cases)
    {
        KelLadderEngine engine (0);
        engine.prepare (fxtest::stereoSpec (44100.0, ladderBlockSize));
        // Sixteen blocks let the drive reach its target before the getters are read, because it
        // moves one step per block. A single block would leave the values part of the way there.
        auto buffer = fxtest::noise (ladderBlockSize * 16, 2);
        fxtest::run (engine, buffer, ladderInputs (0.5f, 0.0f, c.knob), ladderBlockSize);

        const auto& filter = engine.getFilter();
        EXPECT_NEAR (filter.getDrive(), c.drive, 1.0e-5f) << c.knob;
        EXPECT_NEAR (filter.getGain(), c.gain, 1.0e-4f) << c.knob;
        EXPECT_NEAR (filter.getDrive2(), c.drive2, 1.0e-5f) << c.knob;
        EXPECT_NEAR (filter.getGain2(), c.gain2, 1.0e-3f) << c.knob;
        // With the resonance knob at 0 the scaled target is still about 0.1, not zero, and it does
        // not change with drive.
        EXPECT_NEAR (filter.getScaledResonanceTarget(), 0.10000009f, 1.0e-6f);
    }
}

TEST (KelLadderEngine, ResonanceGlidesOverFiftyMillisecondsOfBaseRateSamples)
{
    StereoLadderFilter filter;
    filter.prepare (44100.0, 88200.0);
    // The glide is counted at the first rate given to prepare: 44100 * 0.05 = 2205. Counting at
    // the second rate, 88200, would give 4410.
    EXPECT_EQ (filter.getResonanceGlideSamples(), 2205);
}

TEST (KelLadderEngine, LowPassesAtTheKnobsCutoff)
{
    // Cutoff knob 0.5 is 632 Hz; a tone two octaves above is about 24 dB
    // down per octave, a tone well below passes.
    for (auto rate : { 44100.0, 96000.0, 192000.0 })
    {
        const auto cutoffHz = KelLadderEngine::cutoffHzFor (0.5f);
        EXPECT_NEAR (cutoffHz, 632.5f, 0.5f);
        double levels[2] {};
        // A factor of eight is three octaves, so the tones lie near 79 Hz and 5060 Hz, on either
        // side of the 632 Hz cutoff.
        const double tones[] = { cutoffHz / 8.0, cutoffHz * 8.0 };

        for (int k = 0; k < 2; ++k)
        {
            KelLadderEngine engine (1);
            engine.prepare (fxtest::stereoSpec (rate, ladderBlockSize));
            auto buffer = signaltest::sine ((int) rate, tones[k], rate, 0.1f);
            fxtest::run (engine, buffer, ladderInputs (0.5f, 0.0f, 0.0f), ladderBlockSize);
            // The level is taken over the second half of the one-second buffer, after the filter
            // has settled, and divided by the input amplitude of 0.1 to give a gain.
            levels[k] = signaltest::levelAt (buffer, 0, tones[k], rate, (int) rate / 2, (int) rate / 2) / 0.1;
        }

        EXPECT_GT (signaltest::decibels (levels[0]), -4.0) << rate;
        EXPECT_LT (signaltest::decibels (levels[1]), -50.0) << rate;
    }
}

TEST (KelLadderEngine, DryPathMatchesTheFilteredPathsDelay)
{
    // Switched off, the slot passes the input late by the oversampler's
    // latency, which getLatency reports in whole samples.
    const auto rate = 48000.0;
    KelLadderEngine engine (0);
    // The latency reads 0 until prepare has run, so it must be queried after prepare.
    EXPECT_EQ (engine.getLatency(), 0);
    engine.prepare (fxtest::stereoSpec (rate, ladderBlockSize));
    const auto latency = engine.getLatency();
    EXPECT_GT (latency, 0);

    auto buffer = signaltest::sine ((int) rate / 2, 500.0, rate, 0.5f);
    const auto original = buffer;
    auto off = fxtest::inputs (false);
    off.values.p0 = 1.0f;
    fxtest::run (engine, buffer, off, ladderBlockSize);

    // Starting four blocks in (sample 1024) leaves out the start-up and keeps i - latency inside
    // the original buffer.
    for (int i = ladderBlockSize * 4; i < buffer.getNumSamples(); ++i)
        ASSERT_NEAR (buffer.getSample (0, i), original.getSample (0, i - latency), 0.02f);
}

TEST (KelLadderEngine, StaysFiniteAtExtremeSettings)
{
    fxtest::expectFiniteForAllKnobSettings ([] { return std::make_unique<KelLadderEngine> (0); }, 50.0f);
}

TEST (KelLadderEngine, SecondChannelFollowsTheStereoOffsetWithinTheRange)
{
    // Run at 96 kHz: the coefficient of f Hz is exp (-2 pi f / 96000).
    StereoLadderFilter filter;
    filter.prepare (48000.0, 96000.0);
    filter.setCutoffRange (20.0f, 24000.0f);
    const auto coefficient = [] (double hz) { return (float) std::exp (-juce::MathConstants<double>::twoPi * hz / 96000.0); };

    struct Case { float cutoff, octaves; double left, right; };
    const Case cases[] = {
        { 1000.0f, 0.0f, 1000.0, 1000.0 },
        { 30000.0f, 0.0f, 30000.0, 30000.0 },   // no offset: shared, not held to the range
        { 1000.0f, 1.0f, 1000.0, 2000.0 },
        { 1000.0f, -2.0f, 1000.0, 250.0 },
        { 20000.0f, 1.0f, 20000.0, 24000.0 },   // an octave up, held at the top
        { 30.0f, -2.0f, 30.0, 20.0 },
    };

    for (auto c : cases)
    {
        // The offset is set before the cutoff, so the coefficients read below reflect both values
        // of this case.
        filter.setStereoOffset (c.octaves);
        filter.setCutoff (c.cutoff);
        EXPECT_NEAR (filter.getCoefficient (0), coefficient (c.left), 1.0e-5f) << c.cutoff << " " << c.octaves;
        EXPECT_NEAR (filter.getCoefficient (1), coefficient (c.right), 1.0e-5f) << c.cutoff << " " << c.octaves;
    }
}

TEST (KelLadderEngine, ReportsReachTheMessageThreadThroughItsTimer)
{
    KelLadderEngine engine (0);
    engine.prepare (fxtest::stereoSpec (48000.0, ladderBlockSize));
    auto buffer = fxtest::noise (ladderBlockSize, 3);
    auto settle = fxtest::noise (ladderBlockSize * 16, 4);   // the drive glides a step a block

    fxtest::run (engine, settle, ladderInputs (0.4f, 0.5f, 0.25f), ladderBlockSize);
    EXPECT_TRUE (engine.isReportPending());

    ASSERT_TRUE (testhelpers::runMessageLoopUntil ([&] { return ! engine.isReportPending(); }, 10000))
        << "the timer took the report over";
    const auto first = engine.getDisplayValues();
    EXPECT_NEAR (first.cutoff, 0.4f, 1.0e-6f);
    // Knob 0.25 lies a quarter of the way from drive 1 to drive 5: 1 + 0.25 * 4 = 2.
    EXPECT_NEAR (first.drive, 2.0f, 1.0e-3f);
    EXPECT_GE (first.reports, 1);

    // Unchanged values raise no report; a change does.
    fxtest::run (engine, buffer, ladderInputs (0.4f, 0.5f, 0.25f), ladderBlockSize);
    EXPECT_FALSE (engine.isReportPending());
    fxtest::run (engine, buffer, ladderInputs (0.7f, 0.5f, 0.25f), ladderBlockSize);
    EXPECT_TRUE (engine.isReportPending());
    // Polling directly takes over the report at once, without running the message loop. The buffer
    // is one block long, so the change of cutoff counts as exactly one more report.
    engine.pollDisplay();
    EXPECT_NEAR (engine.getDisplayValues().cutoff, 0.7f, 1.0e-6f);
    EXPECT_EQ (engine.getDisplayValues().reports, first.reports + 1);
}
