/*
 * Checks a clipper at two levels: the bare curves through the static applyCurve, and the whole
 * processor in blocks. applyCurve takes a memory value by reference, which the caller owns and
 * keeps from sample to sample. The processor has its type set before prepare and is then tested
 * for bypass, latency and bounded output.
 */
#include "dsp/KelClip.h"
#include "dsp/DynamicsTestHelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
struct CurveCase
{
    int type;
    float x, expected;
};

TEST (KelClipCurves, MatchTheirTable)
{
    // Soft follows x / sqrt (1 + x * x), so -3 gives -3 / sqrt (10) = -0.9487. Cubic is x - x * x
    // * x / 3 with its input held at 0.99, which is why 1 and -5 reach the same size, 0.666567.
    // Sine is 0.85 * sin (x * pi / 2) and folds back down past 1.
    const CurveCase cases[] = {
        { KelClip::soft, 1.0f, 0.70710678f },
        { KelClip::soft, -3.0f, -0.9486833f },
        { KelClip::cubic, 1.0f, 0.6665670f },
        { KelClip::cubic, 0.5f, 0.5f - 0.125f / 3.0f },
        { KelClip::cubic, -5.0f, -0.6665670f },
        { KelClip::sine, 1.0f, 0.85f },
        { KelClip::sine, -1.0f, -0.85f },
        { KelClip::sine, 3.0f, -0.0802f },   // held at the fold limit
        { KelClip::sine, 2.06f, 0.85f * std::sin (1.570796f * 2.06f) },
        { 7, 3.5f, 3.5f },                    // unknown types pass
    };

    for (auto c : cases)
    {
        // Each case gets a fresh memory, so no result depends on the row before it.
        float memory = 0.0f;
        EXPECT_NEAR (KelClip::applyCurve (c.type, c.x, memory), c.expected, 1.0e-4f) << "type " << c.type << " x " << c.x;
    }
}

TEST (KelClipCurves, HardCurveSettlesOnAStepToTwo)
{
    const float expected[] = { 0.75f, 0.975f, 0.9997f, 1.0f, 1.0f };
    // The memory is carried through all five calls. The input stays at 2, yet the output closes in
    // on 1 over several samples, with gaps of 0.25, 0.025 and 0.0003.
    float memory = 0.0f;

    for (auto e : expected)
        EXPECT_NEAR (KelClip::applyCurve (KelClip::hard, 2.0f, memory), e, 1.0e-4f);
}

TEST (KelClipCurves, HardCurveStaysInRangeAcrossTheKnee)
{
    // Slow signals that graze the 0.99 knee put two nearby samples either side of it.
    for (float amplitude : { 0.9901f, 0.9905f, 0.995f, 1.2f })
    {
        float memory = 0.0f;

        for (int i = 0; i < 200000; ++i)
        {
            // One cycle takes about 8976 samples, so neighbouring inputs differ very little and
            // the loop crosses the knee in both directions many times.
            const float x = amplitude * std::sin (0.0007f * (float) i);
            const float y = KelClip::applyCurve (KelClip::hard, x, memory);
            ASSERT_LE (std::abs (y), 1.0f) << "amplitude " << amplitude << " sample " << i;
            // A negative product means the output has the opposite sign to the input; only a trace
            // of that is accepted.
            ASSERT_GE (y * x, -1.0e-3f) << "amplitude " << amplitude << " sample " << i;
        }
    }
}

std::vector<float> sineWave (int length, double rate, double hz, float amplitude)
{
    std::vector<float> s ((size_t) length);
    for (int i = 0; i < length; ++i)
        s[(size_t) i] = amplitude * (float) std::sin (juce::MathConstants<double>::twoPi * hz * i / rate);
    return s;
}

// Feeds the same signal to both channels and returns the right one, so a processor that handled
// only the left would be noticed. The last block may be shorter than blockSize.
std::vector<float> runClip (KelClip& clip, const std::vector<float>& input, int blockSize, bool bypassed = false)
{
    juce::AudioBuffer<float> buffer (2, blockSize);
    std::vector<float> out;

    for (size_t start = 0; start < input.size(); start += (size_t) blockSize)
    {
        const auto n = (int) std::min ((size_t) blockSize, input.size() - start);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < n; ++i)
                buffer.setSample (ch, i, input[start + (size_t) i]);

        juce::dsp::AudioBlock<float> block (buffer.getArrayOfWritePointers(), 2, (size_t) n);
        juce::dsp::ProcessContextReplacing<float> context (block);
        context.isBypassed = bypassed;
        clip.process (context);

        for (int i = 0; i < n; ++i)
            out.push_back (buffer.getSample (1, i));
    }

    return out;
}

TEST (KelClip, BypassPassesUnchangedWithoutLatency)
{
    KelClip clip;
    clip.prepare ({ 48000.0, 256, 2 });
    const auto input = sineWave (1000, 48000.0, 440.0, 3.0f);
    // Exact equality means bypass adds neither the clipper's delay nor any rounding.
    EXPECT_EQ (runClip (clip, input, 256, true), input);
}

TEST (KelClip, QuietSignalComesOutDelayedByTheReportedLatency)
{
    for (double rate : { 44100.0, 96000.0 })
    {
        KelClip clip;
        clip.setType (KelClip::soft);
        clip.prepare ({ rate, 128, 2 });
        const int latency = clip.getLatencyInSamples();
        EXPECT_GT (latency, 0);

        // At an amplitude of 0.01 the soft curve changes a sample by about 5e-7, so the output
        // should be the input shifted by the latency.
        const auto input = sineWave (8192, rate, 200.0, 0.01f);
        const auto out = runClip (clip, input, 128);

        float worst = 0.0f;
        // Skipping 2048 samples passes over the start-up and keeps the shifted index from going
        // below zero for latencies up to that length.
        for (size_t i = 2048; i < input.size(); ++i)
            worst = std::max (worst, std::abs (out[i] - input[i - (size_t) latency]));

        EXPECT_LT (worst, 2.0e-4f) << "rate " << rate;
    }
}

TEST (KelClip, LoudSignalIsBoundedForEveryType)
{
    for (double rate : { 44100.0, 48000.0 })
        for (int type : { 0, 1, 2, 3 })
        {
            KelClip clip;
            clip.setType (type);
            clip.prepare ({ rate, 512, 2 });
            const auto out = runClip (clip, sineWave (8192, rate, 1000.0, 4.0f), 512);

            // The bound sits above 1, so some overshoot is accepted, but an input of 4 let through
            // unclipped fails.
            for (auto y : out)
                ASSERT_TRUE (std::isfinite (y) && std::abs (y) < 1.25f) << "rate " << rate << " type " << type << " y " << y;
        }
}

TEST (KelClip, StaysFiniteOnLoudNoise)
{
    for (int type : { 0, 1, 2, 3 })
        dyntest::expectFiniteOnLoudNoise<KelClip> ([&] (KelClip& c) { c.setType (type); }, 4.0f, "clip");
}
}
