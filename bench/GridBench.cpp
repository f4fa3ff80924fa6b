#include "BenchProcessor.h"
#include "EngineBench.h"

#include "grid/GridMode_SamplerEngine.h"

#include <benchmark/benchmark.h>

namespace
{
using EngineBench::blockSize;
using EngineBench::sampleRate;

// The grid sampler with all sixteen tracks sounding: each plays a sixteenth
// of a second of stereo noise, with all four track effects, the drive and
// its eight modulation sources on, the cutoff modulated by an LFO and an
// envelope, and a new note (some with rolls) every eighth block.
void BM_GridSamplerSixteenTracks (benchmark::State& state)
{
    EngineBench::BenchProcessor scene;
    auto& md = scene.md;

    auto unit = EngineBench::makeNoise();
    juce::AudioBuffer<float> work (2, blockSize), sends (6, blockSize), out (2, blockSize);
    GridMode_SamplerEngine engine (md, {});
    engine.prepare ({ sampleRate, (juce::uint32) blockSize, 2 });
    engine.setWorkBlock (juce::dsp::AudioBlock<float> (work));
    engine.setSendBlock (juce::dsp::AudioBlock<float> (sends));
    engine.setUnitView (juce::dsp::AudioBlock<float> (unit), 0);

    for (int t = 0; t < 16; ++t)
    {
        const float start = (float) t / 16.0f;
        engine.setSoundRegion (t, 0, start, start + 1.0f / 16.0f);

        auto& r = md.gridTracks[(size_t) t];
        r.paramL.value = 1.0f;
        r.paramM.value = 1.0f;
        r.paramI.value = 0.4f;
        r.flagV = true;
        r.fxData.tiltOn = r.fxData.compOn = r.fxData.lofiOn = r.fxData.ringOn = true;
        r.fxData.sends[0].value = 0.3f;
        for (auto* source : { &r.lfo[0], &r.lfo[1], &r.lfo2d[0], &r.lfo2d[1], &r.sampleHold[0], &r.sampleHold[1], &r.envelope[0], &r.envelope[1] })
            source->set ('a', 1.0f);
        r.paramH.source1 = 5;
        r.paramH.amount1 = 0.5f;
        r.paramH.source2 = 13;
        r.paramH.amount2 = 0.3f;
        r.paramH.updateModulated();
    }

    juce::MidiBuffer midi;
    midi.ensureSize (8192);
    int block = 0;
    juce::ScopedNoDenormals noDenormals;

    for (auto _ : state)
    {
        midi.clear();

        if (block % 8 == 0)
            for (int t = 0; t < 16; ++t)
            {
                midi.addEvent (juce::MidiMessage::noteOn (t + 1, 36 + t, (juce::uint8) 127), 0);
                midi.addEvent (juce::MidiMessage::controllerEvent (t + 1, 24, (block / 8 + t) % 3), 0);
            }

        out.clear();
        sends.clear();
        engine.renderNextBlock (out, midi, 0, blockSize);
        benchmark::DoNotOptimize (out.getReadPointer (0)[0]);
        benchmark::ClobberMemory();
        ++block;
    }

    EngineBench::reportFramesAndCoreShare (state);
}
} // namespace

BENCHMARK (BM_GridSamplerSixteenTracks)->Unit (benchmark::kMicrosecond)->MinTime (2.0);
