/*
 * Turns a pan position and a rule into one gain per side and applies them to a stereo output. The
 * setters store a value and call update, which gets the pair from gainsFor and gives it to two
 * linear ramps, as a target or at once. processBlocks fills the output first, then applies the
 * ramps in place.
 */
#include "dsp/RampPanner.h"

#include "dsp/DspHelpers.h"
#include "dsp/RampDryWetMixer.h"

#include <cmath>

RampPanner::RampPanner()
{
    update (false);
    prepare (sampleRate);
}

// Ends any glide at once: both gains land on their targets before the ramps get their length for
// the new rate.
void RampPanner::prepare (double newSampleRate) noexcept
{
    sampleRate = newSampleRate;
    update (false);

    const auto steps = DspHelpers::secondsToSamples (rampSeconds, sampleRate);
    leftGain.reset (steps);
    rightGain.reset (steps);
}

void RampPanner::setRule (int newRule) noexcept
{
    rule = newRule;
    update (true);
}

void RampPanner::setPan (float newPan, bool ramped) noexcept
{
    pan = DspHelpers::clampFinite (newPan, -1.0f, 1.0f);
    update (ramped);
}

void RampPanner::setRampSeconds (double seconds) noexcept
{
    // Going through prepare means that a new ramp time set during a glide makes the gains jump to
    // their targets.
    rampSeconds = DspHelpers::clampFinite (seconds, 0.0, 60.0);
    prepare (sampleRate);
}

std::pair<float, float> RampPanner::gainsFor (int panRule, float position) noexcept
{
    // The panner reads the mixer's pair with the right channel as "wet",
    // scaled so that rules which dip in the middle still give about unity at
    // the centre.
    const auto x = (DspHelpers::clampFinite (position, -1.0f, 1.0f) + 1.0f) * 0.5f;
    const auto [l, r] = RampDryWetMixer::gainsFor (panRule, x);

    // Each factor lifts a certain centre level to unity: 2 for 0.5, sqrt 2 for 0.7071, and 2^0.75
    // (about 1.682) for 0.5946.
    switch (panRule)
    {
        case RampDryWetMixer::linear:
        case RampDryWetMixer::sin6dB:
            return { 2.0f * l, 2.0f * r };
        case RampDryWetMixer::balanced:
            return { l, r };
        case RampDryWetMixer::sin3dB:
        case RampDryWetMixer::squareRoot3dB:
            return { juce::MathConstants<float>::sqrt2 * l, juce::MathConstants<float>::sqrt2 * r };
        case RampDryWetMixer::sin4p5dB:
        case RampDryWetMixer::squareRoot4p5dB:
        {
            const auto scale = std::pow (2.0f, 0.75f);
            return { scale * l, scale * r };
        }
        default:
            return { 2.0f * l, 2.0f * r };
    }
}

void RampPanner::update (bool ramped) noexcept
{
    const auto [l, r] = gainsFor (rule, pan);

    if (ramped)
    {
        leftGain.setTargetValue (l);
        rightGain.setTargetValue (r);
    }
    else
    {
        leftGain.setCurrentAndTargetValue (l);
        rightGain.setCurrentAndTargetValue (r);
    }
}

void RampPanner::processBlocks (const juce::dsp::AudioBlock<const float>& in,
                                juce::dsp::AudioBlock<float> out, bool bypassed) noexcept
{
    const auto inChannels = in.getNumChannels();

    if (out.getNumChannels() != 2 || inChannels < 1 || inChannels > 2)
        return;

    const auto numSamples = juce::jmin (in.getNumSamples(), out.getNumSamples());
    auto* left = out.getChannelPointer (0);
    auto* right = out.getChannelPointer (1);
    const auto* inLeft = in.getChannelPointer (0);
    // With mono input this is channel 0 again, so both sides start from the same signal.
    const auto* inRight = in.getChannelPointer (inChannels - 1);

    if (left != inLeft)
        std::copy (inLeft, inLeft + numSamples, left);

    if (right != inRight)
        std::copy (inRight, inRight + numSamples, right);

    // Returning after the copies lets a bypassed panner still deliver its input, while the ramps
    // stay where they are.
    if (bypassed || numSamples == 0)
        return;

    DspHelpers::applyGainRamp (out.getSubsetChannelBlock (0, 1).getSubBlock (0, numSamples), leftGain);
    DspHelpers::applyGainRamp (out.getSubsetChannelBlock (1, 1).getSubBlock (0, numSamples), rightGain);
}
