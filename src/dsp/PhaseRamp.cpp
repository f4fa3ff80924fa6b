#include "dsp/PhaseRamp.h"

#include "dsp/DspHelpers.h"

#include <cmath>

void PhaseRamp::prepare (double newSampleRate) noexcept
{
    sampleRate = (float) newSampleRate;
    // A rate below 1 kHz is no audio rate; it would only make the increments huge.
    reciprocal = 1.0f / juce::jmax (sampleRate, 1000.0f);
    glide.reset (DspHelpers::secondsToSamples (0.01, newSampleRate));
    glide.setCurrentAndTargetValue (glide.getTargetValue());
    increment = std::abs (rate) * reciprocal;
}

void PhaseRamp::reset() noexcept
{
    phase = 0.0f;
    glide.setCurrentAndTargetValue (glide.getTargetValue());
}

void PhaseRamp::setRate (float hz) noexcept
{
    rate = hz;
    reversed = hz < 0.0f;
    glide.setTargetValue (std::abs (hz));
    increment = std::abs (hz) * reciprocal;
}

void PhaseRamp::render (float* dest, size_t numSamples) noexcept
{
    const auto direction = reversed ? -1.0f : 1.0f;

    for (size_t i = 0; i < numSamples; ++i)
    {
        const auto step = glide.isSmoothing() ? glide.getNextValue() * reciprocal : increment;
        dest[i] = phase;
        phase += direction * step;

        // One subtraction of the whole part covers any step size; a phase of
        // exactly 1 is left as it is, as the sequence of wraps would leave it.
        if (phase > 1.0f || phase < 0.0f)
            phase -= std::floor (phase);
    }
}

void PhaseRamp::process (juce::dsp::AudioBlock<float> block) noexcept
{
    if (block.getNumChannels() == 0)
        return;

    const auto numSamples = block.getNumSamples();
    render (block.getChannelPointer (0), numSamples);

    if (block.getNumChannels() == 2)
        juce::FloatVectorOperations::copy (block.getChannelPointer (1), block.getChannelPointer (0), (int) numSamples);
}
