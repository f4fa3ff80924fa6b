/*
 * Checks the lookup tables that bend a voice's read position and the two curves that shape its
 * level. A warp table takes the played fraction of a note and returns a fraction of the region.
 * The tests cover known points of the shapes, the range of results, out-of-range arguments and the
 * sharing of one instance through juce::SharedResourcePointer.
 */
#include "core/SyncRateTable.h"
#include "engine/sampler/TimeWarpTables.h"

#include <gtest/gtest.h>

namespace
{
// The tolerance is set per point: table 12 is held to 1e-9 on its straight slopes but to 1e-2 at
// its peak at 0.5.
struct Point { int table; double x; double expected; double tolerance; };

TEST (TimeWarpTables, ShapesPassThroughTheirKeyPoints)
{
    const juce::SharedResourcePointer<TimeWarpTables> warp;

    const Point points[] = {
        { 0, 0.3, 0.3, 1e-9 },
        { 1, 0.25, 0.15, 1e-9 }, { 1, 0.75, 0.65, 1e-9 },
        { 4, 0.25, 0.45, 1e-9 },
        // Forwards, backwards in the middle third, forwards again.
        { 5, 0.3, 0.557142, 1e-5 }, { 5, 0.5, 0.5, 1e-3 }, { 5, 0.9, 0.814285, 1e-5 },
        { 6, 0.5, 0.3074, 1e-3 }, { 7, 0.5, 0.6926, 1e-3 },
        // Quickly up to about 0.59, back to about 0.41, on to the end.
        { 10, 0.25, 0.594, 2e-3 }, { 10, 0.5, 0.5, 1e-3 }, { 10, 0.75, 0.406, 2e-3 }, { 10, 1.0, 1.0, 1e-6 },
        // To the end at half the note and back to the start.
        { 12, 0.25, 0.5, 1e-9 }, { 12, 0.5, 1.0, 1e-2 }, { 12, 0.75, 0.5, 1e-9 }, { 12, 1.0, 0.0, 1e-9 },
        { 14, 0.5, 1.0, 1e-3 }, { 14, 1.0, 0.0, 1e-9 },
        { 16, 0.0, 0.0, 1e-12 }, { 16, 1.0, 0.0, 1e-12 }, { 16, 0.5, 1.0, 1e-3 },
        { 15, 0.5, 0.5, 1e-3 },
        { 18, 0.5, 1.0, 1e-3 }, { 18, 0.0, 0.0, 1e-9 },
        { 20, 0.25, 0.5, 1e-9 },
        // Twice per note; the first half at half range in 22.
        { 21, 0.25, 0.5, 1e-2 }, { 22, 0.25, 0.5, 1e-2 }, { 22, 0.75, 1.0, 2e-2 }, { 23, 0.75, 1.0, 2e-2 },
        { 26, 0.25, 1.0, 1e-3 }, { 29, 0.75, 1.0, 1e-2 }, { 35, 0.625, 0.5, 1e-2 },
        { 36, 0.0, 0.0, 1e-6 }, { 39, 1.0, 0.000171, 1e-5 },
        { 40, 0.7, 0.7, 1e-9 }, { 99, 0.2, 0.2, 1e-9 },
    };

    for (const auto& p : points)
        EXPECT_NEAR (warp->read (p.table, p.x), p.expected, p.tolerance) << "table " << p.table << " at " << p.x;
}

TEST (TimeWarpTables, EveryTableKeepsTheReadInsideTheRegion)
{
    const juce::SharedResourcePointer<TimeWarpTables> warp;

    for (int table = 0; table < TimeWarpTables::numTables; ++table)
    {
        // These tables must stay within the first half of the region; the others may use all of
        // it.
        const bool halfRange = table == 11 || table == 13 || table == 15 || table == 17 || table == 19
                            || table == 21 || table == 24 || table == 27 || table == 30 || table == 33;

        for (int i = 0; i <= 1000; ++i)
        {
            // The result is multiplied by the region's length, so a value above 1 would read past
            // its end. Both ends are included, and a NaN would fail the comparison too.
            const auto w = warp->read (table, i / 1000.0);
            ASSERT_GE (w, -1e-9) << "table " << table << " at " << i;
            ASSERT_LE (w, (halfRange ? 0.5 : 1.0) + 1e-9) << "table " << table << " at " << i;
        }
    }
}

TEST (TimeWarpTables, IndexAndInputOutsideTheirRangesReadTheNearestTable)
{
    const juce::SharedResourcePointer<TimeWarpTables> warp;

    EXPECT_DOUBLE_EQ (warp->read (-5, 0.3), warp->read (0, 0.3));
    // 99 is the last table, so larger indices read that one.
    EXPECT_DOUBLE_EQ (warp->read (1000, 0.3), warp->read (99, 0.3));
    EXPECT_DOUBLE_EQ (warp->read (12, 7.0), warp->read (12, 1.0));
    // NaN counts as the start of the note.
    EXPECT_DOUBLE_EQ (warp->read (12, std::nan ("")), warp->read (12, 0.0));
}

TEST (TimeWarpTables, IsBuiltOncePerProcessAndFreedWithItsLastHolder)
{
    const int before = TimeWarpTables::getLiveCount();
    {
        const juce::SharedResourcePointer<TimeWarpTables> first, second;
        EXPECT_EQ (&*first, &*second);
        // Something else in the process may already hold the tables, so the count is compared with
        // the one taken before. From zero, two pointers raise it to one, because they share one
        // object.
        EXPECT_EQ (TimeWarpTables::getLiveCount(), before == 0 ? 1 : before);
    }
    EXPECT_EQ (TimeWarpTables::getLiveCount(), before);
}

TEST (StepVoiceFadeCurves, EndFadeStepsDownOverTheLastTenthAndRollWindowPeaksMidway)
{
    const juce::SharedResourcePointer<SyncRateTable> table;
    struct Case { SyncRateTable::Curve curve; float x; float expected; };
    // The fade is still at full level on 0.9 and down to 0.04 just before the end.
    const Case cases[] = {
        { SyncRateTable::endFadeCurve, 0.5f, 1.0f },
        { SyncRateTable::endFadeCurve, 0.9f, 1.0f },
        { SyncRateTable::endFadeCurve, 254.0f / 255.0f, 0.04f },
        { SyncRateTable::endFadeCurve, 1.0f, 0.0f },
        { SyncRateTable::rollWindowCurve, 0.0f, 0.0f },
        { SyncRateTable::rollWindowCurve, 0.25f, 0.8122524f },
        { SyncRateTable::rollWindowCurve, 0.5f, 1.0f },
    };

    for (const auto& c : cases)
        EXPECT_NEAR (table->read (c.curve, c.x), c.expected, 1e-3f) << "curve " << c.curve << " at " << c.x;
}
} // namespace
