#pragma once

#include "dsp/KelRingMod.h"
#include "grid/GridModEngines.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_data_structures/juce_data_structures.h>
#include <juce_dsp/juce_dsp.h>

#include <array>
#include <memory>

class MasterData;

// The sound of one grid track: a copy of a region of a slicer unit.
class GridMode_SamplerSound : public juce::SynthesiserSound
{
public:
    explicit GridMode_SamplerSound (int rootNote);

    bool appliesToNote (int note) override { return note == rootNote; }
    bool appliesToChannel (int) override { return true; }

    // Copies `count` samples from `start` of the view (on all its channels)
    // into the sound's own store, followed by 4 silent samples. The region
    // is limited to what the view holds; a view without channels leaves the
    // sound as it was.
    void setSource (const juce::dsp::AudioBlock<float>& view, int start, int count);
    void setSampleRate (float rate) noexcept;

    const juce::AudioBuffer<float>& getStore() const noexcept { return store; }
    int getLength() const noexcept { return length; }
    float getSampleRate() const noexcept { return sampleRate; }
    int getAttackSamples() const noexcept { return attackSamples; }
    int getReleaseSamples() const noexcept { return releaseSamples; }
    int getRootNote() const noexcept { return rootNote; }

    static constexpr float maxLength = 30.0f;   // seconds played at most

private:
    juce::String name;
    float sampleRate = 44100.0f;
    int length = 0;
    int attackSamples = 0, releaseSamples = 0;
    float attack = 0.0f, release = 1.0f;
    int rootNote;
    juce::AudioBuffer<float> store;
};

// A grid track's voice. This version never renders it; it is built,
// prepared and reset, and its note operations are bound.
class GridMode_SamplerVoice : public juce::SynthesiserVoice
{
public:
    GridMode_SamplerVoice (MasterData& md, int track);

    bool canPlaySound (juce::SynthesiserSound* sound) override;
    void startNote (int, float, juce::SynthesiserSound*, int) override {}
    void stopNote (float, bool) override { endNote(); }
    void pitchWheelMoved (int) override {}
    void controllerMoved (int, int) override {}
    void renderNextBlock (juce::AudioBuffer<float>&, int, int) override {}

    void prepare (const juce::dsp::ProcessSpec& spec);
    void reset();

    // Adds a note the voice answers (a negative note is ignored).
    const juce::BigInteger& addNote (int note);
    const juce::BigInteger& getNotes() const noexcept { return notes; }

    // Fades the voice out over its 10 ms gain ramp.
    void fadeOut() noexcept;
    void endNote() noexcept { clearCurrentNote(); }

    void setWorkBlock (juce::dsp::AudioBlock<float> view) noexcept;
    void setScratchBlock (juce::dsp::AudioBlock<float> view) noexcept { scratch = view; }

    int getTrack() const noexcept { return track; }
    float getOutputGain() const noexcept { return outputGain.getCurrentValue(); }
    float getOutputGainTarget() const noexcept { return outputGain.getTargetValue(); }
    bool isFading() const noexcept { return outputGain.isSmoothing(); }
    const juce::dsp::AudioBlock<float>& getScratchBlock() const noexcept { return scratch; }
    const juce::dsp::AudioBlock<float>& getCompressorDry() const noexcept { return compressorDry; }

    EnvEngine& getEnvelope (int i) noexcept { return *envelopes[(size_t) juce::jlimit (0, 1, i)]; }
    TdLfoEngine& getLfo2d (int i) noexcept { return lfo2d[(size_t) juce::jlimit (0, 1, i)]; }

private:
    int track;
    juce::BigInteger notes;
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> outputGain { 1.0f };
    // The dry stores of the compressor, lofi and fourth-stage mixers share
    // the main engine's work block.
    juce::dsp::AudioBlock<float> compressorDry, lofiDry, fourthStageDry;
    juce::dsp::AudioBlock<float> scratch;
    KelRingMod ringMod;
    juce::AudioBuffer<float> ringModDry;
    std::array<std::unique_ptr<EnvEngine>, 2> envelopes;
    std::array<TdLfoEngine, 2> lfo2d;
};

// The grid mode's sampler: sixteen voices and sixteen sounds, voice and
// sound k answering note 36 + k.
class GridMode_SamplerEngine : public juce::Synthesiser
{
public:
    static constexpr int numTracks = 16;
    static constexpr int firstNote = 36;

    explicit GridMode_SamplerEngine (MasterData& md);

    void prepare (const juce::dsp::ProcessSpec& spec);
    void reset();

    void setModelTree (juce::ValueTree root);
    // Overwrites unit entry 0..7; an index outside is ignored.
    void setUnitView (const juce::dsp::AudioBlock<float>& view, int unit) noexcept;
    void setWorkBlock (juce::dsp::AudioBlock<float> view) noexcept;
    void setScratchBlock (juce::dsp::AudioBlock<float> view) noexcept;

    GridMode_SamplerVoice* getGridVoice (int index) const;
    GridMode_SamplerSound* getGridSound (int index) const;
    const juce::dsp::AudioBlock<float>& getUnitView (int unit) const noexcept { return unitViews[(size_t) juce::jlimit (0, 7, unit)]; }

private:
    std::array<juce::dsp::AudioBlock<float>, 8> unitViews;
    juce::CachedValue<float> cachedValue;
    juce::AudioBuffer<float> silence { 2, 100 };
};
