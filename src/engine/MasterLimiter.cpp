#include "engine/MasterLimiter.h"

#include "dsp/DspHelpers.h"

#include <cmath>

MasterLimiter::MasterLimiter()
{
    inputGain.setRampDurationSeconds (0.01);
}

float MasterLimiter::clampPosition (float x) noexcept
{
    return DspHelpers::clampFinite (x, 0.00001f, 0.999999f);
}

float MasterLimiter::thresholdDbFor (float position) noexcept
{
    return 6.0f * clampPosition (position) - 6.0f;
}

float MasterLimiter::releaseMsFor (float position) noexcept
{
    // Exponential, so the lower half of the knob covers the short releases
    // that matter most on a master bus.
    return (std::pow (256.0f, clampPosition (position)) - 1.0f) / 255.0f * 3000.9f + 0.1f;
}

void MasterLimiter::updateParameters (const Parameters& p) noexcept
{
    thresholdPos.setTargetValue (clampPosition (p.threshold));
    limiter.setThreshold (thresholdDbFor (thresholdPos.getNextValue()));

    releasePos.setTargetValue (clampPosition (p.release));
    limiter.setRelease (releaseMsFor (releasePos.getNextValue()) * 0.001f);

    inputGain.setGainDecibels (24.0f * DspHelpers::clampUnit (p.inputGain) - 12.0f);
}

void MasterLimiter::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    spec = newSpec;
    inputGain.prepare (spec);
    limiter.prepare (spec);
    // The look-ahead doubles as the attack: a peak is fully caught by the
    // time it leaves the delay.
    limiter.setLookAhead ((float) lookAheadSeconds);
    reset();
}

void MasterLimiter::reset()
{
    const auto steps = DspHelpers::secondsToSamples (0.0008, spec.sampleRate);
    thresholdPos.reset (steps);
    releasePos.reset (steps);
    inputGain.reset();
    limiter.reset();
}

void MasterLimiter::processInPlace (juce::dsp::AudioBlock<float> block) noexcept
{
    const juce::dsp::ProcessContextReplacing<float> inPlace (block);

    inputGain.process (inPlace);
    limiter.process (inPlace);
}
