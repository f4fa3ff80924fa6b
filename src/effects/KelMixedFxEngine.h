#pragma once

#include "effects/KelFxEngineBase.h"
#include "dsp/RampDryWetMixer.h"

// Base of the engines that blend their effect with the unprocessed signal
// through a mixer of their own (square-root 3 dB rule, 10 ms glides, dry
// samples kept in blockC). It runs the frame every such engine shares: dry
// copy and gate, the engine's parameters, the mixer around the wet path, and
// the dry copy added back.
//
// A derived engine's prepare calls KelMixedFxEngine::prepare first, then
// prepares its own blocks (and sets the wet latency, if it has one) and calls
// its own reset, which calls KelMixedFxEngine::reset.
class KelMixedFxEngine : public KelFxEngineBase
{
public:
    KelMixedFxEngine (int slotIndex, int paramGroup, int maximumWetLatency = 0);

    void prepare (const juce::dsp::ProcessSpec& newSpec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) final;
    void reset() override;

protected:
    // Reads the block's knob values into the effect; called once per block.
    virtual void updateParameters() noexcept = 0;

    // Runs the effect on the gate-scaled block in place.
    virtual void processWet (juce::dsp::AudioBlock<float> io) noexcept = 0;

    // The dry copy before the gate gains; engines whose wet path is late
    // delay it here to match.
    virtual void alignDry (juce::dsp::AudioBlock<float>&) noexcept {}

    // The mix knob's wet proportion, mix^1.5 unless an engine says otherwise.
    static float curvedMix (float mix) noexcept;

    RampDryWetMixer mixer;
};
