/*
 * Checks the layout arithmetic of several small step-mode widgets and a slicer menu bar at worked
 * sizes, some of them too small to hold their contents, and the way choices pass between buttons
 * and stored values. Most widgets stand alone; the track selector is put into a full step panel
 * because its choice ends up in that panel's tree. Work that would wait for a message or a timer
 * is driven by hand, by delivering pending messages or by calling the callback, so the order of
 * those calls matters.
 */
#include "gui/step/InactiveStepWidgets.h"
#include "gui/slicer/SlicerMenuPanel.h"

#include "gui/grid/GridTestHelpers.h"
#include "gui/step/StepTestHelpers.h"

// The row keeps 3 pixels free at each side: (102 - 6) / 6 = 16 per button, the last one ending at
// 99.
TEST (DirButtonRow, SixButtonsSideBySideAndOnlyTheSixChoicesSelect)
{
    DirButton row;
    row.setSize (102, 20);
    for (int i = 0; i < DirButton::numChoices; ++i)
        EXPECT_EQ (row.getButton (i).getBounds(), juce::Rectangle<int> (3 + 16 * i, 1, 16, 18)) << i;

    // Narrower than its own margins, the row must give widths of zero, not negative ones.
    row.setSize (2, 2);
    EXPECT_EQ (row.getButton (5).getWidth(), 0);

    juce::ValueTree tree ("stepmodetree");
    row.setTree (tree, "dir");
    // Tree to button takes two steps: the pending message first, then the timer tick that shows
    // the choice. Button to tree, further down, is immediate.
    tree.setProperty ("dir", 4, nullptr);
    steptest::deliverPendingMessages();
    row.timerCallback (0);
    EXPECT_EQ (row.getCurrentChoice(), 4);
    EXPECT_TRUE (row.getButton (4).getToggleState());

    auto& first = row.getButton (1);
    first.setToggleState (true, juce::dontSendNotification);
    // The button was toggled silently, so this call is the one that stores its index in the tree.
    row.buttonClicked (&first);
    EXPECT_EQ ((int) tree["dir"], 1);
}

namespace
{
using TrackSelectorRow = steptest::StepPanelFixture;
}

TEST_F (TrackSelectorRow, ATrackValueLightsItsButtonAndSelectsTheTrack)
{
    panel.setModelTree (processor.modelTree);

    TrkButton selector;
    panel.addAndMakeVisible (selector);
    selector.setSize (102, 20);
    EXPECT_EQ (selector.getButton (0).getBounds(), juce::Rectangle<int> (1, 1, 20, 18));

    // Button 3 is lit as a marker: as long as it stays lit, a value has selected nothing.
    selector.getButton (3).setToggleState (true, juce::dontSendNotification);
    selector.getTrackSlider().setValue (-1.0, juce::dontSendNotification);
    selector.handleAsyncUpdate();
    EXPECT_TRUE (selector.getButton (3).getToggleState()) << "-1 leaves the buttons";

    for (double v : { 5.0, 11.0, -4.0 })
    {
        // Written through the value object because Slider::setValue would first limit the number
        // to the slider's range. None of the three values names a track, so the marker stays.
        selector.getTrackSlider().getValueObject() = v;
        selector.handleAsyncUpdate();
        EXPECT_TRUE (selector.getButton (3).getToggleState()) << v;
    }

    selector.getTrackSlider().setValue (2.0, juce::dontSendNotification);
    selector.handleAsyncUpdate();
    // Choosing a track must also put out the button lit before, so every button is checked.
    for (int i = 0; i < TrkButton::numTracks; ++i)
        EXPECT_EQ (selector.getButton (i).getToggleState(), i == 2) << i;
    EXPECT_EQ (selector.getCurrentTrack(), 2);
    EXPECT_TRUE ((bool) stepTree()["B_H_C_w"]) << "selectEditTrack (2, true) stores the edit track";
    EXPECT_FALSE ((bool) stepTree()["B_H_B_w"]);

    panel.removeChildComponent (&selector);
}

TEST (ConnectLaneStrip, ShiftsLeaveTheFirstStepAndOtherOperationsDoNothing)
{
    gridtest::GridModel grid;
    ConnectLane lane (grid.model);
    lane.setSize (1000, 30);
    // The cells take a fixed 928 pixels at the right: 1000 - 928 = 72.
    EXPECT_EQ (lane.cells.getBounds(), juce::Rectangle<int> (72, 0, 928, 30));
    EXPECT_EQ (lane.getCaptionArea(), juce::Rectangle<int> (6, 3, 29, 24));

    // Writes the cells as sixteen digits, step 0 first, so a whole lane compares as one string.
    const auto states = [&lane]
    {
        juce::String s;
        for (int i = 0; i < Mbutton::numCells; ++i)
            s << (lane.cells.getCell (i).getToggleState() ? "1" : "0");
        return s;
    };

    for (int i : { 0, 1, 15 })
        lane.cells.getCell (i).setToggleState (true, juce::dontSendNotification);
    EXPECT_EQ (states(), "1100000000000001");

    // Steps 1 to 15 rotate as a ring of fifteen and step 0 is left out. With 0, 1 and 15 on, a
    // right shift moves 1 to 2 and 15 to 1, giving 0, 1 and 2. Operation 2 is the left shift and
    // undoes it; 0 and 1 change nothing.
    lane.applyLaneOperation (3);
    EXPECT_EQ (states(), "1110000000000000") << "right: step 15 wraps to step 1, step 0 stays";
    lane.applyLaneOperation (2);
    EXPECT_EQ (states(), "1100000000000001");
    lane.applyLaneOperation (0);
    lane.applyLaneOperation (1);
    EXPECT_EQ (states(), "1100000000000001");

    lane.setSize (0, 0);
    EXPECT_TRUE (lane.cells.getBounds().isEmpty());
}

TEST (StepLightStrip, FiveRowsOfSixteenRightAligned)
{
    StepMode_LedPanel2 strip;
    strip.setSize (600, 300);
    EXPECT_EQ (strip.getLed (0, 0), juce::Rectangle<float> (8.0f, 4.0f, 42.0f, 1.0f)) << "narrower than 928: from x = 8";
    // Columns are 928 / 16 = 58 apart. At this height rows are 50 apart, so row 4 lies at 4 + 200
    // = 204.
    EXPECT_EQ (strip.getLed (4, 15), juce::Rectangle<float> (8.0f + 58.0f * 15.0f, 204.0f, 42.0f, 1.0f));

    strip.setSize (1000, 100);
    // 1000 - 928 + 8 = 80, the right-aligned start plus the same inset of 8.
    EXPECT_EQ (strip.getLed (0, 0).getX(), 80.0f);
    EXPECT_EQ (strip.getLed (2, 0).getY(), 104.0f) << "rows beyond the height start at its end";
}

TEST (LanePopups, RowsAndLayouts)
{
    PrmAddPopup add;
    add.setSize (120, 230);
    EXPECT_EQ (add.getButton (0).getBounds(), juce::Rectangle<int> (2, 5, 116, 17));
    // Ten rows of 19 lie above this button, with one extra pixel of inset.
    EXPECT_EQ (add.getButton (10).getBounds(), juce::Rectangle<int> (2, 4 + 190 + 1, 116, 17));
    add.setSize (120, 60);
    EXPECT_EQ (add.getButton (10).getHeight(), 0) << "rows past the height are empty";

    // 108 × 108: W = H = 100, half 50; rows 33, 33, 34.
    PrmLanePopupMenuPanel one (1);
    one.setSize (108, 108);
    using B = PrmLanePopupMenuPanel;
    // Each button is 4 lower than its row, 2 above and 2 below: 33 - 4 = 29, and 30 in the last
    // row of 34. Two buttons sharing a row get 50 - 1 = 49 each, the right one starting at 4 + 50
    // + 1 = 55.
    EXPECT_EQ (one.getButton (B::A1).getBounds(), juce::Rectangle<int> (4, 6, 100, 29));
    EXPECT_EQ (one.getButton (B::A2).getBounds(), juce::Rectangle<int> (4, 39, 100, 29));
    EXPECT_EQ (one.getButton (B::A3).getBounds(), juce::Rectangle<int> (4, 72, 49, 30));
    EXPECT_EQ (one.getButton (B::A4).getBounds(), juce::Rectangle<int> (55, 72, 49, 30));

    PrmLanePopupMenuPanel four (4);
    four.setSize (108, 108);
    // This layout has rows of 20, so the buttons are 16 high; C4 is in the fourth row and A3 in
    // the fifth.
    EXPECT_EQ (four.getButton (B::C4).getBounds(), juce::Rectangle<int> (55, 6 + 60, 49, 16));
    EXPECT_EQ (four.getButton (B::A3).getY(), 6 + 80);

    PrmLanePopupMenuPanel other (3);
    other.setSize (108, 108);
    EXPECT_TRUE (other.getButton (B::A1).getBounds().isEmpty()) << "an unknown layout places nothing";
}

TEST (SlicerMenuBar, TheUnitSelectorTakesAFifthUnderTheLine)
{
    SlicerMenuPanel bar;
    bar.setSize (501, 41);
    // The margins of 4.5 leave 501 - 9 = 492 by 41 - 9 = 32. A fifth of 492 is 98.4, so the
    // expected box is rounded to whole pixels.
    EXPECT_EQ (bar.getUnitSelector().getBounds(), juce::Rectangle<float> (4.5f, 4.5f, 0.2f * 492.0f, 32.0f).toNearestInt());
    EXPECT_EQ (bar.getLine().getPath().getBounds(), juce::Rectangle<float> (0.0f, 0.5f, 500.0f, 1.0f));
}
