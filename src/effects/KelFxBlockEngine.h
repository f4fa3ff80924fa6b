#pragma once

#include "effects/KelFxEngineBase.h"

// A step-effect engine that runs one DSP block inside the slot's frame: the
// gate fades, this block's knob values handed to the block, the block's
// process on the faded input, the dry path added back. A derived engine says
// only how the knobs map onto its block (applyValues).
template <typename Block>
class KelFxBlockEngine : public KelFxEngineBase
{
public:
    using KelFxEngineBase::KelFxEngineBase;

    void prepare (const juce::dsp::ProcessSpec& newSpec) override
    {
        KelFxEngineBase::prepare (newSpec);
        block.prepare (newSpec);
        reset();
    }

    void reset() override
    {
        KelFxEngineBase::reset();
        block.reset();
    }

    void process (const juce::dsp::ProcessContextReplacing<float>& context) override
    {
        auto io = context.getOutputBlock();
        const auto dry = beginFrame (io);
        applyValues (inputs());
        block.process (juce::dsp::ProcessContextReplacing<float> (io));
        addDry (io, dry);
    }

protected:
    virtual void applyValues (const KelFxBlockInputs& in) noexcept = 0;

    Block block;
};
