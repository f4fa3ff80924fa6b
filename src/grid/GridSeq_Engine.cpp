/*
 * Brings the clock and step state to a defined start: prepare adopts the stream's spec and ends in
 * reset, which also works alone later.
 */
#include "grid/GridSeq_Engine.h"

#include "dsp/DspHelpers.h"

#include <cmath>

GridSeq_Engine::GridSeq_Engine (MasterData& md) : masterData (md)
{
    random.setSeedRandomly();
}

GridSeq_Engine::~GridSeq_Engine() = default;

void GridSeq_Engine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    spec = newSpec;
    clock.prepare (spec);
    clock.reset();
    // A spec may name a block of zero samples, so at least one is kept.
    workBlock.setSize (1, (int) juce::jmax<juce::uint32> (1, spec.maximumBlockSize));
    reset();
}

void GridSeq_Engine::reset()
{
    currentStep = -1;
    lastStep = -1;
    lastGroup = -1;
    nextStep = 0;
    stepCounter = blockCounter = 0;
    clockStarted = patternStarted = true;
    workBlock.clear();
    clock.reset();
    clock.setPhaseOffset (0.0f);
    stepFlags.fill (0);
    restartPending = true;
}
