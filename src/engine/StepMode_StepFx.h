#pragma once

#include "effects/KelFxEngineBase.h"

#include <juce_core/juce_core.h>
#include <juce_dsp/juce_dsp.h>

#include <array>
#include <atomic>
#include <memory>

class MasterData;

// One step-effect slot (units M, N, O, P): runs the engine of the slot's
// effect type on the main pair and swaps engines without a click when the
// type changes: the old engine fades out (10 ms) while the dry signal fades
// in, the new engine takes its place once it is silent and ready, and fades
// in over 10 ms.
//
// Engines allocate when they are built and prepared, so the audio thread
// never builds, prepares or frees one: StepMode_StepFx's builder (another
// thread) builds the engine of a new type and hands it over by pointer; the
// engine it replaces goes back through a retire list that the builder
// empties. The old engine keeps playing until its successor is ready, so a
// slow build never leaves a gap. prepare builds the engine of the current
// type itself, so the first block after it plays the right effect.
class MultiFxEngine : public juce::dsp::ProcessorBase
{
public:
    static constexpr double fadeSeconds = 0.01;
    // The old engine is swapped out at the first block that starts with its
    // gain below this.
    static constexpr float swapGain = 0.001f;

    MultiFxEngine (int slotIndex, MasterData& model);
    ~MultiFxEngine() override;

    // Not on the audio thread: builds and prepares the engine of the slot's
    // current type, which then fades in from the dry signal. The owner keeps
    // the builder out while this runs.
    void prepare (const juce::dsp::ProcessSpec& spec) override;

    // Audio thread. Fills the engine's inputs for the block from the model
    // and runs it, fading across a type change.
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;

    // Resets the engine's state (allocation-free; the audio thread calls it
    // at every transport start).
    void reset() override;

    // The engine now playing, for restarting its modulation on a transport start.
    KelFxEngineBase& engine() noexcept { return *current->engine; }

    // Type code of the engine now playing: 0 for the plain engine a slot
    // holds before its first type.
    int getEngineType() const noexcept { return current->typeCode; }
    float getEngineGain() const noexcept { return engineGain.getCurrentValue(); }
    float getDryGain() const noexcept { return dryGain.getCurrentValue(); }
    bool isFading() const noexcept { return engineGain.isSmoothing(); }

    // Builder side, under the owner's builder lock: frees what the audio
    // thread retired, and builds the engine of the type the audio thread
    // last saw when it differs from the last one built. Returns true if it
    // built one.
    bool serviceBuilds (const juce::dsp::ProcessSpec& spec);

    // Audio thread: asks for the engine of the slot's type and takes it if
    // the builder has made it. True while that type's engine is neither
    // playing nor ready to take over.
    bool awaitsEngine() noexcept;

private:
    struct SlotEngine
    {
        std::unique_ptr<KelFxEngineBase> engine;
        int typeCode = 0;
    };

    static constexpr int numRetireCells = 4;

    static bool isValidType (int typeCode) noexcept;
    static std::unique_ptr<SlotEngine> buildEngine (int typeCode, int slotIndex, const juce::dsp::ProcessSpec& spec);

    void fillInputs (KelFxEngineBase& target) const noexcept;
    void steerFades() noexcept;
    void takeIncoming() noexcept;
    // Hands an engine to the builder to free; false (and the engine kept)
    // while every retire cell is still full.
    bool retire (std::unique_ptr<SlotEngine>& engineToRetire) noexcept;
    void freeHandOvers() noexcept;

    const int slotIndex;
    MasterData& model;
    juce::dsp::ProcessSpec spec { 44100.0, 0, 2 };

    // Audio side: the engine playing, and its successor once it is ready.
    std::unique_ptr<SlotEngine> current, next;
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> engineGain { 0.0f }, dryGain { 1.0f };
    juce::AudioBuffer<float> dryCopy;

    // Hand-over: the builder publishes a prepared engine in `incoming`; the
    // audio thread takes it, and puts every engine it lets go of into a
    // retire cell for the builder to free.
    std::atomic<SlotEngine*> incoming { nullptr };
    std::array<std::atomic<SlotEngine*>, numRetireCells> retired {};

    // The type the audio thread last read from the model. The builder reads
    // it here rather than in the model, which the processor destroys before
    // the engines.
    std::atomic<int> requestedType { 0 };

    // Builder side: the type of the newest engine built for this slot.
    int builtType = 0;

    JUCE_DECLARE_NON_COPYABLE (MultiFxEngine)
};

// The four step-effect slots, run one after another on the main pair of
// the step engine, and the builder thread that makes their engines.
class StepMode_StepFx : public juce::dsp::ProcessorBase
{
public:
    static constexpr int numSlots = 4;

    explicit StepMode_StepFx (MasterData& model);
    ~StepMode_StepFx() override;

    // Not on the audio thread: builds every slot's engine for this sample
    // rate and block size, and starts the builder.
    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    void reset() override;

    // Transport start: every slot's engine restarts its modulation.
    void resetLfoPhases() noexcept;

    // An offline render runs faster than the clock, so how far it got before
    // the builder delivered would depend on how busy the machine is: there,
    // a block whose slots wait for new engines waits for the builder, and a
    // bounce sounds the same on every run. Real-time blocks never wait.
    void setNonRealtime (bool isNonRealtime) noexcept { nonRealtime.store (isNonRealtime, std::memory_order_relaxed); }

    MultiFxEngine& slot (int index) noexcept { return *slots[(size_t) index]; }

    // One pass of the builder's work, done at once on the calling thread
    // (never the audio thread). Returns the number of engines built.
    int buildPendingEngines();

private:
    class Builder;

    // The longest an offline block waits for the builder; a builder that
    // never delivers costs this once per block, never a hang.
    static constexpr int offlineBuildWaitMs = 2000;

    // Offline only: until every slot has its engine, wakes the builder and
    // waits for its passes.
    void waitForPendingEngines();

    juce::CriticalSection builderLock;
    juce::WaitableEvent builderPassDone;
    std::atomic<bool> nonRealtime { false };
    juce::dsp::ProcessSpec spec { 44100.0, 0, 2 };
    bool prepared = false;
    std::array<std::unique_ptr<MultiFxEngine>, numSlots> slots;
    std::unique_ptr<Builder> builder;

    JUCE_DECLARE_NON_COPYABLE (StepMode_StepFx)
};
