#include "EngineBench.h"

#include "dsp/KelClip.h"
#include "dsp/KelCompressor.h"
#include "dsp/KelLimiter.h"
#include "dsp/KelOdDist.h"
#include "dsp/TiltEq.h"

// The track and master blocks (dynamics, EQ, clip, drive) next to the
// framework's own compressor and limiter.

namespace
{
// Gives the processor its per-block settings, then times its process on the
// shared noise harness.
template <typename Processor, typename PerBlock>
void runBlocks (benchmark::State& state, Processor& processor, PerBlock&& perBlock)
{
    EngineBench::run (state, [&] (juce::dsp::AudioBlock<float>& block)
    {
        perBlock();
        processor.process (juce::dsp::ProcessContextReplacing<float> (block));
    });
}

juce::dsp::ProcessSpec benchSpec() { return EngineBench::spec(); }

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

// Range 0: the drive mode (overdrive, distortion, saturation).
void BM_KelOdDist (benchmark::State& state)
{
    KelOdDist stage;
    const KelOdDist::Parameters p { 0.7f, 0.6f, 0.5f, (int) state.range (0) };
    stage.setParameters (p);
    stage.prepare (benchSpec());
    runBlocks (state, stage, [&] { stage.setParameters (p); });
}
}

BENCHMARK (BM_KelCompressor);
BENCHMARK (BM_JuceCompressor);
BENCHMARK (BM_KelLimiter);
BENCHMARK (BM_JuceLimiter);
BENCHMARK (BM_TiltEq)->Arg (0)->Arg (1);
BENCHMARK (BM_EQ3)->Arg (0)->Arg (1);
BENCHMARK (BM_KelClip)->DenseRange (0, 3);
BENCHMARK (BM_KelOdDist)->DenseRange (0, 2);
