/*
 * Runs an oversampler side by side with the framework's polyphase IIR one and demands identical
 * samples and latency. Each block goes up to twice the rate, is compared, is altered in place by
 * the same nonlinear step on both sides, then goes down and is compared again. Both objects keep
 * their filter states from block to block, so an early difference can carry into later ones.
 */
#include "dsp/TwiceOversampler.h"

#include <gtest/gtest.h>

namespace
{
    // Noise with a loud stretch and a quiet tail, so the states both work
    // hard and decay towards the flush threshold.
    juce::AudioBuffer<float> testSignal (int numChannels, int numSamples)
    {
        juce::AudioBuffer<float> signal (numChannels, numSamples);
        juce::Random random (0x0f5a);

        // The generator runs on from channel to channel, so the channels carry different noise and
        // a mix-up between them would show.
        for (int ch = 0; ch < numChannels; ++ch)
            for (int i = 0; i < numSamples; ++i)
                signal.setSample (ch, i, (random.nextFloat() * 2.0f - 1.0f) * (i < numSamples / 2 ? 1.0f : 1.0e-6f));

        return signal;
    }

    // Runs both oversamplers block by block, squaring the oversampled
    // samples in between so the down path sees something the up path did not
    // make, and returns the largest difference of the oversampled and the
    // final samples.
    std::pair<float, float> largestDifferences (bool integerLatency, int numChannels, int blockSize)
    {
        // The 1 is the number of doubling stages, so the factor is two. The first false selects
        // the lower-quality filters; our side has to match that choice.
        juce::dsp::Oversampling<float> reference ((size_t) numChannels, 1,
            juce::dsp::Oversampling<float>::filterHalfBandPolyphaseIIR, false, integerLatency);
        reference.initProcessing ((size_t) blockSize);
        TwiceOversampler ours (integerLatency);
        ours.prepare ((size_t) blockSize);

        const auto input = testSignal (numChannels, 4096);
        juce::AudioBuffer<float> a (numChannels, blockSize), b (numChannels, blockSize);
        float upDifference = 0.0f, downDifference = 0.0f;

        // Only full blocks are run, so a remainder is dropped: with a size of 17, 240 blocks fit
        // and the last 16 of the 4096 samples go unused.
        for (int start = 0; start + blockSize <= input.getNumSamples(); start += blockSize)
        {
            for (int ch = 0; ch < numChannels; ++ch)
            {
                a.copyFrom (ch, 0, input, ch, start, blockSize);
                b.copyFrom (ch, 0, input, ch, start, blockSize);
            }

            juce::dsp::AudioBlock<float> blockA (a), blockB (b);
            auto upA = reference.processSamplesUp (blockA);
            auto upB = ours.processSamplesUp (blockB);

            for (size_t ch = 0; ch < (size_t) numChannels; ++ch)
                for (size_t i = 0; i < upA.getNumSamples(); ++i)
                {
                    // The comparison has to come before the two writes below, which replace the
                    // samples it reads.
                    upDifference = juce::jmax (upDifference, std::abs (upA.getSample ((int) ch, (int) i) - upB.getSample ((int) ch, (int) i)));
                    // Turns x into 2 * x * x, so 0.5 stays 0.5 and -0.5 becomes 0.5. The writes go
                    // into the oversamplers' own storage, which is what the down step reads, as it
                    // is handed just the output block.
                    upA.getChannelPointer (ch)[i] *= 2.0f * upA.getChannelPointer (ch)[i];
                    upB.getChannelPointer (ch)[i] *= 2.0f * upB.getChannelPointer (ch)[i];
                }

            reference.processSamplesDown (blockA);
            ours.processSamplesDown (blockB);

            for (int ch = 0; ch < numChannels; ++ch)
                for (int i = 0; i < blockSize; ++i)
                    downDifference = juce::jmax (downDifference, std::abs (a.getSample (ch, i) - b.getSample (ch, i)));
        }

        return { upDifference, downDifference };
    }
}

struct OversamplerCase { bool integerLatency; int numChannels; int blockSize; };

TEST (TwiceOversampler, GivesTheFrameworkOversamplersSamples)
{
    // The rows cover both latency modes, mono and stereo, and an odd block size of 17.
    const OversamplerCase cases[] = { { false, 2, 128 }, { true, 2, 128 }, { true, 1, 64 }, { false, 2, 17 } };

    for (auto c : cases)
    {
        const auto [up, down] = largestDifferences (c.integerLatency, c.numChannels, c.blockSize);
        EXPECT_EQ (up, 0.0f) << "integer " << c.integerLatency << " channels " << c.numChannels << " block " << c.blockSize;
        EXPECT_EQ (down, 0.0f) << "integer " << c.integerLatency << " channels " << c.numChannels << " block " << c.blockSize;
    }
}

TEST (TwiceOversampler, ReportsTheFrameworkOversamplersLatency)
{
    for (auto integerLatency : { false, true })
    {
        juce::dsp::Oversampling<float> reference (2, 1, juce::dsp::Oversampling<float>::filterHalfBandPolyphaseIIR, false, integerLatency);
        reference.initProcessing (128);
        // Our latency is read without a prepare call, so it must depend on the constructor's flag
        // alone.
        EXPECT_EQ (TwiceOversampler (integerLatency).getLatencyInSamples(), reference.getLatencyInSamples()) << integerLatency;
    }
}
