#pragma once

#include "grid/GridMode_Engine.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_dsp/juce_dsp.h>

#include <array>
#include <atomic>

class MasterData;

// Owns every audio engine: follows the host clock and renders the step mode
// into the output buses.
class Tembrix_MainEngine
{
public:
    using UnitBlocks = std::array<juce::dsp::AudioBlock<float>, 8>;

    // Channel offset of each output bus in the host's buffer; -1 for a bus the
    // host disabled, which must not be written.
    using BusOffsets = std::array<int, 8>;

    Tembrix_MainEngine (MasterData& masterData, const UnitBlocks& unitBlocks);
    ~Tembrix_MainEngine();

    void prepare (const juce::dsp::ProcessSpec& spec);
    void reset();

    // The step sampler's unit table: all eight descriptors at prepare time,
    // or one freshly loaded unit from the block loop (audio thread), which
    // also silences the voices still playing the unit's old audio.
    void setUnitBlocks (const UnitBlocks& blocks);
    void setUnitBlock (int unit, const juce::dsp::AudioBlock<float>& block) noexcept;

    // The engine's own table, which the grid-track setup reads on the message
    // thread during a hand-over.
    void setUnitTable (const UnitBlocks& blocks) { unitTable = blocks; }

    // Once per block on the audio thread: reads the host transport into the
    // data model. `run` comes in true and may be cleared.
    void syncToHost (const juce::Optional<juce::AudioPlayHead::PositionInfo>& position,
                     int midiPattern, int numSamples, bool& run);

    void processBlock (juce::AudioBuffer<float>& buffer, const BusOffsets& busOffsets,
                       juce::MidiBuffer& blockMidi, bool run);

    // Asked by a state restore: every sampler voice stops at the next block,
    // without tail-off.
    void requestStopAllVoices() noexcept { stopAllVoicesRequest = true; }

    void setModelTree (juce::ValueTree root);

    const UnitBlocks& getUnitBlocks() const noexcept { return unitTable; }
    const UnitBlocks& getStepUnitBlocks() const noexcept { return stepUnitTable; }

    std::atomic<bool> startOnBeat { false };
    juce::dsp::Gain<float> outputGain;
    GridMode_Engine gridEngine;

private:
    MasterData& masterData;
    UnitBlocks unitTable;
    UnitBlocks stepUnitTable;
    std::atomic<bool> unitBuffersChanged { false };
    std::atomic<bool> stopAllVoicesRequest { false };
    juce::CachedValue<juce::String> modelHandle;

    JUCE_DECLARE_NON_COPYABLE (Tembrix_MainEngine)
};
