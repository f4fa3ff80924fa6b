/*
 * Checks the curves that turn a control position into a rate, time, level or window, the names and
 * frequencies of tempo-synced note lengths, and four walks over a 4x4 grid of steps. The tables
 * are reached through juce::SharedResourcePointer, which builds an object for its first holder and
 * deletes it with its last. Each pointer is local to its test, and the tests that count live
 * objects depend on that: they start by requiring a count of zero.
 */
#include "core/SyncRateTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

TEST (SyncRateTable, NamesEveryIndexWithItsVariant)
{
    const juce::SharedResourcePointer<SyncRateTable> table;

    const char* names[] = { "128/1", "64/1", "32/1", "16/1", "8/1", "4/1", "2/1",
                            "1/1", "1/2", "1/4", "1/8", "1/16", "1/32", "1/64" };
    // Variant 0 is the plain length, 1 adds "T" and 2 adds "D", so index 9 gives 1/4, 1/4T and
    // 1/4D.
    for (int i = 0; i < 14; ++i)
    {
        const juce::String name (names[i]);
        EXPECT_EQ (table->getSyncName (i, 0), name) << i;
        EXPECT_EQ (table->getSyncName (i, 1), name + "T") << i;
        EXPECT_EQ (table->getSyncName (i, 2), name + "D") << i;
    }
}

TEST (SyncRateTable, LimitsTheIndexAndIgnoresUnknownVariants)
{
    const juce::SharedResourcePointer<SyncRateTable> table;

    struct Case { int index, variant; const char* expected; };
    // The index is limited to 0..13 and the suffix still applies: 14 with variant 1 gives 1/64T. A
    // variant outside 0..2 gives the plain name, so 7 with 3 or -1 reads 1/1.
    const Case cases[] = {
        { 9, 1, "1/4T" }, { 9, 2, "1/4D" }, { 20, 0, "1/64" }, { -3, 0, "128/1" },
        { 7, 3, "1/1" }, { 7, -1, "1/1" }, { 14, 1, "1/64T" },
    };
    for (auto c : cases)
        EXPECT_EQ (table->getSyncName (c.index, c.variant), c.expected) << c.index << ", " << c.variant;
}

TEST (SyncRateTable, CurvesReachTheirEndPoints)
{
    const juce::SharedResourcePointer<SyncRateTable> table;

    struct Case { SyncRateTable::Curve curve; float x; float expected; float tolerance; };
    // A tolerance of 0.0f demands an exact match, as for the 2 and 65536 of lofiStepsCurve. Not
    // every curve ends on a round number: resonanceCurve stops at 0.99998, just short of 1, and
    // levelCurve at 1.995262, which is 10^(6/20), a gain of +6 dB. shuffleCurve takes -1..1, so
    // its middle input is 0.
    const Case cases[] = {
        { SyncRateTable::freeRateCurve, 0.0f, 0.01f, 1e-6f },
        { SyncRateTable::freeRateCurve, 1.0f, 20.0f, 1e-4f },
        { SyncRateTable::freeRate10Curve, 1.0f, 10.0f, 1e-4f },
        { SyncRateTable::freeRate64Curve, 1.0f, 64.0f, 1e-4f },
        { SyncRateTable::shortTimeCurve, 0.0f, 0.0001f, 1e-7f },
        { SyncRateTable::shortTimeCurve, 1.0f, 0.5f, 1e-5f },
        { SyncRateTable::longTimeCurve, 0.0f, 0.005f, 1e-7f },
        { SyncRateTable::longTimeCurve, 1.0f, 1.0f, 1e-5f },
        { SyncRateTable::fallingLineCurve, 0.25f, 0.75f, 1e-6f },
        { SyncRateTable::fallingFastCurve, 0.0f, 1.0f, 1e-6f },
        { SyncRateTable::fallingFastCurve, 1.0f, 0.0f, 1e-6f },
        { SyncRateTable::fallingSlowCurve, 0.0f, 1.0f, 1e-6f },
        { SyncRateTable::fallingSlowCurve, 1.0f, 0.0f, 1e-6f },
        { SyncRateTable::identityCurve, 0.5f, 0.5f, 1e-6f },
        { SyncRateTable::risingSlowCurve, 1.0f, 1.0f, 1e-6f },
        { SyncRateTable::risingFastCurve, 1.0f, 1.0f, 1e-6f },
        { SyncRateTable::shuffleCurve, -1.0f, 0.0f, 1e-6f },
        { SyncRateTable::shuffleCurve, 0.0f, 0.5f, 1e-6f },
        { SyncRateTable::shuffleCurve, 1.0f, 1.0f, 1e-6f },
        { SyncRateTable::squareRootCurve, 1.0f, 1.0f, 1e-6f },
        { SyncRateTable::dipCurve, 0.0f, 1.3333333f, 1e-5f },
        { SyncRateTable::dipCurve, 1.0f, 1.3333333f, 1e-5f },
        { SyncRateTable::delayMixCurve, 1.0f, 1.0f, 1e-6f },
        { SyncRateTable::smoothStepCurve, 1.0f, 1.0f, 1e-6f },
        { SyncRateTable::exp300Curve, 1.0f, 1.0f, 1e-5f },
        { SyncRateTable::exp20Curve, 1.0f, 0.99896f, 1e-5f },
        { SyncRateTable::slewTimeCurve, 0.0f, 0.005f, 1e-7f },
        { SyncRateTable::slewTimeCurve, 1.0f, 0.38f, 1e-5f },
        { SyncRateTable::gridLevelCurve, 0.0f, 0.0f, 0.0f },
        { SyncRateTable::gridLevelCurve, 1.0f, 2.0f, 1e-5f },
        { SyncRateTable::cutoffCurve, 0.0f, 20.0f, 1e-4f },
        { SyncRateTable::cutoffCurve, 1.0f, 22000.0f, 0.1f },
        { SyncRateTable::resonanceCurve, 0.0f, 0.0f, 0.0f },
        { SyncRateTable::resonanceCurve, 1.0f, 0.99998f, 1e-7f },
        { SyncRateTable::edgeFadeCurve, 0.0f, 0.0f, 1e-6f },
        { SyncRateTable::edgeFadeCurve, 0.5f, 1.0f, 0.0f },
        { SyncRateTable::endFadeCurve, 0.5f, 1.0f, 0.0f },
        { SyncRateTable::endFadeCurve, 1.0f, 0.0f, 0.0f },
        { SyncRateTable::gridRollWindowCurve, 0.0f, 0.0f, 1e-6f },
        { SyncRateTable::rollWindowCurve, 0.0f, 0.0f, 1e-6f },
        { SyncRateTable::lofiStepsCurve, 0.0f, 2.0f, 0.0f },
        { SyncRateTable::lofiStepsCurve, 1.0f, 65536.0f, 0.0f },
        { SyncRateTable::lofiRateCurve, 0.0f, 100.0f, 1e-4f },
        { SyncRateTable::lofiRateCurve, 1.0f, 44054.2f, 0.1f },
        { SyncRateTable::levelCurve, 0.0f, 0.0f, 0.0f },
        { SyncRateTable::levelCurve, 1.0f, 1.995262f, 1e-5f },
    };
    for (auto c : cases)
        EXPECT_NEAR (table->read (c.curve, c.x), c.expected, c.tolerance) << "curve " << c.curve << " at " << c.x;
}

TEST (SyncRateTable, PeaksOfTheWindowsLieMidway)
{
    const juce::SharedResourcePointer<SyncRateTable> table;

    // 0.5 falls between two points of a 256-point table; both neighbours sit
    // just below the peak.
    EXPECT_NEAR (table->read (SyncRateTable::gridRollWindowCurve, 0.5f), 1.0f, 1e-3f);
    EXPECT_NEAR (table->read (SyncRateTable::rollWindowCurve, 0.5f), 1.0f, 1e-3f);
}

TEST (SyncRateTable, InputsOutsideTheRangeReadTheNearerEnd)
{
    const juce::SharedResourcePointer<SyncRateTable> table;

    // Looping up to numCurves takes in a curve added later. The limits are asked of each curve, as
    // shuffleCurve starts at -1 and a fixed 0 would lie inside its range.
    for (int k = 0; k < SyncRateTable::numCurves; ++k)
    {
        const auto curve = (SyncRateTable::Curve) k;
        const auto& c = table->getCurve (curve);
        const float low = c.getLowInput(), high = c.getHighInput();

        EXPECT_EQ (table->read (curve, high + 0.3f), table->read (curve, high)) << "curve " << k;
        EXPECT_EQ (table->read (curve, low - 5.0f), table->read (curve, low)) << "curve " << k;
        // NaN fails every ordered comparison, so a plain limit can let it through to the index; it
        // has to count as the low end.
        EXPECT_EQ (table->read (curve, std::nanf ("")), table->read (curve, low)) << "curve " << k;
        EXPECT_TRUE (std::isfinite (table->read (curve, 0.37f))) << "curve " << k;
    }

    EXPECT_EQ (table->getCurve (SyncRateTable::shuffleCurve).getLowInput(), -1.0f);
}

TEST (SyncRateTable, SharesTheEffectsTablesInsteadOfBuildingThemAgain)
{
    const juce::SharedResourcePointer<SyncRateTable> table;
    const juce::SharedResourcePointer<ParamCurveTables> effectCurves;

    // Both holders are alive here, so a second set of curves built for SyncRateTable would make
    // the count 2.
    EXPECT_EQ (ParamCurveTables::getLiveCount(), 1);
    EXPECT_EQ (&table->getCurve (SyncRateTable::identityCurve), &effectCurves->get (ParamCurveTables::identity));
    EXPECT_EQ (&table->getCurve (SyncRateTable::exp20Curve), &effectCurves->get (ParamCurveTables::expCurve20));
    EXPECT_EQ (&table->getCurve (SyncRateTable::lofiStepsCurve), &effectCurves->get (ParamCurveTables::quantLevels));
}

TEST (SyncRateTable, IsBuiltOncePerProcessAndFreedWithItsLastHolder)
{
    ASSERT_EQ (SyncRateTable::getLiveCount(), 0);
    {
        const juce::SharedResourcePointer<SyncRateTable> engine;
        {
            const juce::SharedResourcePointer<SyncRateTable> voice;
            EXPECT_EQ (&engine.get(), &voice.get());
            EXPECT_EQ (SyncRateTable::getLiveCount(), 1);
        }
        EXPECT_EQ (SyncRateTable::getLiveCount(), 1);
    }
    EXPECT_EQ (SyncRateTable::getLiveCount(), 0);
    // No pointer to ParamCurveTables is made in this test, so a zero count shows that the table
    // let go of the curves it shares.
    EXPECT_EQ (ParamCurveTables::getLiveCount(), 0);

    const juce::SharedResourcePointer<SyncRateTable> later;
    EXPECT_EQ (SyncRateTable::getLiveCount(), 1);
    EXPECT_EQ (later->getSyncName (7, 0), "1/1");
}

// A bar is four beats, 240 / tempo seconds, so index 7 at 120 lasts 2 s and gives 0.5 Hz. Each
// index up halves the length. Variant 1 scales it by 0.666667 and variant 2 by 1.5, so a quarter
// note of 0.5 s gives about 3 Hz and 1.333 Hz.
TEST (TempoSyncRate, TurnsNoteLengthsIntoHertzAtTheTempo)
{
    struct Case { int index, variant; float tempo; float expectedHz; };
    // Unlike in the names, an index outside 0..14 is not limited to the nearest length but gives 1
    // Hz. A tempo that is zero, negative or NaN gives 0 Hz.
    const Case cases[] = {
        { 7, 0, 120.0f, 0.5f },                 // one bar of 2 s
        { 0, 0, 120.0f, 1.0f / 256.0f },        // 128 bars
        { 9, 0, 120.0f, 2.0f },                 // a quarter note
        { 9, 1, 120.0f, 1.0f / (0.5f * 0.666667f) },
        { 9, 2, 120.0f, 1.0f / 0.75f },
        { 13, 0, 120.0f, 32.0f },               // 1/64
        { 14, 0, 120.0f, 64.0f },               // 1/128, one step past the names
        { 7, 5, 120.0f, 0.5f },                 // unknown variant: plain length
        { 7, 0, 90.0f, 0.375f },
        { 15, 0, 120.0f, 1.0f },
        { -1, 2, 120.0f, 1.0f },
        { 7, 0, 0.0f, 0.0f },
        { 7, 0, -120.0f, 0.0f },
        { 7, 0, std::nanf (""), 0.0f },
    };
    // The tolerance is relative above 1 Hz and absolute below it: 64 Hz may be off by 0.00064,
    // 1/256 Hz by 0.00001.
    for (auto c : cases)
        EXPECT_NEAR (tempoSyncRate (c.index, c.variant, c.tempo), c.expectedHz, 1e-5f * std::max (1.0f, c.expectedHz))
            << "index " << c.index << " variant " << c.variant << " tempo " << c.tempo;
}

TEST (SpiralOrderTable, HoldsTheFourWalks)
{
    const juce::SharedResourcePointer<SpiralOrderTable> spiral;

    // Steps count row by row, so step 6 is row 1, column 2. The first walk runs along the top,
    // down the right side, back along the bottom and spirals inwards to 9. The second is its
    // left-to-right mirror, the third swaps its rows and columns, and the fourth mirrors the
    // third.
    const int expected[4][16] = {
        { 0, 1, 2, 3, 7, 11, 15, 14, 13, 12, 8, 4, 5, 6, 10, 9 },
        { 3, 2, 1, 0, 4, 8, 12, 13, 14, 15, 11, 7, 6, 5, 9, 10 },
        { 0, 4, 8, 12, 13, 14, 15, 11, 7, 3, 2, 1, 5, 9, 10, 6 },
        { 3, 7, 11, 15, 14, 13, 12, 8, 4, 0, 1, 2, 6, 10, 9, 5 },
    };
    for (int row = 0; row < 4; ++row)
        for (int position = 0; position < 16; ++position)
            EXPECT_EQ (spiral->getStep (row, position), expected[row][position]) << row << ", " << position;
}

TEST (SpiralOrderTable, EveryWalkVisitsEachStepOnceMovingToANeighbour)
{
    const juce::SharedResourcePointer<SpiralOrderTable> spiral;

    for (int row = 0; row < SpiralOrderTable::numOrders; ++row)
    {
        std::array<int, 16> steps {};
        for (int position = 0; position < 16; ++position)
            steps[(size_t) position] = spiral->getStep (row, position);

        for (size_t p = 1; p < steps.size(); ++p)
        {
            // Column and row distances must add up to 1. From 3 to 7 is 0 + 1, while from 3 to 4,
            // next in number but across a row's end, is 3 + 1.
            const int dx = std::abs (steps[p] % 4 - steps[p - 1] % 4), dy = std::abs (steps[p] / 4 - steps[p - 1] / 4);
            EXPECT_EQ (dx + dy, 1) << "walk " << row << " position " << p;
        }

        // Sorting comes after the neighbour check, since it destroys the walk's order. Sixteen
        // values that sort to 0..15 hold each step once; a repeat would displace one.
        std::sort (steps.begin(), steps.end());
        for (int i = 0; i < 16; ++i)
            EXPECT_EQ (steps[(size_t) i], i) << "walk " << row;
    }
}

TEST (SpiralOrderTable, LimitsWalkAndPosition)
{
    const juce::SharedResourcePointer<SpiralOrderTable> spiral;

    // Arguments out of range read the nearest valid entry: walk 4 reads walk 3, position 99 reads
    // 15 and -7 reads 0.
    EXPECT_EQ (spiral->getStep (-1, 0), spiral->getStep (0, 0));
    EXPECT_EQ (spiral->getStep (4, 0), spiral->getStep (3, 0));
    EXPECT_EQ (spiral->getStep (1, 99), spiral->getStep (1, 15));
    EXPECT_EQ (spiral->getStep (2, -7), spiral->getStep (2, 0));
}

TEST (SpiralOrderTable, IsBuiltOncePerProcessAndFreedWithItsLastHolder)
{
    ASSERT_EQ (SpiralOrderTable::getLiveCount(), 0);
    {
        const juce::SharedResourcePointer<SpiralOrderTable> clock;
        const juce::SharedResourcePointer<SpiralOrderTable> sequencer;
        EXPECT_EQ (&clock.get(), &sequencer.get());
        EXPECT_EQ (SpiralOrderTable::getLiveCount(), 1);
    }
    EXPECT_EQ (SpiralOrderTable::getLiveCount(), 0);
}
