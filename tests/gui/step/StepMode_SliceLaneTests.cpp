// The five track rows: the worked layout, the step count and the command it
// sends, Clear with locks, "<" and ">", the play light, the edit-track focus
// and the preview mode.
#include "gui/step/SliceLaneTestHelpers.h"

#include "gui/look/LookTestHelpers.h"

using namespace rowtest;
using namespace steptest;
using namespace editortest;

namespace
{
using SliceLaneRows = StepPanelFixture;

// Counts exact deliveries of one command, so a test that expects 1 also fails when the command
// arrives twice.
int rowHeardCount (const CommandRecorder& r, int id) { return (int) std::count (r.heard.begin(), r.heard.end(), id); }

// The rows repeat their step count to the lane area whenever the editor
// rebinds them, which a slow machine can deliver at any point of a test.
std::vector<int> withoutStepCounts (std::vector<int> heard)
{
    // The range is half open and covers numSteps ids, one for each possible count, so an id such
    // as 1001 stays in the list in its order. remove_if only moves the kept ids to the front; the
    // surrounding erase cuts off what is left behind them.
    heard.erase (std::remove_if (heard.begin(), heard.end(), [] (int id)
                                 { return id >= SliceLaneUnit::stepCountCommand && id < SliceLaneUnit::stepCountCommand + SliceLaneUnit::numSteps; }),
                 heard.end());
    return heard;
}
} // namespace

TEST_F (SliceLaneRows, WorkedLayout)
{
    panel.setSize (1268, 900);
    panel.setModelTree (processor.modelTree);

    // Rows are 46 high on a pitch of 50, which leaves a gap of 4: row 0 covers y 2 to 48, row 1
    // starts at 52 and row 4 at 202.
    for (int t = 0; t < StepMode_SliceLane::numTracks; ++t)
        EXPECT_EQ (panel.sliceLane.getRow (t).getBounds(), juce::Rectangle<int> (0, 2 + 50 * t, 1262, 46)) << "row " << t;

    auto& row = panel.sliceLane.getRow (0);
    // The numbers below hold for this row size only, so a wrong size ends the test here instead of
    // failing in every case after it.
    ASSERT_EQ (row.getWidth(), 1262);
    ASSERT_EQ (row.getHeight(), 46);

    struct Case { const char* name; juce::Component& c; juce::Rectangle<int> bounds; };
    // Slots are 57 wide on a pitch of 58, so slot 15 starts at 332 + 870 = 1202 and ends at 1259,
    // 3 pixels before the row's right edge. Bounds are relative to the row, not to the panel.
    const Case cases[] = {
        { "slot 0", row.getSlot (0), { 332, 0, 57, 46 } },
        { "slot 15", row.getSlot (15), { 332 + 15 * 58, 0, 57, 46 } },
        { "menu button", row.diceButton, { 4, 25, 17, 17 } },
        { "direction", row.directionBox, { 27, 6, 96, 15 } },
        { "clock divide", row.divideBox, { 127, 6, 96, 15 } },
        { "step count", row.stepCountBox, { 227, 6, 98, 15 } },
        { "edit track", row.editButton, { 27, 27, 96, 15 } },
        { "mute", row.muteButton, { 127, 27, 96, 15 } },
        { "solo", row.soloButton, { 227, 27, 96, 15 } },
    };

    for (const auto& c : cases)
        EXPECT_EQ (c.c.getBounds(), c.bounds) << c.name;

    EXPECT_EQ (row.getNumberArea(), juce::Rectangle<int> (4, 4, 17, 19));
    // The two shapes meet without a gap: the tab spans x 3 to 21 and the control area 21 to 329,
    // which leaves 3 pixels before slot 0 at 332.
    EXPECT_EQ (row.backgroundPath2.getPath().getBounds(), juce::Rectangle<float> (3.0f, 2.0f, 18.0f, 42.0f)) << "label tab";
    EXPECT_EQ (row.backgroundPath1.getPath().getBounds(), juce::Rectangle<float> (21.0f, 2.0f, 308.0f, 42.0f)) << "control area";

    // The slots stand under the step numbers.
    const auto numbers = panel.ledPanel.getBounds();
    // The slots' bounds are in the row's coordinates, so they are converted to the panel's before
    // they are compared with the number strip. The union of the first and last slot gives both
    // outer edges in one rectangle.
    const auto slots = panel.getLocalArea (&row, row.getSlot (0).getBounds().getUnion (row.getSlot (15).getBounds()));
    EXPECT_EQ (slots.getX(), numbers.getX() + 1);
    EXPECT_EQ (slots.getRight(), numbers.getRight());
}

TEST_F (SliceLaneRows, StepCountEnablesItsStepsAndTellsTheLaneArea)
{
    installRecorders();
    panel.setModelTree (processor.modelTree);
    deliverPendingMessages();

    // The stored value is the count minus one: 15.0 stands for sixteen steps and 0.0 for one. The
    // box shows the count itself, as the texts in the cases below prove.
    EXPECT_EQ (stepTree()["B_C_C_Q_c"], juce::var (15.0)) << "all sixteen steps when the state has no count";

    auto& row = panel.sliceLane.getRow (2);
    // The recorder's index is one above the track's, so track 2 reports to recorder 3.
    auto& lanes = recorders[3];

    struct Case { double value; int enabled; int command; const char* text; };
    // A stored 6.0 enables steps 0 to 6, shows "7" and sends 6000 + 6. The order of the cases
    // matters: the count starts at 15, and each case differs from the value before it, because a
    // slider sends no notification when it is set to the value it already has.
    const Case cases[] = { { 0.0, 1, 6000, "1" }, { 15.0, 16, 6015, "16" }, { 6.0, 7, 6006, "7" } };

    for (auto c : cases)
    {
        // Emptied for each case, so that the single command expected below can only come from this
        // change.
        lanes.heard.clear();
        row.stepCountBox.setValue (c.value, juce::sendNotificationSync);
        deliverPendingMessages();

        for (int s = 0; s < SliceLaneUnit::numSteps; ++s)
            EXPECT_EQ (row.getSlot (s).isEnabled(), s < c.enabled) << "count " << c.value << ", step " << s;

        EXPECT_EQ (rowHeardCount (lanes, c.command), 1) << c.value;
        EXPECT_EQ (row.stepCountBox.getTextFromValue (row.stepCountBox.getValue()), c.text);
        EXPECT_EQ ((double) stepTree()["B_C_C_Q_c"], c.value);
    }

    // A count the state brings along reaches the steps with the editor's refresh.
    stepTree().setProperty ("B_C_C_Q_c", 2.0, nullptr);
    deliverPendingMessages();
    // Writing the property straight into the tree goes round the box. With 2.0 stored, step 2 is
    // the last one enabled and step 3 the first one off.
    panel.refreshAllStepSamples();
    EXPECT_TRUE (row.getSlot (2).isEnabled());
    EXPECT_FALSE (row.getSlot (3).isEnabled());

    // A damaged count is held to the sixteen steps.
    struct Damaged { juce::var stored; int enabled; };
    // The limits apply to the stored value, 0 to 15: 1.0e12 becomes 15 and gives sixteen steps,
    // -4.0 becomes 0 and gives one, and a text without a number reads as 0. 1.0e12 does not fit an
    // int, so converting it before limiting it would be undefined behaviour.
    const Damaged damaged[] = { { 1.0e12, 16 }, { -4.0, 1 }, { "junk", 1 } };
    for (const auto& d : damaged)
    {
        stepTree().setProperty ("B_C_C_Q_c", d.stored, nullptr);
        deliverPendingMessages();
        row.updateStepCount();
        for (int s = 0; s < SliceLaneUnit::numSteps; ++s)
            EXPECT_EQ (row.getSlot (s).isEnabled(), s < d.enabled) << d.stored.toString() << ", step " << s;
    }
}

TEST_F (SliceLaneRows, BindsTheTrackSettingsOfItsOwnTrack)
{
    panel.setModelTree (processor.modelTree);
    // The third part of the key is the track's letter, so row 3 must use the D keys, just as row 2
    // uses "B_C_C_Q_c" above. A row bound to the wrong track would leave these values untouched.
    auto& row = panel.sliceLane.getRow (3);

    // The tree holds the id of the chosen item, not its index. Ids start at 1 because a
    // juce::ComboBox keeps 0 for "nothing selected".
    EXPECT_EQ (stepTree()["B_C_D_Q_d"], juce::var (1));
    EXPECT_EQ (stepTree()["B_C_D_Q_e"], juce::var (1));
    // A missing property reads as false too, so this passes whether or not binding the row writes
    // one.
    EXPECT_FALSE ((bool) stepTree()["B_H_D_w"]);

    row.directionBox.setSelectedId (5, juce::sendNotificationSync);
    row.divideBox.setSelectedId (3, juce::sendNotificationSync);
    EXPECT_EQ ((int) stepTree()["B_C_D_Q_d"], 5);
    EXPECT_EQ ((int) stepTree()["B_C_D_Q_e"], 3);
    EXPECT_EQ (row.directionBox.getText(), "?1");
    EXPECT_EQ (row.divideBox.getText(), "1/4");

    row.muteButton.setToggleState (true, juce::sendNotificationSync);
    // Mute and solo are read as parameters of the processor, where "on" is 1.0f, while the two
    // boxes above are read from the step tree.
    EXPECT_EQ (processor.valueTreeState.getRawParameterValue ("B_C_D_Q_a")->load(), 1.0f);
    row.soloButton.setToggleState (true, juce::sendNotificationSync);
    EXPECT_EQ (processor.valueTreeState.getRawParameterValue ("B_C_D_Q_b")->load(), 1.0f);
}

TEST_F (SliceLaneRows, EditTrackFollowsTheButtonTheNumberAndDrops)
{
    panel.setSize (1268, 900);
    panel.setModelTree (processor.modelTree);
    auto& lane = panel.sliceLane;

    // No row in edit mode: a sample landing in track C moves nothing.
    lane.followEditTrack (2);
    for (int t = 0; t < StepMode_SliceLane::numTracks; ++t)
        EXPECT_FALSE (lane.getRow (t).editButton.getToggleState()) << t;

    // A press on track B's number selects it.
    auto& rowB = lane.getRow (1);
    // The number area's centre is (12, 13) in the row. The handler is called directly, so no child
    // component can take the press first.
    rowB.mouseDown (widgettest::mouseAt (rowB, rowB.getNumberArea().getCentre().toFloat()));
    EXPECT_TRUE (rowB.editButton.getToggleState());
    // Tab 0 is the step-effect panel and a track's tab is its index plus one: track B, index 1,
    // shows tab 2 and track 4 shows tab 5.
    EXPECT_EQ (panel.tabs.getCurrentTabIndex(), 2);

    // A press elsewhere in the label does nothing; a second press on the number neither.
    auto& rowD = lane.getRow (3);
    // The point lies within the label tab, which reaches down to y 44, but below the number area,
    // which ends at y 23.
    rowD.mouseDown (widgettest::mouseAt (rowD, { 10.0f, 40.0f }));
    EXPECT_FALSE (rowD.editButton.getToggleState());
    // The press selects and does not toggle; otherwise this second one would switch edit mode off
    // again.
    rowB.mouseDown (widgettest::mouseAt (rowB, rowB.getNumberArea().getCentre().toFloat()));
    EXPECT_TRUE (rowB.editButton.getToggleState());

    // Another row is in edit mode: the sample's track takes the focus.
    lane.followEditTrack (4);
    EXPECT_TRUE (lane.getRow (4).editButton.getToggleState());
    EXPECT_FALSE (rowB.editButton.getToggleState());
    EXPECT_EQ (panel.tabs.getCurrentTabIndex(), 5);

    // Switching the button off shows the step-effect panel.
    lane.getRow (4).editButton.setToggleState (false, juce::sendNotification);
    EXPECT_EQ (panel.tabs.getCurrentTabIndex(), 0);
}

TEST_F (SliceLaneRows, PreviewModeShowsOneOfTheTwoPreviewButtons)
{
    auto& lane = panel.sliceLane;

    // Only 0 selects mode 0; any other number tried here ends as mode 1. The 0 stands between 1
    // and 7 so that 7 has to cause a real change.
    for (int requested : { 1, 0, 7, -1 })
    {
        const int mode = requested == 0 ? 0 : 1;
        lane.setStepPreviewMode (requested);
        EXPECT_EQ (lane.getStepPreviewMode(), mode) << requested;
        for (int t = 0; t < StepMode_SliceLane::numTracks; ++t)
            for (int s = 0; s < SliceLaneUnit::numSteps; ++s)
            {
                auto& slot = lane.getRow (t).getSlot (s);
                // Exactly one of the two buttons shows in each slot. ASSERT ends the test at the
                // first wrong slot, where EXPECT could report all eighty.
                ASSERT_EQ (slot.previewButton.isVisible(), mode == 0) << t << "/" << s;
                ASSERT_EQ (slot.repeatButton.isVisible(), mode == 1) << t << "/" << s;
            }
    }
}

//==============================================================================
TEST_F (SliceLaneRows, PlayLightFollowsTheTrackStepWhileTheShownPatternPlays)
{
    panel.setModelTree (processor.modelTree);
    auto& stepMode = processor.masterData->stepMode;
    auto& row = panel.sliceLane.getRow (0);
    // The return type is spelled out because a lambda without it would return by value, and the
    // checks need the slot's own light.
    const auto led = [&] (int s) -> const AniStepLed2& { return row.getSlot (s).led; };

    // A row lights a step only while the pattern being played is the one shown, so the two are
    // made equal first.
    stepMode.currentStepPattern = stepMode.currentPattern();
    stepMode.trackCurrentStep[0] = 15;
    panel.sliceLane.updatePlayHighlights();
    EXPECT_TRUE (led (15).lit);
    EXPECT_EQ (row.getHighlightedStep(), 15);

    // From the last step to the first: the first lights, the last fades out.
    stepMode.trackCurrentStep[0] = 0;
    panel.sliceLane.updatePlayHighlights();
    EXPECT_TRUE (led (0).lit);
    EXPECT_FALSE (led (15).lit);
    // Switching off takes effect in two stages: lit drops at once, while the timer starts the fade
    // from a full progress of 1.
    EXPECT_TRUE (led (15).isTimerRunning()) << "fading";
    EXPECT_FLOAT_EQ (led (15).progress, 1.0f);

    // The same step again changes nothing.
    panel.sliceLane.updatePlayHighlights();
    // A running timer here would mean that the repeated call had restarted the light or begun to
    // fade it.
    EXPECT_TRUE (led (0).lit);
    EXPECT_FALSE (led (0).isTimerRunning());

    // Another pattern plays: the lit step fades and none lights.
    stepMode.currentStepPattern = (stepMode.currentPattern() + 1) % 32;
    // The track moves to step 5 as well, so a row that ignored the pattern would light it and fail
    // below.
    stepMode.trackCurrentStep[0] = 5;
    panel.sliceLane.updatePlayHighlights();
    EXPECT_FALSE (led (0).lit);
    EXPECT_TRUE (led (0).isTimerRunning());
    EXPECT_FALSE (led (5).lit);
    EXPECT_EQ (row.getHighlightedStep(), -1);

    // The transport stops: back on the shown pattern, nothing lights.
    stepMode.currentStepPattern = stepMode.currentPattern();
    // -1 means that the track is on no step.
    stepMode.trackCurrentStep[0] = -1;
    panel.sliceLane.updatePlayHighlights();
    for (int s = 0; s < SliceLaneUnit::numSteps; ++s)
        EXPECT_FALSE (led (s).lit) << s;

    // A step number beyond the grid lights the last step.
    stepMode.trackCurrentStep[0] = 40;
    panel.sliceLane.updatePlayHighlights();
    EXPECT_TRUE (led (15).lit);
}

TEST_F (SliceLaneRows, PlayLightTimerRunsOnlyWhileTheRowsShow)
{
    auto& lane = panel.sliceLane;
    EXPECT_EQ (lane.getTimerInterval (StepMode_SliceLane::watchdogTimer), 500);

    // The watchdog looks at whether the rows are on screen and starts or stops the play light's
    // timer to match. Calling it directly spares the test the wait of half a second.
    lane.timerCallback (StepMode_SliceLane::watchdogTimer);
    EXPECT_FALSE (lane.isTimerRunning (StepMode_SliceLane::playHighlightTimer)) << "not on screen";

    // On screen (under Xvfb, which has no window manager).
    looktest::tolerateXErrors();
    panel.setSize (1268, 900);
    panel.setVisible (true);
    panel.addToDesktop (0);
    lane.timerCallback (StepMode_SliceLane::watchdogTimer);
    EXPECT_EQ (lane.getTimerInterval (StepMode_SliceLane::playHighlightTimer), 45);

    panel.setVisible (false);
    lane.timerCallback (StepMode_SliceLane::watchdogTimer);
    EXPECT_FALSE (lane.isTimerRunning (StepMode_SliceLane::playHighlightTimer));
    // Hiding the panel does not take it off the desktop, so its window is removed before the
    // fixture is torn down.
    panel.removeFromDesktop();
}

//==============================================================================
namespace
{
struct TrackRowOperations : RowsInEditor
{
    void SetUp() override
    {
        // The base goes first, so messages delivered during its set-up are not recorded.
        RowsInEditor::SetUp();
        installRecorders();
    }
};
} // namespace

TEST_F (TrackRowOperations, ClearEmptiesAndSwitchesOnEveryUnlockedStep)
{
    constexpr int track = 1;
    for (int s = 0; s < SliceLaneUnit::numSteps; ++s)
    {
        store (track, s, unit1Record);
        // All steps start switched off, so a step found on after the clear was switched on by it,
        // and a locked one must still be off.
        row (track).getSlot (s).stepButton.setToggleState (false, juce::sendNotification);
    }
    store (0, 0, unit4Record);   // another track
    // These lock steps 3 and 7. One is stored as a bool and the other as an int, and both must
    // count as locked.
    steps().setProperty ("B_G_a13", true, nullptr);
    steps().setProperty ("B_G_a17", 1, nullptr);
    // Brings the played record in line with the tree first. Without unit 1 in it, the -1 expected
    // later could have been there from the start.
    processor.masterData->reloadCurrentPatternFromTree();
    const int pattern = processor.masterData->stepMode.currentPattern();
    auto& record = processor.masterData->stepMode.samplerData.track (track, pattern);
    ASSERT_EQ (record.steps[0].unit.load(), 1);

    // The test delivers no messages between this call and the checks, so the tree, the slots and
    // the played record must all be up to date when it returns.
    row (track).clearLane();

    for (int s = 0; s < SliceLaneUnit::numSteps; ++s)
    {
        const bool locked = s == 3 || s == 7;
        auto& slot = row (track).getSlot (s);
        EXPECT_EQ (stored (track, s), locked ? unit1Record : StepSampleClipboard::empty()) << s;
        EXPECT_EQ (slot.isAssigned(), locked) << s;
        EXPECT_EQ (slot.stepButton.getToggleState(), ! locked) << s;
        EXPECT_EQ ((bool) steps()[StepSampleKeys (track, s).stepOn], ! locked) << s;
        EXPECT_EQ (record.steps[(size_t) s].unit.load(), locked ? 1 : -1) << s << ": the played record";
        EXPECT_EQ (record.stepOn[(size_t) s].load(), ! locked) << s;
    }

    EXPECT_EQ (stored (0, 0), unit4Record);
}

TEST_F (TrackRowOperations, ClearWithoutAStepTreeDoesNothing)
{
    // This tree has no step tree below it. The counts of 0 at the end show that clearing does not
    // create one.
    juce::ValueTree bare ("mastertree");
    row (2).setModelTree (bare);
    row (2).clearLane();
    EXPECT_EQ (bare.getNumProperties(), 0);
    EXPECT_EQ (bare.getNumChildren(), 0);
}

TEST_F (TrackRowOperations, ShiftsRotateTheTrackAndTellItsLaneArea)
{
    constexpr int track = 2;
    // The braces fill unit, b, a, end and start, in that order. The start of s / 16 marks the step
    // a record came from, which the unit cannot do because it repeats after eight steps;
    // sixteenths are exact in a double, so they can be compared with ==.
    for (int s = 0; s < SliceLaneUnit::numSteps; ++s)
        store (track, s, { s % 8, 1.0, 0.0, (double) s / 16.0 + 0.01, (double) s / 16.0 });
    store (3, 0, unit4Record);
    deliverPendingMessages();
    for (auto& r : recorders)
        r.heard.clear();

    row (track).applyLaneOperation (2);   // "<"

    // Each step takes the record of the next one, and step 15 takes step 0's, whose start is 0.0.
    for (int s = 0; s < SliceLaneUnit::numSteps; ++s)
        EXPECT_EQ (stored (track, s).start, (double) ((s + 1) % 16) / 16.0) << s;
    EXPECT_EQ (processor.patterns->lastEditedTrack, track);
    EXPECT_EQ (stored (3, 0), unit4Record) << "other tracks stay";

    deliverPendingMessages();
    EXPECT_EQ (withoutStepCounts (recorders[3].heard), std::vector<int> { 1001 });

    // The editor refreshes the rotated row.
    ASSERT_TRUE (testhelpers::runMessageLoopUntil ([&] { return row (track).getSlot (0).getUnit() == 1; }, 2000));

    // Undoes the first shift, so step 0 has its start of 0.0 back. The recorder was not cleared in
    // between, so 1002 follows 1001 in the list.
    row (track).applyLaneOperation (3);   // ">"
    EXPECT_EQ (stored (track, 0).start, 0.0);
    deliverPendingMessages();
    EXPECT_EQ (withoutStepCounts (recorders[3].heard), (std::vector<int> { 1001, 1002 }));

    row (track).applyLaneOperation (0);
    row (track).applyLaneOperation (1);
    deliverPendingMessages();
    EXPECT_EQ (withoutStepCounts (recorders[3].heard).size(), 2u) << "ops 0 and 1 do nothing";
    EXPECT_EQ (stored (track, 0).start, 0.0);
}
