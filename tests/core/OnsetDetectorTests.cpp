/*
 * Feeds synthetic clicks to an OnsetDetector and checks where its points land. ClickTrack renders
 * a list of click positions into two channels and lends them out as a block; detectOnsets analyses
 * the block, and getOnsets then gives the result of the latest run. As the clicks are known in
 * advance, expectOnePointPerClick can judge count and position within a tolerance. Several tests
 * pass different inputs through one detector, so results that leaked from one run into the next
 * would fail them.
 */
#include "core/OnsetDetector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
// A stereo sample that is silent except for a decaying 1 kHz burst at each
// click position.
struct ClickTrack
{
    ClickTrack (int length, double sampleRate, const std::vector<int>& clicks, float level = 0.8f)
        : left ((size_t) length), right ((size_t) length)
    {
        const int burst = (int) (sampleRate * 0.05);

        for (int click : clicks)
            for (int i = 0; i < burst && click + i < length; ++i)
            {
                const auto t = (double) i / sampleRate;
                // The time constant is 6 ms, so by the end of the 50 ms burst the envelope is down
                // to exp (-8.3), about 0.0002, and cutting it off leaves hardly a step. The phase
                // of 0.5 makes the attack immediate: at level 0.8 the first sample is about 0.38,
                // not 0.
                const auto value = (float) (level * std::exp (-t / 0.006) * std::sin (2.0 * juce::MathConstants<double>::pi * 1000.0 * t + 0.5));
                left[(size_t) (click + i)] += value;
                right[(size_t) (click + i)] += value * 0.7f;
            }
    }

    // The block only points into this track's buffers, so the track must outlive it. With
    // numChannels 1 only the left channel is seen.
    juce::dsp::AudioBlock<const float> block (int numChannels = 2) const
    {
        return { channels, (size_t) numChannels, left.size() };
    }

    std::vector<float> left, right;
    // Must stay declared after the vectors: members are initialised in declaration order, and
    // data() needs the allocated buffers. A copied ClickTrack would still point at the original's
    // samples.
    const float* channels[2] = { left.data(), right.data() };
};

// A detected point lies at most one analysis frame before its attack and
// never later than the 1 ms look-ahead after it.
void expectOnePointPerClick (const std::vector<OnsetDetector::Onset>& onsets, const std::vector<int>& clicks,
                             double sampleRate, const char* what)
{
    // Guards the indexing below. A failure leaves only this helper, and the calling test goes on.
    ASSERT_EQ (onsets.size(), clicks.size()) << what;

    for (size_t i = 0; i < clicks.size(); ++i)
    {
        EXPECT_GE (onsets[i].position, clicks[i] - OnsetDetector::frameSize) << what << ", click " << i;
        EXPECT_LE (onsets[i].position, clicks[i] + (int) (sampleRate * 0.001)) << what << ", click " << i;
    }
}
} // namespace

TEST (OnsetDetector, FindsOnePointPerClick)
{
    struct Case { const char* what; double rate; int length; std::vector<int> clicks; int numChannels; };
    const Case cases[] = {
        { "44.1 kHz stereo", 44100.0, 88200, { 3000, 20000, 41234, 60100, 80000 }, 2 },
        { "48 kHz stereo", 48000.0, 96000, { 700, 25000, 49000, 70511 }, 2 },
        { "44.1 kHz mono", 44100.0, 88200, { 10000, 30000, 50000 }, 1 },
        { "96 kHz, clicks off the frame grid", 96000.0, 192000, { 5123, 61000, 130333 }, 2 },
    };

    OnsetDetector detector;

    for (const auto& c : cases)
    {
        const ClickTrack track (c.length, c.rate, c.clicks);
        detector.detectOnsets (track.block (c.numChannels), c.rate);
        expectOnePointPerClick (detector.getOnsets(), c.clicks, c.rate, c.what);
    }
}

TEST (OnsetDetector, PointsLieInsideTheSampleInAscendingOrder)
{
    OnsetDetector detector;
    const std::vector<int> clicks { 0, 15000, 30000, 44000 };
    // The last click has room for 200 of its 2205 burst samples, and the first starts at 0, where
    // a point placed ahead of its attack would be negative, so both ends of the valid range are
    // tried.
    const ClickTrack track (44200, 44100.0, clicks);

    detector.detectOnsets (track.block(), 44100.0);

    const auto& onsets = detector.getOnsets();
    ASSERT_FALSE (onsets.empty());
    for (size_t i = 0; i < onsets.size(); ++i)
    {
        EXPECT_GE (onsets[i].position, 0);
        EXPECT_LT (onsets[i].position, 44200);
        EXPECT_GT (onsets[i].strength, 0.0f);
        if (i > 0)
        {
            EXPECT_GT (onsets[i].position, onsets[i - 1].position);
        }
    }
}

TEST (OnsetDetector, FindsNothingInSilenceOrShortInput)
{
    struct Case { const char* what; int length; std::vector<int> clicks; };
    const Case cases[] = {
        { "silence", 44100, {} },
        { "one frame with a click", 512, { 100 } },
        { "empty", 0, {} },
    };

    OnsetDetector detector;

    for (const auto& c : cases)
    {
        const ClickTrack track (c.length, 44100.0, c.clicks);
        detector.detectOnsets (track.block(), 44100.0);
        EXPECT_TRUE (detector.getOnsets().empty()) << c.what;
    }
}

TEST (OnsetDetector, AttacksCloserThanTheMinimumSpacingCountOnce)
{
    // 3.3 % of 88200 samples is 2910: the second, louder click lies 2000
    // samples after the first and replaces it.
    OnsetDetector detector;
    const ClickTrack quiet (88200, 44100.0, { 20000 }, 0.2f);
    const ClickTrack loud (88200, 44100.0, { 22000 }, 0.9f);

    std::vector<float> left (quiet.left), right (quiet.right);
    for (size_t i = 0; i < left.size(); ++i)
    {
        left[i] += loud.left[i];
        right[i] += loud.right[i];
    }
    const float* channels[] = { left.data(), right.data() };

    detector.detectOnsets ({ channels, 2, left.size() }, 44100.0);

    expectOnePointPerClick (detector.getOnsets(), { 22000 }, 44100.0, "close pair");
}

TEST (OnsetDetector, EveryAnalysisStartsAfresh)
{
    OnsetDetector detector;
    const ClickTrack clicks (88200, 44100.0, { 10000, 50000 });
    const ClickTrack silence (88200, 44100.0, {});

    detector.detectOnsets (clicks.block(), 44100.0);
    // Without onsets here, the empty result after the silent run would not show that old results
    // are cleared.
    ASSERT_EQ (detector.getOnsets().size(), 2u);

    detector.detectOnsets (silence.block(), 44100.0);
    EXPECT_TRUE (detector.getOnsets().empty());

    detector.detectOnsets (clicks.block(), 44100.0);
    expectOnePointPerClick (detector.getOnsets(), { 10000, 50000 }, 44100.0, "second run");
}

TEST (OnsetDetector, StaysFiniteAtRatesBelowTheBandLimit)
{
    // At the placeholder rate the upper band limit lies above Nyquist.
    OnsetDetector detector;
    const std::vector<int> clicks { 1000, 4000, 7000 };
    const ClickTrack track (10000, 2000.0, clicks);

    // At 2000 Hz Nyquist is 1000 Hz and a burst lasts 100 samples. The number of onsets is left
    // open; those reported must have a finite strength and a valid position.
    detector.detectOnsets (track.block(), 2000.0);

    for (const auto& onset : detector.getOnsets())
    {
        EXPECT_TRUE (std::isfinite (onset.strength));
        EXPECT_GE (onset.position, 0);
        EXPECT_LT (onset.position, 10000);
    }
}
