#include "effects/KelLofiEngine.h"

#include <cmath>

KelLofiEngine::KelLofiEngine (int slotIndexToUse)
    : KelFxEngineBase (slotIndexToUse, paramGroupNumber)
{
    mixer.setRule (RampDryWetMixer::squareRoot3dB);
}

int KelLofiEngine::modeFor (float position) noexcept
{
    return juce::jlimit (0, 2, (int) (DspHelpers::clampUnit (position) * 2.9f));
}

void KelLofiEngine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    KelFxEngineBase::prepare (newSpec);

    mixer.setRampSeconds (mixRampSeconds);
    mixer.prepare (newSpec);
    mixer.setDryStorage (blockC());

    chain.prepare (newSpec);
    reset();
}

void KelLofiEngine::reset()
{
    KelFxEngineBase::reset();
    chain.reset();
    mixer.reset();
}

void KelLofiEngine::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    auto io = context.getOutputBlock();

    if (io.getNumSamples() == 0)
        return;

    const auto dry = beginFrame (io);
    updateParameters();

    mixer.pushDrySamples (io);
    chain.process (juce::dsp::ProcessContextReplacing<float> (io));
    mixer.mixWetSamples (io);

    addDry (io, dry);
}

void KelLofiEngine::updateParameters() noexcept
{
    const auto& values = inputs().values;
    chain.tone().setTone (values.p3);
    chain.crusher().setMode (modeFor (values.p2));
    chain.rateReducer().setRate (juce::jlimit (0.00001f, 1.0f, DspHelpers::clampUnit (values.p1)));
    chain.crusher().setBits (juce::jlimit (0.00001f, 1.0f, DspHelpers::clampUnit (values.p0)));
    mixer.setMix (std::pow (DspHelpers::clampUnit (values.mix), 1.5f));
}
