#pragma once

#include "effects/KelFxEngineBase.h"
#include "effects/RampDryWetMixer.h"

// An engine that runs one DSP block inside the slot's gate frame and blends
// its output with the gated input through a dry/wet mixer. The derived
// engine sets the mixer's rule and, once per block, hands the slot's values
// to the block and the mix to the mixer.
template <typename Block>
class KelMixedBlockEngine : public KelFxEngineBase
{
public:
    void prepare (const juce::dsp::ProcessSpec& newSpec) override
    {
        KelFxEngineBase::prepare (newSpec);
        block.prepare (spec);
        mixer.prepare (spec);
        mixer.setDryStorage (blockC());
        reset();
    }

    void reset() override
    {
        KelFxEngineBase::reset();
        block.reset();
        mixer.reset();
    }

    void process (const juce::dsp::ProcessContextReplacing<float>& context) override
    {
        auto io = context.getOutputBlock();
        const auto dry = beginFrame (io);
        updateParameters();
        mixer.pushDrySamples (io);

        juce::dsp::ProcessContextReplacing<float> blockContext (io);
        blockContext.isBypassed = context.isBypassed;
        block.process (blockContext);

        mixer.mixWetSamples (io);
        addDry (io, dry);
    }

protected:
    KelMixedBlockEngine (int slotIndexToUse, int paramGroupToUse, int mixRule)
        : KelFxEngineBase (slotIndexToUse, paramGroupToUse)
    {
        mixer.setRule (mixRule);
    }

    virtual void updateParameters() noexcept = 0;

    Block block;
    RampDryWetMixer mixer { 0 };   // the block adds no delay
};
