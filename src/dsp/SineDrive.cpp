/*
 * Shapes up to two channels with a normalised sine whose drive can glide. setDrive and snap feed
 * one ramp per channel, and processChannels reads them, computing the curve once per block when
 * the drive rests and once per sample while it moves.
 */
#include "dsp/SineDrive.h"

#include "dsp/DspHelpers.h"

#include <cmath>

namespace
{
    // Beyond this the curve is all fold-back and the divisor below loses
    // precision; well past any drive the voices ask for.
    constexpr float maxDrive = 1000.0f;
}

void SineDrive::prepare (double sampleRate, double rampSeconds) noexcept
{
    for (auto& d : drive)
        d.reset (DspHelpers::secondsToSamples (rampSeconds, sampleRate));
}

void SineDrive::setDrive (float newDrive) noexcept
{
    const auto clamped = DspHelpers::clampFinite (newDrive, 0.0f, maxDrive);

    for (auto& d : drive)
        d.setTargetValue (clamped);
}

void SineDrive::snap (float newDrive) noexcept
{
    const auto clamped = DspHelpers::clampFinite (newDrive, 0.0f, maxDrive);

    for (auto& d : drive)
        d.setCurrentAndTargetValue (clamped);
}

void SineDrive::processChannels (const juce::dsp::AudioBlock<const float>& in, juce::dsp::AudioBlock<float>& out) noexcept
{
    const auto numChannels = juce::jmin ((size_t) 2, in.getNumChannels(), out.getNumChannels());
    const auto numSamples = juce::jmin (in.getNumSamples(), out.getNumSamples());
    constexpr auto scale = 0.1f * juce::MathConstants<float>::pi;

    for (size_t ch = 0; ch < numChannels; ++ch)
    {
        const auto* src = in.getChannelPointer (ch);
        auto* dst = out.getChannelPointer (ch);
        // The channels are processed one after the other, so each needs its own ramp; a shared one
        // would be used up by the first.
        auto& ramp = drive[ch];

        if (! ramp.isSmoothing())
        {
            const auto k = scale * ramp.getTargetValue();
            // The lower limit avoids dividing by zero at drive 0, where the output is silent. The
            // upper one holds the divisor at 1 above drive 5: at drive 10, k is pi, so an input of
            // 0.5 gives 1 and an input of 1 folds back to about 0.
            const auto norm = 1.0f / std::sin (juce::jlimit (0.01f, juce::MathConstants<float>::halfPi, k));

            for (size_t i = 0; i < numSamples; ++i)
                dst[i] = std::sin (k * src[i]) * norm;

            continue;
        }

        for (size_t i = 0; i < numSamples; ++i)
        {
            const auto k = scale * ramp.getNextValue();
            dst[i] = std::sin (k * src[i]) / std::sin (juce::jlimit (0.01f, juce::MathConstants<float>::halfPi, k));
        }
    }
}
