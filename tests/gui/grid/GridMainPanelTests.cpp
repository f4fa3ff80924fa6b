/*
 * Tests the main grid panel: its layout through static functions that need no component, then its
 * behaviour on a panel bound to a model tree. Commands to the track panels travel as posted
 * messages, so those tests first swap spies into the sixteen track tabs, then trigger an action,
 * run the message loop and compare what the spies received. Focus and pattern changes are also
 * checked in the model.
 */
#include "gui/grid/GridMainPanel.h"

#include "gui/grid/GridTestHelpers.h"

namespace
{
struct GridMain : ::testing::Test
{
    GridMain()
    {
        panel.setSize (1280, 800);
        panel.setModelTree (grid.root);
    }

    // Puts a command spy in each of the sixteen track tabs.
    std::vector<gridtest::CommandSpy*> spyOnTrackPanels()
    {
        auto& tabs = panel.getTrackTabs();
        tabs.clearTabs();
        std::vector<gridtest::CommandSpy*> spies;

        for (int t = 0; t < 16; ++t)
        {
            // The last argument of addTab hands the spy to the tab component, which deletes it, so
            // the returned pointers hold only as long as these tabs do.
            spies.push_back (new gridtest::CommandSpy());
            tabs.addTab (juce::String (t), juce::Colours::transparentBlack, spies.back(), true);
        }

        return spies;
    }

    // Declared before the panel, whose initialiser uses grid.model: members are built in this
    // order and destroyed in reverse, so the model outlives the panel.
    gridtest::GridModel grid;
    GridMainPanel panel { grid.model, {} };
};
} // namespace

TEST (GridMainLayout, NoChildOverlapsAnotherAndTheCellsTileTheGrid)
{
    for (const auto size : { juce::Point<float> (1280.0f, 800.0f), juce::Point<float> (1000.0f, 640.0f) })
    {
        const auto l = GridMainPanel::layoutFor (size.x, size.y);

        // From top to bottom come the pattern panel, the grid with the track column on its left,
        // the track tabs, and a bottom strip shared by the master section and the modulation area.
        EXPECT_LE (l.patternPanel.getBottom(), l.grid.getY());
        EXPECT_LE (l.trackColumn.getRight(), l.grid.getX());
        EXPECT_EQ (l.trackColumn.getY(), l.grid.getY()) << "the units line up with the rows";
        EXPECT_EQ (l.trackColumn.getHeight(), l.grid.getHeight());
        EXPECT_LE (l.grid.getBottom(), l.trackTabs.getY());
        EXPECT_LE (l.trackTabs.getBottom(), l.masterSection.getY());
        EXPECT_LE (l.masterSection.getBottom(), size.y);
        EXPECT_EQ (l.modulationArea.getY(), l.masterSection.getY());
        EXPECT_GT (l.modulationArea.getX(), l.masterSection.getX());

        const auto cells = gridcells::cellsOf (l.grid);
        EXPECT_FLOAT_EQ (cells[0][31].getRight(), l.grid.getRight()) << "32 cells tile the width";
        EXPECT_FLOAT_EQ (cells[15][0].getBottom(), l.grid.getBottom()) << "row 15 ends at E + G";
        EXPECT_FLOAT_EQ (cells[3][7].getX(), cells[9][7].getX()) << "rows share their columns";
    }
}

TEST (GridMainLayout, TheStepEditorsPlace)
{
    const juce::Rectangle<int> anchor (10, 20, 100, 30);
    // The editor opens 2 below the anchor, 20 + 30 + 2 = 52, and ends 4 short of the panel's right
    // edge: 260 + 1016 = 1276. A panel 800 wide has no room for 1016, so the editor starts at 0
    // and shrinks to 796. At a width of 2 it is held to 0 instead of going negative.
    EXPECT_EQ (GridMainPanel::stepEditorBounds (1280, anchor), juce::Rectangle<int> (260, 52, 1016, 222));
    EXPECT_EQ (GridMainPanel::stepEditorBounds (800, anchor), juce::Rectangle<int> (0, 52, 796, 222));
    EXPECT_EQ (GridMainPanel::stepEditorBounds (2, anchor).getWidth(), 0);
}

TEST_F (GridMain, CreateStepEditorReplacesThePreviousOne)
{
    panel.createStepEditor (2, { 0, 0, 100, 40 });
    auto* first = panel.getStepEditor();
    ASSERT_NE (first, nullptr);
    EXPECT_EQ (first->getBounds(), juce::Rectangle<int> (260, 42, 1016, 222));
    EXPECT_EQ (first->getTrack(), 2);
    EXPECT_EQ (first->getParentComponent(), &panel);

    // A SafePointer turns null when its component is deleted, so the deletion can be checked
    // without touching `first` again.
    juce::Component::SafePointer<GridStepEditPanel> old (first);
    panel.setSize (800, 600);
    panel.createStepEditor (5, { 0, 0, 100, 40 });
    EXPECT_EQ (old, nullptr) << "the first editor is deleted";
    EXPECT_EQ (panel.getStepEditor()->getBounds(), juce::Rectangle<int> (0, 42, 796, 222));
}

TEST_F (GridMain, AClosedEditorFollowsThePatternAndItsCloseButtonClosesIt)
{
    panel.createStepEditor (0, {});
    auto* editor = panel.getStepEditor();

    editor->getCloseButton().triggerClick();
    // triggerClick only posts the click, so the test has to run the message loop until the editor
    // has left its parent.
    ASSERT_TRUE (testhelpers::runMessageLoopUntil ([&] { return editor->getParentComponent() == nullptr; }, 5000));
    EXPECT_EQ (panel.getStepEditor(), editor) << "kept for later";

    // Bank 3 and pattern 7 give index 3 * 8 + 7 = 31. Node names count from 1, hence ptrntree32
    // below. The editor has to follow although it is no longer on screen.
    grid.selectPattern (3, 7);
    panel.refreshForPattern();
    EXPECT_EQ (editor->getPattern(), 31);
    EXPECT_TRUE (grid.stepTrack (0).getChildWithName ("ptrntree32").isValid());
}

TEST_F (GridMain, ThePatternIndexComesFromTheGridBankAndItsPattern)
{
    grid.selectPattern (3, 7);
    EXPECT_EQ (panel.currentPatternIndex(), 31);
    grid.selectPattern (1, 2);
    EXPECT_EQ (panel.currentPatternIndex(), 10);
    // The finished index is held to 0 to 31, not the bank by itself. With pattern 2 still
    // selected, bank -1 gives -8 + 2 = -6 and so 0, where a held bank would have given 2.
    grid.model.gridSeqData.bank = -1;
    EXPECT_EQ (panel.currentPatternIndex(), 0);
    grid.model.gridSeqData.bank = 900;
    EXPECT_EQ (panel.currentPatternIndex(), 31);
}

TEST_F (GridMain, NotifyOtherTracksReachesTheFifteenOthers)
{
    const auto spies = spyOnTrackPanels();
    // Track 3 is the one that made the change, so it gets no message; the others hear of page 1 as
    // command 3001.
    panel.notifyOtherTracks (3, 1);

    ASSERT_TRUE (testhelpers::runMessageLoopUntil ([&]
    {
        for (int t = 0; t < 16; ++t)
            if (t != 3 && spies[(size_t) t]->received.empty())
                return false;
        return true;
    }, 5000));
    testhelpers::deliverPendingMessages();   // a second command would have been posted with the first

    for (int t = 0; t < 16; ++t)
        EXPECT_EQ (spies[(size_t) t]->received, t == 3 ? std::vector<int> {} : std::vector<int> { 3001 }) << "track " << t;

    panel.notifyOtherTracks (0, 7);
    // That nothing was sent can be seen only once the queue has been emptied; the one entry left
    // is from the first call.
    testhelpers::deliverPendingMessages();
    EXPECT_EQ (spies[1]->received.size(), 1u) << "no page 7";
}

TEST_F (GridMain, TheModulationAreaAndTheMasterSectionTakeTurns)
{
    const auto spies = spyOnTrackPanels();
    panel.getTrackTabs().setCurrentTabIndex (2);

    panel.showModulationArea (true, 2, 3);
    EXPECT_TRUE (panel.getModulationArea().isVisible());
    EXPECT_FALSE (panel.getMasterSection().isVisible());
    EXPECT_EQ (panel.getModulationArea().getTabs().getCurrentTabIndex(), 2);

    panel.showModulationArea (false, 2, 0);
    EXPECT_FALSE (panel.getModulationArea().isVisible());
    EXPECT_TRUE (panel.getMasterSection().isVisible());

    // The panels hear their commands as messages, each in the order posted.
    testhelpers::deliverPendingMessages();
    // Hiding the area posts nothing to the track panel, so the single 1001 comes from the first
    // call.
    EXPECT_EQ (spies[2]->received, (std::vector<int> { 1001 })) << "only when shown";
}

TEST_F (GridMain, FocusingATrackLightsItsUnitAndShowsItsTabs)
{
    panel.setFocusTrack (5);

    // Comparing with t == 5 also proves that the other fifteen units are off.
    for (int t = 0; t < 16; ++t)
        EXPECT_EQ (panel.getTrackColumn().getUnit (t).getFocusButton().getButton().getToggleState(), t == 5) << t;

    EXPECT_EQ ((int) grid.gridTree().getChildWithName ("gridtrksettingtree")["focustrk"], 5);
    EXPECT_EQ (panel.getTrackTabs().getCurrentTabIndex(), 5);
    EXPECT_EQ (panel.getModulationArea().getTabs().getCurrentTabIndex(), 5);

    // Numbers outside 0 to 15 are ignored, not held to the nearest track, which would have moved
    // the focus to 15 or 0.
    panel.setFocusTrack (16);
    panel.setFocusTrack (-1);
    EXPECT_EQ ((int) grid.gridTree().getChildWithName ("gridtrksettingtree")["focustrk"], 5) << "no such track";
}

TEST_F (GridMain, ATracksNewNameReachesItsTrackPanel)
{
    const auto spies = spyOnTrackPanels();
    // A command is just an int and cannot carry the text, so the name is left in the track panel's
    // properties and command 1000 goes with it.
    panel.applyTrackName ("Hat", 4);
    testhelpers::deliverPendingMessages();

    EXPECT_EQ (spies[4]->getProperties()["trkname"].toString(), "Hat");
    EXPECT_EQ (spies[4]->received, (std::vector<int> { 1000 }));
    EXPECT_TRUE (spies[3]->received.empty());

    panel.refreshTrackPanel (9);
    // 40 is past the sixteen tabs; the call is here to show that such a number can be passed.
    panel.refreshTrackPanel (40);
    testhelpers::deliverPendingMessages();
    EXPECT_EQ (spies[9]->received, (std::vector<int> { 2000 }));
}

TEST_F (GridMain, APatternChangeRefreshesEveryTrackPanel)
{
    const auto spies = spyOnTrackPanels();
    // Sends the same command, 2000, that refreshTrackPanel sends to a single track.
    panel.refreshForPattern();
    testhelpers::deliverPendingMessages();

    for (auto* spy : spies)
        EXPECT_EQ (spy->received, (std::vector<int> { 2000 }));
}
