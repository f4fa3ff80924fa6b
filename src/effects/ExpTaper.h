#pragma once

// The exponential knob taper (20^x - 1) / 19 that maps a 0..1 control onto a
// range with more resolution at the low end. 20^x is evaluated with the [4/4]
// Pade approximant of e^a, so the curve ends at 0.99896 rather than 1; value
// texts, tables and engines all rely on that exact end point, so neither
// function may be replaced by std::pow.

// Single precision throughout, ln 20 rounded to float first.
inline float expCurve20 (float x) noexcept
{
    constexpr float ln20 = static_cast<float> (2.995732273553991);
    const float a = x * ln20;
    const float p = (((a + 20.0f) * a + 180.0f) * a + 840.0f) * a + 1680.0f;
    const float q = (((a - 20.0f) * a + 180.0f) * a - 840.0f) * a + 1680.0f;
    return (p / q - 1.0f) / 19.0f;
}

// The double-precision twin.
inline double expTaper20 (double x) noexcept
{
    constexpr double ln20 = 2.995732273553991;
    const double a = x * ln20;
    const double p = (((a + 20.0) * a + 180.0) * a + 840.0) * a + 1680.0;
    const double q = (((a - 20.0) * a + 180.0) * a - 840.0) * a + 1680.0;
    return (p / q - 1.0) / 19.0;
}
