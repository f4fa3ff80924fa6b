#pragma once

#include "effects/KelFxEngineBase.h"

#include <juce_dsp/juce_dsp.h>

#include <cmath>
#include <functional>

// Sine-response measurements for the tone effects' tests: a sine is fed
// block by block through `processBlock`, and the output level relative to
// the input is read once the start-up transient has passed.
namespace tonetest
{
using BlockFn = std::function<void (juce::dsp::AudioBlock<float>&)>;

inline void fillSine (juce::AudioBuffer<float>& buffer, double rate, double hz, float amplitude, int firstSample)
{
    for (int i = 0; i < buffer.getNumSamples(); ++i)
    {
        const auto x = amplitude * (float) std::sin (juce::MathConstants<double>::twoPi * hz * (firstSample + i) / rate);

        for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
            buffer.setSample (ch, i, x);
    }
}

// Output/input level in dB on `channel`, measured from `skip` samples on.
inline double sineGainDb (const BlockFn& processBlock, double rate, double hz, float amplitude,
                          int length, int skip, int blockSize = 256, int channel = 0)
{
    juce::AudioBuffer<float> buffer (2, blockSize);
    double inEnergy = 0.0, outEnergy = 0.0;

    for (int start = 0; start < length; start += blockSize)
    {
        fillSine (buffer, rate, hz, amplitude, start);

        for (int i = 0; i < blockSize; ++i)
            if (start + i >= skip)
                inEnergy += (double) buffer.getSample (channel, i) * buffer.getSample (channel, i);

        juce::dsp::AudioBlock<float> block (buffer);
        processBlock (block);

        for (int i = 0; i < blockSize; ++i)
            if (start + i >= skip)
                outEnergy += (double) buffer.getSample (channel, i) * buffer.getSample (channel, i);
    }

    return 10.0 * std::log10 (juce::jmax (outEnergy, 1.0e-30) / inEnergy);
}

// Runs a step-effect engine with the same inputs for every block.
inline BlockFn engineFn (KelFxEngineBase& engine, const KelFxBlockInputs& in)
{
    return [&engine, in] (juce::dsp::AudioBlock<float>& block)
    {
        engine.setBlockInputs (in);
        engine.process (juce::dsp::ProcessContextReplacing<float> (block));
    };
}

inline double gainDb (double linear) { return 20.0 * std::log10 (linear); }
} // namespace tonetest
