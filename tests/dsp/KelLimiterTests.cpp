#include "dsp/KelLimiter.h"
#include "dsp/DynamicsTestHelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace
{
constexpr float nan = std::numeric_limits<float>::quiet_NaN();

struct CoefficientCase
{
    float time, rate, expected;
};

TEST (EnvDetectorForLimiter, CoefficientFollowsTimeAndRate)
{
    const CoefficientCase cases[] = {
        { 0.01f, 44100.0f, (float) std::exp (-1.0 / 441.0) },
        { 0.0f, 44100.0f, 0.0f },        // an immediate response
        { nan, 44100.0f, 0.97f },
        { -1.0e-30f, 44100.0f, 0.97f },  // exp overflows a float
    };

    for (auto c : cases)
    {
        EnvDetectorForLimiter detector (c.time, c.rate);
        EXPECT_FLOAT_EQ (detector.getCoefficient(), c.expected) << "time " << c.time;
        detector.setTime (c.time);
        EXPECT_FLOAT_EQ (detector.getCoefficient(), c.expected) << "time " << c.time;
    }
}

TEST (EnvDetectorForLimiter, NonPositiveRateBecomes44100)
{
    EXPECT_EQ (EnvDetectorForLimiter (0.01f, 0.0f).getSampleRate(), 44100.0f);
    EXPECT_EQ (EnvDetectorForLimiter (0.01f, -5.0f).getSampleRate(), 44100.0f);
}

TEST (LimiterFastEnvelope, FallsToOnePercentWithinItsTime)
{
    const CoefficientCase cases[] = {
        { 0.01f, 44100.0f, (float) std::pow (0.01, 1.0 / 441.0) },
        { 0.002f, 48000.0f, (float) std::pow (0.01, 1.0 / 96.0) },
        { nan, 48000.0f, 0.009f },
    };

    for (auto c : cases)
    {
        KelLimiter::FastEnvelope envelope (0.001f, c.rate);
        envelope.setTime (c.time);
        EXPECT_FLOAT_EQ (envelope.getCoefficient(), c.expected) << "time " << c.time;
    }
}

struct LimiterSettings
{
    float thresholdDb = 0.0f, lookAheadSeconds = 0.002f, releaseSeconds = 0.01f;
};

// A limiter set up the way its owner does it: settings first, then prepare.
struct LimiterRun
{
    KelLimiter limiter;
    juce::AudioBuffer<float> buffer;

    LimiterRun (double rate, int blockSize, LimiterSettings settings = {}, int channels = 2)
        : buffer (channels, blockSize)
    {
        limiter.setThreshold (settings.thresholdDb);
        limiter.setLookAhead (settings.lookAheadSeconds);
        limiter.setRelease (settings.releaseSeconds);
        limiter.prepare ({ rate, (juce::uint32) blockSize, (juce::uint32) channels });
    }

    // Runs a mono signal (copied to every channel) through in blocks; returns channel 0.
    std::vector<float> run (const std::vector<float>& input)
    {
        std::vector<float> out;
        const int blockSize = buffer.getNumSamples();

        for (size_t start = 0; start < input.size(); start += (size_t) blockSize)
        {
            const auto n = (int) std::min ((size_t) blockSize, input.size() - start);

            for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
                for (int i = 0; i < n; ++i)
                    buffer.setSample (ch, i, input[start + (size_t) i]);

            juce::dsp::AudioBlock<float> block (buffer.getArrayOfWritePointers(), (size_t) buffer.getNumChannels(), (size_t) n);
            limiter.process (juce::dsp::ProcessContextReplacing<float> (block));

            for (int i = 0; i < n; ++i)
                out.push_back (buffer.getSample (0, i));
        }

        return out;
    }
};

std::vector<float> spikeAfterSilence (size_t length)
{
    std::vector<float> input (length, 0.0f);
    input[0] = 2.0f;
    return input;
}

TEST (KelLimiter, SinglePeakLeavesTheDelayAttenuatedThenReleasesOneStep)
{
    // A look-ahead of whole samples, so the envelope is at 2 - 0.01 when the
    // peak leaves the delay and takes one release step towards the threshold.
    for (double rate : { 48000.0, 96000.0 })
    {
        LimiterRun run (rate, 64, { 0.0f, 0.001f, 0.01f });
        const int lookAhead = run.limiter.getLookAheadSamples();
        ASSERT_EQ (lookAhead, (int) (rate * 0.001));

        const auto out = run.run (spikeAfterSilence ((size_t) lookAhead * 4));
        const double release = std::pow (0.01, 1.0 / (0.01 * rate));

        for (int i = 0; i < lookAhead; ++i)
            ASSERT_EQ (out[(size_t) i], 0.0f) << "rate " << rate << " sample " << i;

        EXPECT_NEAR (out[(size_t) lookAhead], 2.0 / (1.0 + 0.99 * release), 2.0e-4) << "rate " << rate;
    }
}

TEST (KelLimiter, SinglePeakAt44100ComesOutNear1010)
{
    LimiterRun run (44100.0, 512, { 0.0f, 0.002f, 0.01f });
    const auto out = run.run (spikeAfterSilence (400));
    EXPECT_NEAR (out[88], 1.010, 0.001);
}

TEST (KelLimiter, BelowThresholdOnlyDelays)
{
    for (double rate : { 44100.0, 96000.0 })
    {
        LimiterRun run (rate, 128, { -1.0f, 0.002f, 0.05f });

        std::vector<float> input (2000);
        for (size_t i = 0; i < input.size(); ++i)
            input[i] = 0.5f * std::sin (0.05f * (float) i);

        const auto out = run.run (input);
        const auto lookAhead = (size_t) run.limiter.getLookAheadSamples();
        EXPECT_EQ (lookAhead, (size_t) (rate * 0.002));

        for (size_t i = lookAhead; i < input.size(); ++i)
            ASSERT_EQ (out[i], input[i - lookAhead]) << "rate " << rate << " sample " << i;
    }
}

TEST (KelLimiter, LookAheadIsClampedBelowTheRing)
{
    for (int blockSize : { 32, 4096 })
    {
        LimiterRun run (44100.0, blockSize);
        const int capacity = run.limiter.getDelayCapacity();
        EXPECT_TRUE (juce::isPowerOfTwo (capacity + 1));
        EXPECT_EQ (capacity, 1023) << "block " << blockSize;

        run.limiter.setLookAhead (1.0f);
        EXPECT_EQ (run.limiter.getLookAheadSamples(), capacity);

        std::vector<float> input ((size_t) capacity + 10, 0.0f);
        input[0] = 0.25f;
        const auto out = run.run (input);

        for (size_t i = 0; i < out.size(); ++i)
            EXPECT_EQ (out[i], i == (size_t) capacity ? 0.25f : 0.0f) << "block " << blockSize << " sample " << i;
    }
}

TEST (KelLimiter, ZeroLookAheadPassesWithoutDelay)
{
    LimiterRun run (48000.0, 16, { 0.0f, 0.0f, 0.01f });
    const auto out = run.run ({ 0.1f, 0.2f, 0.3f, -0.4f });
    EXPECT_EQ (out, (std::vector<float> { 0.1f, 0.2f, 0.3f, -0.4f }));
}

TEST (KelLimiter, RingGrowsWithTheRateNotTheBlock)
{
    LimiterRun run (192000.0, 16);
    EXPECT_GE (run.limiter.getDelayCapacity(), (int) (192000.0 * 0.01));
    EXPECT_EQ (run.limiter.getLookAheadSamples(), 384);
}

TEST (KelLimiter, NonFiniteInputDoesNotStickInTheEnvelope)
{
    LimiterRun run (48000.0, 64, { 0.0f, 0.001f, 0.001f });

    std::vector<float> input (4000, 0.5f);
    input[10] = nan;
    input[11] = std::numeric_limits<float>::infinity();
    const auto out = run.run (input);

    // Once the bad samples have left the delay the signal is back at unity.
    EXPECT_EQ (out.back(), 0.5f);
}

TEST (KelLimiter, StaysFiniteAtExtremeSettings)
{
    const LimiterSettings cases[] = { { -120.0f, 0.0f, 0.0f }, { 0.0f, 0.002f, 3.0f }, { -6.0f, 0.5f, 0.0001f } };

    for (auto c : cases)
        dyntest::expectFiniteOnLoudNoise<KelLimiter> ([&] (KelLimiter& l) {
            l.setThreshold (c.thresholdDb);
            l.setLookAhead (c.lookAheadSeconds);
            l.setRelease (c.releaseSeconds);
        }, 8.0f, "limiter");
}

TEST (KelLimiter, MonoBlockIsLimitedToo)
{
    LimiterRun run (44100.0, 64, { 0.0f, 0.002f, 0.01f }, 1);
    const auto out = run.run (spikeAfterSilence (400));
    EXPECT_NEAR (out[88], 1.010, 0.001);
}
}
