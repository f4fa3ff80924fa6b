#pragma once

#include "effects/KelFxEngineBase.h"

#include <gtest/gtest.h>
#include <juce_dsp/juce_dsp.h>

#include <cmath>

// Drives step-effect engines the way a slot does: blocks no longer than the
// prepared maximum, the block's inputs set before each process call.
namespace fxtest
{
inline juce::dsp::ProcessSpec stereoSpec (double sampleRate, int maxBlock = 256)
{
    return { sampleRate, (juce::uint32) maxBlock, 2 };
}

inline juce::AudioBuffer<float> noise (int numSamples, int seed = 1, int numChannels = 2)
{
    juce::AudioBuffer<float> buffer (numChannels, numSamples);
    juce::Random random (seed);

    for (int ch = 0; ch < numChannels; ++ch)
        for (int i = 0; i < numSamples; ++i)
            buffer.setSample (ch, i, random.nextFloat() * 2.0f - 1.0f);

    return buffer;
}

inline juce::AudioBuffer<float> constant (int numSamples, float value, int numChannels = 2)
{
    juce::AudioBuffer<float> buffer (numChannels, numSamples);

    for (int ch = 0; ch < numChannels; ++ch)
        juce::FloatVectorOperations::fill (buffer.getWritePointer (ch), value, numSamples);

    return buffer;
}

inline KelFxBlockInputs inputs (bool on, int sampleOffset = 0)
{
    KelFxBlockInputs in;
    in.gate = { sampleOffset, on };
    return in;
}

// Processes the buffer in place in blocks of blockSize, the same inputs for
// every block.
inline void run (KelFxEngineBase& engine, juce::AudioBuffer<float>& buffer,
                 const KelFxBlockInputs& in, int blockSize)
{
    juce::dsp::AudioBlock<float> whole (buffer);

    for (int start = 0; start < buffer.getNumSamples(); start += blockSize)
    {
        const auto length = juce::jmin (blockSize, buffer.getNumSamples() - start);
        auto block = whole.getSubBlock ((size_t) start, (size_t) length);
        engine.setBlockInputs (in);
        engine.process (juce::dsp::ProcessContextReplacing<float> (block));
    }
}

// Processes the buffer in place through a plain DSP block, blockSize
// samples at a time.
inline void runBlock (juce::dsp::ProcessorBase& block, juce::AudioBuffer<float>& buffer, int blockSize = 256)
{
    juce::dsp::AudioBlock<float> whole (buffer);

    for (int start = 0; start < buffer.getNumSamples(); start += blockSize)
    {
        auto part = whole.getSubBlock ((size_t) start, (size_t) juce::jmin (blockSize, buffer.getNumSamples() - start));
        block.process (juce::dsp::ProcessContextReplacing<float> (part));
    }
}

// A unit impulse at sample `at` of the left channel, and of the right one
// unless leftOnly.
inline juce::AudioBuffer<float> impulse (int numSamples, int at, bool leftOnly = false)
{
    juce::AudioBuffer<float> buffer (2, numSamples);
    buffer.clear();
    buffer.setSample (0, at, 1.0f);

    if (! leftOnly)
        buffer.setSample (1, at, 1.0f);

    return buffer;
}

// First index from `from` on whose magnitude exceeds `threshold`; -1 if none.
inline int onsetIndex (const juce::AudioBuffer<float>& buffer, int channel, int from, float threshold)
{
    for (int i = from; i < buffer.getNumSamples(); ++i)
        if (std::abs (buffer.getSample (channel, i)) > threshold)
            return i;

    return -1;
}

inline bool allFinite (const juce::AudioBuffer<float>& buffer)
{
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            if (! std::isfinite (buffer.getSample (ch, i)))
                return false;

    return true;
}

inline float peak (const juce::AudioBuffer<float>& buffer)
{
    return buffer.getMagnitude (0, buffer.getNumSamples());
}

// Runs an engine on loud noise with every knob and switch at both extremes
// and the middle, at several rates, and checks that the output stays finite
// and bounded. `makeEngine` builds a fresh engine for each case.
template <typename MakeEngine>
void expectFiniteForAllKnobSettings (MakeEngine makeEngine, float peakLimit = 1000.0f)
{
    const float knobValues[] = { 0.0f, 0.5f, 1.0f };

    for (auto rate : { 22050.0, 44100.0, 96000.0 })
        for (auto knob : knobValues)
            for (auto flag : { false, true })
            {
                auto engine = makeEngine();
                engine->prepare (stereoSpec (rate));
                engine->reset();

                KelFxBlockInputs in = inputs (true);
                in.values.p0 = in.values.p1 = in.values.p2 = in.values.p3 = knob;
                in.values.mix = knob;
                in.values.flags = { { flag, flag, flag, flag } };

                auto buffer = noise ((int) rate / 4, 7);
                buffer.applyGain (4.0f);
                run (*engine, buffer, in, 256);

                EXPECT_TRUE (allFinite (buffer)) << "rate " << rate << " knob " << knob << " flag " << flag;
                EXPECT_LE (peak (buffer), peakLimit) << "rate " << rate << " knob " << knob << " flag " << flag;
            }
}
} // namespace fxtest
