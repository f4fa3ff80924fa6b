/*
 * Checks a grid track's pitch panel: where its controls lie, which knobs the lane switches
 * disable, what its controls write to the track's tree, and how the start/end button opens a slice
 * editor and falls back. Most cases run on a panel bound to a test grid model. They change the
 * pattern records or the tree directly, call the panel's update or timer method by hand, and read
 * the result from its controls. The closing case uses a full editor instead, because the button
 * opens its call-out box inside one, and follows a marker move back through the tree to the data
 * model.
 */
#include "gui/grid/SamplerPitchPanel.h"

#include "gui/editor/EditorTestHelpers.h"
#include "gui/grid/GridTestHelpers.h"
#include "gui/slicer/SampleEditMainPanel.h"

using editortest::EditorFixture;

namespace
{
struct GridPitchPanel : ::testing::Test
{
    GridPitchPanel()
    {
        panel.setSize (400, 120);
        panel.setModelTree (grid.root);
    }

    // The pattern argument is the flat record number across all banks, not the number within a
    // bank. The write goes straight into the record, so each test calls updateFromGridLanes
    // afterwards to make the knobs follow.
    void setLane (int pattern, int lane, bool on)
    {
        grid.model.gridSeqData.patterns[(size_t) pattern].laneOn[2][(size_t) lane] = on;
    }

    gridtest::GridModel grid;
    // Declared after grid because it is built from the grid's pattern data: members are built in
    // order and destroyed in reverse, so that data outlives the panel. Track 2 counts from zero,
    // which is why its lanes are laneOn[2] but its keys lie in prmtree3.
    SamplerPitchPanel panel { 2, grid.model.gridSeqData };
};
} // namespace

TEST (SamplerPitchLayout, TheWorkedLayoutAt400By120)
{
    const auto l = SamplerPitchPanel::layoutFor (400.0f, 120.0f);

    // mx = 3.6, c = 98.2, rows at 1 and 61, 58 high.
    const auto ph = 0.05f * 98.2f, pv = 0.04f * 58.0f;
    // With ph = 4.91 the width left inside the padding is 88.38, so the knob starts at 3.6 + 4.91
    // + 4.42 = 12.93.
    EXPECT_NEAR (l.knobs[0].getX(), 3.6f + ph + 0.05f * (98.2f - 2.0f * ph), 1.0e-3f);
    EXPECT_NEAR (l.captions[0].getY(), 1.0f + pv + 1.0f, 1.0e-3f);
    EXPECT_NEAR (l.captions[4].getY(), 61.0f + pv + 1.0f, 1.0e-3f);
    EXPECT_FLOAT_EQ (l.knobs[4].getX(), l.knobs[1].getX()) << "knob 4 under knob 1";
    // Four columns and two margins fill the width: 4 × 98.2 + 2 × 3.6 = 400.
    EXPECT_NEAR (l.knobs[1].getX() - l.knobs[0].getX(), 98.2f, 1.0e-3f);
    EXPECT_TRUE (l.knobs[3].isEmpty()) << "knob 3 is not placed";
    EXPECT_NEAR (l.knobs[0].getHeight(), 0.7f * (58.0f - 2.0f * pv), 1.0e-3f);

    EXPECT_GT (l.startEndButton.getX(), l.knobs[4].getRight()) << "bottom row: start/end in column 2";
    EXPECT_GT (l.chokeSelector.getX(), l.startEndButton.getRight()) << "and the choke in column 3";
    EXPECT_LE (l.chokeSelector.getRight(), 400.0f);
    EXPECT_LE (l.startEndText.getBottom(), l.startEndButton.getY());
}

TEST_F (GridPitchPanel, LaneSwitchesDisableTheKnobsTheyOverride)
{
    struct Case { int lane; int knob; };
    // Lanes 4, 8 and 7 override knobs 0, 2 and 4, so the lane number cannot be used as a knob
    // index.
    const Case cases[] = { { 4, 0 }, { 8, 2 }, { 7, 4 } };

    for (const auto& c : cases)
    {
        setLane (0, c.lane, true);
        panel.updateFromGridLanes();
        EXPECT_FALSE (panel.getKnob (c.knob).isEnabled()) << "lane " << c.lane;
        EXPECT_FALSE (panel.getCaption (c.knob).isEnabled());
        EXPECT_TRUE (panel.getKnob (1).isEnabled()) << "knob 1 is never touched";

        // Switched off before the next case, so that a knob still disabled from this lane cannot
        // hide a wrong pairing.
        setLane (0, c.lane, false);
        panel.updateFromGridLanes();
        EXPECT_TRUE (panel.getKnob (c.knob).isEnabled()) << "lane " << c.lane;
    }
}

TEST_F (GridPitchPanel, TheLanesOfTheCurrentPatternCount)
{
    setLane (31, 4, true);
    panel.updateFromGridLanes();
    EXPECT_TRUE (panel.getKnob (0).isEnabled()) << "pattern 0 is current";

    // With eight patterns to a bank, 3 × 8 + 7 = 31, the record whose lane was switched on above.
    grid.selectPattern (3, 7);
    panel.updateFromGridLanes();
    EXPECT_FALSE (panel.getKnob (0).isEnabled()) << "bank 3, pattern 7 reads record 31";
}

TEST_F (GridPitchPanel, TheKnobsAndTheChokeGroupEditTheTracksKeys)
{
    // A ValueTree is a handle to shared data, so this copy, taken before the edits, sees what the
    // controls write later.
    const auto parameters = grid.gridTree().getChildWithName ("gridtrksettingtree").getChildWithName ("prmtree3");

    for (const auto* key : { "A_C_e", "A_C_f", "A_C_g", "A_C_x", "A_C_s" })
        EXPECT_TRUE (parameters.hasProperty (key)) << key;

    panel.getKnob (0).setValue (-7.0);
    EXPECT_EQ ((int) parameters["A_C_e"], -7);

    // A ComboBox keeps id 0 for "nothing selected", so the ids run one ahead of the stored group:
    // id 3 stores 2 and reads "2".
    panel.getChokeSelector().setSelectedId (3, juce::sendNotificationSync);
    EXPECT_EQ ((int) parameters["A_C_s"], 2);
    EXPECT_EQ (panel.getChokeSelector().getText(), "2");
}

TEST_F (GridPitchPanel, TheStartEndButtonFallsBackAfterTheEditorCloses)
{
    // Set without notification, so the button looks pressed but its click handler does not run and
    // no editor is needed.
    panel.getStartEndButton().setToggleState (true, juce::dontSendNotification);
    // Only message 1000 starts the fall-back timer; 999 stands for a message that must leave it
    // alone.
    panel.handleCommandMessage (999);
    EXPECT_FALSE (panel.isTimerRunning());

    panel.handleCommandMessage (1000);
    EXPECT_TRUE (panel.isTimerRunning());
    // Called by hand instead of waiting for the timer. One call both releases the button and stops
    // the timer.
    panel.timerCallback();
    EXPECT_FALSE (panel.getStartEndButton().getToggleState());
    EXPECT_FALSE (panel.isTimerRunning());
}

TEST (SampleEditFrame, InsetsItsEditorByATenthOfItsWidth)
{
    auto inner = std::make_unique<juce::Component>();
    // The plain pointer is taken before the move hands the component to the frame, which owns it
    // from then on.
    auto* editor = inner.get();
    SampleEditMainPanel2 frame (std::move (inner));
    frame.setSize (500, 90);

    EXPECT_EQ (editor->getBounds(), juce::Rectangle<int> (50, 0, 400, 90));
    EXPECT_EQ (frame.getNumChildComponents(), 1);
}

TEST_F (GridPitchPanel, OutsideAnEditorTheStartEndButtonOpensNothing)
{
    panel.getStartEndButton().triggerClick();
    testhelpers::deliverPendingMessages();   // the click comes as a message
    EXPECT_FALSE (panel.getStartEndButton().getToggleState());
}

TEST_F (EditorFixture, TheStartEndButtonOpensTheGridTracksSliceEditor)
{
    auto track = processor.modelTree.getChildWithName ("gridtree").getChildWithName ("gridtrksettingtree")
                     .getChildWithName ("trktree3");
    ASSERT_TRUE (track.isValid());
    // Set before the click, so that the slice editor finds them when it opens: the 0.6 comes back
    // below as the slice end of unit 1.
    track.setProperty ("D_C_slu", 1, nullptr);
    track.setProperty ("D_C_slp1", 0.2, nullptr);
    track.setProperty ("D_C_slp2", 0.6, nullptr);

    // The grid panels are in no editor of this version: one placed in the
    // editor for the test.
    SamplerPitchPanel pitch (2, processor.masterData->gridSeqData);
    pitch.setModelTree (processor.modelTree);
    pitch.setBounds (10, 10, 400, 120);
    editor->addAndMakeVisible (pitch);

    const auto findBox = [this]
    {
        juce::CallOutBox* found = nullptr;
        for (auto* child : editor->getChildren())
            if (auto* b = dynamic_cast<juce::CallOutBox*> (child))
                found = b;
        return found;
    };

    pitch.getStartEndButton().triggerClick();
    // The click arrives as a message, so the box does not exist yet when triggerClick returns; the
    // wait gives up after 5 seconds.
    ASSERT_TRUE (testhelpers::runMessageLoopUntil ([&] { return findBox() != nullptr; }, 5000));
    auto* box = findBox();
    // Becomes null when the box is deleted, which is how the test sees it close; the plain pointer
    // would dangle then.
    juce::Component::SafePointer<juce::CallOutBox> openBox (box);

    auto* content = dynamic_cast<SampleEditMainPanel*> (box->getChildComponent (0));
    ASSERT_NE (content, nullptr);
    EXPECT_EQ (content->getOwner(), &pitch);
    EXPECT_EQ (content->editPanel.getPrefixA(), "D_C_");
    EXPECT_EQ (content->editPanel.getUnit(), 1);
    EXPECT_FLOAT_EQ (content->editPanel.getSliceEnd(), 0.6f);
    EXPECT_EQ (content->getWidth(), (int) (editor->getWidth() * 0.8f));
    EXPECT_TRUE (pitch.getStartEndButton().getToggleState());

    // The start marker moved: the track's range start, which the data model
    // takes as the grid track's.
    content->editPanel.startMarker.position = 0.25f;
    // Setting the position moves only the marker; this call carries it to the tree. 0.25 is exact
    // in both float and double, so the strict comparisons hold.
    content->editPanel.writeMarkerPositions();
    EXPECT_DOUBLE_EQ ((double) track["F_C_a"], 0.25);
    EXPECT_FLOAT_EQ (processor.masterData->gridTracks[2].rangeLow, 0.25f);

    // Closed, it tells the panel, whose button falls back 200 ms later.
    box->dismiss();
    ASSERT_TRUE (testhelpers::runMessageLoopUntil ([&] { return openBox == nullptr; }, 5000));
    ASSERT_TRUE (testhelpers::runMessageLoopUntil ([&] { return ! pitch.getStartEndButton().getToggleState(); }, 5000));
    // The panel is a local while the editor belongs to the fixture, so it is taken out before it
    // goes out of scope.
    editor->removeChildComponent (&pitch);
}
