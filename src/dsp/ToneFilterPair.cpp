/*
 * Filters a block with a high-pass followed by a low-pass whose cutoffs follow two gliding
 * positions. The setters only change targets; process lets glide redesign and run the filters
 * sample by sample until both ramps arrive, then runs the rest of the block with fixed cutoffs.
 * prepare and reset design both filters at once.
 */
#include "dsp/ToneFilterPair.h"

#include "dsp/DspHelpers.h"

#include <cmath>

namespace
{
double sweep (float position, double low, double high) noexcept
{
    // Equal position steps give equal frequency ratios: halfway between 20 and 1500 Hz is about
    // 173 Hz.
    return juce::jmax (20.0, std::exp (std::log (low) + (double) position * (std::log (high) - std::log (low))));
}
}

ToneFilterPair::ToneFilterPair (Options optionsToUse)
    : options (optionsToUse), lowPassTop (options.lowPassCeilingHz)
{
}

void ToneFilterPair::prepare (const juce::dsp::ProcessSpec& spec)
{
    sampleRate = spec.sampleRate;
    // The rate and the top must be known before reset, which designs the low-pass with them.
    lowPassTop = juce::jmin (DspHelpers::maxOnePoleCutoffRatio * sampleRate, options.lowPassCeilingHz);
    reset();
}

void ToneFilterPair::reset() noexcept
{
    const auto steps = DspHelpers::secondsToSamples (0.0004, sampleRate);
    // Resetting a ramp also moves it to its target, so the current values read below are the final
    // positions and a running glide ends here.
    highPassPosition.reset (steps);
    lowPassPosition.reset (steps);
    highPass.reset();
    lowPass.reset();
    applyHighPass (highPassPosition.getCurrentValue());
    applyLowPass (lowPassPosition.getCurrentValue());
}

std::pair<float, float> ToneFilterPair::positionsForTone (float tone) noexcept
{
    const auto t = DspHelpers::clampUnit (tone);
    // Tone 0.25 gives (0, 0.5) and 0.75 gives (0.5, 1). The middle gives exactly (0, 1), the ends
    // at which the filters can switch off.
    return { t >= 0.5f ? 2.0f * (t - 0.5f) : 0.0f, t <= 0.5f ? 2.0f * t : 1.0f };
}

void ToneFilterPair::setTone (float tone) noexcept
{
    const auto [high, low] = positionsForTone (tone);
    setPositions (high, low);
}

void ToneFilterPair::setPositions (float highPassTarget, float lowPassTarget) noexcept
{
    highPassPosition.setTargetValue (DspHelpers::clampUnit (highPassTarget));
    lowPassPosition.setTargetValue (DspHelpers::clampUnit (lowPassTarget));
}

void ToneFilterPair::applyHighPass (float position) noexcept
{
    // The exact comparison works because a ramp lands precisely on its target at the last step.
    // Clearing the filter keeps old state from sounding when it is switched on again.
    if (position == 0.0f && options.highPassSwitchesOff)
    {
        highPass.reset();
        highPassOn = false;
        return;
    }

    highPass.setCutoff (sweep (position, highPassMinHz, highPassMaxHz), sampleRate);
    highPassOn = true;
}

void ToneFilterPair::applyLowPass (float position) noexcept
{
    if (position == 1.0f)
    {
        lowPass.reset();
        lowPassOn = false;
        return;
    }

    lowPass.setCutoff (sweep (position, lowPassMinHz, lowPassTop), sampleRate);
    lowPassOn = true;
}

size_t ToneFilterPair::glide (juce::dsp::AudioBlock<float>& block) noexcept
{
    const auto numChannels = juce::jmin (block.getNumChannels(), OnePoleTpt::maxChannels);
    size_t i = 0;

    // Both cutoffs are updated once per sample, ahead of the channel loop, so all channels share
    // them.
    for (; i < block.getNumSamples() && (highPassPosition.isSmoothing() || lowPassPosition.isSmoothing()); ++i)
    {
        if (highPassPosition.isSmoothing())
            applyHighPass (highPassPosition.getNextValue());

        if (lowPassPosition.isSmoothing())
            applyLowPass (lowPassPosition.getNextValue());

        for (size_t ch = 0; ch < numChannels; ++ch)
        {
            auto& sample = block.getChannelPointer (ch)[i];

            if (highPassOn)
                sample = highPass.processSample (ch, sample);

            if (lowPassOn)
                sample = lowPass.processSample (ch, sample);
        }
    }

    highPass.snapToZero();
    lowPass.snapToZero();
    // Tells process how many samples are done, so that none is filtered twice.
    return i;
}

void ToneFilterPair::process (juce::dsp::AudioBlock<float> block) noexcept
{
    // The few samples of a glide go one by one, the rest in one pass.
    if (highPassPosition.isSmoothing() || lowPassPosition.isSmoothing())
    {
        const auto glided = glide (block);

        if (glided == block.getNumSamples())
            return;

        // If a glide ends after 18 samples of a block of 512, the remaining 494 go through the
        // fixed filters.
        block = block.getSubBlock (glided);
    }

    // Same order as in glide, so the filter states carry over without a break.
    if (highPassOn)
        highPass.process (block);

    if (lowPassOn)
        lowPass.process (block);
}
