#pragma once

#include "engine/sampler/StepMode_SamplerSound.h"
#include "engine/sampler/StepMode_SamplerVoice.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_dsp/juce_dsp.h>

#include <array>
#include <atomic>

class MasterData;

// The step mode's synthesiser: five tracks of four voices. Track t owns the
// notes 36 + 16t .. 51 + 16t (one per step) and the controllers 20 + 16t ..
// 32 + 16t that carry a step's overrides; voice i of track t is voice
// 4t + i and always plays with sound 4t + i.
//
// Each track keeps at most three overlapping notes (poly) or one (mono); the
// note that makes room fades out over 7 ms. The engine renders into a
// ten-channel track buffer, one stereo pair per track, and the voices add
// their sends into the shared scratch block.
//
// Every voice operation runs on the audio thread. Stops asked for from
// another thread are requests that the next render carries out first, so
// the synthesiser's lock is never contended.
class StepMode_SamplerEngine : public juce::Synthesiser,
                               public juce::AudioProcessorValueTreeState::Listener
{
public:
    static constexpr int numTracks = 5, voicesPerTrack = 4, numUnits = 8;
    static constexpr int firstNote = 36, notesPerTrack = 16, firstController = 20;

    StepMode_SamplerEngine (MasterData& masterData, const StepUnitBlocks& unitBlocks);
    ~StepMode_SamplerEngine() override;

    void prepare (const juce::dsp::ProcessSpec& spec);

    // Audio thread: the whole unit table (with a stop of every voice asked
    // for by the caller), or one unit freshly loaded, which first silences the
    // voices still playing the unit's old audio.
    void setUnitBlocks (const StepUnitBlocks& blocks) noexcept { unitBlocks = blocks; }
    void setUnitBlock (int unit, const juce::dsp::AudioBlock<float>& block) noexcept;
    const StepUnitBlocks& getUnitBlocks() const noexcept { return unitBlocks; }

    void setScratchBlock (juce::dsp::AudioBlock<float> block) noexcept;

    // Audio thread: cut at once, without tail.
    void stopVoicesOfUnit (int unit) noexcept;
    void stopAllVoices() noexcept;

    // Any thread: the same stops, carried out at the start of the next render.
    void requestStopVoicesOfUnit (int unit) noexcept;
    void requestStopAllVoices() noexcept { stopAllRequest.store (true, std::memory_order_release); }

    // Renders the block's step notes and controllers into the track buffer
    // (channels 2t and 2t + 1 for track t), adding to what it holds.
    void render (juce::AudioBuffer<float>& trackBuffer, const juce::MidiBuffer& blockMidi, int startSample, int numSamples);

    void noteOn (int midiChannel, int midiNoteNumber, float velocity) override;
    // Controller 64 is a track's reverb send here, never a sustain pedal, so
    // the framework's pedal handling is not called.
    void handleController (int midiChannel, int controllerNumber, int controllerValue) override;

    void parameterChanged (const juce::String&, float) override {}

    StepMode_SamplerVoice* getSamplerVoice (int index) const noexcept;

private:
    void carryOutRequests() noexcept;

    juce::dsp::ProcessSpec spec { 44100.0, 512, 2 };
    StepUnitBlocks unitBlocks;
    MasterData& masterData;

    // Per track, the voice indices 0..3 in the order their notes started.
    struct StartOrder
    {
        std::array<int, voicesPerTrack + 1> entries {};
        int size = 0;

        void moveToBack (int voice) noexcept;
        void popFront() noexcept;
    };
    std::array<StartOrder, numTracks> startOrder {};

    std::atomic<bool> stopAllRequest { false };
    std::atomic<juce::uint32> stopUnitRequests { 0 };

    JUCE_DECLARE_NON_COPYABLE (StepMode_SamplerEngine)
};
