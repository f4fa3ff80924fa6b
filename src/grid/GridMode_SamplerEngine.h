#pragma once

#include "grid/GridMode_SamplerVoice.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_data_structures/juce_data_structures.h>
#include <juce_dsp/juce_dsp.h>

#include <array>

class MasterData;

// The grid mode's sampler: sixteen tracks, each with its own voice and its
// own sound on MIDI note 36 + track. A track always plays on its own voice;
// a note-on first releases the other tracks of its choke group and
// hard-stops its own track's same note.
class GridMode_SamplerEngine : public juce::Synthesiser,
                               public juce::AudioProcessorValueTreeState::Listener
{
public:
    static constexpr int numTracks = 16;
    static constexpr int numUnits = 8;
    static constexpr int firstNote = 36;
    static constexpr int silentLength = 100;

    GridMode_SamplerEngine (MasterData& masterData, const juce::dsp::AudioBlock<float>& sharedWorkBlock);

    void prepare (const juce::dsp::ProcessSpec& spec);

    void noteOn (int midiChannel, int midiNoteNumber, float velocity) override;

    // Copies the fractions start..end (0..1) of slicer unit 0..7 into the
    // track's sound and silences the track's voice. Runs on the message
    // thread: the copy is made there and swapped in under the
    // synthesiser's lock, and the audio it replaces is freed after it.
    void setSoundRegion (int track, int unit, float start, float end);

    // Overwrites unit view 0..7; an index outside is ignored.
    void setUnitView (const juce::dsp::AudioBlock<float>& view, int unit) noexcept;
    // The shared two-channel work block (the voices' mixers' dry store) and
    // six-channel send block of the main engine; renewed by its prepare.
    void setWorkBlock (juce::dsp::AudioBlock<float> view) noexcept;
    void setSendBlock (juce::dsp::AudioBlock<float> view) noexcept;
    void setModelTree (juce::ValueTree root) { rootTree = root; }

    void parameterChanged (const juce::String&, float) override {}

    GridMode_SamplerVoice* getGridVoice (int index) const;
    GridMode_SamplerSound* getGridSound (int index) const;
    const juce::dsp::AudioBlock<float>& getUnitView (int unit) const noexcept { return unitViews[(size_t) juce::jlimit (0, numUnits - 1, unit)]; }
    const juce::dsp::ProcessSpec& getSpec() const noexcept { return spec; }

private:
    juce::dsp::ProcessSpec spec { 44100.0, 0, 2 };
    std::array<juce::dsp::AudioBlock<float>, numUnits> unitViews;
    MasterData& masterData;
    juce::AudioBuffer<float> silentBlock { 2, silentLength + GridMode_SamplerSound::paddingSamples };
    juce::ValueTree rootTree;
    juce::dsp::AudioBlock<float> workBlock;

    JUCE_DECLARE_NON_COPYABLE (GridMode_SamplerEngine)
};
