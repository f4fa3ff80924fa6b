/*
 * Measures a compressor from outside by dividing each output sample by its input, and compares the
 * gain with the static curve and the attack and release times. CompressorRun holds the processor,
 * its settings and a work buffer, and repeats the settings before each block. The time tests step
 * the level and count samples until the gain has covered most of its way. The remaining tests
 * cover the control ranges, the channel link, the meters and extreme settings.
 */
#include "dsp/KelCompressor.h"
#include "dsp/DynamicsTestHelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
constexpr int compressorBlockSize = 128;

// Inverts dB = 66 * position ^ 0.7 - 60: -20 dB gives a position of about 0.489 and 6 dB gives 1.
// Below -60 dB the base is negative and the result is NaN.
float thresholdPositionFor (float dB) { return std::pow ((dB + 60.0f) / 66.0f, 1.0f / 0.7f); }

// Only the threshold is in real units; the other three are control positions from 0 to 1.
struct Settings
{
    float thresholdDb = -20.0f, ratio = 1.0f, attack = 0.0f, release = 0.0f;
};

// A compressor set up as its owner does: positions given, prepared, and the
// same positions given again at the start of every block.
struct CompressorRun
{
    KelCompressor comp;
    Settings settings;
    juce::AudioBuffer<float> buffer { 2, compressorBlockSize };

    CompressorRun (double rate, Settings s) : settings (s)
    {
        // The settings go in before prepare, so the compressor starts out with them.
        setParameters();
        comp.prepare ({ rate, (juce::uint32) compressorBlockSize, 2 });
    }

    void setParameters() { comp.setParameters (thresholdPositionFor (settings.thresholdDb), settings.ratio, settings.attack, settings.release); }

    // Feeds left/right signals; returns the gain applied to each sample
    // (read from the left channel, which must be non-zero).
    std::vector<float> gains (const std::vector<float>& left, const std::vector<float>& right)
    {
        std::vector<float> out;

        for (size_t start = 0; start < left.size(); start += compressorBlockSize)
        {
            const auto n = (int) std::min ((size_t) compressorBlockSize, left.size() - start);
            for (int i = 0; i < n; ++i)
            {
                buffer.setSample (0, i, left[start + (size_t) i]);
                buffer.setSample (1, i, right[start + (size_t) i]);
            }

            setParameters();
            juce::dsp::AudioBlock<float> block (buffer.getArrayOfWritePointers(), 2, (size_t) n);
            comp.process (juce::dsp::ProcessContextReplacing<float> (block));

            // The buffer has been overwritten, so the input is read again from the source vector.
            // Dividing sample by sample works because the compressor adds no delay. A zero input
            // would give NaN here.
            for (int i = 0; i < n; ++i)
                out.push_back (buffer.getSample (0, i) / left[start + (size_t) i]);
        }

        return out;
    }

    std::vector<float> gains (const std::vector<float>& both) { return gains (both, both); }
};

struct StaticCase
{
    float ratioPosition, levelDb;
};

TEST (KelCompressor, StaticCurveFollowsThresholdAndRatio)
{
    const StaticCase cases[] = {
        { 0.0f, 0.0f }, { 0.5f, -30.0f }, { 0.5f, -10.0f }, { 0.5f, 0.0f },
        { 1.0f, -19.0f }, { 1.0f, -6.0f }, { 1.0f, 0.0f },
    };

    for (double rate : { 44100.0, 96000.0 })
        for (auto c : cases)
        {
            CompressorRun run (rate, { -20.0f, c.ratioPosition, 0.0f, 0.0f });
            const float level = juce::Decibels::decibelsToGain (c.levelDb);
            // A quarter of a second at constant level lets the gain settle, so its last value lies
            // on the static curve.
            const auto g = run.gains (std::vector<float> ((size_t) rate / 4, level));

            const float ratio = run.comp.getRatio();
            const float overDb = juce::jmax (0.0f, c.levelDb + 20.0f);
            // At full ratio, about 9.99, a level of 0 dB is 20 dB over and the gain is 20 * (0.1 -
            // 1), about -18 dB. Levels under the threshold have an excess of 0, and a ratio of 1
            // gives no reduction at any level.
            const float expectedDb = overDb * (1.0f / ratio - 1.0f);

            EXPECT_NEAR (juce::Decibels::gainToDecibels (g.back()), expectedDb, 0.05f)
                << "rate " << rate << " ratio " << ratio << " level " << c.levelDb;
        }
}

TEST (KelCompressor, ControlEndsMapOntoTheirRanges)
{
    // A threshold of 6 dB is position 1, so this run starts with threshold and ratio at their
    // upper ends.
    CompressorRun run (44100.0, { 6.0f, 1.0f, 0.0f, 0.0f });
    EXPECT_NEAR (run.comp.getThresholdLinear(), juce::Decibels::decibelsToGain (6.0f), 1.0e-4f);
    EXPECT_NEAR (run.comp.getRatio(), 9.0f * 0.99896f + 1.0f, 1.0e-3f);

    // The position is just above 0 and comes to about -59.98 dB, inside the tolerance around -60.
    run.comp.setParameters (0.00001f, 0.0f, 0.0f, 0.0f);
    run.comp.reset();
    EXPECT_NEAR (juce::Decibels::gainToDecibels (run.comp.getThresholdLinear()), -60.0f, 0.1f);
    EXPECT_EQ (run.comp.getRatio(), 1.0f);

    EXPECT_NEAR (run.comp.attackMsFor (0.0f), 1.0f, 1.0e-4f);
    // The curve ends at 0.99896 of its range, so the longest attack is 499.48 ms, not 500.
    EXPECT_NEAR (run.comp.attackMsFor (1.0f), 499.0f * 0.99896f + 1.0f, 0.01f);
    EXPECT_NEAR (run.comp.releaseMsFor (0.0f), 8.5f, 1.0e-4f);
    EXPECT_NEAR (run.comp.releaseMsFor (1.0f), 1191.5f * 0.99896f + 8.5f, 0.02f);
}

// Counts from the given start, not from the beginning of the vector. A level that is not reached
// returns -1, which then fails the timing checks.
int samplesUntil (const std::vector<float>& g, size_t from, float level, bool falling)
{
    for (size_t i = from; i < g.size(); ++i)
        if (falling ? g[i] <= level : g[i] >= level)
            return (int) (i - from);
    return -1;
}

TEST (KelCompressor, GainFallsWithTheAttackTime)
{
    for (double rate : { 44100.0, 96000.0 })
        for (float attack : { 0.3f, 0.6f })
        {
            CompressorRun run (rate, { -20.0f, 1.0f, attack, 0.5f });
            // The longest attack used here is about 133 ms, so after one second the last gain can
            // stand for the end value.
            const auto g = run.gains (std::vector<float> ((size_t) rate, 1.0f));

            // The gain is 36.7 % of the way from its end value after the attack time.
            const float end = g.back();
            // With 0 dB going in, the gain ends near 0.126, so the level looked for is 0.126 +
            // 0.367 * 0.874, about 0.447.
            const int measured = samplesUntil (g, 0, end + 0.367f * (1.0f - end), true);
            const double expected = run.comp.attackMsFor (attack) * 0.001 * rate;
            EXPECT_NEAR (measured, expected, expected * 0.02 + 2) << "rate " << rate << " attack " << attack;
        }
}

TEST (KelCompressor, GainRecoversWithTheReleaseTime)
{
    for (double rate : { 44100.0, 96000.0 })
        for (float release : { 0.3f, 0.6f })
        {
            // 6 dB over the threshold; then 40 dB below it. The detector falls
            // with a quarter of the release time, so the recovery takes the
            // release time plus a little.
            CompressorRun run (rate, { -20.0f, 1.0f, 0.0f, release });
            const auto loud = (size_t) rate / 2;
            // Half a second of loud signal is followed by a full second at -60 dB, enough for the
            // longer release of about 324 ms.
            std::vector<float> input (loud * 3, juce::Decibels::decibelsToGain (-60.0f));
            std::fill (input.begin(), input.begin() + (long) loud, juce::Decibels::decibelsToGain (-14.0f));

            const auto g = run.gains (input);
            const float reduced = g[loud - 1];
            // The loud part settles near a gain of 0.537, so the recovery is timed to 1 - 0.367 *
            // 0.463, about 0.83.
            const int measured = samplesUntil (g, loud, 1.0f - 0.367f * (1.0f - reduced), false);
            const double expected = run.comp.releaseMsFor (release) * 0.001 * rate;

            EXPECT_GE (measured, expected * 0.95) << "rate " << rate << " release " << release;
            // The upper limit is the looser one because of the detector's own fall, which can only
            // add time.
            EXPECT_LE (measured, expected * 1.3) << "rate " << rate << " release " << release;
        }
}

TEST (KelCompressor, LoudNegativePeakOnOneChannelIsDetected)
{
    // Left -0.9 and right 0.1: the louder channel decides, for the gain and the meter.
    CompressorRun run (48000.0, { -20.0f, 1.0f, 0.0f, 0.0f });
    const auto g = run.gains (std::vector<float> (4800, -0.9f), std::vector<float> (4800, 0.1f));

    EXPECT_NEAR (run.comp.getBlockPeak(), 0.9f, 1.0e-6f);
    // 0.9 is about 19 dB over the threshold, which gives a gain near 0.14. The right channel lies
    // right at the threshold, so judging by it, or by signed values, would leave the gain close to
    // 1.
    EXPECT_LT (g.back(), 0.2f);
    EXPECT_NEAR (run.comp.getBlockGainMax(), g.back(), 1.0e-4f);
}

TEST (KelCompressor, BelowThresholdPassesUnchanged)
{
    CompressorRun run (44100.0, { -20.0f, 1.0f, 0.0f, 0.0f });
    // 0.05 is about -26 dB, 6 dB under the threshold. The gain has to be exactly 1, with no
    // rounding on the way.
    const auto g = run.gains (std::vector<float> (2000, 0.05f));
    for (auto x : g)
        ASSERT_EQ (x, 1.0f);
    EXPECT_EQ (run.comp.getBlockGainMax(), 1.0f);
}

TEST (KelCompressor, StaysFiniteAtExtremeSettings)
{
    // All four controls take the same position, at both ends and just above 0. The limit of 8
    // equals the peak of the noise, so the compressor must not raise it.
    for (float position : { 0.0f, 0.00001f, 1.0f })
        dyntest::expectFiniteOnLoudNoise<KelCompressor> ([&] (KelCompressor& c) { c.setParameters (position, position, position, position); },
                                                         8.0f, "compressor");
}
}
