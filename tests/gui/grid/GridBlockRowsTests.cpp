/*
 * Exercises the grid's block model without any component: edits go in through apply, load and
 * rowOperation, and the rows are read back. A row keeps its blocks in the order they were added,
 * not sorted by cell, so the expected lists of starts depend on order. Longer drags and stored
 * lengths end up as blocks one cell long, with at most one block on a cell and 32 in a row.
 */
#include "gui/grid/GridBlockRows.h"

#include <gtest/gtest.h>

namespace
{
using Mode = GridBlockRows::Mode;

std::vector<int> startsOf (const GridBlockRows& rows, int r)
{
    std::vector<int> starts;
    for (const auto& b : rows.row (r))
        starts.push_back (b.start);
    return starts;
}

// A create drag from `from` to `to` on a row, as the block grid applies it.
void drag (GridBlockRows& rows, int row, int from, int to)
{
    // The sign of the length carries the drag's direction, so the row is filled from `from`
    // onwards either way.
    rows.apply ({ row, from, GridBlockRows::dragLength (from, to) }, Mode::create);
}
} // namespace

TEST (GridBlockRows, ADragCreatesOneSingleCellBlockPerCellInDragOrder)
{
    struct Case { int from, to; std::vector<int> starts; };
    const Case cases[] = {
        { 5, 8, { 5, 6, 7, 8 } },
        { 5, 2, { 5, 4, 3, 2 } },
        { 5, 5, { 5 } },
        { 0, 31, {} },
    };

    for (const auto& c : cases)
    {
        GridBlockRows rows;
        drag (rows, 3, c.from, c.to);

        auto expected = c.starts;
        // An empty list in the table stands for the full row, which is too long to write out
        // there.
        if (expected.empty())
            for (int i = 0; i < 32; ++i)
                expected.push_back (i);

        EXPECT_EQ (startsOf (rows, 3), expected) << c.from << " -> " << c.to;
        for (const auto& b : rows.row (3))
            EXPECT_EQ (b.length, 1);
    }
}

TEST (GridBlockRows, DragLengthCountsBothEnds)
{
    EXPECT_EQ (GridBlockRows::dragLength (5, 8), 4);
    // Leftward drags are negative and still count both end cells: 5 to 2 covers 5, 4, 3 and 2,
    // hence -4. A drag that stays on its cell gives 1 rather than 0, a length that apply refuses.
    EXPECT_EQ (GridBlockRows::dragLength (5, 2), -4);
    EXPECT_EQ (GridBlockRows::dragLength (5, 5), 1);
    EXPECT_EQ (GridBlockRows::dragLength (5, 6), 2);
    EXPECT_EQ (GridBlockRows::dragLength (5, 4), -2);
}

TEST (GridBlockRows, ACreateOnAnOccupiedCellDoesNothingWhileAMoveReplaces)
{
    GridBlockRows rows;
    rows.apply ({ 2, 7, 1 }, Mode::create);
    // The false return tells the caller that nothing changed.
    EXPECT_FALSE (rows.apply ({ 2, 7, 1 }, Mode::create));
    EXPECT_EQ (rows.numBlocks (2), 1);

    // A create over cells that hold blocks replaces them.
    rows.apply ({ 2, 6, 3 }, Mode::create);
    EXPECT_EQ (startsOf (rows, 2), (std::vector<int> { 6, 7, 8 }));

    EXPECT_TRUE (rows.apply ({ 2, 7, 1 }, Mode::move));
    // The move drops the block that was on cell 7 and adds the moved one at the end, so 7 comes
    // after 8.
    EXPECT_EQ (startsOf (rows, 2), (std::vector<int> { 6, 8, 7 }));
}

TEST (GridBlockRows, EditsOutsideTheGridChangeNothing)
{
    GridBlockRows rows;
    // Each edit breaks one limit: row below 0, row past 15, start below 0, start past 31, and a
    // length of zero.
    const GridBlockRows::Edit edits[] = { { -1, 3, 1 }, { 16, 3, 1 }, { 3, -1, 1 }, { 3, 32, 1 }, { 3, 4, 0 } };

    for (const auto& e : edits)
        EXPECT_FALSE (rows.apply (e, Mode::create)) << e.row << " " << e.start << " " << e.length;

    EXPECT_EQ (rows.totalBlocks(), 0);
    EXPECT_FALSE (rows.removeBlock (-1, 0));
    EXPECT_FALSE (rows.removeBlock (16, 0));
}

TEST (GridBlockRows, AStoredLengthIsSpreadIntoSingleCellBlocks)
{
    GridBlockRows rows;
    rows.load ({ "2_4_3" });

    EXPECT_EQ (startsOf (rows, 2), (std::vector<int> { 4, 5, 6 }));
    // Saving writes the spread blocks, so a stored length of 3 comes back as three values of
    // length 1.
    EXPECT_EQ (rows.storedValues(), (juce::StringArray { "2_4_1", "2_5_1", "2_6_1" }));
}

TEST (GridBlockRows, MalformedStoredValuesAreSkipped)
{
    struct Case { const char* text; std::vector<int> row0; };
    const Case cases[] = {
        { "0_3_1", { 3 } },
        { "0_3", {} },
        { "0_3_1_1", {} },
        { "-1_3_1", {} },
        { "16_3_1", {} },
        { "0_32_1", {} },
        { "0_-2_3", {} },
        { "0_3_-2", {} },
        { "0_3_0", {} },
        { "x_3_1", {} },
        { "0_3a_1", {} },
        { "0__1", {} },
        { "", {} },
        { " 0 _ 3 _ 1 ", { 3 } },
        { "0_30_5", { 30, 31 } },                         // cut at the row's end
        { "0_0_99999999999999999999", {} },               // cut to 32 cells, checked below
    };

    for (const auto& c : cases)
    {
        GridBlockRows rows;
        rows.load ({ c.text });

        // A length too large for an int is still held to the end of the row, which gives 32 blocks
        // instead of a skipped value.
        if (juce::String (c.text) == "0_0_99999999999999999999")
            EXPECT_EQ (rows.numBlocks (0), 32) << c.text;
        else
            EXPECT_EQ (startsOf (rows, 0), c.row0) << "\"" << c.text << "\"";

        // Equal totals show that no value ended up in a row other than 0.
        EXPECT_EQ (rows.totalBlocks(), rows.numBlocks (0)) << c.text;
    }
}

TEST (GridBlockRows, NoInputMakesMoreThan32BlocksARow)
{
    juce::StringArray many;
    // Starts run from 0 to 39 and lengths from 1 to 7, so the input mixes starts past the row's
    // end, overlapping spans and repeats.
    for (int i = 0; i < 500; ++i)
        many.add ("4_" + juce::String (i % 40) + "_" + juce::String (1 + i % 7));

    GridBlockRows rows;
    rows.load (many);
    EXPECT_LE (rows.numBlocks (4), 32);

    std::vector<int> starts = startsOf (rows, 4);
    // adjacent_find sees only neighbouring duplicates, so the starts have to be sorted first.
    std::sort (starts.begin(), starts.end());
    EXPECT_EQ (std::adjacent_find (starts.begin(), starts.end()), starts.end()) << "one block per cell";
}

TEST (GridBlockRows, RowShiftsWrapWithinTheTracksSteps)
{
    juce::Random random (1);

    struct Case { int op; std::vector<int> before, after; };
    const Case cases[] = {
        { GridBlockRows::shiftRight, { 0, 15 }, { 1, 0 } },
        { GridBlockRows::shiftLeft, { 0, 15 }, { 15, 14 } },
        { GridBlockRows::shiftRight, { 20 }, { 5 } },
        { GridBlockRows::shiftRight, { 0, 16 }, { 1 } },   // two blocks onto one step keep one
        { GridBlockRows::shiftLeft, {}, {} },
    };

    for (const auto& c : cases)
    {
        GridBlockRows rows;
        for (int s : c.before)
            rows.apply ({ 6, s, 1 }, Mode::create);

        // 15 is the last step, so shifts wrap at 16: 15 goes right to 0 and 0 goes left to 15. A
        // block past the last step is folded in as well: (20 + 1) mod 16 = 5.
        rows.rowOperation (c.op, 15, 6, random);
        EXPECT_EQ (startsOf (rows, 6), c.after) << "op " << c.op;
    }
}

TEST (GridBlockRows, RandomizeFillsOnlyTheTracksStepsAndResetEmpties)
{
    GridBlockRows rows;
    // Cells 20 to 22 lie past the last step, 7, so these blocks would break the check below if
    // randomize kept them.
    rows.apply ({ 1, 20, 3 }, Mode::create);
    rows.apply ({ 2, 0, 1 }, Mode::create);

    juce::Random random (42);
    rows.rowOperation (GridBlockRows::randomize, 7, 1, random);

    EXPECT_GT (rows.numBlocks (1), 0);
    for (const auto& b : rows.row (1))
        EXPECT_LE (b.start, 7);

    rows.rowOperation (GridBlockRows::reset, 7, 1, random);
    EXPECT_EQ (rows.numBlocks (1), 0);
    EXPECT_EQ (rows.numBlocks (2), 1) << "other rows untouched";
}
