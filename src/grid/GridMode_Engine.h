#pragma once

#include "grid/GridMode_SamplerEngine.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_data_structures/juce_data_structures.h>
#include <juce_dsp/juce_dsp.h>

class MasterData;

// The grid sequencer's running state: which step each grid track stands on.
class GridSeq_Engine
{
public:
    void prepare (const juce::dsp::ProcessSpec& newSpec) { spec = newSpec; reset(); }
    void reset() noexcept { trackStep.fill (-1); }

    std::array<int, 16> trackStep {};

private:
    juce::dsp::ProcessSpec spec { 44100.0, 0, 2 };
};

// The grid-mode engine. This version never renders the grid mode: the main
// engine builds, prepares and resets it and hands it the shared blocks.
class GridMode_Engine
{
public:
    GridMode_Engine (MasterData& masterData, const juce::dsp::AudioBlock<float>& workBlock);
    ~GridMode_Engine();

    void setModelTree (juce::ValueTree root);

    void prepare (const juce::dsp::ProcessSpec& spec);
    void reset();

    void setUnitView (const juce::dsp::AudioBlock<float>& view, int unit) noexcept { sampler.setUnitView (view, unit); }
    void setWorkBlock (juce::dsp::AudioBlock<float> view) noexcept { sampler.setWorkBlock (view); }
    void setScratchBlock (juce::dsp::AudioBlock<float> view) noexcept;

    // Kept for the unit hand-over, which refreshes the grid tracks' sounds;
    // nothing to do while the grid mode is never played.
    void loadTrackSample (int) {}

    GridMode_SamplerEngine& getSampler() noexcept { return sampler; }
    const juce::dsp::AudioBlock<float>& getScratchBlock() const noexcept { return scratch; }
    const juce::dsp::AudioBlock<float>& getWorkBlock() const noexcept { return workBlock; }

private:
    GridMode_SamplerEngine sampler;
    juce::MidiBuffer events;
    GridSeq_Engine sequencer;
    // ── The grid mode's SendFX_Delay and SendFX_Reverb (step flag off) are
    //    built here. ──
    juce::CachedValue<float> cachedValue;
    const juce::dsp::AudioBlock<float>& workBlock;
    juce::dsp::AudioBlock<float> scratch;
    juce::dsp::ProcessSpec spec { 44100.0, 0, 2 };

    JUCE_DECLARE_NON_COPYABLE (GridMode_Engine)
};
