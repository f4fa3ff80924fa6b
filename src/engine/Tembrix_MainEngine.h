#pragma once

#include "core/SyncRateTable.h"
#include "dsp/CurveTables.h"
#include "dsp/Phasor.h"
#include "engine/ClockShuffle.h"
#include "engine/HostTransport.h"
#include "engine/MasterChain.h"
#include "engine/StepMode_Engine.h"
#include "grid/GridMode_Engine.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_dsp/juce_dsp.h>

#include <array>
#include <atomic>

class MasterData;

// The one audio engine the processor owns. Once per block it follows the
// host's transport and renders the clock position (ticks of the 16-step
// cycle, one value per sample, shuffled), keeps the cycle counter, and hands
// the block to the step-mode engine; it owns the master gain that the block
// loop applies to every bus. The grid-mode engine is built, prepared and
// reset with it but never rendered.
class Tembrix_MainEngine
{
public:
    using UnitBlocks = StepMode_Engine::UnitBlocks;
    using BusOffsets = StepMode_Engine::BusOffsets;

    // 240 ticks a step, 16 steps a cycle.
    static constexpr float gridTicksPerCycle = 3840.0f;
    // The highest position a cycle reaches.
    static constexpr float ticksPerCycle = 3839.78f;
    // The highest position under MIDI pattern trigger with the gate stop mode.
    static constexpr float ticksPerCycleMidiGate = 3839.5f;
    static constexpr float masterGainRampSeconds = 0.03f;

    Tembrix_MainEngine (MasterData& masterData, const UnitBlocks& unitBlocks);
    // The processor destroys the data model before the engine, so nothing
    // here may touch it.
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
    void setUnitTable (const UnitBlocks& blocks)
    {
        unitTable = blocks;

        for (size_t unit = 0; unit < blocks.size(); ++unit)
            gridEngine.setUnitView (blocks[unit], (int) unit);
    }

    // Every step voice playing from slicer unit 0..7 stops, without tail,
    // before the sampler renders again; safe from any thread.
    void stopVoicesOfUnit (int unit) noexcept;

    // Once per block on the audio thread: follows the host transport and
    // renders the block's clock position. `pendingPattern` is the pattern of
    // the block's last MIDI pattern note (-1 none); `keepPlaying` comes in
    // true and is cleared when a MIDI stop ends the pattern.
    void syncToHost (const juce::Optional<juce::AudioPlayHead::PositionInfo>& position,
                     int pendingPattern, int numSamples, bool& keepPlaying) noexcept;

    // The step-mode engine's block, with the clock syncToHost rendered.
    void processBlock (juce::AudioBuffer<float>& buffer, const BusOffsets& busOffsets,
                       const juce::MidiBuffer& blockMidi, bool keepPlaying) noexcept;

    // The master level becomes the gain's target (ramped over 0.03 s).
    void updateMasterGain() noexcept;
    // The master gain over every channel of the block (all buses).
    void applyMasterGain (juce::AudioBuffer<float>& buffer) noexcept;

    // Asked by a state restore: every sampler voice stops at the next block,
    // without tail-off.
    void requestStopAllVoices() noexcept { stepEngine.requestStopVoices(); }

    // Tells the step engine whether the host renders offline: an offline
    // block opens it without its start delay.
    void setNonRealtime (bool isNonRealtime) noexcept { stepEngine.setNonRealtime (isNonRealtime); }

    // The master gain and the step engine start at the model's values (see
    // StepMode_Engine::startFromModel).
    void startFromModel() noexcept;

    void setModelTree (juce::ValueTree root);

    const UnitBlocks& getUnitBlocks() const noexcept { return unitTable; }
    const UnitBlocks& getStepUnitBlocks() const noexcept { return stepUnitTable; }

    // The clock position of the last rendered block.
    StepMode_Engine::ClockBlock getClockBlock() const noexcept;
    bool isRunning() const noexcept { return running; }
    float getMasterGain() const noexcept { return masterGain.getCurrentValue(); }
    float getMasterGainTarget() const noexcept { return masterGain.getTargetValue(); }
    StepMode_Engine& getStepEngine() noexcept { return stepEngine; }

    // Turned on by the processor for hosts that start early (StartGate).
    std::atomic<bool> startOnBeat { false };

private:
    void restartClock() noexcept;
    void renderClock (double position, int numSamples) noexcept;
    float cyclesPerBar() const noexcept;
    // Where the host will stand after the block, at the tempo positions count with.
    float blockEndPosition (double position, int numSamples) const noexcept;

    juce::dsp::ProcessSpec spec { 1000.0, 10, 2 };
    bool running = false;
    StartGate startGate;
    bool jumped = false;
    bool needsReset = true;
    double previousPosition = -1.0;
    float lastTempo = 10.0f;
    float lastClockValue = 0.0f;
    bool waitForNote = false;

    juce::SharedResourcePointer<CurveTables> curveTables;
    MasterData& masterData;
    UnitBlocks unitTable;
    UnitBlocks stepUnitTable;

    // Views of the work and scratch blocks that the members read; renewed by
    // every prepare.
    juce::dsp::AudioBlock<float> workView, scratchView;

public:
    // Public for the unit hand-over, which refreshes the grid tracks' sounds.
    GridMode_Engine gridEngine;

private:
    StepMode_Engine stepEngine;
    // The grid mode's master chain: built, prepared and reset, never run.
    MasterChain gridMasterChain;

    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> masterGain { 1.0f };

    juce::AudioBuffer<float> workBlock { 2, 16 };
    juce::AudioBuffer<float> scratchBlock;

    ClockShuffle shuffle;
    Phasor clockPhasor;
    juce::AudioBuffer<float> clockBlock;
    int clockStart = 0;
    int clockSamples = 0;
    bool clockRestartPending = true;

    JUCE_DECLARE_NON_COPYABLE (Tembrix_MainEngine)
};
