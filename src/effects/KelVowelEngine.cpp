#include "effects/KelVowelEngine.h"

KelVowelEngine::KelVowelEngine (int slotIndexToUse)
    : KelFxEngineBase (slotIndexToUse, paramGroupNumber)
{
    mixer.setRule (RampDryWetMixer::squareRoot3dB);
}

int KelVowelEngine::vowelFor (float position) noexcept
{
    return juce::jlimit (0, KelVowelFilter2::numVowels - 1, (int) (5.0f * DspHelpers::clampUnit (position)));
}

int KelVowelEngine::characterFor (float position) noexcept
{
    return juce::jlimit (0, KelVowelFilter2::numSets - 1, (int) (3.0f * DspHelpers::clampUnit (position)));
}

float KelVowelEngine::gainDbFor (float position) noexcept
{
    return 20.0f * juce::jlimit (0.00001f, 1.0f, DspHelpers::clampUnit (position)) - 10.0f;
}

float KelVowelEngine::wetProportionFor (float mix) noexcept
{
    return juce::jlimit (0.00001f, 1.0f, DspHelpers::clampUnit (mix));
}

void KelVowelEngine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    KelFxEngineBase::prepare (newSpec);

    filter.prepare (newSpec);
    gain.prepare (newSpec);
    gain.setRampDurationSeconds (0.05);

    mixer.setRampSeconds (mixRampSeconds);
    mixer.prepare (newSpec);
    mixer.setDryStorage (blockC());

    filter.setResonance (0.95f);
    reset();
}

void KelVowelEngine::reset()
{
    KelFxEngineBase::reset();
    filter.reset();
    gain.reset();
    mixer.reset();
}

void KelVowelEngine::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    auto io = context.getOutputBlock();

    if (io.getNumSamples() == 0)
        return;

    const auto dry = beginFrame (io);
    updateParameters();

    mixer.pushDrySamples (io);

    const juce::dsp::ProcessContextReplacing<float> wet (io);
    filter.process (wet);
    gain.process (wet);

    // With "Gain" at 0.5 the band sum reaches the output at 0.6 * 1.2 (-2.85 dB).
    io.multiplyBy (1.2f);

    mixer.mixWetSamples (io);
    addDry (io, dry);
}

void KelVowelEngine::updateParameters() noexcept
{
    const auto& values = inputs().values;
    filter.selectVowel (vowelFor (values.p0), characterFor (values.p1));
    filter.setGlide (values.p2);
    gain.setGainDecibels (gainDbFor (values.p3));
    mixer.setMix (wetProportionFor (values.mix));
}
