#pragma once

// Exponential knob taper (20^x - 1) / 19 in single precision. 20^x comes from
// the [4/4] Pade approximant of e^a, which is cheap and smooth but falls a
// little short at the top: the curve ends at 0.99896, not 1. Knob texts and
// curve tables depend on that exact shortfall, so it is kept.
inline float expCurve20 (float x) noexcept
{
    constexpr float ln20 = 2.9957322735539909f;
    const float a = x * ln20;
    const float numerator = (((a + 20.0f) * a + 180.0f) * a + 840.0f) * a + 1680.0f;
    const float denominator = (((a - 20.0f) * a + 180.0f) * a - 840.0f) * a + 1680.0f;
    return (numerator / denominator - 1.0f) / 19.0f;
}
