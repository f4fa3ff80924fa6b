#include "dsp/LinearDelayLine.h"

#include <gtest/gtest.h>

struct ClearCase { int pushes; int count; };

// The cleared stretch may wrap past the start of the ring: the samples up to
// `count - 1` back read silent, and everything older keeps its value.
TEST (LinearDelayLine, ClearRecentSilencesOnlyTheNewestSamples)
{
    const ClearCase cases[] = { { 10, 4 }, { 18, 5 }, { 19, 6 }, { 33, 16 }, { 7, 0 } };

    for (auto c : cases)
    {
        LinearDelayLine line;
        line.setMaximumDelay (2, 14);   // a ring of 16
        const auto reach = (int) line.getMaximumDelay();

        for (int i = 1; i <= c.pushes; ++i)
            for (int ch = 0; ch < 2; ++ch)
                line.push (ch, (float) (i * (ch + 1)));

        line.clearRecent (c.count);

        for (int ch = 0; ch < 2; ++ch)
            for (int d = 0; d <= reach; ++d)
            {
                const auto age = c.pushes - d;
                const auto expected = d < c.count || age < 1 ? 0.0f : (float) (age * (ch + 1));
                EXPECT_EQ (line.read (ch, (float) d), expected) << "pushes " << c.pushes << " count " << c.count
                                                                << " channel " << ch << " delay " << d;
            }
    }
}
