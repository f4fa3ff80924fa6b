/*
 * Folds the gated input to mono, runs it through the diffuser with the two band filters, copies
 * the result to both channels and feeds the tank, then applies the output gain. Knobs are read
 * before each block's wet path, and the first block after a reset skips the gain and mix ramps.
 */
#include "effects/KelReverbEngine.h"

#include <cmath>

float KelReverbEngine::wetProportionFor (float mixKnob) noexcept
{
    // The curve favours the dry side: a knob at 0.5 gives about 0.23. A knob at 0 lands far below
    // the floor and is raised to it.
    const auto w = std::pow (DspHelpers::clampFinite (mixKnob, 0.000001f, 0.9999999f), 2.1f);
    return w < 0.0000001f ? 0.0000001f : juce::jmin (w, 0.9999999f);
}

void KelReverbEngine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    KelMixedFxEngine::prepare (newSpec);

    const juce::dsp::ProcessSpec stereo { newSpec.sampleRate, newSpec.maximumBlockSize, 2 };
    diffuser.prepare (stereo);
    tank.prepare (stereo);

    outputGain.prepare (stereo);
    outputGain.setRampDurationSeconds (mixRampSeconds);

    highPass.setCutoff (100.0, newSpec.sampleRate);
    lowPass.setCutoff (12000.0, newSpec.sampleRate);

    reset();
}

void KelReverbEngine::reset()
{
    KelMixedFxEngine::reset();
    highPass.reset();
    lowPass.reset();
    diffuser.reset();
    tank.reset();
    outputGain.reset();
    snapPending = true;
}

void KelReverbEngine::updateParameters() noexcept
{
    const auto& values = inputs().values;
    const auto knob = [] (float x) { return DspHelpers::clampFinite (x, 0.00001f, 0.999999f); };

    diffuser.setPreDelay (knob (values.p0));
    tank.setDamping (knob (values.p2));
    tank.setDecay (knob (values.p1));
    outputGain.setGainDecibels (DspHelpers::clampUnit (values.p3) * 24.0f - 12.0f);
    mixer.setMix (wetProportionFor (values.mix));

    // The first block after a reset starts at the knobs' gain and mix.
    if (std::exchange (snapPending, false))
    {
        // Must come after the setters: the gain's reset jumps to the target just set instead of
        // ramping to it.
        outputGain.reset();
        mixer.reset();
    }
}

void KelReverbEngine::processWet (juce::dsp::AudioBlock<float> io) noexcept
{
    // The diffuser sums the channels first, and the band filters are linear
    // and alike on both sides, so summing before filtering gives the same
    // signal for half the filtering.
    const auto numSamples = (int) io.getNumSamples();
    auto mono = io.getSingleChannelBlock (0);

    if (io.getNumChannels() >= 2)
    {
        juce::FloatVectorOperations::add (io.getChannelPointer (0), io.getChannelPointer (1), numSamples);
        // Equal channels come out 3 dB up: 0.5 in both gives about 0.707.
        juce::FloatVectorOperations::multiply (io.getChannelPointer (0), 0.707f, numSamples);
    }

    diffuser.process (juce::dsp::ProcessContextReplacing<float> (mono), highPass, lowPass);

    // Channel 1 still holds the unfiltered input here, so without the copy the tank would be fed
    // that.
    if (io.getNumChannels() >= 2)
        juce::FloatVectorOperations::copy (io.getChannelPointer (1), io.getChannelPointer (0), numSamples);

    const juce::dsp::ProcessContextReplacing<float> wet (io);
    tank.process (wet);
    outputGain.process (wet);
}
