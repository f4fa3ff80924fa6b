#include "grid/GridMode_Engine.h"

GridMode_Engine::GridMode_Engine (MasterData& md, const juce::dsp::AudioBlock<float>& work)
    : sampler (md), workBlock (work)
{
}

GridMode_Engine::~GridMode_Engine() = default;

void GridMode_Engine::setModelTree (juce::ValueTree root)
{
    cachedValue.referTo (root, "mastertree", nullptr);
    sampler.setModelTree (root);
}

void GridMode_Engine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    spec = newSpec;
    sequencer.prepare (spec);
    sampler.prepare (spec);
    // ── Prepare the grid send delay and send reverb here. ──
    reset();
}

void GridMode_Engine::reset()
{
    sequencer.reset();
    events.clear();
}

void GridMode_Engine::setScratchBlock (juce::dsp::AudioBlock<float> view) noexcept
{
    scratch = view;
    sampler.setScratchBlock (view);
}
