#include "dsp/KelOdDist.h"
#include "dsp/DynamicsTestHelpers.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
constexpr int odDistBlockSize = 128;

// Prepares a drive stage with the parameters already set (so the ramps start
// settled), runs a constant input for `seconds` and returns the last output.
float settledOutput (double rate, KelOdDist::Parameters p, float input, double seconds = 0.1)
{
    KelOdDist stage;
    stage.setParameters (p);
    stage.prepare ({ rate, (juce::uint32) odDistBlockSize, 2 });

    juce::AudioBuffer<float> buffer (2, odDistBlockSize);
    const int blocks = (int) std::ceil (seconds * rate / odDistBlockSize);

    for (int b = 0; b < blocks; ++b)
    {
        for (int ch = 0; ch < 2; ++ch)
            juce::FloatVectorOperations::fill (buffer.getWritePointer (ch), input, odDistBlockSize);

        stage.setParameters (p);
        juce::dsp::AudioBlock<float> block (buffer);
        stage.process (juce::dsp::ProcessContextReplacing<float> (block));
    }

    EXPECT_EQ (buffer.getSample (0, odDistBlockSize - 1), buffer.getSample (1, odDistBlockSize - 1));
    return buffer.getSample (0, odDistBlockSize - 1);
}

// The overdrive curve written out: k = (12 d + 0.1) 0.1 pi, sin (k x) / sin (min (k, pi/2)).
float sineShaper (float d, float x)
{
    const float k = (12.0f * d + 0.1f) * 0.1f * juce::MathConstants<float>::pi;
    return std::sin (k * x) / std::sin (std::min (k, juce::MathConstants<float>::halfPi));
}

struct ModeCase
{
    int mode;
    float drive, input, expected;
};

TEST (KelOdDist, ModesShapeAsTabled)
{
    const ModeCase cases[] = {
        // Overdrive: nearly linear at drive 0, folding at drive 1.
        { KelOdDist::overdrive, 0.0f, 0.1f, 0.1f },
        { KelOdDist::overdrive, 0.0f, -0.8f, sineShaper (0.0f, -0.8f) },
        { KelOdDist::overdrive, 1.0f, 0.5f, 0.9462f },
        { KelOdDist::overdrive, 1.0f, 1.0f, -0.6129f },
        { KelOdDist::overdrive, 0.3f, 0.7f, sineShaper (0.3f, 0.7f) },
        // Saturation: clean up to +-1 at drive 0 and held at 1 beyond; x / (1 + x^2) at drive 1.
        { KelOdDist::saturation, 0.0f, 0.7f, 0.7f },
        { KelOdDist::saturation, 0.0f, -1.5f, -1.0f },
        { KelOdDist::saturation, 1.0f, 0.5f, 0.4f },
        { KelOdDist::saturation, 1.0f, -2.0f, -0.5f },
        { KelOdDist::saturation, 0.5f, 0.3f, 0.3f },
        { KelOdDist::saturation, 0.5f, 0.75f, 0.5f + 0.25f / 1.25f },
        // Distortion: a constant passes the high-pass as nothing, leaving 0.375 x.
        { KelOdDist::distortion, 0.0f, 0.4f, 0.15f },
        { KelOdDist::distortion, 1.0f, -0.8f, -0.3f },
        { KelOdDist::distortion, 1.0f, 2.0f, 0.375f * 1.4f },
        // Unknown modes leave the signal unshaped.
        { 5, 1.0f, 1.7f, 1.7f },
    };

    for (double rate : { 44100.0, 96000.0 })
        for (auto c : cases)
            EXPECT_NEAR (settledOutput (rate, { 1.0f, 0.5f, c.drive, c.mode }, c.input), c.expected, 2.0e-4f)
                << "rate " << rate << " mode " << c.mode << " drive " << c.drive << " input " << c.input;
}

TEST (KelOdDist, OutputGainSpansTwelveDbEachWay)
{
    for (double rate : { 44100.0, 48000.0 })
    {
        const float nearlyLinear = settledOutput (rate, { 1.0f, 0.5f, 0.0f, KelOdDist::saturation }, 0.25f);
        EXPECT_FLOAT_EQ (nearlyLinear, 0.25f);
        EXPECT_NEAR (settledOutput (rate, { 1.0f, 1.0f, 0.0f, KelOdDist::saturation }, 0.25f), 0.25f * 3.9810717f, 1.0e-4f);
        EXPECT_NEAR (settledOutput (rate, { 1.0f, 0.0f, 0.0f, KelOdDist::saturation }, 0.25f), 0.25f * 0.2511886f, 1.0e-5f);
    }
}

TEST (KelOdDist, MixZeroPassesTheDrySignal)
{
    EXPECT_NEAR (settledOutput (44100.0, { 0.0f, 1.0f, 1.0f, KelOdDist::overdrive }, 0.6f), 0.6f, 1.0e-6f);
}

TEST (KelOdDist, DriveAndGainGlide)
{
    const double rate = 48000.0;
    KelOdDist stage;
    KelOdDist::Parameters p { 1.0f, 0.5f, 0.0f, KelOdDist::saturation };
    stage.setParameters (p);
    stage.prepare ({ rate, 16, 2 });

    // One block at a time of a constant 1.0, recording channel 0.
    auto runFor = [&] (int samples)
    {
        std::vector<float> out;
        juce::AudioBuffer<float> buffer (2, 16);
        for (int done = 0; done < samples; done += 16)
        {
            for (int ch = 0; ch < 2; ++ch)
                juce::FloatVectorOperations::fill (buffer.getWritePointer (ch), 1.0f, 16);
            stage.setParameters (p);
            juce::dsp::AudioBlock<float> block (buffer);
            stage.process (juce::dsp::ProcessContextReplacing<float> (block));
            out.insert (out.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + 16);
        }
        return out;
    };

    // Drive 0 -> 1 over 8 ms: saturation of 1.0 goes from 1 to 0.5, halfway at 4 ms.
    p.drive = 1.0f;
    auto out = runFor ((int) (rate * 0.02));
    EXPECT_NEAR (out[(size_t) (rate * 0.004) - 1], 0.75f, 0.01f);
    EXPECT_NEAR (out[(size_t) (rate * 0.008)], 0.5f, 1.0e-5f);

    // Gain 0 -> +12 dB over 40 ms, linear in gain.
    p.gainKnob = 1.0f;
    out = runFor ((int) (rate * 0.06));
    EXPECT_NEAR (out[(size_t) (rate * 0.02) - 1], 0.5f * (1.0f + 3.9810717f) * 0.5f, 0.01f);
    EXPECT_NEAR (out.back(), 0.5f * 3.9810717f, 1.0e-4f);
}

TEST (KelOdDist, StaysFiniteAtExtremeSettings)
{
    for (int mode : { 0, 1, 2 })
        for (float x : { 0.0f, 1.0f })
            dyntest::expectFiniteOnLoudNoise<KelOdDist> ([&] (KelOdDist& d) { d.setParameters ({ x, x, x, mode }); }, 40.0f, "drive");
}
}
