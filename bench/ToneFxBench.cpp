/*
 * Benchmarks five effect engines and a note resonator. An engine benchmark takes the shared block
 * inputs, adjusts knob values where needed and passes them through runWithKnobs to the common
 * runner. The resonator is set up by hand and driven through a block callback.
 */
#include "EngineBench.h"

#include "effects/KelDistEngine.h"
#include "effects/KelLofiEngine.h"
#include "effects/KelSvfEngine.h"
#include "effects/KelVowelEngine.h"
#include "effects/KelWavefolderEngine.h"
#include "dsp/NoteResonator.h"

namespace
{
    template <typename Engine>
    void runWithKnobs (benchmark::State& state, const KelFxBlockInputs& inputs)
    {
        Engine engine (0);
        EngineBench::runEngine (state, engine, inputs);
    }

    void BM_SvfEngine (benchmark::State& state)
    {
        auto inputs = EngineBench::onInputs();
        inputs.values.p1 = 0.7f;
        runWithKnobs<KelSvfEngine> (state, inputs);
    }

    void BM_VowelEngine (benchmark::State& state)      { runWithKnobs<KelVowelEngine> (state, EngineBench::onInputs()); }
    void BM_WavefolderEngine (benchmark::State& state) { runWithKnobs<KelWavefolderEngine> (state, EngineBench::onInputs()); }
    void BM_DistEngine (benchmark::State& state)       { runWithKnobs<KelDistEngine> (state, EngineBench::onInputs()); }

    // One run per crusher mode; "Tone" low keeps the low-pass working too.
    void BM_LofiEngine (benchmark::State& state)
    {
        auto inputs = EngineBench::onInputs();
        // Modes 0, 1 and 2 give about 0.01, 0.355 and 0.70. Multiplied by 2.9 these are 0.029,
        // 1.029 and 2.029, so the small offset keeps float rounding from dropping a value below
        // its whole number.
        inputs.values.p2 = (float) state.range (0) / 2.9f + 0.01f;
        inputs.values.p3 = 0.3f;
        runWithKnobs<KelLofiEngine> (state, inputs);
    }

    void BM_NoteResonator (benchmark::State& state)
    {
        NoteResonator resonator;
        resonator.prepare (EngineBench::spec());
        resonator.setNote (21);
        resonator.setDamping (0.3f);

        EngineBench::run (state, [&] (juce::dsp::AudioBlock<float>& block)
        {
            // Works in place: the output overwrites the block it was read from.
            resonator.process (juce::dsp::ProcessContextReplacing<float> (block));
        });
    }
}

BENCHMARK (BM_SvfEngine);
BENCHMARK (BM_VowelEngine);
BENCHMARK (BM_LofiEngine)->ArgName ("mode")->DenseRange (0, 2);
BENCHMARK (BM_WavefolderEngine);
BENCHMARK (BM_DistEngine);
BENCHMARK (BM_NoteResonator);
