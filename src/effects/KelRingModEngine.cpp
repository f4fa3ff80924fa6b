/*
 * Shifts the signal through an allpass path, multiplies it by a sine and applies a gain, as the
 * wet half of a mixed effect. The engine clamps the slot values and hands them over as ramp
 * targets, which the modulator follows by one step per process() call. prepare() must run first,
 * because it sizes the phase buffer for the largest block.
 */
#include "effects/KelRingModEngine.h"

#include <cmath>

void KelRingMod3::prepare (const juce::dsp::ProcessSpec& spec)
{
    sampleRate = spec.sampleRate;
    carrier.prepare (sampleRate);
    phases.setSize (1, (int) spec.maximumBlockSize);
    gain.prepare (spec);
    gain.setRampDurationSeconds (0.04);
    reset();
}

void KelRingMod3::reset() noexcept
{
    carrier.reset();
    hilbert.reset();
    gain.reset();
    phases.clear();

    const auto steps = DspHelpers::secondsToSamples (0.0003, sampleRate);

    // Both knobs return to the middle rather than to their last setting, so the carrier glides
    // from there over the next blocks.
    for (auto* ramp : { &frequencyKnob, &fineKnob })
    {
        ramp->reset (steps);
        ramp->setCurrentAndTargetValue (0.5f);
    }
}

void KelRingMod3::setFrequency (float frequency, float fine) noexcept
{
    frequencyKnob.setTargetValue (frequency);
    fineKnob.setTargetValue (fine);
}

void KelRingMod3::process (const juce::dsp::ProcessContextReplacing<float>& context) noexcept
{
    if (DspHelpers::passIfBypassed (context))
        return;

    auto io = context.getOutputBlock();

    const auto numSamples = io.getNumSamples();
    const auto numChannels = juce::jmin (io.getNumChannels(), (size_t) 2);

    if (numSamples == 0 || numChannels == 0)
        return;

    jassert (numSamples <= (size_t) phases.getNumSamples());

    // The carrier frequency is fixed for the whole block. A fine knob at 0.5 adds 0 Hz, and 0.75
    // adds 50 Hz.
    const auto frequency = frequencyKnob.getNextValue();
    carrier.setRate (carrierHz (frequency, fineKnob.getNextValue()));
    auto* phase = phases.getWritePointer (0);
    carrier.render (phase, numSamples);

    // Lower minus upper sideband, halved, leaves the quadrature path times
    // the carrier's sine; the in-phase path cancels.
    auto signal = io.getSubsetChannelBlock (0, numChannels);
    hilbert.processPathB (signal);

    constexpr auto twoPi = juce::MathConstants<float>::twoPi;

    // The buffer is reused in place, from phase in cycles to sine, and both channels are
    // multiplied by this one carrier.
    for (size_t i = 0; i < numSamples; ++i)
        phase[i] = std::sin (twoPi * phase[i]);

    for (size_t ch = 0; ch < numChannels; ++ch)
        juce::FloatVectorOperations::multiply (signal.getChannelPointer (ch), phase, (int) numSamples);

    gain.process (juce::dsp::ProcessContextReplacing<float> (signal));
}

KelRingModEngine::KelRingModEngine (int slotIndexToUse)
    : KelMixedFxEngine (slotIndexToUse, paramGroupNumber)
{
    mixer.setRule (RampDryWetMixer::linear);
    mixer.setRampSeconds (0.05);
}

void KelRingModEngine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    KelMixedFxEngine::prepare (newSpec);
    ringMod.prepare (spec);
    reset();
}

void KelRingModEngine::reset()
{
    KelMixedFxEngine::reset();
    ringMod.reset();
}

void KelRingModEngine::updateParameters() noexcept
{
    const auto& values = inputs().values;
    ringMod.setFrequency (DspHelpers::clampFinite (values.p0, 0.00001f, 0.999999f),
                        DspHelpers::clampFinite (values.p1, 0.00001f, 0.999999f));
    // The knob spans -12 dB to +12 dB: 0.5 leaves the level alone and 0.75 gives +6 dB.
    ringMod.setGain (DspHelpers::clampFinite (values.p2, 0.00001f, 0.999999f));
    mixer.setMix (DspHelpers::clampUnit (values.mix));
}

void KelRingModEngine::processWet (juce::dsp::AudioBlock<float> io) noexcept
{
    ringMod.process (juce::dsp::ProcessContextReplacing<float> (io));
}
