/*
 * Squeezes a narrow band of the signal through a very hot arctangent, recolours it with a fixed EQ
 * and sets its level, all in place on the wet block. Values flow from inputs() through
 * updateParameters into the gain and the mixer; the other stages get their settings once, in
 * prepare.
 */
#include "effects/KelDistEngine.h"

#include "dsp/FastShapers.h"

#include <cmath>

float KelDist::makeUp() noexcept
{
    // atan (1256) is about 1.5700, so the product comes to about 0.82 and the make-up to 0.18. The
    // static is worked out on the first call only.
    static const float value = 1.0f - (std::atan (drive) - 0.785f) * 0.82f / 0.785f;
    return value;
}

float KelDist::shape (float x) noexcept
{
    return makeUp() * FastShapers::atan (drive * x);
}

void KelDist::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    const auto& input = context.getInputBlock();
    auto& output = context.getOutputBlock();

    if (context.isBypassed)
    {
        if (context.usesSeparateInputAndOutputBlocks())
            output.copyFrom (input);
        return;
    }

    // Fetched once for the block, so the sample loop doesn't go through the static's
    // initialisation check.
    const auto m = makeUp();

    for (size_t ch = 0; ch < output.getNumChannels(); ++ch)
    {
        const auto* in = input.getChannelPointer (ch);
        auto* out = output.getChannelPointer (ch);

        for (size_t i = 0; i < output.getNumSamples(); ++i)
            out[i] = m * FastShapers::atan (drive * in[i]);
    }
}

//==============================================================================
KelDistEngine::KelDistEngine (int slotIndexToUse)
    : KelMixedFxEngine (slotIndexToUse, paramGroupNumber)
{
    outputGain.setGainLinear (0.5f);
}

void KelDistEngine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    KelMixedFxEngine::prepare (newSpec);

    highPass.setCutoff (highPassHz, newSpec.sampleRate);
    lowPass.setCutoff (lowPassHz, newSpec.sampleRate);
    shaper.prepare (newSpec);
    eq.prepare (newSpec);
    outputGain.prepare (newSpec);
    outputGain.setRampDurationSeconds (mixRampSeconds);

    // The colour is fixed: the reset below designs every band from it, so the
    // first block already hears it.
    eq.setParameters (colour());
    reset();
}

void KelDistEngine::reset()
{
    KelMixedFxEngine::reset();
    highPass.reset();
    lowPass.reset();
    shaper.reset();
    eq.reset();
    outputGain.reset();
}

void KelDistEngine::updateParameters() noexcept
{
    const auto& values = inputs().values;
    // The floor holds a knob at zero at 0.00001, about -100 dB, rather than full silence.
    outputGain.setGainLinear (juce::jlimit (0.00001f, 0.999999f, DspHelpers::clampUnit (values.p3)));
    mixer.setMix (curvedMix (values.mix));
}

void KelDistEngine::processWet (juce::dsp::AudioBlock<float> io) noexcept
{
    const juce::dsp::ProcessContextReplacing<float> wet (io);
    OnePoleTpt::processInSeries (highPass, lowPass, io);
    shaper.process (wet);
    eq.process (wet);
    outputGain.process (wet);
}
