#include "dsp/QuietPointSearch.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
struct SearchCase
{
    const char* what;
    std::vector<float> samples;
    int start, end, mode;
    int expected;
};
} // namespace

TEST (QuietPointSearch, FindsTheQuietestWindowFromTheEndOfTheRange)
{
    const SearchCase cases[] = {
        // k = 5 reads 5, 6, 6 (clamped): 0.3335; k = 4: 0.1671; k = 3: 0.0006, near silent.
        { "near-silent window", { 0.5f, 0.5f, 0.5f, 0.0006f, 0.0006f, 0.0006f, 0.5f }, 0, 6, 0, 3 },
        { "digital silence nearest the end wins", { 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.9f, 0.9f, 0.9f }, 0, 8, 1, 2 },
        { "loud everywhere returns start", { 1.0f, -1.0f, 1.5f, 1.0f, 1.0f, 1.0f }, 1, 5, 0, 1 },
        { "empty range returns start", { 0.0f, 0.0f, 0.0f }, 2, 2, 0, 2 },
        { "reversed range returns start", { 0.0f, 0.0f, 0.0f }, 2, 1, 1, 2 },
        // Means from k = 3 down: 0.583, 0.5, 0.333, 0.333: the tie keeps the later k.
        { "quietest below one, later on a tie", { 0.25f, 0.25f, 0.5f, 0.25f, 0.75f, 0.75f, 0.25f }, 0, 4, 0, 1 },
        { "both modes search alike", { 0.5f, 0.5f, 0.5f, 0.0006f, 0.0006f, 0.0006f, 0.5f }, 0, 6, 1, 3 },
        // Only indices inside the channel are candidates, so a range reaching
        // past both ends still yields a sample of the channel.
        { "range past both ends", { 0.0f, 0.0f, 0.8f, 0.8f }, -5, 20, 0, 0 },
        { "range before the channel", { 0.0f, 0.0f, 0.8f, 0.8f }, -5, 0, 0, -5 },
        { "range past the end only", { 0.8f, 0.8f, 0.4f, 0.4f }, 0, 20, 0, 2 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (findQuietestIndex (c.start, c.end, c.samples.data(), (int) c.samples.size(), c.mode), c.expected)
            << c.what;
}

TEST (QuietPointSearch, ReturnsStartWithoutSamples)
{
    EXPECT_EQ (findQuietestIndex (3, 10, nullptr, 0, 0), 3);
}
