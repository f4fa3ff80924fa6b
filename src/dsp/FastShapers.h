#pragma once

#include <juce_dsp/juce_dsp.h>

#include <cmath>

// tanh and atan to within about 1e-6, several times cheaper than the library
// calls and free of branches that stop the compiler from vectorising. For
// shapers that run once per sample and channel.
namespace FastShapers
{
    // The [7/6] continued fraction where it is that accurate, the exponential
    // form beyond, where the curve saturates.
    inline float tanh (float x) noexcept
    {
        const auto magnitude = std::abs (x);

        if (magnitude <= 3.0f)
            return juce::dsp::FastMathApproximations::tanh (x);

        const auto saturated = 1.0f - 2.0f / (std::exp (2.0f * magnitude) + 1.0f);
        return x < 0.0f ? -saturated : saturated;
    }

    // Reduced onto |t| <= tan (pi / 8) around 0, pi / 4 or pi / 2, then a
    // short odd polynomial.
    inline float atan (float x) noexcept
    {
        const auto magnitude = std::abs (x);
        const bool far = magnitude > 2.4142135f;
        const bool middle = magnitude > 0.41421356f;

        const auto t = far ? -1.0f / magnitude : (middle ? (magnitude - 1.0f) / (magnitude + 1.0f) : magnitude);
        const auto offset = far ? 1.5707964f : (middle ? 0.78539816f : 0.0f);
        const auto z = t * t;
        const auto poly = (((8.05374449538e-2f * z - 1.38776856032e-1f) * z + 1.99777106478e-1f) * z - 3.33329491539e-1f) * z * t + t;
        return std::copysign (offset + poly, x);
    }
}
