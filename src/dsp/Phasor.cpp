#include "dsp/Phasor.h"

#include "dsp/DspHelpers.h"

#include <cmath>

namespace
{
    // Below this rate the modulation clocks lose meaning; also keeps the
    // reciprocal finite for a zero or negative rate.
    float usableSampleRate (double rate) noexcept
    {
        return juce::jmax (static_cast<float> (rate), 1000.0f);
    }

    // One increment per sample must stay below a whole cycle for the single
    // wrap per sample to keep the phase in 0..1; rates that high are past
    // Nyquist anyway.
    float incrementFor (float hz, float invSampleRate) noexcept
    {
        return DspHelpers::clampFinite (std::abs (hz) * invSampleRate, 0.0f, 0.5f);
    }

    float wrapUnit (float x) noexcept
    {
        return x - std::floor (x);
    }
}

//==============================================================================
void Phasor::prepare (const juce::dsp::ProcessSpec& spec) noexcept
{
    sampleRate = usableSampleRate (spec.sampleRate);
    invSampleRate = 1.0f / sampleRate;
    increment.reset (DspHelpers::secondsToSamples (0.005, sampleRate));
    phase = 0.0;
    prepared = true;
    samplesPerBeat = sampleRate * 60.0f / tempo;
}

void Phasor::reset() noexcept
{
    increment.setCurrentAndTargetValue (increment.getTargetValue());
    phase = 0.0;
}

void Phasor::setFrequency (float hz) noexcept
{
    increment.setTargetValue (incrementFor (hz, invSampleRate));
}

void Phasor::setPhaseOffset (float offset) noexcept
{
    if (offset != phaseOffset)
        phaseOffset = DspHelpers::clampFinite (offset, 0.0f, 0.9999f);
}

void Phasor::setTempo (float bpm) noexcept
{
    tempo = DspHelpers::clampFinite (bpm, 10.0f, 100000.0f);
    samplesPerBeat = sampleRate * 60.0f / tempo;
}

void Phasor::process (juce::dsp::AudioBlock<float> block) noexcept
{
    auto* out = block.getChannelPointer (0);
    const auto numSamples = block.getNumSamples();

    // The phase, the offset and a settled increment in locals: kept in the
    // object, every write to the output could be a write to them, and the
    // loop would reload them every sample.
    auto p = phase;
    const auto offset = phaseOffset;

    const auto step = [&] (float inc, size_t i)
    {
        p += inc;

        if (p >= 1.0)
            p -= 1.0;

        auto value = (float) p + offset;

        if (value >= 1.0f)
            value -= 1.0f;

        out[i] = value;
    };

    if (increment.isSmoothing())
    {
        for (size_t i = 0; i < numSamples; ++i)
            step (increment.getNextValue(), i);
    }
    else
    {
        const auto inc = increment.getTargetValue();

        for (size_t i = 0; i < numSamples; ++i)
            step (inc, i);
    }

    phase = p;
}

//==============================================================================
void StereoPhasor::prepare (const juce::dsp::ProcessSpec& spec) noexcept
{
    sampleRate = usableSampleRate (spec.sampleRate);
    invSampleRate = 1.0f / sampleRate;
    increment.reset (DspHelpers::secondsToSamples (rateRampSeconds, sampleRate));

    const auto offsetSteps = DspHelpers::secondsToSamples (0.01, sampleRate);
    stereoOffset.reset (offsetSteps);
    phaseOffset.reset (offsetSteps);

    phase = 0.0;
    prepared = true;
    samplesPerBeat = sampleRate * 60.0f / tempo;
}

void StereoPhasor::resetPhase() noexcept
{
    increment.setCurrentAndTargetValue (increment.getTargetValue());
    stereoOffset.setCurrentAndTargetValue (stereoOffset.getTargetValue());
    phaseOffset.setCurrentAndTargetValue (phaseOffset.getTargetValue());
    phase = 0.0;
}

void StereoPhasor::setFrequency (float hz) noexcept
{
    increment.setTargetValue (incrementFor (hz, invSampleRate));
}

void StereoPhasor::setTempo (float bpm) noexcept
{
    tempo = DspHelpers::clampFinite (bpm, 10.0f, 100000.0f);
    samplesPerBeat = sampleRate * 60.0f / tempo;
}

void StereoPhasor::setRateRampSeconds (float seconds) noexcept
{
    rateRampSeconds = DspHelpers::clampFinite (seconds, 0.0f, 10.0f);
    increment.reset (DspHelpers::secondsToSamples (rateRampSeconds, sampleRate));
}

float StereoPhasor::wrapOffset (float offset) noexcept
{
    // Offsets are fractions of a cycle; anything outside 0..1 means the same
    // point of the cycle, and a NaN means none.
    return std::isfinite (offset) ? wrapUnit (offset) : 0.0f;
}

void StereoPhasor::process (juce::dsp::AudioBlock<float> block) noexcept
{
    const auto numSamples = block.getNumSamples();
    auto* left = block.getChannelPointer (0);

    for (size_t i = 0; i < numSamples; ++i)
    {
        phase += increment.getNextValue();

        if (phase >= 1.0)
            phase -= 1.0;

        // Rounding to float can land a phase just below 1 on 1 itself.
        const auto value = (float) phase;
        left[i] = value < 1.0f ? value : 0.0f;
    }

    if (phaseOffset.isSmoothing() || phaseOffset.getTargetValue() > 0.0f)
        for (size_t i = 0; i < numSamples; ++i)
            left[i] = wrapUnit (left[i] + phaseOffset.getNextValue());

    if (block.getNumChannels() < 2)
        return;

    auto* right = block.getChannelPointer (1);

    if (stereoOffset.getTargetValue() != 0.0f)
    {
        for (size_t i = 0; i < numSamples; ++i)
            right[i] = wrapUnit (left[i] + stereoOffset.getNextValue());
    }
    else
    {
        std::copy (left, left + numSamples, right);
    }
}
