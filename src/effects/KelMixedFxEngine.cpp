/*
 * Runs a derived engine's effect inside a shared frame. Each non-empty block is copied for the dry
 * path and gated, the knobs are read, and processWet then works in place between the mixer's two
 * calls.
 */
#include "effects/KelMixedFxEngine.h"

#include <cmath>

KelMixedFxEngine::KelMixedFxEngine (int slotIndexToUse, int paramGroupToUse, int maximumWetLatency)
    : KelFxEngineBase (slotIndexToUse, paramGroupToUse), mixer (maximumWetLatency)
{
    mixer.setRule (RampDryWetMixer::squareRoot3dB);
    mixer.setRampSeconds (mixRampSeconds);
}

void KelMixedFxEngine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    KelFxEngineBase::prepare (newSpec);
    mixer.prepare (newSpec);
    mixer.setDryStorage (blockC());
}

void KelMixedFxEngine::reset()
{
    KelFxEngineBase::reset();
    mixer.reset();
}

float KelMixedFxEngine::curvedMix (float mix) noexcept
{
    // The power keeps low settings drier: 0.25 gives 0.125, while 0 and 1 stay put.
    return std::pow (DspHelpers::clampUnit (mix), 1.5f);
}

void KelMixedFxEngine::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    auto io = context.getOutputBlock();

    if (io.getNumSamples() == 0)
        return;

    auto dry = copyDryInput (io);
    // Comes before the gate gains, so a delayed dry copy still gets this block's gains.
    alignDry (dry);
    applyGateGains (io, dry, defaultLatestChangePoint (io.getNumSamples()));
    updateParameters();

    mixer.pushDrySamples (io);
    processWet (io);
    mixer.mixWetSamples (io);

    addDry (io, dry);
}
