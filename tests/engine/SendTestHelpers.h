#pragma once

#include "effects/FxEngineTestHelpers.h"

#include <juce_dsp/juce_dsp.h>

// Shared set-up of the send delay and send reverb tests.
namespace sendtest
{
// Stereo noise at the given peak level, from a fixed seed.
inline juce::AudioBuffer<float> noise (int numSamples, int seed, float level)
{
    auto buffer = fxtest::noise (numSamples, seed);
    buffer.applyGain (level);
    return buffer;
}

// Feeds `send` through a send effect in blocks of `blockSize`, each with the
// same span of `key` (when there is one) as the main pair that keys the ducker.
template <typename Send>
void runInBlocks (Send& sendFx, juce::AudioBuffer<float>& send, const juce::AudioBuffer<float>* key, int blockSize)
{
    juce::dsp::AudioBlock<float> all (send);

    for (int start = 0; start < send.getNumSamples(); start += blockSize)
    {
        const auto n = (size_t) juce::jmin (blockSize, send.getNumSamples() - start);
        juce::dsp::AudioBlock<const float> keyBlock;

        if (key != nullptr)
            keyBlock = juce::dsp::AudioBlock<const float> (*key).getSubBlock ((size_t) start, n);

        sendFx.processBlock (all.getSubBlock ((size_t) start, n), keyBlock);
    }
}

// Feeds seconds of silence (at 48 kHz) until the send reports that its tail
// has died, for a minute at most.
template <typename Send>
void runSilenceUntilIdle (Send& sendFx, int blockSize)
{
    juce::AudioBuffer<float> silence (2, 48000);

    for (int second = 0; second < 60 && ! sendFx.isIdle(); ++second)
    {
        silence.clear();
        runInBlocks (sendFx, silence, nullptr, blockSize);
    }
}
} // namespace sendtest
