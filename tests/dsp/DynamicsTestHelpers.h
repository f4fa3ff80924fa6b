#pragma once

#include "effects/FxEngineTestHelpers.h"

// Runs a framework-style processor over a buffer in place, in blocks of
// blockSize, calling `beforeBlock` ahead of each block as an owner sets its
// parameters.
namespace dyntest
{
template <typename Processor, typename BeforeBlock>
void runInBlocks (Processor& processor, juce::AudioBuffer<float>& buffer, int blockSize, BeforeBlock&& beforeBlock)
{
    for (int start = 0; start < buffer.getNumSamples(); start += blockSize)
    {
        const auto n = juce::jmin (blockSize, buffer.getNumSamples() - start);
        beforeBlock();
        auto block = juce::dsp::AudioBlock<float> (buffer).getSubBlock ((size_t) start, (size_t) n);
        processor.process (juce::dsp::ProcessContextReplacing<float> (block));
    }
}

// Loud noise (peaks of 8) through a freshly prepared processor at a low, a
// common and a high rate; `setUp` gives it its settings before prepare and
// before every block. The output must stay finite and below the limit.
template <typename Processor, typename SetUp>
void expectFiniteOnLoudNoise (SetUp&& setUp, float peakLimit, const char* label)
{
    for (double rate : { 8000.0, 44100.0, 192000.0 })
    {
        Processor processor;
        setUp (processor);
        processor.prepare (fxtest::stereoSpec (rate, 256));

        auto buffer = fxtest::noise ((int) rate / 5, 3);
        buffer.applyGain (8.0f);
        runInBlocks (processor, buffer, 256, [&] { setUp (processor); });

        EXPECT_TRUE (fxtest::allFinite (buffer)) << label << " rate " << rate;
        EXPECT_LE (fxtest::peak (buffer), peakLimit) << label << " rate " << rate;
    }
}
}
