/*
 * Checks, with tables of cases, the helpers that limit a filter cutoff and turn a time into a
 * sample count.
 */
#include "dsp/DspHelpers.h"

#include <gtest/gtest.h>

#include <limits>

TEST (DspHelpers, OnePoleCutoffStaysBelowNyquist)
{
    struct Case { float hz; double rate; float expected; };
    // The limit is 0.49 of the rate, as in 0.49 * 32000 = 15680; negative and NaN cutoffs become
    // 0.
    const Case cases[] = {
        { 20000.0f, 22050.0, 10804.5f },
        { 20000.0f, 32000.0, 15680.0f },
        { 20000.0f, 48000.0, 20000.0f },
        { 1000.0f, 44100.0, 1000.0f },
        { -50.0f, 44100.0, 0.0f },
        { std::numeric_limits<float>::quiet_NaN(), 44100.0, 0.0f },
    };

    for (auto c : cases)
        EXPECT_FLOAT_EQ (DspHelpers::limitOnePoleCutoff (c.hz, c.rate), c.expected) << c.hz << " at " << c.rate;
}

TEST (DspHelpers, RampLengthsAreWholeSamples)
{
    struct Case { double seconds, rate; int expected; };
    // 0.0005 s at 44100 Hz is 22.05 samples and gives 22; a negative time gives 0.
    const Case cases[] = { { 0.0005, 44100.0, 22 }, { 0.0005, 48000.0, 24 }, { 0.05, 44100.0, 2205 },
                           { 0.03, 44100.0, 1323 }, { -1.0, 48000.0, 0 } };

    for (auto c : cases)
        EXPECT_EQ (DspHelpers::secondsToSamples (c.seconds, c.rate), c.expected) << c.seconds << " at " << c.rate;
}
