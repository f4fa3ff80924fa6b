#pragma once

// The exponential knob taper (20^x - 1) / 19 that maps a 0..1 control onto a
// range with more resolution at the low end. 20^x is evaluated with the [4/4]
// Pade approximant of e^a, so the curve ends at 0.99896 rather than 1; value
// texts, tables and engines all rely on that exact end point, so neither
// function may be replaced by std::pow. Everything, ln 20 included, is
// computed in the precision of the argument.
template <typename Float>
Float padeExpTaper20 (Float x) noexcept
{
    constexpr Float ln20 = static_cast<Float> (2.995732273553991);
    const Float a = x * ln20;
    const Float p = (((a + Float (20)) * a + Float (180)) * a + Float (840)) * a + Float (1680);
    const Float q = (((a - Float (20)) * a + Float (180)) * a - Float (840)) * a + Float (1680);
    return (p / q - Float (1)) / Float (19);
}

inline float expCurve20 (float x) noexcept
{
    return padeExpTaper20 (x);
}

// The double-precision twin.
inline double expTaper20 (double x) noexcept
{
    return padeExpTaper20 (x);
}
