#pragma once

#include "core/SyncRateTable.h"
#include "engine/HeldNoteList.h"
#include "engine/MasterChain.h"
#include "engine/SendFX_Delay.h"
#include "engine/SendFX_Reverb.h"
#include "engine/StepEvent.h"
#include "engine/StepMode_ClockHandler.h"
#include "engine/StepMode_StepFx.h"
#include "engine/StepMode_UnitFx.h"
#include "engine/sampler/StepMode_SamplerEngine.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>
#include <juce_events/juce_events.h>

#include <array>
#include <atomic>

class MasterData;

// Renders the step sequencer once per block: clock handler, held notes, the
// five-track sampler, each track's effect chain and level, the routing to
// "Main Out" or a bus, the step-effect slots on the main pair, the sends and
// the master chain.
class StepMode_Engine : public juce::dsp::ProcessorBase,
                        private juce::Timer
{
public:
    static constexpr int numTracks = 5;
    static constexpr int numOutputBuses = 8;
    static constexpr int scratchChannels = 6;

    using UnitBlocks = std::array<juce::dsp::AudioBlock<float>, 8>;
    // Channel offset of each output bus in the host's buffer; -1 for a bus
    // the host disabled, which gets nothing.
    using BusOffsets = std::array<int, numOutputBuses>;

    // The clock position of a block (ticks per sample); only samples from
    // `start` on belong to the running clock.
    struct ClockBlock
    {
        const float* ticks = nullptr;
        int start = 0;
        int numSamples = 0;
    };

    // `workBlock` is the main engine's view of its work block, which every
    // prepare renews; the master chain blends through it until the scratch
    // block is lent.
    StepMode_Engine (MasterData& masterData, const UnitBlocks& unitBlocks,
                     const juce::dsp::AudioBlock<float>& workBlock);
    ~StepMode_Engine() override;

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>&) override {}
    void reset() override;

    void processBlock (juce::AudioBuffer<float>& buffer, const BusOffsets& busOffsets, ClockBlock clock,
                       const juce::MidiBuffer& blockMidi, bool running, bool keepPlaying) noexcept;

    // The main engine's 6-channel scratch block: channels 0 and 1 collect the
    // voices' delay sends, 2 and 3 their reverb sends. The master chain's
    // compressor and clipper borrow it as their dry storage: they run after
    // the send returns have been added, when the sends no longer need it.
    void setScratchBlock (juce::dsp::AudioBlock<float> block) noexcept
    {
        scratch = block;
        sampler.setScratchBlock (block);
        masterChain.setDryStorage (block);
    }

    // The sampler's unit table. All eight at once (prepare time) stop every
    // voice at the next block; one unit freshly loaded (from the block loop,
    // on the audio thread) first silences the voices still playing its old
    // audio.
    void setUnitBlocks (const UnitBlocks& blocks) noexcept
    {
        sampler.setUnitBlocks (blocks);
        requestStopVoices();
    }
    void setUnitBlock (int unit, const juce::dsp::AudioBlock<float>& block) noexcept { sampler.setUnitBlock (unit, block); }

    // Any thread: the voices playing from the unit stop before the sampler
    // renders again.
    void requestStopVoicesOfUnit (int unit) noexcept { sampler.requestStopVoicesOfUnit (unit); }

    // Every sampler voice stops at the start of the next block, without tail.
    void requestStopVoices() noexcept { stopVoicesRequest = true; }
    bool isStopVoicesRequested() const noexcept { return stopVoicesRequest; }

    // An offline render opens the engine with its first block instead of
    // waiting for the timer, and its step-effect slots wait for their new
    // engines.
    void setNonRealtime (bool isNonRealtime) noexcept
    {
        nonRealtime = isNonRealtime;
        stepFx.setNonRealtime (isNonRealtime);
    }
    bool isReady() const noexcept { return ready; }

    //==============================================================================
    // Stages of the block on their own.

    // The playing pattern's track volumes become the gains' targets.
    void updateTrackGains() noexcept;
    // Each track's gain over its two channels of the track buffer.
    void applyTrackGains (int numSamples) noexcept;
    // Adds each track onto its output: the main pair (through the step
    // effects or, with the track's step-effect switch off, the side block)
    // or its bus when the host enabled it.
    void routeTracks (juce::AudioBuffer<float>& buffer, const BusOffsets& busOffsets, int numSamples) noexcept;
    // False while the host's loop end is less than 0.085 beat away: the loop
    // jumps back and the clock restarts there.
    bool isClockAllowed() const noexcept;

    // The level curve of the track volumes, limited to 1e-7 .. 0.9999999.
    float trackGainFor (float volume) const noexcept;
    float getTrackGain (int track) const noexcept { return trackGains[(size_t) track].getCurrentValue(); }

    juce::AudioBuffer<float>& getTrackBuffer() noexcept { return trackBuffer; }
    // The block's MIDI as the sampler renders it: the block loop's notes
    // followed by the step notes and their controller messages.
    const juce::MidiBuffer& getRenderMidi() const noexcept { return renderMidi; }
    const StepEventList& getStepEvents() const noexcept { return stepEvents; }
    StepMode_ClockHandler& getClockHandler() noexcept { return clockHandler; }
    StepMode_UnitFx& getTrackChain (int track) noexcept { return trackChains[(size_t) juce::jlimit (0, numTracks - 1, track)]; }
    MasterChain& getMasterChain() noexcept { return masterChain; }
    StepMode_StepFx& getStepFx() noexcept { return stepFx; }
    SendFX_Delay& getSendDelay() noexcept { return sendDelay; }
    SendFX_Reverb& getSendReverb() noexcept { return sendReverb; }
    StepMode_SamplerEngine& getSampler() noexcept { return sampler; }

    // Before the first block of an offline render that begins after a
    // restore: the track levels, the track chains and the master chain take
    // the model's values at once instead of gliding to them from the last
    // ones rendered (or those of the prepare).
    void startFromModel() noexcept;

    // Transport start: the step-effect engines and the two sends restart
    // their modulation from phase 0, in step with the song.
    void restartModulation() noexcept;

private:
    void timerCallback() override;
    // Each track gain at the playing pattern's level, without a ramp.
    void snapTrackGains() noexcept;
    static int mainBusChannel (const juce::AudioBuffer<float>& buffer, const BusOffsets& busOffsets) noexcept;

    juce::SharedResourcePointer<SyncRateTable> rates;
    bool firstPrepare = true;
    std::atomic<bool> ready { false };
    std::atomic<bool> stopVoicesRequest { false };
    std::atomic<bool> nonRealtime { false };

    StepMode_SamplerEngine sampler;
    StepMode_ClockHandler clockHandler;
    SendFX_Delay sendDelay;
    SendFX_Reverb sendReverb;
    MasterChain masterChain;
    std::array<StepMode_UnitFx, numTracks> trackChains;

    using TrackGain = juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>;
    std::array<TrackGain, numTracks> trackGains;

    StepMode_StepFx stepFx;

    HeldNoteList heldNotes;
    StepEventList stepEvents;
    std::array<bool, numTracks> blockStepFxOn {};

    MasterData& masterData;
    juce::dsp::ProcessSpec spec { 44100.0, 0, 2 };
    juce::AudioBuffer<float> trackBuffer;     // track t on channels 2t, 2t + 1
    juce::dsp::AudioBlock<float> scratch;
    juce::AudioBuffer<float> sideBlock;       // main-output tracks that skip the step effects
    juce::MidiBuffer renderMidi;

    JUCE_DECLARE_NON_COPYABLE (StepMode_Engine)
};
