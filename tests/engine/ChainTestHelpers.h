#pragma once

#include "core/TembrixAudioProcessor.h"
#include "dsp/DynamicsTestHelpers.h"
#include "engine/ChainUnit.h"
#include "dsp/SignalTestHelpers.h"
#include "model/MasterData.h"

#include <gtest/gtest.h>

#include <type_traits>

// Shared set-up of the effect-chain tests: a processor for its data model,
// block-wise runs of the stages and comparisons of rendered buffers.
namespace chaintest
{
constexpr int blockSize = 128;

// The data model lives in a whole processor (HOME is private to the test run).
struct ModelFixture : ::testing::Test
{
    TembrixAudioProcessor processor;
    MasterData& md = *processor.masterData;
    StepModeData& stepMode = md.stepMode;

    SamplerFxData& fxOf (int track, int pattern) { return stepMode.samplerData.track (track, pattern).fxData; }
};

// A stereo block view of a buffer's samples [start, start + length).
inline juce::dsp::AudioBlock<float> blockOf (juce::AudioBuffer<float>& buffer, int start, int length)
{
    return juce::dsp::AudioBlock<float> (buffer).getSubBlock ((size_t) start, (size_t) length);
}

// Calls `perBlock` with each consecutive block of at most blockSize samples.
template <typename PerBlock>
void forEachBlock (juce::AudioBuffer<float>& buffer, PerBlock&& perBlock, int size = blockSize)
{
    for (int start = 0; start < buffer.getNumSamples(); start += size)
        perBlock (blockOf (buffer, start, juce::jmin (size, buffer.getNumSamples() - start)));
}

inline void process (juce::dsp::ProcessorBase& stage, juce::dsp::AudioBlock<float> block)
{
    stage.process (juce::dsp::ProcessContextReplacing<float> (block));
}

// One chain unit, run block by block with its values given again before
// every block, as the chains do. The values are given before prepare too, as
// to a chain that is on from the start, so nothing glides from the defaults
// in what is measured. A blending unit gets a dry storage of its own.
template <typename Unit>
struct UnitRig
{
    template <typename... UnitArgs>
    UnitRig (typename Unit::Parameters p, double rate, UnitArgs&... unitArgs)
        : unit (unitArgs...), params (p)
    {
        if constexpr (std::is_base_of_v<BlendedChainUnit, Unit>)
            unit.setDryStorage (juce::dsp::AudioBlock<float> (dry));

        unit.updateParameters (params);
        unit.prepare ({ rate, (juce::uint32) blockSize, 2 });
    }

    explicit UnitRig (typename Unit::Parameters p) : UnitRig (p, 44100.0) {}

    void run (juce::AudioBuffer<float>& buffer)
    {
        forEachBlock (buffer, [&] (juce::dsp::AudioBlock<float> block)
        {
            unit.updateParameters (params);
            chaintest::process (unit, block);
        });
    }

    Unit unit;
    juce::AudioBuffer<float> dry { 2, blockSize };
    typename Unit::Parameters params;
};

inline bool identical (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    if (a.getNumChannels() != b.getNumChannels() || a.getNumSamples() != b.getNumSamples())
        return false;

    for (int ch = 0; ch < a.getNumChannels(); ++ch)
        if (std::memcmp (a.getReadPointer (ch), b.getReadPointer (ch), sizeof (float) * (size_t) a.getNumSamples()) != 0)
            return false;

    return true;
}

inline float largestDifference (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    float largest = 0.0f;

    for (int ch = 0; ch < a.getNumChannels(); ++ch)
        for (int i = 0; i < a.getNumSamples(); ++i)
            largest = juce::jmax (largest, std::abs (a.getSample (ch, i) - b.getSample (ch, i)));

    return largest;
}

inline juce::AudioBuffer<float> copyOf (const juce::AudioBuffer<float>& source)
{
    juce::AudioBuffer<float> copy;
    copy.makeCopyOf (source);
    return copy;
}

// Decibels of the level at `hz` in output over input, measured on the last
// `length` samples of channel 0.
inline double gainDbAt (const juce::AudioBuffer<float>& input, const juce::AudioBuffer<float>& output,
                        double hz, double rate, int length)
{
    const int start = input.getNumSamples() - length;
    return signaltest::decibels (signaltest::levelAt (output, 0, hz, rate, start, length)
                                 / signaltest::levelAt (input, 0, hz, rate, start, length));
}
} // namespace chaintest
