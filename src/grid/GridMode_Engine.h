#pragma once

#include "engine/SendFX_Delay.h"
#include "engine/SendFX_Reverb.h"
#include "grid/GridMode_SamplerEngine.h"
#include "grid/GridSeq_Engine.h"

#include <juce_data_structures/juce_data_structures.h>
#include <juce_dsp/juce_dsp.h>

class MasterData;

// The grid mode's audio engine: the grid sampler, the grid sequencer and the
// grid's own send delay and send reverb. The main engine builds, prepares
// and resets it, and the processor reloads the tracks' sounds after every
// hand-over of the slicer units; nothing renders the grid mode yet, so
// process leaves the block alone.
class GridMode_Engine : public juce::dsp::ProcessorBase
{
public:
    GridMode_Engine (MasterData& masterData, const juce::dsp::AudioBlock<float>& sharedWorkBlock);
    ~GridMode_Engine() override;

    // The state's root tree ("mastertree"), from which the track sounds are read.
    void setModelTree (juce::ValueTree root);

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>&) override {}
    void reset() override;

    // Message thread: re-reads track 0..15's unit and region from the state
    // and copies that region into its sound; a track without a complete
    // setting keeps its sound.
    void loadTrackSample (int track);
    void loadAllTrackSamples();

    void setUnitView (const juce::dsp::AudioBlock<float>& view, int unit) noexcept { sampler.setUnitView (view, unit); }
    void setWorkBlock (juce::dsp::AudioBlock<float> view) noexcept { sampler.setWorkBlock (view); }
    void setScratchBlock (juce::dsp::AudioBlock<float> view) noexcept;

    GridMode_SamplerEngine& getSampler() noexcept { return sampler; }
    GridSeq_Engine& getSequencer() noexcept { return sequencer; }
    const juce::dsp::AudioBlock<float>& getScratchBlock() const noexcept { return scratch; }
    const juce::dsp::ProcessSpec& getSpec() const noexcept { return spec; }

private:
    juce::dsp::ProcessSpec spec { 44100.0, 0, 2 };
    GridMode_SamplerEngine sampler;
    [[maybe_unused]] MasterData& masterData;
    GridSeq_Engine sequencer;
    SendFX_Delay sendDelay;
    SendFX_Reverb sendReverb;
    juce::ValueTree rootTree;
    juce::dsp::AudioBlock<float> scratch;

    JUCE_DECLARE_NON_COPYABLE (GridMode_Engine)
};
