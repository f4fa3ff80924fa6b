#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

#include <array>

// The eight slicer units' samples as the step sampler reads them: one view
// per unit over audio the processor owns. The same type as the main engine's
// unit table, so it is handed over as it is.
using StepUnitBlocks = std::array<juce::dsp::AudioBlock<float>, 8>;

// One track's note range (a note per step) for one voice of the track; the
// four sounds of a track are alike so that every voice has its own. It holds
// no audio: the voice reads its unit through the engine's unit table.
class StepMode_SamplerSound : public juce::SynthesiserSound
{
public:
    StepMode_SamplerSound (int lowNote, const StepUnitBlocks& unitBlocks) noexcept
        : rootNote (lowNote), low (lowNote), high (lowNote + 16), units (unitBlocks)
    {
    }

    bool appliesToNote (int note) override { return note >= low && note < high; }
    bool appliesToChannel (int) override { return true; }

    void setSampleRate (double rate) noexcept { sampleRate = (float) rate; }
    float getSampleRate() const noexcept { return sampleRate; }
    int getRootNote() const noexcept { return rootNote; }

    // The unit's view; the index is limited to the eight units.
    const juce::dsp::AudioBlock<float>& getUnit (int unit) const noexcept
    {
        return units[(size_t) juce::jlimit (0, (int) units.size() - 1, unit)];
    }

private:
    float sampleRate = 44100.0f;
    int rootNote, low, high;
    const StepUnitBlocks& units;

    JUCE_DECLARE_NON_COPYABLE (StepMode_SamplerSound)
};
