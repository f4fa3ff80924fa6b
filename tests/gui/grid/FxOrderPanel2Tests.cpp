#include "gui/grid/FxOrderPanel2.h"

#include "gui/grid/GridTestHelpers.h"

namespace
{
// Notes the requested moves without changing any order, so a test can check the exact indices and
// the side a drop asked for.
struct RecordingRows : DraggableListBoxItemData
{
    int getItemCount() override { return 4; }
    void drawItem (int, juce::Graphics&, juce::Rectangle<int>) override {}
    void moveItemBefore (int from, int to) override { moves.push_back ({ from, to, false }); }
    void moveItemAfter (int from, int to) override { moves.push_back ({ from, to, true }); }

    struct Move { int from, to; bool after; };
    std::vector<Move> moves;
};
} // namespace

TEST (OrderList, ADropOnTheLowerHalfMovesAfterTheUpperHalfBefore)
{
    RecordingRows rows;
    juce::ListBox list;
    DraggableListBoxItem target (list, rows, 0), source (list, rows, 2);
    target.setSize (100, 24);

    // The row is 24 high with its middle at 12, so y = 18 means after and y = 3 means before.
    target.itemDragEnter ({ DraggableListBoxItem::dragDescription, &source, { 50, 18 } });
    EXPECT_TRUE (target.insertsAfter());
    target.itemDropped ({ DraggableListBoxItem::dragDescription, &source, { 50, 18 } });
    target.itemDragMove ({ DraggableListBoxItem::dragDescription, &source, { 50, 3 } });
    EXPECT_TRUE (target.insertsBefore());
    target.itemDropped ({ DraggableListBoxItem::dragDescription, &source, { 50, 3 } });

    ASSERT_EQ (rows.moves.size(), 2u);
    EXPECT_TRUE (rows.moves[0].after);
    EXPECT_FALSE (rows.moves[1].after);
    EXPECT_EQ (rows.moves[0].from, 2);
    EXPECT_EQ (rows.moves[0].to, 0);
    EXPECT_FALSE (target.insertsAfter() || target.insertsBefore()) << "a drop clears the lines";

    // Something that is not a row changes nothing; a drag that leaves clears the lines.
    juce::Component stranger;
    target.itemDropped ({ "slice", &stranger, { 50, 3 } });
    EXPECT_EQ (rows.moves.size(), 2u);
    target.itemDragEnter ({ DraggableListBoxItem::dragDescription, &source, { 50, 3 } });
    target.itemDragExit ({ DraggableListBoxItem::dragDescription, &source, { 50, 3 } });
    EXPECT_FALSE (target.insertsAfter() || target.insertsBefore());
}

TEST (OrderList, FourRowsFillTheListAndMovesReorderThem)
{
    FxOrderPanel panel;
    panel.setSize (80, 100);
    // Two pixels are left free above and below: (100 - 4) / 4 = 24 for each of the four rows.
    EXPECT_EQ (panel.getRowHeight(), 24);
    EXPECT_EQ (panel.getList().getBounds(), juce::Rectangle<int> (1, 2, 78, 96));

    panel.getData().moveItemAfter (2, 0);
    // The panel starts as TILT, COMP, LOFI, DRIVE; row 2 moves to just after row 0.
    EXPECT_EQ (panel.getOrder(), juce::StringArray ({ "TILT", "LOFI", "COMP", "DRIVE" }));
    panel.getData().moveItemBefore (3, 0);
    EXPECT_EQ (panel.getOrder(), juce::StringArray ({ "DRIVE", "TILT", "LOFI", "COMP" }));
    // Row 9 does not exist, and the request must not add or lose a row.
    panel.getData().moveItemBefore (9, 0);
    EXPECT_EQ (panel.getOrder().size(), 4);
}

TEST (GridOrderStrip, TheLastTrackStoresItsOrderInItsOwnNode)
{
    gridtest::GridModel grid;
    FxOrderPanel2 strip (15);
    strip.setSize (40, 160);
    strip.setTree (grid.root);
    EXPECT_EQ (strip.getOrderKey().toString(), "X_P_Z_a");

    // Calling the timer callback directly saves the order at once.
    strip.timerCallback (FxOrderPanel2::saveTimer);
    EXPECT_EQ (grid.settingsTrack (15)["X_P_Z_a"].toString(), "TB:1 2 3 4");
    // The neighbouring track must stay untouched, under this strip's key as well as under the
    // other one.
    EXPECT_FALSE (grid.settingsTrack (14).hasProperty ("X_P_Z_a"));
    EXPECT_FALSE (grid.settingsTrack (14).hasProperty ("X_O_Z_a"));

    // A stored order is shown when bound again; a damaged one shows the default.
    grid.settingsTrack (15).setProperty ("X_P_Z_a", "TB:4 3 2 1", nullptr);
    strip.setTree (grid.root);
    EXPECT_EQ (strip.getToolbar().toString(), "TB:4 3 2 1");
    grid.settingsTrack (15).setProperty ("X_P_Z_a", "TB:9 9", nullptr);
    strip.loadOrderFromTree();
    EXPECT_EQ (strip.getToolbar().toString(), "TB:1 2 3 4");
    EXPECT_EQ (FxOrderPanel2::captionFor (4), "RING");
}
