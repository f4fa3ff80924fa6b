#include "BenchProcessor.h"
#include "EngineBench.h"

#include "engine/MasterChain.h"
#include "engine/StepMode_UnitFx.h"

// The master chain and one track's effect chain with every stage on, as the
// step engine runs them once per block.

namespace
{
// The chains read a data model, which lives in a processor.
using ChainBenchModel = EngineBench::BenchProcessor;

void BM_MasterChain (benchmark::State& state)
{
    ChainBenchModel model;
    auto& s = model.md.stepMode.masterChain;
    s.eqOn = s.compOn = s.clipOn = s.limitOn = true;
    s.eqLoGain = 0.7f;
    s.eqHiGain = 0.3f;
    s.compThresh = 0.6f;
    s.clipType = KelClip::soft;
    s.clipDrive = 0.5f;

    juce::AudioBuffer<float> workBlock (2, EngineBench::blockSize);
    MasterChain chain (model.md, juce::dsp::AudioBlock<float> (workBlock), true);
    chain.prepare (EngineBench::spec());

    EngineBench::run (state, [&] (juce::dsp::AudioBlock<float>& block) { chain.process (block); });
}

void BM_TrackChain (benchmark::State& state)
{
    ChainBenchModel model;
    auto& fx = model.md.stepMode.samplerData.track (0, 0).fxData;
    fx.tiltOn = fx.compOn = fx.lofiOn = fx.driveOn = true;
    fx.tilt[1].value = 0.7f;
    fx.comp[0].value = 0.6f;
    fx.lofi[0].value = 0.5f;
    fx.lofi[1].value = 0.6f;
    fx.lofi[4].value = 0.2f;
    fx.lofi[5].value = 0.8f;
    fx.drive[0].value = 0.5f;
    fx.setFxOrder ("TB:4 3 2 1");

    StepMode_UnitFx chain (0, model.md);
    chain.prepare (EngineBench::spec());

    EngineBench::run (state, [&] (juce::dsp::AudioBlock<float>& block)
    {
        chain.process (juce::dsp::ProcessContextReplacing<float> (block));
    });
}
} // namespace

BENCHMARK (BM_MasterChain);
BENCHMARK (BM_TrackChain);
