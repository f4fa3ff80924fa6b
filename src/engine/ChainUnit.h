#pragma once

#include "dsp/RampDryWetMixer.h"

#include <juce_dsp/juce_dsp.h>

// What every effect unit of the track and master chains does with its
// context: a bypassed context passes its input through; otherwise the unit
// works in place on the output block, which then holds the input. A host
// block longer than prepared is the caller's to split.
class ChainUnit : public juce::dsp::ProcessorBase
{
public:
    void process (const juce::dsp::ProcessContextReplacing<float>& context) final;

protected:
    virtual void processInPlace (juce::dsp::AudioBlock<float> block) noexcept = 0;

    juce::dsp::ProcessSpec spec { 44100.0, 0, 2 };
};

// A chain unit whose processed signal is blended with the dry one by the
// square-root (3 dB) rule. The dry FIFO is lent by the owner, so units that
// run one after the other can share one.
class BlendedChainUnit : public ChainUnit
{
public:
    // At least the maximum block size, kept alive by the owner.
    void setDryStorage (juce::dsp::AudioBlock<float> storage) noexcept { mixer.setDryStorage (storage); }

protected:
    BlendedChainUnit() { mixer.setRule (RampDryWetMixer::squareRoot3dB); }

    // Runs `wet` in place on the block and blends the result with the block
    // as it was.
    template <typename WetStages>
    void processBlended (juce::dsp::AudioBlock<float> block, WetStages& wet) noexcept
    {
        mixer.pushDrySamples (block);
        wet.process (juce::dsp::ProcessContextReplacing<float> (block));
        mixer.mixWetSamples (block);
    }

    RampDryWetMixer mixer { 64 };
};
