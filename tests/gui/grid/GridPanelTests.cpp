/*
 * Drives the block grid with made-up mouse events and checks the blocks it then holds and the
 * properties it writes to the pattern tree. A mouse edit changes the blocks at once but reaches
 * the tree only when the save timer fires, which the fixture does by hand; row operations write
 * without that delay. The last test covers the constrainer that snaps a dragged overlay to whole
 * cells.
 */
#include "gui/grid/GridPanel.h"

#include "gui/grid/GridTestHelpers.h"

using gridtest::eventAt;

namespace
{
// A block grid 320 × 160 at (40, 30) of its parent: cells 10 × 10.
struct GridBlockGrid : ::testing::Test
{
    GridBlockGrid()
    {
        parent.setSize (400, 220);
        parent.addAndMakeVisible (grid);
        // These cells are in the parent's coordinates, offset by (40, 30); the grid turns them
        // into its own, as the first test checks.
        grid.setCellRows (gridcells::cellsOf ({ 40.0f, 30.0f, 320.0f, 160.0f }));
        grid.setBounds (40, 30, 320, 160);
        grid.setPatternTree (patterns);
    }

    static juce::Point<int> centreOf (int row, int cell) { return { cell * 10 + 5, row * 10 + 5 }; }

    void click (int row, int cell, juce::ModifierKeys mods = widgettest::left)
    {
        grid.mouseDown (eventAt (grid, centreOf (row, cell), mods));
        grid.mouseUp (eventAt (grid, centreOf (row, cell), mods));
    }

    void drag (juce::Point<int> from, juce::Point<int> to)
    {
        grid.mouseDown (eventAt (grid, from));
        // The press position is passed along because a JUCE mouse event carries its mouse-down
        // point beside the current one.
        grid.mouseDrag (eventAt (grid, to, widgettest::left, true, from));
        grid.mouseUp (eventAt (grid, to, widgettest::left, true, from));
    }

    void save()
    {
        EXPECT_TRUE (grid.isTimerRunning (GridPanel::saveTimer)) << "a save is scheduled";
        // Calls the timer's callback directly instead of waiting for the delay; the check above
        // fails if the edit never started the timer.
        grid.timerCallback (GridPanel::saveTimer);
    }

    std::vector<int> startsIn (int row) const
    {
        std::vector<int> starts;
        for (const auto& b : grid.getBlocks().row (row))
            starts.push_back (b.start);
        return starts;
    }

    juce::StringArray stored (int pattern = 0) const
    {
        juce::StringArray values;
        // Node names count from 1, so pattern 0 is gridptrn1. A missing child gives an invalid
        // tree without properties, and the list stays empty.
        const auto node = patterns.getChildWithName ("gridptrn" + juce::String (pattern + 1));
        for (int i = 0; i < node.getNumProperties(); ++i)
            values.add (node.getPropertyName (i).toString() + "=" + node[node.getPropertyName (i)].toString());
        return values;
    }

    juce::Component parent;
    GridPanel grid;
    juce::ValueTree patterns { "gridptrnmaintree" };
};
} // namespace

TEST_F (GridBlockGrid, TheCellsBecomeLocalAndTileTheGrid)
{
    const auto& rows = grid.getCellRows();
    EXPECT_EQ (rows[0][0], juce::Rectangle<float> (0.0f, 0.0f, 10.0f, 10.0f));
    EXPECT_EQ (rows[15][31].getBottomRight(), juce::Point<float> (320.0f, 160.0f));
    EXPECT_EQ (grid.getGridArea(), juce::Rectangle<int> (0, 0, 320, 160));

    EXPECT_EQ (grid.rowAt ({ 100, 0 }), 0);
    EXPECT_EQ (grid.rowAt ({ 100, 79 }), 7);
    EXPECT_EQ (grid.rowAt ({ 100, 80 }), 8);
    EXPECT_EQ (grid.rowAt ({ 100, 159 }), 15);
    // A cell's far edge belongs to the next one, so 79 is row 7 and 80 is row 8; past the last row
    // or cell the answer is -1.
    EXPECT_EQ (grid.rowAt ({ 100, 160 }), -1);
    EXPECT_EQ (grid.cellAt ({ 319, 5 }, 0), 31);
    EXPECT_EQ (grid.cellAt ({ 320, 5 }, 0), -1);
}

TEST_F (GridBlockGrid, AClickOnAnEmptyCellMakesABlockStoredAfterTheDelay)
{
    click (3, 12);
    EXPECT_EQ (startsIn (3), (std::vector<int> { 12 }));
    EXPECT_TRUE (stored().isEmpty()) << "not before the save";

    save();
    // The value holds row, start and length, and the number in the property's name counts the
    // blocks from 1.
    EXPECT_EQ (stored(), (juce::StringArray { "Y_G_1=3_12_1" }));
}

TEST_F (GridBlockGrid, DragsCreateABlockPerCellInEitherDirection)
{
    drag (centreOf (2, 5), centreOf (2, 8));
    EXPECT_EQ (startsIn (2), (std::vector<int> { 5, 6, 7, 8 }));

    drag (centreOf (6, 5), centreOf (6, 2));
    EXPECT_EQ (startsIn (6), (std::vector<int> { 5, 4, 3, 2 }));

    save();
    // Numbering runs on across the rows, lower rows first. Within a row it keeps the order of
    // creation, so the leftward drag is stored as 5, 4, 3, 2.
    EXPECT_EQ (stored(), (juce::StringArray { "Y_G_1=2_5_1", "Y_G_2=2_6_1", "Y_G_3=2_7_1", "Y_G_4=2_8_1",
                                             "Y_G_5=6_5_1", "Y_G_6=6_4_1", "Y_G_7=6_3_1", "Y_G_8=6_2_1" }));
}

TEST_F (GridBlockGrid, DragsPastEitherEndStopAtTheGrid)
{
    // One jump to x = 900 leaves the grid before any longer span was shown, so just the pressed
    // cell is filled. The stepped drag below reaches cell 30 first and therefore keeps 28 to 30.
    drag (centreOf (1, 28), { 900, 15 });
    EXPECT_EQ (startsIn (1), (std::vector<int> { 28 })) << "past the right end: the last span shown";

    grid.mouseDown (eventAt (grid, centreOf (4, 28)));
    grid.mouseDrag (eventAt (grid, centreOf (4, 30), widgettest::left, true, centreOf (4, 28)));
    grid.mouseDrag (eventAt (grid, { 900, 45 }, widgettest::left, true, centreOf (4, 28)));
    grid.mouseUp (eventAt (grid, { 900, 45 }));
    EXPECT_EQ (startsIn (4), (std::vector<int> { 28, 29, 30 }));

    // The left side behaves differently: a position before the grid counts as cell 0, so even a
    // single jump fills the cells down to it.
    drag (centreOf (5, 2), { -50, 55 });
    EXPECT_EQ (startsIn (5), (std::vector<int> { 2, 1, 0 })) << "past the left end: down to cell 0";
}

TEST_F (GridBlockGrid, ClickingABlockMovesItAndARightClickDeletesIt)
{
    click (2, 5);
    click (9, 20);

    // From (2, 5) onto the occupied (9, 20): the block there is replaced.
    drag (centreOf (2, 5), centreOf (9, 20));
    EXPECT_TRUE (startsIn (2).empty());
    EXPECT_EQ (startsIn (9), (std::vector<int> { 20 }));
    // The last row is the one the block was dropped on, not the one it came from.
    EXPECT_EQ (grid.getLastRow(), 9);

    // Dragged past the grid's corner: the overlay stops on the last cell.
    drag (centreOf (9, 20), { 2000, 2000 });
    EXPECT_TRUE (startsIn (9).empty());
    EXPECT_EQ (startsIn (15), (std::vector<int> { 31 }));
    // Puts the block back on (9, 20) for the deletion checks that follow.
    drag (centreOf (15, 31), centreOf (9, 20));

    click (9, 21, widgettest::right);
    EXPECT_EQ (startsIn (9), (std::vector<int> { 20 })) << "a right-click on an empty cell does nothing";
    click (9, 20, widgettest::right);
    EXPECT_TRUE (startsIn (9).empty());
    save();
    EXPECT_TRUE (stored().isEmpty());
    EXPECT_TRUE (patterns.getChildWithName ("gridptrn1").isValid()) << "an empty pattern keeps its node";

    // No blocks are left at this point, so one made by the double-click would show in the total.
    grid.mouseDoubleClick (eventAt (grid, centreOf (3, 3)));
    EXPECT_EQ (grid.getBlocks().totalBlocks(), 0);
}

TEST_F (GridBlockGrid, BlocksLoadCheckedAndSaveBackOneCellEach)
{
    juce::ValueTree node ("gridptrn1");
    node.setProperty ("Y_G_1", "2_4_3", nullptr);
    node.setProperty ("Y_G_7", "1_40_1", nullptr);
    node.setProperty ("junk", "abc", nullptr);
    node.setProperty ("Y_G_9", "3_-1_2", nullptr);
    node.setProperty ("Y_G_10", "0_31_9", nullptr);
    patterns.appendChild (node, nullptr);

    // Three of the five values are skipped: 1_40_1 starts past the row's end, abc is not a block
    // and 3_-1_2 starts before cell 0. Then 2_4_3 gives three blocks and 0_31_9 is cut to one,
    // which makes 4.
    grid.loadBlocks();
    EXPECT_FALSE (grid.isTimerRunning (GridPanel::saveTimer)) << "loading saves nothing";
    EXPECT_EQ (startsIn (2), (std::vector<int> { 4, 5, 6 }));
    EXPECT_EQ (startsIn (0), (std::vector<int> { 31 }));
    EXPECT_EQ (grid.getBlocks().totalBlocks(), 4);
    EXPECT_EQ (grid.getNumChildComponents(), 4) << "one component per block";

    grid.saveBlocks();
    // Saving rewrites the node: blocks go by ascending row, names are renumbered from Y_G_1, and
    // the old names and the junk property are gone.
    EXPECT_EQ (stored(), (juce::StringArray { "Y_G_1=0_31_1", "Y_G_2=2_4_1", "Y_G_3=2_5_1", "Y_G_4=2_6_1" }));
}

TEST_F (GridBlockGrid, RowOperationsSaveAtOnce)
{
    click (7, 0);
    click (7, 15);
    grid.rowOperation (GridBlockRows::shiftRight, 15, 7);
    // Read without firing the save timer. With 15 as the last step, 0 moves to 1 and 15 wraps to
    // 0, each block keeping its place in the order.
    EXPECT_EQ (stored(), (juce::StringArray { "Y_G_1=7_1_1", "Y_G_2=7_0_1" }));

    grid.rowOperation (GridBlockRows::shiftLeft, 15, 7);
    grid.rowOperation (GridBlockRows::shiftLeft, 15, 7);
    // Two shifts to the left take 1, 0 to 0, 15 and then to 15, 14.
    EXPECT_EQ (startsIn (7), (std::vector<int> { 15, 14 }));

    grid.rowOperation (GridBlockRows::randomize, 7, 4);
    for (int s : startsIn (4))
        EXPECT_LE (s, 7);
    // A row operation sets the last row too, without any mouse event on that row.
    EXPECT_EQ (grid.getLastRow(), 4);

    grid.rowOperation (GridBlockRows::reset, 7, 7);
    EXPECT_TRUE (startsIn (7).empty());
    grid.rowOperation (GridBlockRows::reset, 7, 16);   // no such row
}

TEST (GridOverlay, SnapsToWholeCellsInsideTheGrid)
{
    GridOverlayConstrainer c;
    c.limits = { 0, 0, 320, 160 };
    const auto rows = gridcells::cellsOf ({ 0.0f, 0.0f, 320.0f, 160.0f });
    for (size_t r = 0; r < rows.size(); ++r)
        for (const auto& cell : rows[r])
            c.cells[r].push_back (cell.toNearestInt());

    struct Case { juce::Rectangle<int> in; juce::Point<int> out; };
    const Case cases[] = {
        { { 13, 22, 10, 10 }, { 10, 20 } },    // the first cell whose centre is at or past the position
        { { 16, 26, 10, 10 }, { 20, 30 } },
        { { 10, 20, 10, 10 }, { 10, 20 } },
        { { -40, -40, 10, 10 }, { 0, 0 } },
        { { 900, 900, 10, 10 }, { 310, 150 } },
        { { 50, 50, 0, 10 }, { 50, 50 } },     // no size: left alone
    };

    for (const auto& k : cases)
    {
        auto b = k.in;
        // The four false flags say that no edge is being stretched, so this is a plain move. For x
        // = 13 the first centre not before it is 15, so it snaps to 10; x = 16 is past 15 and goes
        // to the next cell, 20. Positions beyond the grid end on the last cell, at (310, 150).
        c.checkBounds (b, {}, {}, false, false, false, false);
        EXPECT_EQ (b.getPosition(), k.out) << k.in.toString();
        EXPECT_EQ (b.getWidth(), k.in.getWidth());
    }
}
