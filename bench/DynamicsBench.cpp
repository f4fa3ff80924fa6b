#include "effects/KelClip.h"
#include "effects/KelCompressor.h"
#include "effects/KelLimiter.h"
#include "effects/TiltEq.h"

#include <benchmark/benchmark.h>

// The track and master dynamics, EQ and clip blocks on stereo noise at 48 kHz
// in 128-sample blocks, next to the framework's own compressor and limiter.
// The "per_sample" counter is the time per stereo sample.

namespace
{
constexpr double benchRate = 48000.0;
constexpr int benchBlock = 128;

struct NoiseBlock
{
    juce::AudioBuffer<float> source { 2, benchBlock }, work { 2, benchBlock };

    NoiseBlock()
    {
        juce::Random random (1);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < benchBlock; ++i)
                source.setSample (ch, i, random.nextFloat() * 2.0f - 1.0f);
    }

    juce::dsp::AudioBlock<float> fresh()
    {
        work.makeCopyOf (source, true);
        return juce::dsp::AudioBlock<float> (work);
    }
};

juce::dsp::ProcessSpec benchSpec() { return { benchRate, (juce::uint32) benchBlock, 2 }; }

template <typename Processor, typename PerBlock>
void runBlocks (benchmark::State& state, Processor& processor, PerBlock&& perBlock)
{
    NoiseBlock noise;

    for (auto _ : state)
    {
        auto block = noise.fresh();
        perBlock();
        processor.process (juce::dsp::ProcessContextReplacing<float> (block));
        benchmark::DoNotOptimize (block.getChannelPointer (0));
    }

    state.counters["per_sample"] = benchmark::Counter ((double) state.iterations() * benchBlock,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_KelCompressor (benchmark::State& state)
{
    KelCompressor comp;
    comp.prepare (benchSpec());
    runBlocks (state, comp, [&] { comp.setParameters (0.4f, 0.6f, 0.2f, 0.4f); });
}

void BM_JuceCompressor (benchmark::State& state)
{
    juce::dsp::Compressor<float> comp;
    comp.setThreshold (-20.0f);
    comp.setRatio (4.0f);
    comp.setAttack (5.0f);
    comp.setRelease (100.0f);
    comp.prepare (benchSpec());
    runBlocks (state, comp, [] {});
}

void BM_KelLimiter (benchmark::State& state)
{
    KelLimiter limiter;
    limiter.setThreshold (-3.0f);
    limiter.setLookAhead (0.002f);
    limiter.setRelease (0.05f);
    limiter.prepare (benchSpec());
    runBlocks (state, limiter, [] {});
}

void BM_JuceLimiter (benchmark::State& state)
{
    juce::dsp::Limiter<float> limiter;
    limiter.setThreshold (-3.0f);
    limiter.setRelease (50.0f);
    limiter.prepare (benchSpec());
    runBlocks (state, limiter, [] {});
}

// Range 0: the tilt held still; 1: the tilt sweeping, so coefficients follow per chunk.
void BM_TiltEq (benchmark::State& state)
{
    TiltEq eq;
    eq.prepare (benchSpec());
    eq.setParameters (0.5f, 0.7f, 0.5f);
    float tilt = 0.7f;
    const bool sweep = state.range (0) != 0;

    runBlocks (state, eq, [&] {
        if (sweep)
            tilt = tilt > 0.9f ? 0.1f : tilt + 0.01f;
        eq.setParameters (0.5f, tilt, 0.5f);
    });
}

void BM_EQ3 (benchmark::State& state)
{
    EQ3 eq;
    eq.prepare (benchSpec());
    float gain = 0.7f;
    const bool sweep = state.range (0) != 0;

    runBlocks (state, eq, [&] {
        if (sweep)
            gain = gain > 0.9f ? 0.1f : gain + 0.01f;
        eq.setParameters ({ 0.8f, 0.6f, 0.5f, gain, 0.25f, 0.4f });
    });
}

// Range 0: the curve type (hard, soft, cubic, sine).
void BM_KelClip (benchmark::State& state)
{
    KelClip clip;
    clip.setType ((int) state.range (0));
    clip.prepare (benchSpec());
    runBlocks (state, clip, [] {});
}
}

BENCHMARK (BM_KelCompressor);
BENCHMARK (BM_JuceCompressor);
BENCHMARK (BM_KelLimiter);
BENCHMARK (BM_JuceLimiter);
BENCHMARK (BM_TiltEq)->Arg (0)->Arg (1);
BENCHMARK (BM_EQ3)->Arg (0)->Arg (1);
BENCHMARK (BM_KelClip)->DenseRange (0, 3);
