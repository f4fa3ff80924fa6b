#include "dsp/BezierCurves.h"

#include <algorithm>
#include <cmath>

double quadBezierCurve (double x, double cx, double cy) noexcept
{
    auto px = std::clamp (cx, 0.05, 0.95);
    const auto py = std::clamp (cy, 0.05, 0.95);

    // At 0.5 the curve's x is linear in t and the closed form below divides
    // by zero; a nudge keeps it on the quadratic branch.
    if (px == 0.5)
        px = 0.5 + 0.00001;

    // Inside 0..1 the root's argument never goes negative.
    const auto f = 1.0 - 2.0 * px;
    const auto t = (std::sqrt (f * std::clamp (x, 0.0, 1.0) + px * px) - px) / f;
    return t * t * (1.0 - 2.0 * py) + 2.0 * py * t;
}

float cubicBezierEase (float x, float x1, float y1, float x2, float y2) noexcept
{
    const auto ax = 1.0f - 3.0f * x2 + 3.0f * x1;
    const auto bx = 3.0f * x2 - 6.0f * x1;
    const auto cx = 3.0f * x1;
    const auto ay = 1.0f - 3.0f * y2 + 3.0f * y1;
    const auto by = 3.0f * y2 - 6.0f * y1;
    const auto cy = 3.0f * y1;

    auto t = x;

    for (int step = 0; step < 5; ++step)
    {
        const auto slope = (3.0f * ax * t + 2.0f * bx) * t + cx;

        // A flat spot (a control point on the x = 0 or x = 1 edge) would
        // divide by zero and throw t to infinity or NaN; t stays put there.
        if (std::abs (slope) > 1.0e-6f)
            t -= (((ax * t + bx) * t + cx) * t - x) / slope;

        t = std::clamp (t, 0.0f, 1.0f);
    }

    return ((ay * t + by) * t + cy) * t;
}
