#include "engine/Tembrix_MainEngine.h"

#include "model/MasterData.h"

Tembrix_MainEngine::Tembrix_MainEngine (MasterData& md, const UnitBlocks& blocks)
    : masterData (md), unitTable (blocks), stepUnitTable (blocks)
{
}

// The processor destroys the data model before the engine, so nothing here
// may touch it.
Tembrix_MainEngine::~Tembrix_MainEngine() = default;

void Tembrix_MainEngine::prepare (const juce::dsp::ProcessSpec& spec)
{
    outputGain.setRampDurationSeconds (0.03);
    outputGain.setGainLinear (1.0f);
    outputGain.prepare (spec);
}

void Tembrix_MainEngine::reset()
{
    outputGain.reset();
    masterData.midiSelectedPattern = -1;
}

void Tembrix_MainEngine::setUnitBlocks (const UnitBlocks& blocks)
{
    stepUnitTable = blocks;
    unitBuffersChanged = true;
}

void Tembrix_MainEngine::setUnitBlock (int unit, const juce::dsp::AudioBlock<float>& block) noexcept
{
    if (! juce::isPositiveAndBelow (unit, (int) stepUnitTable.size()))
        return;

    stepUnitTable[(size_t) unit] = block;
    unitBuffersChanged = true;
}

void Tembrix_MainEngine::syncToHost (const juce::Optional<juce::AudioPlayHead::PositionInfo>&,
                                     int midiPattern, int, bool&)
{
    if (midiPattern >= 0)
        masterData.midiSelectedPattern = juce::jmin (midiPattern, 31);
}

// The sequencer is silent until the step-mode engine exists; the engines add
// into the buses, so the slice preview mixed in before stays audible.
void Tembrix_MainEngine::processBlock (juce::AudioBuffer<float>&, const BusOffsets&, juce::MidiBuffer&, bool)
{
    stopAllVoicesRequest = false;
}

void Tembrix_MainEngine::setModelTree (juce::ValueTree root)
{
    modelHandle.referTo (root, "mainmode", nullptr);
    gridEngine.setModelTree (root);
}
