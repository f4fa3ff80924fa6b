#pragma once

// Harness for timing DSP blocks the way the step-effect slots run them:
// stereo noise at 48 kHz in blocks of 128 samples. Each benchmark reports
// "time/stereo sample" (CPU time per stereo sample frame) besides items per
// second. Add an engine with:
//
//     static void BM_MyEngine (benchmark::State& state)
//     {
//         KelMyEngine engine (0);
//         KelFxBlockInputs inputs = EngineBench::onInputs();
//         inputs.values.p0 = 0.5f;
//         EngineBench::runEngine (state, engine, inputs);
//     }
//     BENCHMARK (BM_MyEngine);

#include "effects/KelFxEngineBase.h"

#include <benchmark/benchmark.h>
#include <juce_dsp/juce_dsp.h>

#include <functional>

namespace EngineBench
{
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 128;
    constexpr int numChannels = 2;

    inline juce::dsp::ProcessSpec spec() noexcept
    {
        return { sampleRate, (juce::uint32) blockSize, (juce::uint32) numChannels };
    }

    // Per-step values of a slot that is on for the whole block, half mix.
    inline KelFxBlockInputs onInputs() noexcept
    {
        KelFxBlockInputs inputs;
        inputs.values.p0 = inputs.values.p1 = inputs.values.p2 = inputs.values.p3 = 0.5f;
        inputs.values.mix = 0.5f;
        inputs.gate = { 0, true };
        return inputs;
    }

    // A second of stereo noise, from a fixed seed so runs compare.
    inline juce::AudioBuffer<float> makeNoise()
    {
        juce::AudioBuffer<float> noise (numChannels, (int) sampleRate);
        juce::Random random (0x5eed);

        for (int ch = 0; ch < numChannels; ++ch)
            for (int i = 0; i < noise.getNumSamples(); ++i)
                noise.setSample (ch, i, random.nextFloat() * 2.0f - 1.0f);

        return noise;
    }

    // The noise fed block by block; each block is copied fresh so an engine
    // never chews on its own output and decays into denormals or silence.
    class NoiseSource
    {
    public:
        NoiseSource() : noise (makeNoise()), io (numChannels, blockSize) {}

        juce::dsp::AudioBlock<float> nextBlock() noexcept
        {
            if (position + blockSize > noise.getNumSamples())
                position = 0;

            for (int ch = 0; ch < numChannels; ++ch)
                io.copyFrom (ch, 0, noise, ch, position, blockSize);

            position += blockSize;
            return juce::dsp::AudioBlock<float> (io);
        }

    private:
        juce::AudioBuffer<float> noise, io;
        int position = 0;
    };

    // Reports a timed loop that rendered one block per iteration: items per
    // second and the time per stereo sample.
    inline void reportFrames (benchmark::State& state)
    {
        const auto frames = (double) state.iterations() * blockSize;
        state.SetItemsProcessed ((int64_t) frames);
        state.counters["time/stereo sample"] = benchmark::Counter (frames,
                                                                 benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    }

    // The same and, for a whole scene, CPU seconds per second of audio: the
    // share of one core the scene takes.
    inline void reportFramesAndCoreShare (benchmark::State& state)
    {
        reportFrames (state);
        const auto seconds = (double) state.iterations() * blockSize / sampleRate;
        state.counters["core share"] = benchmark::Counter (seconds, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    }

    // Runs `processBlock` on one fresh noise block per iteration and reports
    // the time per stereo sample.
    inline void run (benchmark::State& state, const std::function<void (juce::dsp::AudioBlock<float>&)>& processBlock)
    {
        juce::ScopedNoDenormals noDenormals;
        NoiseSource source;

        for (auto _ : state)
        {
            auto block = source.nextBlock();
            processBlock (block);
            benchmark::DoNotOptimize (block.getChannelPointer (0)[0]);
            benchmark::ClobberMemory();
        }

        reportFrames (state);
    }

    // Prepares a step-effect engine for the bench settings, gives it the
    // inputs before every block, and times its process.
    inline void runEngine (benchmark::State& state, KelFxEngineBase& engine, const KelFxBlockInputs& inputs)
    {
        engine.prepare (spec());
        engine.reset();

        run (state, [&] (juce::dsp::AudioBlock<float>& block)
        {
            engine.setBlockInputs (inputs);
            engine.process (juce::dsp::ProcessContextReplacing<float> (block));
        });
    }
}
