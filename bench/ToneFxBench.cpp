#include "EngineBench.h"

#include "effects/KelDistEngine.h"
#include "effects/KelLofiEngine.h"
#include "effects/KelSvfEngine.h"
#include "effects/KelVowelEngine.h"
#include "effects/KelWavefolderEngine.h"
#include "effects/NoteResonator.h"

namespace
{
    void BM_SvfEngine (benchmark::State& state)
    {
        KelSvfEngine engine (0);
        auto inputs = EngineBench::onInputs();
        inputs.values.p1 = 0.7f;
        EngineBench::runEngine (state, engine, inputs);
    }
}

BENCHMARK (BM_SvfEngine);

namespace
{
    void BM_DistEngine (benchmark::State& state)
    {
        KelDistEngine engine (0);
        EngineBench::runEngine (state, engine, EngineBench::onInputs());
    }
}

BENCHMARK (BM_DistEngine);

namespace
{
    void BM_LofiEngine (benchmark::State& state)
    {
        KelLofiEngine engine (0);
        auto inputs = EngineBench::onInputs();
        inputs.values.p2 = (float) state.range (0) / 2.9f + 0.01f;
        inputs.values.p3 = 0.3f;
        EngineBench::runEngine (state, engine, inputs);
    }
}

BENCHMARK (BM_LofiEngine)->ArgName ("mode")->DenseRange (0, 2);

namespace
{
    void BM_WavefolderEngine (benchmark::State& state)
    {
        KelWavefolderEngine engine (0);
        EngineBench::runEngine (state, engine, EngineBench::onInputs());
    }
}

BENCHMARK (BM_WavefolderEngine);

namespace
{
    void BM_VowelEngine (benchmark::State& state)
    {
        KelVowelEngine engine (0);
        EngineBench::runEngine (state, engine, EngineBench::onInputs());
    }
}

BENCHMARK (BM_VowelEngine);

namespace
{
    void BM_NoteResonator (benchmark::State& state)
    {
        NoteResonator resonator;
        resonator.prepare (EngineBench::spec());
        resonator.setNote (21);
        resonator.setDamping (0.3f);

        EngineBench::run (state, [&] (juce::dsp::AudioBlock<float>& block)
        {
            resonator.process (juce::dsp::ProcessContextReplacing<float> (block));
        });
    }
}

BENCHMARK (BM_NoteResonator);
