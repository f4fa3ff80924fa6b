/*
 * Multiplies up to two channels by sine carriers, then runs the result through the overdrive and
 * blends it with the dry signal. In the engine, a block's frequency and offset are read once, the
 * carriers are rendered as phases and turned into sines in the same buffer, and the audio is
 * filtered and multiplied in place. KelRingMod keeps the dry copy before either stage writes to
 * the block. Prepare must come first, because it sizes the carrier buffer.
 */
#include "dsp/KelRingMod.h"

#include <cmath>

void RingModEngine::prepare (const juce::dsp::ProcessSpec& spec)
{
    sampleRate = spec.sampleRate;
    left.prepare (sampleRate);
    right.prepare (sampleRate);
    carriers.setSize (2, (int) spec.maximumBlockSize);
    reset();
}

void RingModEngine::reset()
{
    for (auto* carrier : { &left, &right })
    {
        carrier->setRate (0.0f);
        carrier->reset();
    }

    hilbert.reset();
    carriers.clear();

    // Process takes one step of these ramps per block, so the lengths count blocks: 0.0003 s at 48
    // kHz is about 14 of them. Targets set before a reset are overwritten, so the knobs must be
    // set again afterwards.
    frequencyKnob.reset (DspHelpers::secondsToSamples (0.0003, sampleRate));
    frequencyKnob.setCurrentAndTargetValue (0.3f);
    offsetHz.reset (DspHelpers::secondsToSamples (0.0005, sampleRate));
    offsetHz.setCurrentAndTargetValue (0.5f);
}

void RingModEngine::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    if (DspHelpers::passIfBypassed (context))
        return;

    auto io = context.getOutputBlock();

    const auto numSamples = io.getNumSamples();
    const auto numChannels = juce::jmin (io.getNumChannels(), (size_t) 2);

    if (numSamples == 0 || numChannels == 0)
        return;

    jassert (numSamples <= (size_t) carriers.getNumSamples());

    const auto hz = tables->read (ParamCurveTables::ringFrequency, frequencyKnob.getNextValue());
    const auto offset = offsetHz.getNextValue();
    auto* leftSine = carriers.getWritePointer (0);
    auto* rightSine = carriers.getWritePointer (1);

    left.setRate (hz);
    left.render (leftSine, numSamples);

    // The right carrier runs on its own only while an offset is set; the
    // offset never takes it below 1 Hz.
    const auto spread = offset != 0.0f;
    right.setRate (spread ? juce::jmax (hz + offset, 1.0f) : hz);
    // The right phase is rendered even when its sine goes unused, so it keeps moving and a later
    // offset picks it up in mid-cycle.
    right.render (rightSine, numSamples);

    constexpr auto twoPi = juce::MathConstants<float>::twoPi;
    const auto numCarriers = spread && numChannels > 1 ? 2 : 1;

    for (int c = 0; c < numCarriers; ++c)
    {
        auto* carrier = carriers.getWritePointer (c);

        // Phases count cycles: 0.25 becomes sin (pi / 2) = 1.
        for (size_t i = 0; i < numSamples; ++i)
            carrier[i] = std::sin (twoPi * carrier[i]);
    }

    // Difference and sum of the two sidebands at equal square-root weights
    // leave sqrt 2 times the in-phase path times the carrier's sine.
    auto signal = io.getSubsetChannelBlock (0, numChannels);
    hilbert.processPathA (signal);

    for (size_t ch = 0; ch < numChannels; ++ch)
    {
        auto* data = signal.getChannelPointer (ch);
        // With one carrier the index is limited to 0, so both channels read the left sine.
        juce::FloatVectorOperations::multiply (data, carriers.getReadPointer (juce::jmin ((int) ch, numCarriers - 1)), (int) numSamples);
        juce::FloatVectorOperations::multiply (data, juce::MathConstants<float>::sqrt2, (int) numSamples);
    }
}

KelRingMod::KelRingMod()
{
    overdrive.setDrive (0.0f);
    mixer.setRule (RampDryWetMixer::squareRoot3dB);
    mixer.setMix (1.0f);
}

void KelRingMod::prepare (const juce::dsp::ProcessSpec& spec)
{
    mixer.prepare (spec);
    ringMod.prepare (spec);
    overdrive.prepare (spec);
    reset();
}

void KelRingMod::reset()
{
    ringMod.reset();
    overdrive.reset();
    mixer.reset();
}

void KelRingMod::setParameters (float mix, float drive, float offset, float frequency) noexcept
{
    ringMod.setFrequency (frequency);
    ringMod.setOffset (offset);
    overdrive.setDrive (drive);
    // The clamp comes first because a negative base with a fractional exponent gives NaN. A mix of
    // 0.25 becomes 0.125.
    mixer.setMix (std::pow (DspHelpers::clampUnit (mix), 1.5f));
}

void KelRingMod::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    auto io = context.getOutputBlock();
    // Push and mix stay paired on every call, even with both stages bypassed.
    mixer.pushDrySamples (io);

    juce::dsp::ProcessContextReplacing<float> ring (io), drive (io);
    ring.isBypassed = context.isBypassed || ringBypassed;
    drive.isBypassed = context.isBypassed || driveBypassed;
    ringMod.process (ring);
    overdrive.process (drive);

    mixer.mixWetSamples (io);
}
