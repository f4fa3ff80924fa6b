/*
 * Checks the geometry of an envelope curve from plain numbers: first the x positions where attack,
 * hold and decay end, then the path drawn through them. Each stage starts where the one before
 * ends, so a shorter attack moves the ends of hold and decay to the left as well.
 */
#include "gui/master/EnvGraphCurve.h"

#include <gtest/gtest.h>

#include <limits>

TEST (EnvGraphCurve, EachStageTakesAtMostAThirdOfTheWidth)
{
    struct Case { float attack, hold, decay, xa, xh, xd; };   // x relative to x0, in widths
    const float k = EnvGraphCurve::stageShare;
    // In the third case half an attack, from x0 = 10 on a width of 300, ends at about 60; no hold
    // keeps xh there, and a full decay adds about 100 to reach 160.
    const Case cases[] = {
        { 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f },
        { 1.0f, 1.0f, 1.0f, k, 2 * k, 3 * k },
        { 0.5f, 0.0f, 1.0f, 0.5f * k, 0.5f * k, 1.5f * k },
        { 2.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(), k, k, k },   // held to 0..1; NaN counts as 0
    };

    const float x0 = 10.0f, W = 300.0f;
    for (auto c : cases)
    {
        const auto e = EnvGraphCurve::compute (x0, W, c.attack, c.hold, c.decay);
        EXPECT_NEAR (e.xa, x0 + c.xa * W, 1.0e-4f) << c.attack;
        EXPECT_NEAR (e.xh, x0 + c.xh * W, 1.0e-4f) << c.hold;
        EXPECT_NEAR (e.xd, x0 + c.xd * W, 1.0e-4f) << c.decay;
    }

    // The three shares add up to just under 1, so a full envelope ends at 309.9997 and not at 310;
    // the bound of 0.0001 is tight enough to tell.
    EXPECT_NEAR (EnvGraphCurve::compute (x0, W, 1.0f, 1.0f, 1.0f).xd, x0 + 0.999999f * W, 1.0e-4f);
}

TEST (EnvGraphCurve, ThePathRisesRunsAlongTheTopAndFallsToTheBottom)
{
    // All stages at 0: straight up from the bottom-left and back down.
    const auto flat = EnvGraphCurve::makePath (10.0f, 300.0f, 0.0f, 105.0f, 0.0f, 0.0f, 0.0f);
    const auto fb = flat.getBounds();
    EXPECT_FLOAT_EQ (fb.getX(), 10.0f);
    EXPECT_FLOAT_EQ (fb.getWidth(), 0.0f);
    EXPECT_FLOAT_EQ (fb.getY(), 0.0f);
    EXPECT_FLOAT_EQ (fb.getBottom(), 105.0f);

    const auto full = EnvGraphCurve::makePath (10.0f, 300.0f, 0.0f, 105.0f, 1.0f, 1.0f, 1.0f);
    const auto b = full.getBounds();
    EXPECT_FLOAT_EQ (b.getX(), 10.0f);
    EXPECT_NEAR (b.getRight(), 10.0f + 0.999999f * 300.0f, 1.0e-3f);
    EXPECT_FLOAT_EQ (b.getY(), 0.0f);
    EXPECT_FLOAT_EQ (b.getBottom(), 105.0f);

    juce::Path::Iterator it (full);
    ASSERT_TRUE (it.next());
    EXPECT_EQ (it.elementType, juce::Path::Iterator::startNewSubPath);
    EXPECT_EQ (juce::Point<float> (it.x1, it.y1), juce::Point<float> (10.0f, 105.0f));
    int elements = 0;
    while (it.next())
        ++elements;
    EXPECT_EQ (elements, 3) << "attack curve, hold line, decay curve; the path stays open";
}
