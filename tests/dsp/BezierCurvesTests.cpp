/*
 * Checks two easing functions on the unit interval, a quadratic and a cubic Bézier that take x and
 * control coordinates and return y. The quadratic tests cover fixed ends, known values and
 * clamping of control points; the cubic ones cover overshoot and zero slope. The tests share no
 * state and run in any order.
 */
#include "dsp/BezierCurves.h"

#include <gtest/gtest.h>

#include <cmath>

TEST (QuadBezierCurve, EndsAreFixedForEveryControlPoint)
{
    // The last pair and { 0.0, 1.0 } lie beyond the 0.05 to 0.95 bounds, so the ends must hold
    // after clamping too.
    const double controls[][2] = { { 0.5, 0.5 }, { 0.7, 0.3 }, { 0.3, 0.7 }, { 0.0, 1.0 }, { 0.95, 0.05 }, { 2.0, -1.0 } };

    for (auto& c : controls)
    {
        EXPECT_NEAR (quadBezierCurve (0.0, c[0], c[1]), 0.0, 1.0e-12) << c[0] << ", " << c[1];
        EXPECT_NEAR (quadBezierCurve (1.0, c[0], c[1]), 1.0, 1.0e-12) << c[0] << ", " << c[1];
    }
}

TEST (QuadBezierCurve, MatchesKnownPoints)
{
    struct Case { double x, cx, cy, expected, tolerance; };
    // For control (0.7, 0.3), x = 1.4t - 0.4t² = 0.5 gives t ≈ 0.4037, and y = 0.6t + 0.4t² ≈
    // 0.3074; swapping the coordinates mirrors it to 0.6926.
    const Case cases[] = {
        { 0.5, 0.7, 0.3, 0.3074, 1.0e-4 },
        { 0.5, 0.3, 0.7, 0.6926, 1.0e-4 },
        { 0.25, 0.5, 0.5, 0.25, 1.0e-5 },   // the centre control point is the line
        { 0.5, 0.5, 0.5, 0.5, 1.0e-5 },
        { 0.8, 0.5, 0.5, 0.8, 1.0e-5 },
    };

    for (auto c : cases)
        EXPECT_NEAR (quadBezierCurve (c.x, c.cx, c.cy), c.expected, c.tolerance) << c.x << " " << c.cx << " " << c.cy;
}

TEST (QuadBezierCurve, ControlPointsOutsideTheRangeActAsTheNearestBound)
{
    for (auto x : { 0.1, 0.4, 0.9 })
    {
        EXPECT_DOUBLE_EQ (quadBezierCurve (x, 0.0, 0.3), quadBezierCurve (x, 0.05, 0.3));
        EXPECT_DOUBLE_EQ (quadBezierCurve (x, 0.3, 1.5), quadBezierCurve (x, 0.3, 0.95));
    }
}

TEST (CubicBezierEase, OvershootingCurveMatchesKnownPoints)
{
    struct Case { float x, expected, tolerance; };
    // The control points mirror each other about (0.5, 0.5), so results at x and 1 - x sum to 1.
    const Case cases[] = { { 0.0f, 0.0f, 1.0e-6f }, { 0.25f, 0.594f, 1.0e-3f }, { 0.5f, 0.5f, 1.0e-4f },
                           { 0.75f, 0.406f, 1.0e-3f }, { 1.0f, 1.0f, 1.0e-6f } };

    for (auto c : cases)
        EXPECT_NEAR (cubicBezierEase (c.x, 0.1f, 1.5f, 0.9f, -0.5f), c.expected, c.tolerance) << c.x;
}

TEST (CubicBezierEase, FlatControlPointsStayFinite)
{
    // Control points on the x = 0 edge make the curve flat at its start,
    // where a plain Newton step divides by zero.
    for (auto x : { 0.0f, 0.001f, 0.5f, 1.0f })
    {
        // Here x and y both equal 3t² - 2t³, and their slope 6t(1 - t) is also zero at t = 1.
        const auto y = cubicBezierEase (x, 0.0f, 0.0f, 1.0f, 1.0f);
        EXPECT_TRUE (std::isfinite (y)) << x;
        EXPECT_GE (y, 0.0f);
        EXPECT_LE (y, 1.0f);
    }

    EXPECT_NEAR (cubicBezierEase (0.0f, 0.0f, 0.0f, 1.0f, 1.0f), 0.0f, 1.0e-6f);
}
