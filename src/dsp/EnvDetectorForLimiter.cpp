/*
 * Holds the coefficient at exp (-1 / (time * rate)); both setters recompute it through the virtual
 * updateCoefficient, so a derived class can swap in another curve.
 */
#include "EnvDetectorForLimiter.h"

#include <cmath>

namespace
{
// Falls to 1/e within the time.
constexpr double naturalLogOfDecay = -1.0;
constexpr float naturalFallback = 0.97f;
}

// Calls coefficientFor directly, since a virtual call made here would not reach a derived class's
// override.
EnvDetectorForLimiter::EnvDetectorForLimiter (float timeSeconds, float sampleRateHz)
    : sampleRate (sampleRateHz <= 0.0f ? 44100.0f : sampleRateHz),
      time (timeSeconds),
      coefficient (coefficientFor (time, sampleRate, naturalLogOfDecay, naturalFallback))
{
}

void EnvDetectorForLimiter::setTime (float timeSeconds)
{
    time = timeSeconds;
    updateCoefficient();
}

void EnvDetectorForLimiter::setSampleRate (float sampleRateHz)
{
    sampleRate = sampleRateHz;
    updateCoefficient();
}

void EnvDetectorForLimiter::updateCoefficient()
{
    coefficient = coefficientFor (time, sampleRate, naturalLogOfDecay, naturalFallback);
}

float EnvDetectorForLimiter::coefficientFor (float timeSeconds, float sampleRateHz, double logOfDecay, float fallback) noexcept
{
    // 0.01 s at 44100 Hz is 441 samples and gives about 0.9977; a zero time gives 0, not the
    // fallback.
    const float samples = timeSeconds * sampleRateHz;
    const auto value = (float) std::exp (logOfDecay / (double) samples);
    return std::isfinite (value) ? value : fallback;
}
