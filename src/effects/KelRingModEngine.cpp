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
    auto io = context.getOutputBlock();

    if (context.isBypassed)
    {
        if (context.usesSeparateInputAndOutputBlocks())
            io.copyFrom (context.getInputBlock());
        return;
    }

    const auto numSamples = io.getNumSamples();
    const auto numChannels = juce::jmin (io.getNumChannels(), (size_t) 2);

    if (numSamples == 0 || numChannels == 0)
        return;

    jassert (numSamples <= (size_t) phases.getNumSamples());

    const auto frequency = frequencyKnob.getNextValue();
    carrier.setRate (carrierHz (frequency, fineKnob.getNextValue()));
    auto* phase = phases.getWritePointer (0);
    carrier.render (phase, numSamples);

    // Lower minus upper sideband, halved, leaves the quadrature path times
    // the carrier's sine; the in-phase path cancels.
    auto signal = io.getSubsetChannelBlock (0, numChannels);
    hilbert.processPathB (signal);

    constexpr auto twoPi = juce::MathConstants<float>::twoPi;

    for (size_t i = 0; i < numSamples; ++i)
        phase[i] = std::sin (twoPi * phase[i]);

    for (size_t ch = 0; ch < numChannels; ++ch)
        juce::FloatVectorOperations::multiply (signal.getChannelPointer (ch), phase, (int) numSamples);

    gain.process (juce::dsp::ProcessContextReplacing<float> (signal));
}

KelRingModEngine::KelRingModEngine (int slotIndexToUse)
    : KelFxEngineBase (slotIndexToUse, paramGroupNumber)
{
    mixer.setRule (RampDryWetMixer::linear);
}

void KelRingModEngine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    KelFxEngineBase::prepare (newSpec);
    ringMod.prepare (spec);
    mixer.prepare (spec);
    mixer.setDryStorage (blockC());
    reset();
}

void KelRingModEngine::reset()
{
    KelFxEngineBase::reset();
    mixer.reset();
    ringMod.reset();
}

void KelRingModEngine::updateParameters() noexcept
{
    const auto& values = inputs().values;
    ringMod.setFrequency (DspHelpers::clampFinite (values.p0, 0.00001f, 0.999999f),
                          DspHelpers::clampFinite (values.p1, 0.00001f, 0.999999f));
    ringMod.setGain (DspHelpers::clampFinite (values.p2, 0.00001f, 0.999999f));
    mixer.setMix (DspHelpers::clampUnit (values.mix));
}

void KelRingModEngine::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    auto io = context.getOutputBlock();
    const auto dry = beginFrame (io);
    updateParameters();
    mixer.pushDrySamples (io);

    juce::dsp::ProcessContextReplacing<float> ringContext (io);
    ringContext.isBypassed = context.isBypassed;
    ringMod.process (ringContext);

    mixer.mixWetSamples (io);
    addDry (io, dry);
}
