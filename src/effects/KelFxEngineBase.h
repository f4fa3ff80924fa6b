#pragma once

#include "core/SyncRateTable.h"
#include "dsp/CurveTables.h"
#include "dsp/DspHelpers.h"

#include <juce_dsp/juce_dsp.h>

#include <array>
#include <cstdint>

// One slot's knob values for the pattern now playing: the four continuous
// parameters, the four switches and the dry/wet mix.
struct KelFxSlotValues
{
    float p0 = 0.0f, p1 = 0.0f, p2 = 0.0f, p3 = 0.0f;
    std::array<bool, 4> flags { { false, false, false, false } };
    float mix = 0.0f;
};

// Whether the slot is on in this block and the sample of the block at which
// that state takes effect.
struct KelFxGate
{
    int sampleOffset = 0;
    bool on = false;
};

// Everything an engine reads from outside in one block. The slot fills it
// from the data model before every process call, so the engines neither
// touch the model's shared records nor depend on its layout.
struct KelFxBlockInputs
{
    KelFxSlotValues values;
    KelFxGate gate;
    float hostTempo = 120.0f;                 // as the host reports it, no floor
    float hostTempoRecip5 = 1.0f / 120.0f;    // 1 / max (hostTempo, 5)
    bool transportRunning = false;            // the step clock runs in this block
    float hostPosition = 0.0f;                // quarter notes at the block start
};

// Base of the step-effect engines and, on its own, the engine a slot holds
// before its first type change: it leaves the audio untouched.
//
// A derived engine:
//  - calls KelFxEngineBase::prepare first in its prepare (it stores the
//    sample rate and block size, sizes the scratch blocks and sets the gate
//    ramp lengths), then prepares its own blocks (a RampDryWetMixer gets
//    blockC() as its dry storage here, after the base has sized it) and
//    calls its own reset;
//    prepare is the only place that allocates;
//  - calls KelFxEngineBase::reset() from its reset;
//  - in process: auto dry = beginFrame (io); read inputs(); run the effect on
//    io in place; addDry (io, dry). Engines that treat the dry path or the
//    change point differently call copyDryInput / applyGateGains themselves.
//    A block is never longer than the prepared maximum (the slot splits).
class KelFxEngineBase : public juce::dsp::ProcessorBase
{
public:
    static constexpr int numPatterns = 32;

    // Ramp lengths the derived engines give their parameter and mixer ramps.
    static constexpr double paramRampSeconds = 0.001;
    static constexpr double mixRampSeconds = 0.01;

    KelFxEngineBase (int slotIndex, int paramGroup);
    ~KelFxEngineBase() override = default;

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>&) override {}
    void reset() override;

    virtual int getLatency() const { return 0; }

    // Called when host playback starts, so that modulation restarts in phase
    // with the song.
    virtual void resetLfoPhase() {}

    // Called by the slot before every process call.
    void setBlockInputs (const KelFxBlockInputs& newInputs) noexcept { blockInputs = newInputs; }
    const KelFxBlockInputs& inputs() const noexcept { return blockInputs; }

    int getSlotIndex() const noexcept { return slotIndex; }
    int getParamGroup() const noexcept { return paramGroup; }
    const juce::dsp::ProcessSpec& getSpec() const noexcept { return spec; }

    // The model's pattern index as the records are indexed; a stale or
    // corrupted index reads the nearest pattern instead of out of range.
    static int clampPattern (int pattern) noexcept { return juce::jlimit (0, numPatterns - 1, pattern); }

protected:
    // Dry copy (into blockB) and gate gains; returns the dry view to add back.
    juce::dsp::AudioBlock<float> beginFrame (juce::dsp::AudioBlock<float>& io) noexcept;

    juce::dsp::AudioBlock<float> copyDryInput (const juce::dsp::AudioBlock<float>& io) noexcept;

    // Steers the gate ramps from the block's gate: samples before the change
    // point keep the current gains, the ramps run from there on. The change
    // point is the gate offset limited to 0 .. latestChangePoint.
    void applyGateGains (juce::dsp::AudioBlock<float>& io,
                         juce::dsp::AudioBlock<float>& dry,
                         int latestChangePoint) noexcept;

    // The usual latest change point: two samples before the block's end.
    static int defaultLatestChangePoint (size_t numSamples) noexcept { return (int) numSamples - 2; }

    static void addDry (juce::dsp::AudioBlock<float>& io, const juce::dsp::AudioBlock<float>& dry) noexcept;

    void updateRampLengths() noexcept;

    // Scratch blocks of two channels and the prepared maximum block size.
    // blockA is free for an engine's own per-block work, blockB holds the dry
    // copy from beginFrame until addDry, blockC is the dry storage of an
    // engine's own RampDryWetMixer. Nothing in them survives a block; the
    // views change with every prepare.
    juce::dsp::AudioBlock<float> blockA() noexcept { return juce::dsp::AudioBlock<float> (scratch).getSubsetChannelBlock (0, 2); }
    juce::dsp::AudioBlock<float> blockB() noexcept { return juce::dsp::AudioBlock<float> (scratch).getSubsetChannelBlock (2, 2); }
    juce::dsp::AudioBlock<float> blockC() noexcept { return juce::dsp::AudioBlock<float> (scratch).getSubsetChannelBlock (4, 2); }

    juce::SharedResourcePointer<SyncRateTable> syncRates;
    juce::SharedResourcePointer<CurveTables> curves;

    juce::dsp::ProcessSpec spec { 44100.0, 0, 2 };

    // Set after construction and by the resets of engines that need their
    // derived coefficients computed at once rather than ramped; those engines
    // clear it when they have done so.
    bool refresh = true;

    // Tempo in BPM that an engine copies from inputs() where it keeps it.
    float tempo = 120.0f;

    // Gate ramps: the dry copy is faded out and the effect input faded in
    // when the slot switches on, and the other way round when it switches off.
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> dryGain { 0.0f };
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> wetInputGain { 0.0f };

private:
    static void applyGateRamp (juce::dsp::AudioBlock<float>& block,
                               juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>& ramp,
                               size_t change) noexcept;

    const int slotIndex;
    const int paramGroup;
    KelFxBlockInputs blockInputs;
    juce::AudioBuffer<float> scratch { 6, 0 };

    JUCE_DECLARE_NON_COPYABLE (KelFxEngineBase)
};

// Type code 1: the engine that leaves the slot's audio untouched.
class KelBypassEngine final : public KelFxEngineBase
{
public:
    static constexpr int paramGroupNumber = 1;

    explicit KelBypassEngine (int slotIndexToUse) : KelFxEngineBase (slotIndexToUse, paramGroupNumber) {}
};
