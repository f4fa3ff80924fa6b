/*
 * Checks the warp that shuffles a clock by moving the second sixteenth of each pair. setShuffle
 * turns an amount into a knee, counted in steps within the pair, and the table then maps a cycle
 * position from 0 to 1 onto its shuffled place.
 */
#include "engine/ClockShuffle.h"

#include <gtest/gtest.h>

TEST (ClockShuffle, AmountSetsTheKnee)
{
    struct Case { float amount; float knee; };
    // Amounts beyond 1 are held, so 5 gives the knee of 1. The law is not linear: 0.5 reaches
    // 0.625 of the range, a knee of 1.1225, where a straight line would reach 0.75.
    const Case cases[] = { { 1.0f, 1.49f }, { -1.0f, 0.51f }, { 5.0f, 1.49f }, { 0.5f, 0.51f + 0.98f * 0.625f } };

    for (const auto& c : cases)
    {
        ClockShuffle shuffle;
        shuffle.setShuffle (c.amount);
        EXPECT_NEAR (shuffle.getKnee(), c.knee, 2.0e-4f) << c.amount;
    }
}

TEST (ClockShuffle, WarpMovesTheSecondStepOfEachPairAndKeepsThePairs)
{
    struct Case { float amount; float from; float to; };
    const float step = 1.0f / 16.0f;
    const Case cases[] = {
        { 1.0f, 1.49f * step, 1.0f * step },     // the second step starts 1.49 steps into the pair
        { -1.0f, 0.51f * step, 1.0f * step },    // ... or 0.51 steps
        { 1.0f, 2.0f * step, 2.0f * step },      // pairs keep their place
        { 1.0f, 10.0f * step, 10.0f * step },
        { -1.0f, 14.0f * step, 14.0f * step },
        { 1.0f, 0.0f, 0.0f },
    };

    for (const auto& c : cases)
    {
        ClockShuffle shuffle;
        shuffle.setShuffle (c.amount);
        EXPECT_NEAR (shuffle.getTable().warp (c.from), c.to, 0.01f * step) << c.amount << " at " << c.from;
    }
}

TEST (ClockShuffle, WarpIsMonotonicAndStaysBelowOne)
{
    for (float amount : { -1.0f, -0.3f, 0.7f, 1.0f })
    {
        ClockShuffle shuffle;
        shuffle.setShuffle (amount);

        float previous = -1.0f;
        for (int i = 0; i < 4000; ++i)
        {
            const float w = shuffle.getTable().warp ((float) i / 4000.0f);
            // Equal neighbours are allowed; only a step backwards fails.
            ASSERT_GE (w, previous) << amount;
            ASSERT_LT (w, 1.0f) << amount;
            previous = w;
        }
    }
}
