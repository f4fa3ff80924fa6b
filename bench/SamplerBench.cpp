#include "BenchProcessor.h"
#include "EngineBench.h"

#include "engine/sampler/StepMode_SamplerEngine.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace
{
using EngineBench::blockSize;
using EngineBench::sampleRate;

// Five tracks of sixteen steps, each step a different slice of a second of
// stereo noise, with rolls, play effects on some steps and the filters
// sweeping. Every track starts a note every third block (just after the
// previous 7 ms fade has ended), so each keeps three notes sounding and, for
// most of the time, a fourth fading: close to all twenty voices render.
void BM_StepSamplerFiveBusyTracks (benchmark::State& state)
{
    EngineBench::BenchProcessor scene;
    auto& md = scene.md;

    auto unit = EngineBench::makeNoise();

    StepUnitBlocks units;
    for (auto& u : units)
        u = juce::dsp::AudioBlock<float> (unit);

    StepMode_SamplerEngine engine (md, units);
    engine.prepare ({ sampleRate, (juce::uint32) blockSize, 2 });
    juce::AudioBuffer<float> tracks (10, blockSize), scratch (6, blockSize);
    engine.setScratchBlock (juce::dsp::AudioBlock<float> (scratch));

    for (int t = 0; t < 5; ++t)
    {
        auto& r = md.stepMode.samplerData.track (t, 0);
        r.mono = false;
        r.resonance = 0.3f + 0.1f * (float) t;
        r.filterSettingK = t % 3;
        r.sendDelay = 0.3f;
        r.sendReverb = 0.2f;
        auto& playFx = r.lanes[(size_t) StepTrackValues::lanePlayFx];
        playFx.on = true;

        for (int s = 0; s < 16; ++s)
        {
            const float sliceStart = (float) s / 16.0f;
            r.steps[(size_t) s].set (1.0f, 0.0f, sliceStart + 1.0f / 16.0f, sliceStart, t);
            playFx.values[(size_t) s] = 1.0f;
            playFx.values2[(size_t) s] = s % 4 == 0 ? 13 + s : 1;
        }
    }

    juce::MidiBuffer midi;
    midi.ensureSize (8192);
    int block = 0;
    double activeVoices = 0.0;
    juce::ScopedNoDenormals noDenormals;

    // The block's MIDI is built inside the timed loop (a few dozen events,
    // no allocation): pausing the timer every block would cost more than it.
    for (auto _ : state)
    {
        midi.clear();

        if (block % 3 == 0)
        {
            for (int t = 0; t < 5; ++t)
            {
                const int step = (block / 3 + 3 * t) % 16;
                const int offset = 10 * t;
                midi.addEvent (juce::MidiMessage::noteOn (1, 36 + 16 * t + step, (juce::uint8) 127), offset);

                const auto cc = [&] (int slot, int value)
                {
                    midi.addEvent (juce::MidiMessage::controllerEvent (step + 1, 20 + 16 * t + slot, value), offset);
                };
                cc (StepMode_SamplerVoice::levelSlot, 100);
                cc (StepMode_SamplerVoice::rollCountSlot, 1 + step % 3);
                cc (StepMode_SamplerVoice::rollModeSlot, 1 + step % 3);
                cc (StepMode_SamplerVoice::tuneSlot, 24 + (step % 5) - 2);
                cc (StepMode_SamplerVoice::panSlot, 20 + 4 * step);
                cc (StepMode_SamplerVoice::cutoffSlot, 40 + 5 * step);
            }
        }

        // The track cutoffs sweep, so every voice's filter keeps retuning.
        for (int t = 0; t < 5; ++t)
            md.stepMode.samplerData.track (t, 0).cutoff = 0.5f + 0.45f * std::sin (0.05f * (float) block + (float) t);

        engine.render (tracks, midi, 0, blockSize);
        benchmark::DoNotOptimize (tracks.getReadPointer (0)[0]);
        benchmark::ClobberMemory();

        int active = 0;
        for (int v = 0; v < 20; ++v)
            active += engine.getSamplerVoice (v)->isVoiceActive() ? 1 : 0;
        activeVoices += active;
        juce::dsp::AudioBlock<float> (tracks).clear();
        juce::dsp::AudioBlock<float> (scratch).clear();
        ++block;
    }

    EngineBench::reportFramesAndCoreShare (state);
    state.counters["voices"] = activeVoices / (double) state.iterations();
}
} // namespace

BENCHMARK (BM_StepSamplerFiveBusyTracks)->Unit (benchmark::kMicrosecond)->MinTime (2.0);
