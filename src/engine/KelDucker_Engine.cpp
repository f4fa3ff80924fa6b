#include "engine/KelDucker_Engine.h"

#include "dsp/DspHelpers.h"

#include <cmath>

KelDucker_Engine::KelDucker_Engine()
{
    follower.setLevelCalculationType (juce::dsp::BallisticsFilterLevelCalculationType::peak);
    follower.setAttackTime (1.0f);
    follower.setReleaseTime (100.0f);
}

void KelDucker_Engine::prepare (const juce::dsp::ProcessSpec& spec)
{
    follower.prepare ({ spec.sampleRate, spec.maximumBlockSize, 1 });
    follower.setAttackTime (attackMs);
    follower.setReleaseTime (preparedReleaseMs);
    gainCurve.setSize (1, (int) spec.maximumBlockSize);
    reset();
}

void KelDucker_Engine::reset()
{
    follower.reset();
    gainCurve.clear();
}

void KelDucker_Engine::setSensitivity (float x) noexcept
{
    sensitivityGain = 7.0f * tables->read (ParamCurveTables::powerOneThree, DspHelpers::clampUnit (x));
}

float KelDucker_Engine::releaseMsFor (float x) noexcept
{
    return (std::pow (124.0f, DspHelpers::clampUnit (x)) - 1.0f) / 123.0f * 1479.9f + 20.1f;
}

void KelDucker_Engine::setRelease (float x) noexcept
{
    // The follower turns times below a microsecond into an instant release.
    follower.setReleaseTime (releaseMsFor (x));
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

    // The follower takes the magnitude itself (peak mode).
    for (int i = 0; i < numSamples; ++i)
        curve[i] = follower.processSample (0, curve[i]);

    follower.snapToZero();

    for (int i = 0; i < numSamples; ++i)
        curve[i] = 1.0f - DspHelpers::clampUnit (curve[i] * sensitivityGain);
}

void KelDucker_Engine::applyGain (juce::dsp::AudioBlock<float> block) const noexcept
{
    const auto numSamples = (int) juce::jmin (block.getNumSamples(), (size_t) gainCurve.getNumSamples());

    for (size_t ch = 0; ch < block.getNumChannels(); ++ch)
        juce::FloatVectorOperations::multiply (block.getChannelPointer (ch), gainCurve.getReadPointer (0), numSamples);
}
