#include "BenchProcessor.h"

#include <benchmark/benchmark.h>

namespace
{
// The host sync, clock render, step clock, held notes and routing of one
// 128-sample block at 48 kHz: every step of all five tracks plays with all
// its lanes on, the fastest clock speed, shuffle on. The stages other
// engines add (sampler, chains, step effects, sends, master) are not in it.
void BM_StepEngineBlock (benchmark::State& state)
{
    EngineBench::BenchProcessor bench;
    auto& md = bench.md;
    auto& engine = *bench.processor.mainEngine;
    constexpr int n = 128;

    engine.prepare ({ 48000.0, n, 2 });
    engine.getStepEngine().prepare ({ 48000.0, n, 2 });   // ready at once

    for (int t = 0; t < 5; ++t)
    {
        auto& track = md.stepMode.samplerData.track (t, 0);
        for (auto& s : track.steps)
            s.unit = 0;
        for (auto& lane : track.lanes)
            lane.on = true;
    }
    md.stepMode.clockSpeed = 6;
    md.stepMode.clockShuffle = 0.4f;

    juce::AudioBuffer<float> buffer (2, n);
    juce::MidiBuffer midi;
    const Tembrix_MainEngine::BusOffsets offsets { { 0, -1, -1, -1, -1, -1, -1, -1 } };
    double position = 0.0;
    const double blockBeats = n * 120.0 / 60.0 / 48000.0;

    for (auto _ : state)
    {
        juce::AudioPlayHead::PositionInfo info;
        info.setIsPlaying (true);
        info.setBpm (120.0);
        info.setPpqPosition (position);
        position += blockBeats;

        bool keepPlaying = true;
        engine.syncToHost (info, -1, n, keepPlaying);
        buffer.clear();
        engine.processBlock (buffer, offsets, midi, keepPlaying);
        engine.updateMasterGain();
        engine.applyMasterGain (buffer);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }

    state.counters["time/sample"] = benchmark::Counter ((double) state.iterations() * n,
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
} // namespace

BENCHMARK (BM_StepEngineBlock);
