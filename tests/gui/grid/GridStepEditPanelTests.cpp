/*
 * Checks the step editor of one track and pattern: where its children lie, which defaults it
 * writes into the pattern's tree, and how its controls and that tree follow each other. The tests
 * work a switch, a lane button or a slider and read the stored property back, or change the
 * property and look at the control. The tree is shared through the model's root, so what the
 * editor writes can be read outside it at once. Some reactions come later, by a message or a
 * timer; for those the tests run the message loop until a condition holds, or call the timer
 * themselves.
 */
#include "gui/grid/GridMainPanel.h"
#include "gui/grid/GridStepEditPanel.h"

#include "gui/grid/GridTestHelpers.h"

namespace
{
// Gives each test a fresh state of its own, so defaults written by one editor are not seen by the
// next test.
struct GridStepEditor : ::testing::Test
{
    // Only looks the tree up and makes nothing, so an invalid result shows that the editor has not
    // created it. Track 1, pattern 3 is "ptrntree4" below "trktree2".
    juce::ValueTree patternTree (int track, int pattern)
    {
        return grid.stepTrack (track).getChildWithName ("ptrntree" + juce::String (pattern + 1));
    }

    gridtest::GridModel grid;
};
} // namespace

TEST (GridStepEditLayout, TheWorkedLayoutAt1016By222)
{
    // The lane tabs take what the fixed parts leave: 1016 - 216 = 800 wide and 222 - 8 = 214 high.
    // 800 is 32 steps of 25 pixels. From the left, the selector ends at 170, the button column
    // runs from 175 to 204 and the tabs start at 210.
    const auto l = GridStepEditPanel::layoutFor (1016, 222);
    EXPECT_EQ (l.closeButton, juce::Rectangle<int> (4, 4, 16, 16));
    EXPECT_EQ (l.label, juce::Rectangle<int> (45, 4, 109, 16));
    EXPECT_EQ (l.selector, juce::Rectangle<int> (10, 26, 160, 190));
    EXPECT_EQ (l.buttonColumn, juce::Rectangle<int> (175, 35, 29, 170));
    EXPECT_EQ (l.laneTabs, juce::Rectangle<int> (210, 0, 800, 214));
}

TEST (GridStepEditLayout, TinySizesGiveNoNegativeBounds)
{
    // These sizes are smaller than the space left of the tabs, where a plain subtraction would go
    // below zero. Positions are not checked, only widths and heights.
    for (const auto size : { juce::Point<int> (0, 0), juce::Point<int> (5, 5), juce::Point<int> (100, 3) })
    {
        const auto l = GridStepEditPanel::layoutFor (size.x, size.y);
        for (const auto& r : { l.closeButton, l.label, l.selector, l.buttonColumn, l.laneTabs })
        {
            EXPECT_GE (r.getWidth(), 0) << size.toString();
            EXPECT_GE (r.getHeight(), 0) << size.toString();
        }
    }
}

TEST_F (GridStepEditor, TheChildrenAtTheEditorsSize)
{
    GridStepEditPanel editor (0, 0, grid.root);
    editor.setSize (1016, 222);

    EXPECT_EQ (editor.getLaneTabs().getBounds(), juce::Rectangle<int> (210, 0, 800, 214));
    EXPECT_EQ (editor.getLanePanel (0).getStepSlider().getSlider (31).getRight(), 800) << "each step column 25 wide";

    auto& selector = editor.getSelector();
    EXPECT_EQ (selector.getPowerButton (0).getBounds(), juce::Rectangle<int> (0, 1, 18, 16));
    // The rows lie 17 pixels apart: row 0 starts at y = 1 and row 10 at 1 + 10 * 17 = 171.
    EXPECT_EQ (selector.getLaneButton (10).getBounds(), juce::Rectangle<int> (22, 171, 137, 16));

    auto& column = editor.getButtonColumn();
    EXPECT_EQ (column.dice.getBounds(), juce::Rectangle<int> (5, 16, 19, 38));
    EXPECT_EQ (column.erase.getBounds(), juce::Rectangle<int> (5, 70, 19, 38));
    EXPECT_TRUE (column.next.getBounds().isEmpty());
    EXPECT_TRUE (column.previous.getBounds().isEmpty());

    // Thumbs of steps 1-4, 9-12, ... darker.
    const auto thumb = [&] (int step) { return editor.getLanePanel (0).getStepSlider().getSlider (step).findColour (juce::Slider::thumbColourId); };
    EXPECT_EQ (thumb (0), juce::Colour (0xff939393));
    EXPECT_EQ (thumb (4), juce::Colour (0xffdddddd));
    // Step 27 is in group 27 / 4 = 6, an even group like that of step 0; step 4 is in group 1.
    EXPECT_EQ (thumb (27), juce::Colour (0xff939393));
}

TEST_F (GridStepEditor, AFreshPatternTreeGetsEveryDefaultOnceBeforeAnyEdit)
{
    // Building the editor is enough to write the defaults; no control is touched in this test.
    GridStepEditPanel editor (0, 0, grid.root);
    const auto tree = patternTree (0, 0);
    ASSERT_TRUE (tree.isValid());
    EXPECT_EQ (editor.getPatternTree(), tree);

    // One default for each lane, in the order of the letters below. The 0.79 of lane 0 is the
    // velocity that the lane's text shows as 100.
    const float laneDefaults[] = { 0.79f, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f };
    const char letters[] = "MNOPQRSTUVW";

    for (int lane = 0; lane < 11; ++lane)
        for (int n = 10; n <= 41; ++n)
        {
            // The lane picks the letter, "A" is track 0, and the steps count from 10, so step 0 is
            // "Y_M_A_10" and step 31 is "Y_M_A_41".
            const auto key = juce::String ("Y_") + letters[lane] + "_A_" + juce::String (n);
            ASSERT_TRUE (tree.hasProperty (key)) << key;
            EXPECT_FLOAT_EQ ((float) (double) tree[key], laneDefaults[lane]) << key;
        }

    for (int n = 10; n <= 41; ++n)
    {
        EXPECT_EQ ((int) tree["Y_X_A_" + juce::String (n)], 1);
        EXPECT_FALSE ((bool) tree["Y_Y_A_" + juce::String (n)]);
        // A missing property also reads as false, so only this line proves that the default was
        // written.
        ASSERT_TRUE (tree.hasProperty ("Y_Y_A_" + juce::String (n)));
    }

    for (int n = 10; n <= 20; ++n)
    {
        ASSERT_TRUE (tree.hasProperty ("Y_Z_A_" + juce::String (n)));
        EXPECT_FALSE ((bool) tree["Y_Z_A_" + juce::String (n)]);
    }

    EXPECT_EQ ((int) tree["z_z_z"], 0);
    // 352 lane values, 32 rolls, 32 reverse flags, 11 lane switches and the shown lane make 428
    // properties. One more would mean that a key was written under a wrong name.
    EXPECT_EQ (tree.getNumProperties(), 11 * 32 + 32 + 32 + 11 + 1) << "nothing else";
    EXPECT_EQ (grid.stepTrack (0).getNumChildren(), 1) << "one pattern tree, made once";
}

TEST_F (GridStepEditor, AMissingTrackTreeIsMadeSoEditsAreStored)
{
    // With the track's node gone, the editor has to build the path down to the pattern's tree.
    // Otherwise the edit below would land in a tree outside the state, and the lookup would not
    // find it.
    grid.gridTree().getChildWithName ("gridsteptree").removeChild (grid.stepTrack (15), nullptr);
    GridStepEditPanel editor (15, 31, grid.root);

    editor.getLanePanel (0).getStepSlider().getSlider (31).setValue (0.25);
    EXPECT_DOUBLE_EQ ((double) patternTree (15, 31)["Y_M_P_41"], 0.25);
}

TEST_F (GridStepEditor, ShowingAnotherPatternMovesEveryControlAndTheShownLaneToIt)
{
    GridStepEditPanel editor (1, 0, grid.root);
    auto& selector = editor.getSelector();

    // Switched on in pattern 0 only, so that a button left stale by the move to pattern 3 would
    // still be on.
    selector.getPowerButton (4).setToggleState (true, juce::sendNotificationSync);
    EXPECT_TRUE ((bool) patternTree (1, 0)["Y_Z_B_14"]);

    // A value other than the default 0, to show later that choosing a lane in pattern 3 leaves
    // pattern 0's shown lane alone.
    patternTree (1, 0).setProperty ("z_z_z", 6, nullptr);
    editor.showPattern (3);
    // A ValueTree is a handle to a shared node, so this one sees the edits made after it was
    // fetched.
    const auto next = patternTree (1, 3);
    ASSERT_TRUE (next.isValid());

    // Every control now edits pattern 3, the lane switches and "z_z_z" included.
    selector.getPowerButton (2).setToggleState (true, juce::sendNotificationSync);
    EXPECT_TRUE ((bool) next["Y_Z_B_12"]);
    EXPECT_FALSE ((bool) patternTree (1, 0)["Y_Z_B_12"]);
    EXPECT_FALSE (selector.getPowerButton (4).getToggleState()) << "pattern 3's own switch";

    selector.getLaneButton (9).setToggleState (true, juce::sendNotificationSync);
    EXPECT_EQ ((int) next["z_z_z"], 9);
    EXPECT_EQ ((int) patternTree (1, 0)["z_z_z"], 6);

    // Lane 5 has the letter R and step 0 the number 10. The old pattern must keep the default 0.0
    // that its first binding wrote.
    editor.getLanePanel (5).getStepSlider().getSlider (0).setValue (-0.5);
    EXPECT_DOUBLE_EQ ((double) next["Y_R_B_10"], -0.5);
    EXPECT_DOUBLE_EQ ((double) patternTree (1, 0)["Y_R_B_10"], 0.0);
    EXPECT_EQ (editor.getPattern(), 3);
}

TEST_F (GridStepEditor, ALaneShowsOnlyWhileItsPowerSwitchIsOn)
{
    GridStepEditPanel editor (0, 0, grid.root);
    editor.setSize (1016, 222);
    auto& selector = editor.getSelector();

    EXPECT_FALSE (editor.getLanePanel (0).isVisible()) << "lanes start off";

    // Power 4: its lane is switched on and, a moment later, selected.
    selector.getPowerButton (4).triggerClick();
    ASSERT_TRUE (testhelpers::runMessageLoopUntil ([&] { return selector.getCurrentLane() == 4; }, 5000));
    EXPECT_TRUE ((bool) editor.getPatternTree()["Y_Z_A_14"]);
    EXPECT_EQ (editor.getLaneTabs().getCurrentTabIndex(), 4);
    EXPECT_TRUE (editor.getLanePanel (4).isVisible());

    for (int k = 0; k < 11; ++k)
    {
        if (k != 4)
        {
            EXPECT_FALSE (editor.getLanePanel (k).isVisible()) << "only the shown lane: " << k;
        }
    }

    // Off again: the editor hides, its lane button stays selected.
    selector.getPowerButton (4).triggerClick();
    ASSERT_TRUE (testhelpers::runMessageLoopUntil ([&] { return ! (bool) editor.getPatternTree()["Y_Z_A_14"]; }, 5000));
    testhelpers::deliverPendingMessages();   // the lane button's click, which the switch posted
    EXPECT_FALSE (editor.getLanePanel (4).isVisible());
    EXPECT_TRUE (selector.getLaneButton (4).getToggleState());
    EXPECT_EQ (selector.getCurrentLane(), 4);
}

TEST_F (GridStepEditor, TheShownLaneFollowsTheStateAfterAMoment)
{
    GridStepEditPanel editor (0, 0, grid.root);
    auto& selector = editor.getSelector();

    // The change from outside only starts the timer. The lane moves when the timer fires, which
    // the test does by hand instead of waiting.
    editor.getPatternTree().setProperty ("z_z_z", 7, nullptr);
    EXPECT_TRUE (selector.isTimerRunning (StepParamSelButton::laneTimer));
    selector.timerCallback (StepParamSelButton::laneTimer);
    EXPECT_EQ (selector.getCurrentLane(), 7);
    EXPECT_TRUE (selector.getLaneButton (7).getToggleState());

    // The lanes are 0 to 10, so a stored number outside them is passed over and the selection
    // stays.
    editor.getPatternTree().setProperty ("z_z_z", 12, nullptr);
    selector.timerCallback (StepParamSelButton::laneTimer);
    EXPECT_EQ (selector.getCurrentLane(), 7) << "no lane 12";
}

TEST_F (GridStepEditor, TheLabelShowsTheTracksName)
{
    grid.settingsTrack (2).setProperty ("trkname", "Snare", nullptr);
    GridStepEditPanel named (2, 0, grid.root);
    EXPECT_EQ (named.getTrackLabel().getText(), "Snare");

    // Without a stored name the label falls back to the track number counted from 1, so track 3
    // reads "TRK 4".
    grid.settingsTrack (3).removeProperty ("trkname", nullptr);
    GridStepEditPanel unnamed (3, 0, grid.root);
    EXPECT_EQ (unnamed.getTrackLabel().getText(), "TRK 4");

    EXPECT_EQ (named.getCloseButton().getButtonText(), "Close");
}

TEST (GridStepEditorAlone, WorksWithoutAStateOrAMainPanel)
{
    // An invalid tree stands for the missing state. The close button and the power switch must
    // still work, with no main panel above the editor to answer them.
    GridStepEditPanel editor (0, 0, {});
    editor.setSize (1016, 222);
    editor.getCloseButton().triggerClick();
    editor.getSelector().getPowerButton (1).triggerClick();
    // The editor's delayed look at its lanes comes without a main panel.
    ASSERT_TRUE (testhelpers::runUntilEarlierTimersFired (400));
    EXPECT_TRUE (testhelpers::runMessageLoopUntil ([&] { return editor.getSelector().isLaneOn (1); }, 5000));
    EXPECT_EQ (editor.getTrackLabel().getText(), "TRK 1");
}
