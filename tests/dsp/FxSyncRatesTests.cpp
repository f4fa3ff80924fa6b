/*
 * Checks two tables of note lengths, one read as a rate in Hz and the other as a delay in seconds,
 * together with their labels. The rates start at the longest note and the delays at the shortest,
 * so an index means a different note in each.
 */
#include "dsp/FxSyncRates.h"

#include <gtest/gtest.h>

#include <string>

TEST (FxSyncRates, RatesAt120Bpm)
{
    // At 120 BPM a bar lasts 2 s.
    struct Case { int index; const char* label; double hz; };
    // A quarter note at 120 BPM lasts 0.5 s, hence 2 Hz. Dotted notes last 1.5 times as long, so
    // 2/1D is 4 * 1.5 = 6 s. Triplets use the rounded factor 0.666667. An index outside the table
    // gives 0 and an empty label.
    const Case cases[] = {
        { 0, "4/1", 0.125 },
        { 1, "4/1T", 1.0 / (8.0 * 0.666667) },
        { 2, "2/1D", 1.0 / 6.0 },
        { 3, "2/1", 0.25 },
        { 5, "1/1D", 1.0 / 3.0 },
        { 6, "1/1", 0.5 },
        { 7, "1/1T", 0.75 },
        { 9, "1/2", 1.0 },
        { 12, "1/4", 2.0 },
        { 13, "1/4T", 2.0 / 0.666667 },
        { 14, "1/8D", 4.0 / 1.5 },
        { 15, "1/8", 4.0 },
        { 18, "1/16", 8.0 },
        { 21, "1/32", 16.0 },
        { 24, "1/64", 32.0 },
        { 25, "1/64T", 32.0 / 0.666667 },
        { 26, "", 0.0 },
        { -1, "", 0.0 },
    };

    for (auto c : cases)
    {
        // The small constant keeps the tolerance above zero for rows that expect 0 Hz.
        EXPECT_NEAR (FxSyncRates::fxSyncRateHz (c.index, 120.0f), c.hz, c.hz * 1.0e-5 + 1.0e-9) << c.index;
        EXPECT_EQ (std::string (FxSyncRates::fxSyncRateLabel (c.index)), c.label) << c.index;
    }
}

TEST (FxSyncRates, RatesScaleWithTempoAndStopWithoutOne)
{
    EXPECT_NEAR (FxSyncRates::fxSyncRateHz (12, 60.0f), 1.0, 1.0e-6);
    EXPECT_NEAR (FxSyncRates::fxSyncRateHz (12, 180.0f), 3.0, 1.0e-5);
    EXPECT_EQ (FxSyncRates::fxSyncRateHz (12, 0.0f), 0.0f);
    EXPECT_EQ (FxSyncRates::fxSyncRateHz (12, -120.0f), 0.0f);
}

TEST (FxSyncRates, NoteDelaysAt120Bpm)
{
    // The delay lookup takes the inverse of the tempo, so one beat is 60 * (1 / 120) = 0.5 s.
    constexpr float minutesPerBeat = 1.0f / 120.0f;
    struct Case { int index; const char* label; double seconds; };
    const Case cases[] = {
        { 0, "1/64T", 2.5000012 / 120.0 },
        { 1, "1/64", 0.03125 },
        { 7, "1/16", 0.125 },
        { 10, "1/8", 0.25 },
        { 11, "1/8D", 0.375 },
        { 12, "1/4T", 40.00002 / 120.0 },
        { 13, "1/4", 0.5 },
        { 17, "1/2D", 1.5 },
        { 19, "1/1", 2.0 },
        { 20, "", 0.0 },
        { -2, "", 0.0 },
    };

    for (auto c : cases)
    {
        EXPECT_NEAR (FxSyncRates::noteDelaySeconds (c.index, minutesPerBeat), c.seconds, 1.0e-6) << c.index;
        EXPECT_EQ (std::string (FxSyncRates::noteDelayLabel (c.index)), c.label) << c.index;
    }
}
