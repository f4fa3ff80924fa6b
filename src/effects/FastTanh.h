#pragma once

#include "effects/DspHelpers.h"

#include <juce_dsp/juce_dsp.h>

// tanh for saturating feedback loops, several times cheaper than std::tanh.
// The rational approximation is within 1e-4 of tanh up to |x| = 4.9 but
// climbs past 1 beyond that, so the argument is limited there: the result
// stays inside -1..1 for any input, NaN included.
inline float fastTanh (float x) noexcept
{
    return juce::dsp::FastMathApproximations::tanh (DspHelpers::clampFinite (x, -4.9f, 4.9f));
}
