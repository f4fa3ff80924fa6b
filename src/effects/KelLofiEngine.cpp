/*
 * Each block, turns the slot's knobs into settings for the lo-fi chain, then runs the chain in
 * place on the gated signal. The base class's process calls both steps and does the blending.
 */
#include "effects/KelLofiEngine.h"

KelLofiEngine::KelLofiEngine (int slotIndexToUse)
    : KelMixedFxEngine (slotIndexToUse, paramGroupNumber)
{
}

int KelLofiEngine::modeFor (float position) noexcept
{
    // The factor 2.9 splits the knob into near-equal thirds: 0.3 gives 0, 0.5 gives 1.45, so 1,
    // and 1.0 gives 2.
    return juce::jlimit (0, 2, (int) (DspHelpers::clampUnit (position) * 2.9f));
}

void KelLofiEngine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    KelMixedFxEngine::prepare (newSpec);
    chain.prepare (newSpec);
    reset();
}

void KelLofiEngine::reset()
{
    KelMixedFxEngine::reset();
    chain.reset();
}

void KelLofiEngine::updateParameters() noexcept
{
    const auto& values = inputs().values;
    chain.tone().setTone (values.p3);
    chain.crusher().setMode (modeFor (values.p2));
    chain.rateReducer().setRate (juce::jlimit (0.00001f, 1.0f, DspHelpers::clampUnit (values.p1)));
    chain.crusher().setBits (juce::jlimit (0.00001f, 1.0f, DspHelpers::clampUnit (values.p0)));
    mixer.setMix (curvedMix (values.mix));
}

void KelLofiEngine::processWet (juce::dsp::AudioBlock<float> io) noexcept
{
    chain.process (juce::dsp::ProcessContextReplacing<float> (io));
}
