/*
 * Checks the column of track units at the side of the main panel: size, direction, mute and solo
 * for each pattern, and name and focus for each track. The fixture binds a main panel to a fresh
 * state; the tests then work a unit's controls and read the state, or change the state and bind or
 * refresh again. Sizes and switches sit in a node for each pattern below the step track, while
 * names sit in the settings track and hold for every pattern. Clicks, menus and editors answer by
 * message or timer, so some tests run the message loop or fire the timer by hand.
 */
#include "gui/grid/GridMainPanel.h"
#include "gui/grid/GridTrkSettingPanel.h"

#include "gui/grid/GridTestHelpers.h"

namespace
{
// Holds the state before the panel, as the panel is built from its model. The first binding
// happens in the constructor, so a test starts with the defaults of pattern 0 already written.
struct GridTrackColumn : ::testing::Test
{
    GridTrackColumn()
    {
        panel.setSize (1280, 800);
        panel.setModelTree (grid.root);
    }

    // Looks up the node without making it. Patterns count from 1 in the name, so pattern 0 is
    // "dirsizetree1".
    juce::ValueTree sizeNode (int track, int pattern)
    {
        return grid.stepTrack (track).getChildWithName ("dirsizetree" + juce::String (pattern + 1));
    }

    GridTrkUnitPanel& unit (int t) { return panel.getTrackColumn().getUnit (t); }

    gridtest::GridModel grid;
    GridMainPanel panel { grid.model, {} };
};
} // namespace

TEST_F (GridTrackColumn, TheFirstBindingWritesEachTracksDefaults)
{
    for (int t = 0; t < 16; ++t)
    {
        const auto node = sizeNode (t, 0);
        ASSERT_TRUE (node.isValid()) << "dirsizetree1 of track " << t;

        // The middle letter is the track's, so track 1 stores "A_B_a" to "A_B_d".
        const auto stem = "A_" + juce::String::charToString ((juce::juce_wchar) ('A' + t)) + "_";
        // The size is stored as the last step's index, so 15 stands for 16 steps, and the slider's
        // text adds the one.
        EXPECT_EQ ((int) node[stem + "a"], 15);
        EXPECT_EQ ((int) node[stem + "b"], 0);
        EXPECT_FALSE ((bool) node[stem + "c"]);
        EXPECT_FALSE ((bool) node[stem + "d"]);
        EXPECT_EQ (node.getNumProperties(), 4);
    }

    EXPECT_FALSE (sizeNode (0, 1).isValid()) << "only the current pattern's node";
    EXPECT_EQ (unit (3).getSizeSlider().getValue(), 15.0);
    EXPECT_EQ (unit (3).getSizeSlider().getTextFromValue (15.0), "16");
    EXPECT_EQ (unit (3).getDirectionSlider().getTextFromValue (3.0), "><2");
}

TEST_F (GridTrackColumn, AMuteInOnePatternLeavesTheOthers)
{
    unit (1).getMuteButton().setToggleState (true, juce::sendNotificationSync);
    EXPECT_TRUE ((bool) sizeNode (1, 0)["A_B_c"]);
    // The switch has to be stored as a bool; a number 1 would pass the line above but not this
    // one.
    EXPECT_TRUE (sizeNode (1, 0)["A_B_c"].isBool());

    // This only sets the numbers in the model. The panel does not hear of it and has to be
    // refreshed before its units show and edit the other pattern.
    grid.selectPattern (0, 1);
    panel.refreshForPattern();
    EXPECT_FALSE (unit (1).getMuteButton().getToggleState()) << "pattern 1's own switch";

    // Pattern 1 now has its own node, "dirsizetree2"; the next lines check that neither node took
    // the other's values.
    unit (1).getSizeSlider().setValue (7.0);
    EXPECT_EQ ((int) sizeNode (1, 1)["A_B_a"], 7);
    EXPECT_EQ ((int) sizeNode (1, 0)["A_B_a"], 15);
    EXPECT_TRUE ((bool) sizeNode (1, 0)["A_B_c"]);
    EXPECT_FALSE ((bool) sizeNode (1, 1)["A_B_c"]);

    grid.selectPattern (0, 0);
    panel.refreshForPattern();
    EXPECT_TRUE (unit (1).getMuteButton().getToggleState());
}

TEST_F (GridTrackColumn, RenamingStoresTheNameAndAnEmptyTextChangesNothing)
{
    auto& focus = unit (2).getFocusButton();
    // The window is built straight on the focus button and committed by hand, so the test needs no
    // mouse and no open editor.
    TrkRenameWndw window (focus);
    EXPECT_EQ (window.getEditor().getTextToShowWhenEmpty(), "TRK 3") << "each track's own hint";

    window.getEditor().setText ("Kick");
    window.commit();
    EXPECT_EQ (grid.settingsTrack (2)["trkname"].toString(), "Kick");
    EXPECT_EQ (focus.getButton().getButtonText(), "Kick");
    EXPECT_EQ ((int) grid.gridTree().getChildWithName ("gridtrksettingtree")["focustrk"], 2) << "renaming focuses the track";

    window.getEditor().setText ("");
    window.commit();
    EXPECT_EQ (grid.settingsTrack (2)["trkname"].toString(), "Kick");
    EXPECT_EQ (focus.getButton().getButtonText(), "Kick");

    // A unit given no name stores the track number as text, so the property is still there
    // afterwards.
    unit (2).setTrackName ({});
    EXPECT_EQ (grid.settingsTrack (2)["trkname"].toString(), "TRK 3") << "stored as the track number";
}

TEST_F (GridTrackColumn, StoredNamesShowOnTheFocusButtons)
{
    grid.settingsTrack (6).setProperty ("trkname", "Clap", nullptr);
    // The name was written after the fixture's binding; binding again is what brings it onto the
    // button.
    panel.setModelTree (grid.root);
    EXPECT_EQ (unit (6).getFocusButton().getButton().getButtonText(), "Clap");
    EXPECT_EQ (unit (7).getFocusButton().getButton().getButtonText(), "TRK 8");
}

TEST_F (GridTrackColumn, ALeftClickOnTheFocusButtonFocusesItsTrack)
{
    auto& focus = unit (9).getFocusButton();
    focus.mouseDown (gridtest::eventAt (focus, { 3, 3 }));

    EXPECT_TRUE (focus.getButton().getToggleState());
    // Track 0's button must be off, as one track has the focus at a time, and the tab of the main
    // panel follows.
    EXPECT_FALSE (unit (0).getFocusButton().getButton().getToggleState());
    EXPECT_EQ (panel.getTrackTabs().getCurrentTabIndex(), 9);

    // Without an editor the rename window has nowhere to open.
    focus.mouseDown (gridtest::eventAt (focus, { 3, 3 }, widgettest::right));
}

TEST_F (GridTrackColumn, TheTrackMenuRunsRowOperationsOverTheTracksSteps)
{
    // Size 7 makes step 7 the last of eight, so the operation below may place no block that starts
    // beyond it.
    unit (4).getSizeSlider().setValue (7.0);

    {
        GridTrkPopupMenuPanel menu (4, unit (4));
        menu.getButton (0).triggerClick();
        testhelpers::deliverPendingMessages();   // the click arrives as a message

        for (const auto& b : panel.getBlockGrid().getBlocks().row (4))
            EXPECT_LE (b.start, 7);
        EXPECT_EQ (panel.getBlockGrid().getLastRow(), 4);

        // Called directly, the operation takes effect before the call returns, so no message has
        // to be delivered before the row is counted.
        menu.runOperation (1);
        EXPECT_EQ (panel.getBlockGrid().getBlocks().numBlocks (4), 0);
    }

    // Closing the menu turns the menu button off a moment later.
    unit (4).getMenuButton().setToggleState (true, juce::dontSendNotification);
    {
        GridTrkPopupMenuPanel menu (4, unit (4));
    }
    // The menu's destruction at the end of the block above started this timer. The button stays on
    // until it fires.
    EXPECT_TRUE (unit (4).isTimerRunning (GridTrkUnitPanel::menuTimer));
    unit (4).timerCallback (GridTrkUnitPanel::menuTimer);
    EXPECT_FALSE (unit (4).getMenuButton().getToggleState());

    // Without an editor the menu does not open and its button stays off.
    unit (4).getMenuButton().triggerClick();
    testhelpers::deliverPendingMessages();   // the click comes as a message
    EXPECT_FALSE (unit (4).getMenuButton().getToggleState());
}

TEST_F (GridTrackColumn, AMenuOutlivingItsUnitDoesNothing)
{
    // A second panel on the same state; track D's row holds blocks that
    // every operation would move or clear.
    auto other = std::make_unique<GridMainPanel> (grid.model, GridUnitThumbnails {});
    other->setSize (1280, 800);
    other->setModelTree (grid.root);
    // The blocks are written after the panel was bound, which is why they are loaded by hand
    // below. Without that the panel would not have them, and an operation on an empty row would
    // prove nothing.
    auto blocks = grid.gridTree().getChildWithName ("gridptrnmaintree").getOrCreateChildWithName ("gridptrn1", nullptr);
    blocks.setProperty ("Y_G_1", "3_4_1", nullptr);
    blocks.setProperty ("Y_G_2", "3_9_1", nullptr);
    other->getBlockGrid().loadBlocks();
    // A deep copy, since a second handle to the same node would change along with it and always
    // compare equal.
    const auto before = grid.gridTree().createCopy();

    auto orphan = std::make_unique<GridTrkPopupMenuPanel> (3, other->getTrackColumn().getUnit (3));
    // Takes the unit away while the menu still exists. The four operations and the menu's own end
    // must then find nothing to act on.
    other.reset();
    for (int op = 0; op < 4; ++op)
        orphan->runOperation (op);
    orphan.reset();
    // Gives timers and messages started by the menu's end time to arrive before the states are
    // compared.
    ASSERT_TRUE (testhelpers::runUntilEarlierTimersFired (30));

    EXPECT_TRUE (grid.gridTree().isEquivalentTo (before)) << "no block moved or cleared";
}

TEST_F (GridTrackColumn, TheStepEditButtonOpensTheTracksEditor)
{
    unit (6).getStepEditButton().triggerClick();
    ASSERT_TRUE (testhelpers::runMessageLoopUntil ([&] { return panel.getStepEditor() != nullptr; }, 5000));
    EXPECT_EQ (panel.getStepEditor()->getTrack(), 6);
    // The editor opens below the pattern area, with a gap of 2 pixels.
    EXPECT_EQ (panel.getStepEditor()->getY(), panel.getPatternArea().getBottom() + 2);
}

TEST (GridTrackUnitLayout, PlacesEverythingInsideTheUnit)
{
    for (const auto size : { juce::Point<float> (276.0f, 26.0f), juce::Point<float> (180.0f, 30.0f), juce::Point<float> (0.0f, 0.0f) })
    {
        const auto l = GridTrkUnitPanel::layoutFor (size.x, size.y);
        // A hundredth of a pixel is added for float rounding, and a size of zero counts as 1.
        const juce::Rectangle<float> unit (0.0f, 0.0f, juce::jmax (size.x, 1.0f) + 0.01f, juce::jmax (size.y, 1.0f) + 0.01f);

        // Listed in the order from left to right, because the overlap check below compares
        // neighbours in this list.
        std::vector<juce::Rectangle<float>> all { l.focus, l.sample, l.size, l.direction };
        all.insert (all.end(), l.buttons.begin(), l.buttons.end());

        for (const auto& r : all)
        {
            EXPECT_GE (r.getWidth(), 0.0f) << size.toString();
            EXPECT_GE (r.getHeight(), 0.0f) << size.toString();
            if (size.x > 0.0f)
            {
                EXPECT_TRUE (unit.contains (r)) << r.toString() << " in " << size.toString();
            }
        }

        for (size_t i = 0; i + 1 < all.size(); ++i)
            EXPECT_LE (all[i].getRight(), all[i + 1].getX() + 0.01f) << "left to right, no overlap: " << i;
    }
}

TEST (GridTrackMenuLayout, TwoRowsOfCommandsAndTheArrowsSideBySide)
{
    // The column is not bound to a state; the menu only needs a unit to be built on.
    GridTrkSettingPanel column ({});
    GridTrkPopupMenuPanel menu (0, column.getUnit (0));
    menu.setSize (108, 68);

    // w' = 100, h' = 60, m = m2 = 19.
    EXPECT_EQ (menu.getButton (0).getBounds(), juce::Rectangle<int> (4, 6, 100, 15));
    // The rows start 19 apart, at 6, 25 and 44. In the third, two arrows of 49 with a gap of 2
    // fill the 100 pixels: 4 to 53 and 55 to 104.
    EXPECT_EQ (menu.getButton (1).getBounds(), juce::Rectangle<int> (4, 25, 100, 15));
    EXPECT_EQ (menu.getButton (2).getBounds(), juce::Rectangle<int> (4, 44, 49, 18));
    EXPECT_EQ (menu.getButton (3).getBounds(), juce::Rectangle<int> (55, 44, 49, 18));
}
