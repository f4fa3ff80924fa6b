/*
 * Compares the single and double precision versions of a rising curve with known points and with
 * each other, and checks that 0 maps to exactly 0.
 */
#include "dsp/ExpTaper.h"

#include <gtest/gtest.h>

namespace
{
struct TaperCase { double x; double expected; };

// The approximant falls short of 20 at x = 1: the curve ends at 0.99896.
const TaperCase taperCases[] = { { 0.0, 0.0 }, { 0.5, 0.18274 }, { 1.0, 0.99896 } };
} // namespace

TEST (ExpCurve20, FollowsThePadeCurveInSinglePrecision)
{
    for (auto c : taperCases)
        EXPECT_NEAR (expCurve20 ((float) c.x), c.expected, 5.0e-6) << "x " << c.x;

    EXPECT_EQ (expCurve20 (0.0f), 0.0f);
}

TEST (ExpTaper20, FollowsThePadeCurveInDoublePrecision)
{
    for (auto c : taperCases)
        EXPECT_NEAR (expTaper20 (c.x), c.expected, 5.0e-6) << "x " << c.x;

    EXPECT_EQ (expTaper20 (0.0), 0.0);
}

TEST (ExpTaper, RisesSteadilyAndBothPrecisionsAgree)
{
    // Starting below the curve's range lets the strict comparison hold at x = 0 too. Over 1001
    // points a flat stretch fails just as a dip does.
    double previous = -1.0;

    for (int i = 0; i <= 1000; ++i)
    {
        const double x = i / 1000.0;
        const double y = expTaper20 (x);
        EXPECT_GT (y, previous) << "x " << x;
        EXPECT_NEAR (expCurve20 ((float) x), y, 1.0e-6) << "x " << x;
        previous = y;
    }
}
