/*
 * Maps the slot's knob positions to a vowel, a character set, a glide, a gain and a wet
 * proportion, then filters and scales the wet block in place for the base class's mixer to blend.
 */
#include "effects/KelVowelEngine.h"

KelVowelEngine::KelVowelEngine (int slotIndexToUse)
    : KelMixedFxEngine (slotIndexToUse, paramGroupNumber)
{
}

int KelVowelEngine::vowelFor (float position) noexcept
{
    // Position 0.5 gives index 2, while position 1 gives 5, one past the last vowel, so the limit
    // pulls it back to 4.
    return juce::jlimit (0, KelVowelFilter2::numVowels - 1, (int) (5.0f * DspHelpers::clampUnit (position)));
}

int KelVowelEngine::characterFor (float position) noexcept
{
    return juce::jlimit (0, KelVowelFilter2::numSets - 1, (int) (3.0f * DspHelpers::clampUnit (position)));
}

float KelVowelEngine::gainDbFor (float position) noexcept
{
    // Position 0.5 gives 0 dB; the floor under the position leaves the lowest gain a hair above
    // -10 dB.
    return 20.0f * juce::jlimit (0.00001f, 1.0f, DspHelpers::clampUnit (position)) - 10.0f;
}

float KelVowelEngine::wetProportionFor (float mix) noexcept
{
    return juce::jlimit (0.00001f, 1.0f, DspHelpers::clampUnit (mix));
}

void KelVowelEngine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    KelMixedFxEngine::prepare (newSpec);

    filter.prepare (newSpec);
    gain.prepare (newSpec);
    gain.setRampDurationSeconds (0.05);
    filter.setResonance (0.95f);
    reset();
}

void KelVowelEngine::reset()
{
    KelMixedFxEngine::reset();
    filter.reset();
    gain.reset();
}

void KelVowelEngine::updateParameters() noexcept
{
    const auto& values = inputs().values;
    filter.selectVowel (vowelFor (values.p0), characterFor (values.p1));
    filter.setGlide (values.p2);
    gain.setGainDecibels (gainDbFor (values.p3));
    mixer.setMix (wetProportionFor (values.mix));
}

void KelVowelEngine::processWet (juce::dsp::AudioBlock<float> io) noexcept
{
    const juce::dsp::ProcessContextReplacing<float> wet (io);
    filter.process (wet);
    gain.process (wet);

    // With "Gain" at 0.5 the band sum reaches the output at 0.6 * 1.2 (-2.85 dB).
    io.multiplyBy (1.2f);
}
