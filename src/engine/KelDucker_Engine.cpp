/*
 * Follows the mono level of a key signal and turns it into a per-sample gain, 1 when the key is
 * silent and lower as it gets louder. processKey fills the gain curve and applyGain multiplies
 * another block by it, so the key has to be processed first. The envelope carries over from block
 * to block until reset.
 */
#include "engine/KelDucker_Engine.h"

#include "dsp/DspHelpers.h"

#include <cmath>

KelDucker_Engine::KelDucker_Engine()
{
    attackCoefficient = coefficientFor (attackTimeMs);
    releaseCoefficient = coefficientFor (releaseTimeMs);
}

float KelDucker_Engine::coefficientFor (float timeMs) const noexcept
{
    // At 44.1 kHz, 100 ms gives about 0.9986. Tiny times return 0, which makes the follower jump
    // straight to its input and avoids a division by zero.
    return timeMs < 1.0e-3f ? 0.0f : (float) std::exp (expFactor / (double) timeMs);
}

void KelDucker_Engine::prepare (const juce::dsp::ProcessSpec& spec)
{
    expFactor = -2.0 * juce::MathConstants<double>::pi * 1000.0 / spec.sampleRate;
    attackTimeMs = attackMs;
    // Preparing puts the release back to 500 ms, so setRelease has to be called again afterwards.
    // The rate factor above must be set before the coefficients are worked out.
    releaseTimeMs = preparedReleaseMs;
    attackCoefficient = coefficientFor (attackTimeMs);
    releaseCoefficient = coefficientFor (releaseTimeMs);
    gainCurve.setSize (1, (int) spec.maximumBlockSize);
    reset();
}

void KelDucker_Engine::reset()
{
    envelope = 0.0f;
    gainCurve.clear();
}

void KelDucker_Engine::setSensitivity (float x) noexcept
{
    sensitivityGain = 7.0f * tables->read (ParamCurveTables::powerOneThree, DspHelpers::clampUnit (x));
}

float KelDucker_Engine::releaseMsFor (float x) noexcept
{
    // Position 0 gives 20.1 ms, 0.5 about 142 ms and 1 gives 1500 ms.
    return (std::pow (124.0f, DspHelpers::clampUnit (x)) - 1.0f) / 123.0f * 1479.9f + 20.1f;
}

void KelDucker_Engine::setRelease (float x) noexcept
{
    // Times below a microsecond give an instant release.
    releaseTimeMs = releaseMsFor (x);
    releaseCoefficient = coefficientFor (releaseTimeMs);
}

void KelDucker_Engine::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    processKey (context.getInputBlock());
}

void KelDucker_Engine::processKey (const juce::dsp::AudioBlock<const float>& key) noexcept
{
    // Longer keys than prepared only fill the curve the buffer holds.
    jassert (key.getNumSamples() <= (size_t) gainCurve.getNumSamples());
    const auto numSamples = juce::jmin ((int) key.getNumSamples(), gainCurve.getNumSamples());
    auto* curve = gainCurve.getWritePointer (0);

    if (numSamples <= 0)
        return;

    if (key.getNumChannels() >= 2)
    {
        juce::FloatVectorOperations::add (curve, key.getChannelPointer (0), key.getChannelPointer (1), numSamples);
        juce::FloatVectorOperations::multiply (curve, 0.707f, numSamples);
    }
    else if (key.getNumChannels() == 1)
    {
        juce::FloatVectorOperations::copy (curve, key.getChannelPointer (0), numSamples);
    }
    else
    {
        juce::FloatVectorOperations::clear (curve, numSamples);
    }

    // Peak follower: rises with the attack, falls with the release.
    auto y = envelope;

    for (int i = 0; i < numSamples; ++i)
    {
        const auto x = std::abs (curve[i]);
        const auto c = x > y ? attackCoefficient : releaseCoefficient;
        // The coefficient is the share of the distance that remains: with 0.9, an envelope at 0
        // and an input of 1 give 0.1.
        y = x + c * (y - x);
        curve[i] = y;
    }

    // Clears a vanishingly small envelope so that a long decay does not carry denormal numbers
    // into the next block.
    juce::dsp::util::snapToZero (y);
    envelope = y;

    // The envelope is replaced by the gain in the same buffer: level 0.1 at a sensitivity gain of
    // 7 becomes 0.3.
    for (int i = 0; i < numSamples; ++i)
        curve[i] = 1.0f - DspHelpers::clampUnit (curve[i] * sensitivityGain);
}

void KelDucker_Engine::applyGain (juce::dsp::AudioBlock<float> block) const noexcept
{
    // Samples beyond the curve's length stay unchanged.
    const auto numSamples = (int) juce::jmin (block.getNumSamples(), (size_t) gainCurve.getNumSamples());

    for (size_t ch = 0; ch < block.getNumChannels(); ++ch)
        juce::FloatVectorOperations::multiply (block.getChannelPointer (ch), gainCurve.getReadPointer (0), numSamples);
}
