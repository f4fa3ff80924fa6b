// The step-sample slot: its layout, the keys it binds and reads, what it
// shows for good and damaged records, the clipboard (Cut, Copy, Paste,
// Clear), drops from the slicer and from other slots (moves and copies), and
// the preview's repeat period.
#include "gui/step/SliceLaneTestHelpers.h"

#include "gui/GuiTestHelpers.h"
#include "gui/slicer/SampleEditMainPanel.h"
#include "gui/slicer/SliceDrag.h"

using namespace rowtest;
using namespace editortest;

namespace
{
using SlotDragDetails = juce::DragAndDropTarget::SourceDetails;

// Handed to dropItem in place of the real keyboard state. A drop between slots with this copies,
// and one with no modifiers moves.
const juce::ModifierKeys slotCtrlHeld { juce::ModifierKeys::ctrlModifier };

// The smallest model a slot can bind to, so the slot can be tested without a processor or an
// editor.
juce::ValueTree slotTestRoot()
{
    juce::ValueTree root ("mastertree");
    root.appendChild (juce::ValueTree ("stepmodetree"), nullptr);
    return root;
}

// "Empty" is drawn as five glyphs; a waveform draws none.
int slotGlyphCount (juce::Component& c) { return (int) guitest::recordComponent (c).glyphs().size(); }

// A slice as a slicer display hands it over: the values as the source's
// properties, the description naming the source's editor.
struct SlotSliceSource : juce::Component
{
    // A source has to be added to an editor before its description is made, because the
    // description names the editor the source sits in at that moment.
    SlotSliceSource (int unit, double start, double end)
    {
        getProperties().set (slicedrag::unitProperty, unit);
        getProperties().set (slicedrag::startProperty, start);
        getProperties().set (slicedrag::endProperty, end);
    }
};
} // namespace

TEST (SliceLane_StepSamplePanel, WorkedLayout)
{
    SliceLane_StepSamplePanel slot (0, 0, {});
    slot.setSize (57, 46);

    // Two pixels are left free at either side: 57 - 4 = 53.
    EXPECT_EQ (slot.getSampleArea(), juce::Rectangle<float> (2.0f, 2.0f, 53.0f, 29.0f));

    // Preview and repeat have the same bounds in the table because they share one place, and the
    // lane's preview mode decides which of them is visible.
    struct Case { const char* name; juce::Component& c; juce::Rectangle<int> bounds; };
    const Case cases[] = {
        { "LED", slot.led, { 2, 32, 53, 2 } },
        { "step button", slot.stepButton, { 2, 34, 35, 12 } },
        { "preview", slot.previewButton, { 40, 34, 15, 12 } },
        { "repeat", slot.repeatButton, { 40, 34, 15, 12 } },
    };

    for (const auto& c : cases)
        EXPECT_EQ (c.c.getBounds(), c.bounds) << c.name;

    // The outline lies one pixel outside the sample area on each side, so 53 by 29 becomes 55 by
    // 31.
    EXPECT_EQ (slot.frame.getPath().getBounds().getSmallestIntegerContainer(), juce::Rectangle<int> (1, 1, 55, 31))
        << "the outline around the sample area";
}

TEST (SliceLane_StepSamplePanel, ReadsAndBindsTheKeysOfItsStep)
{
    SliceLane_StepSamplePanel slot (2, 7, {});
    // The track is shown counting from 1 and the step as it is, so track 2 and step 7 read "37".
    EXPECT_EQ (slot.getIdText(), "37");

    auto root = slotTestRoot();
    auto steps = root.getChildWithName ("stepmodetree");
    // The keys carry the track as a letter and the step as 100 plus its index, so track 2, step 7
    // becomes C and 107.
    steps.setProperty ("B_A_C_107_slu", 2, nullptr);
    steps.setProperty ("B_A_C_107_slp1", 0.5, nullptr);
    steps.setProperty ("B_A_C_107_slp2", 0.25, nullptr);
    steps.setProperty ("B_B_C_107_a", 0.1, nullptr);
    steps.setProperty ("B_B_C_107_b", 0.6, nullptr);

    slot.setModelTree (root);

    EXPECT_TRUE (slot.isAssigned());
    EXPECT_EQ (slot.getUnit(), 2);
    EXPECT_DOUBLE_EQ (slot.getView().start, 0.5);
    // The stored end, 0.25, lies before the start, 0.5. The view raises it to the start and so
    // shows an empty part instead of a reversed one.
    EXPECT_DOUBLE_EQ (slot.getView().end, 0.5);
    EXPECT_DOUBLE_EQ (slot.getView().a, 0.1);
    EXPECT_DOUBLE_EQ (slot.getView().b, 0.6);

    ASSERT_TRUE (steps.hasProperty ("B_C_C_S_a17")) << "a missing step switch is written on";
    EXPECT_EQ (steps["B_C_C_S_a17"], juce::var (1));
    EXPECT_TRUE (slot.stepButton.getToggleState());

    slot.stepButton.setToggleState (false, juce::sendNotification);
    EXPECT_FALSE ((bool) steps["B_C_C_S_a17"]) << "the switch writes the step's key";

    steps.setProperty ("B_C_C_S_a17", true, nullptr);
    // The button follows a change in the tree by message, so it may still show the old state until
    // this has run.
    steptest::deliverPendingMessages();
    EXPECT_TRUE (slot.stepButton.getToggleState()) << "and follows it";
}

TEST (SliceLane_StepSamplePanel, ShowsAnEmptyOrDamagedRecordAsEmptyWithItsPreviewsOff)
{
    SliceLane_StepSamplePanel slot (0, 3, {});
    slot.setSize (57, 46);

    auto root = slotTestRoot();
    auto steps = root.getChildWithName ("stepmodetree");
    slot.setModelTree (root);

    struct Case { const char* what; int unit; double start, end; };
    // Each case is wrong in one respect only: the first three have a usable slice with a bad unit,
    // and the last has a usable unit with -1 for both ends of its slice.
    const Case cases[] = {
        { "no unit", -1, 0.2, 0.4 },
        { "unit 8", 8, 0.2, 0.4 },
        { "unit 1000", 1000, 0.0, 1.0 },
        { "no slice", 3, -1.0, -1.0 },
    };

    for (const auto& c : cases)
    {
        // The record lists its end before its start, so the two are passed in that order here.
        writeStepSample (steps, slot.getKeys(), { c.unit, 1.0, 0.0, c.end, c.start });
        slot.refreshFromTree();

        EXPECT_FALSE (slot.isAssigned()) << c.what;
        EXPECT_FALSE (slot.previewButton.isEnabled()) << c.what;
        EXPECT_FALSE (slot.repeatButton.isEnabled()) << c.what;
        EXPECT_EQ (slotGlyphCount (slot), 5) << c.what << ": \"Empty\"";
    }

    // A good record brings the same slot back, previews included. Its end lies before its start,
    // which does not count as damage.
    writeStepSample (steps, slot.getKeys(), unit4Record);
    slot.refreshFromTree();
    EXPECT_TRUE (slot.isAssigned());
    EXPECT_TRUE (slot.previewButton.isEnabled());
    EXPECT_EQ (slotGlyphCount (slot), 0);

    slot.setModelTree (juce::ValueTree ("mastertree"));
    EXPECT_FALSE (slot.isAssigned()) << "a model without a step tree holds nothing";
}

TEST (SliceLane_StepSamplePanel, WithoutAStepTreeNothingIsWritten)
{
    SliceLane_StepSamplePanel slot (1, 1, {});
    juce::ValueTree root ("mastertree");
    slot.setModelTree (root);

    // Paste and clear both write to the step tree when there is one. Here they must neither fail
    // nor create it, which the empty root below shows.
    slot.pasteFromRecord (unit4Record);
    slot.clearStepSample();

    EXPECT_EQ (root.getNumProperties(), 0);
    EXPECT_EQ (root.getNumChildren(), 0);
    EXPECT_FALSE (slot.isAssigned());
}

//==============================================================================
using StepSampleClipboardFlow = RowsInEditor;

TEST_F (StepSampleClipboardFlow, CopyTakesTheStoredValuesAndPasteWritesThemBack)
{
    store (0, 2, unit4Record);

    slot (0, 2).handleEditMenuResult (SliceLane_StepSamplePanel::copyItem);
    // The clipboard belongs to the lane and not to the slot, which is what lets a slot on another
    // track paste from it.
    const auto& clip = lane().clipboard;
    EXPECT_EQ (clip.unit, 4);
    // Exact comparison works here because the values are copied and never calculated with.
    EXPECT_EQ (clip.b, 0.9);
    EXPECT_EQ (clip.a, 0.1);
    EXPECT_EQ (clip.end, 0.2) << "kept as stored, before the start";
    EXPECT_EQ (clip.start, 0.3);

    slot (3, 9).handleEditMenuResult (SliceLane_StepSamplePanel::pasteItem);
    EXPECT_EQ (stored (3, 9), unit4Record);
    // Track 3, step 9 gives D and 109 in the key, and slp2 is the end of the slice.
    EXPECT_EQ ((double) steps()["B_A_D_109_slp2"], 0.2);

    const auto& target = slot (3, 9);
    EXPECT_TRUE (target.isAssigned());
    EXPECT_EQ (target.getUnit(), 4);
    EXPECT_DOUBLE_EQ (target.getView().start, 0.3);
    // The view again raises the end, from 0.2 to the start at 0.3, while the stored record keeps
    // 0.2.
    EXPECT_DOUBLE_EQ (target.getView().end, 0.3);
    EXPECT_EQ (stored (0, 2), unit4Record) << "the source keeps it";
}

TEST_F (StepSampleClipboardFlow, PasteBeforeAnyCopyEmptiesTheStep)
{
    store (1, 4, unit1Record);
    ASSERT_TRUE (slot (1, 4).isAssigned());

    // The clipboard starts out as the empty record, and a paste writes that like any other record.
    slot (1, 4).handleEditMenuResult (SliceLane_StepSamplePanel::pasteItem);

    const auto keys = StepSampleKeys (1, 4);
    // An empty step has its keys written out and not removed. A missing property would read as 0,
    // so the -1 proves that the value is there.
    EXPECT_EQ ((int) steps()[keys.unit], -1);
    EXPECT_EQ ((double) steps()[keys.start], -1.0);
    EXPECT_EQ ((double) steps()[keys.end], -1.0);
    EXPECT_EQ ((double) steps()[keys.a], 0.0);
    EXPECT_EQ ((double) steps()[keys.b], 1.0);
    EXPECT_FALSE (slot (1, 4).isAssigned());
    EXPECT_FALSE (slot (1, 4).previewButton.isEnabled()) << "an emptied slot has nothing to preview";
    EXPECT_EQ (slotGlyphCount (slot (1, 4)), 5);
}

TEST_F (StepSampleClipboardFlow, CutIsCopyThenClear)
{
    store (2, 0, unit1Record);

    slot (2, 0).handleEditMenuResult (SliceLane_StepSamplePanel::cutItem);

    EXPECT_EQ (lane().clipboard, unit1Record);
    EXPECT_EQ (stored (2, 0), StepSampleClipboard::empty());
    EXPECT_EQ ((double) steps()["B_B_C_100_a"], 0.0);
    EXPECT_EQ ((double) steps()["B_B_C_100_b"], 1.0);
    EXPECT_FALSE (slot (2, 0).isAssigned());

    // The source is already empty at this point, so the paste can only come from the clipboard's
    // own copy.
    slot (4, 15).handleEditMenuResult (SliceLane_StepSamplePanel::pasteItem);
    EXPECT_EQ (stored (4, 15), unit1Record) << "what was cut pastes elsewhere";

    slot (4, 15).handleEditMenuResult (SliceLane_StepSamplePanel::clearItem);
    EXPECT_EQ (stored (4, 15), StepSampleClipboard::empty());
    EXPECT_EQ (lane().clipboard, unit1Record) << "Clear leaves the clipboard";
}

TEST_F (StepSampleClipboardFlow, EditMenuOffersTheFiveTransfers)
{
    EXPECT_EQ (describeMenu (SliceLane_StepSamplePanel::createEditMenu()),
               (juce::StringArray { "100000000 Cut", "100000001 Copy", "100000002 Paste", "100000003 Clear",
                                    "100000004 Edit Start/End" }));

    // A dismissed menu does nothing.
    store (0, 1, unit1Record);
    // A popup menu returns 0 when it is dismissed, which is why no item may have that id.
    slot (0, 1).handleEditMenuResult (0);
    EXPECT_EQ (stored (0, 1), unit1Record);
    EXPECT_EQ (lane().clipboard, StepSampleClipboard::empty());
}

TEST_F (StepSampleClipboardFlow, DoubleClickAndTheMenuOpenTheStartEndEditorOfTheStep)
{
    // Looks through the call-out boxes on the editor for one whose first child is a start/end
    // panel owned by the given slot. The owner has to match because a box opened for another step
    // would otherwise be taken for this one.
    const auto openEditorOf = [this] (juce::Component& owner) -> SampleEditMainPanel*
    {
        for (auto* child : editor->getChildren())
            if (auto* box = dynamic_cast<juce::CallOutBox*> (child))
                if (auto* panel = dynamic_cast<SampleEditMainPanel*> (box->getChildComponent (0)); panel != nullptr && panel->getOwner() == &owner)
                    return panel;

        return nullptr;
    };

    store (2, 7, unit1Record);
    slot (2, 7).mouseDoubleClick (leftClickOn (slot (2, 7)));
    auto* opened = openEditorOf (slot (2, 7));
    ASSERT_NE (opened, nullptr);
    opened->close();

    slot (1, 15).handleEditMenuResult (SliceLane_StepSamplePanel::editStartEndItem);
    EXPECT_NE (openEditorOf (slot (1, 15)), nullptr) << "an empty step too";
}

TEST_F (StepSampleClipboardFlow, APasteMovesTheEditFocusToItsTrack)
{
    // Set without notification, so that only the state of the button changes and nothing that
    // listens to it acts before the paste.
    row (1).editButton.setToggleState (true, juce::dontSendNotification);
    store (0, 0, unit1Record);
    slot (0, 0).copyToClipboard();

    slot (3, 5).handleEditMenuResult (SliceLane_StepSamplePanel::pasteItem);

    EXPECT_TRUE (row (3).editButton.getToggleState());
    EXPECT_FALSE (row (1).editButton.getToggleState());
    // Track index 3 selects tab index 4, one higher than the track.
    EXPECT_EQ (stepPanel().tabs.getCurrentTabIndex(), 4) << "track D's lanes";
}

//==============================================================================
using StepSampleDrop = RowsInEditor;

TEST_F (StepSampleDrop, ASliceFromTheSlicerPlaysWholeWhateverTheStepHeld)
{
    store (0, 6, unit1Record);   // a 0.25, b 0.75 before the drop

    SlotSliceSource source (3, 0.25, 0.5);
    // Makes the source a descendant of the editor, without which the slot would refuse its
    // description.
    stepPanel().addAndMakeVisible (source);
    const SlotDragDetails details (slicedrag::makeDescription (source), &source, {});

    auto& target = slot (0, 6);
    ASSERT_TRUE (target.isInterestedInDragSource (details));
    target.itemDropped (details);

    // The slice brings its own start and end, and the played part goes back to the whole of it, a
    // = 0 and b = 1, in place of the 0.25 and 0.75 held before.
    EXPECT_EQ (stored (0, 6), (StepSampleClipboard { 3, 1.0, 0.0, 0.5, 0.25 }));
    EXPECT_TRUE (target.isAssigned());
    EXPECT_EQ (target.getUnit(), 3);

    steptest::deliverPendingMessages();
    // Waits past the tenth of a second after which a moved step would be cleared, so a wrongly
    // requested clear would have happened by now.
    ASSERT_TRUE (steptest::runUntilEarlierTimersFired (150));
    EXPECT_EQ (source.getProperties()[slicedrag::unitProperty], juce::var (3)) << "a slicer display is never told to clear";
}

TEST_F (StepSampleDrop, OnlySlicesAndStepSamplesFromThisEditorAreTaken)
{
    SlotSliceSource source (3, 0.25, 0.5);
    stepPanel().addAndMakeVisible (source);

    // A second complete editor, so that a well-formed slice can come from the wrong one.
    EditorHarness other;
    SlotSliceSource foreign (3, 0.25, 0.5);
    other.editor.addAndMakeVisible (foreign);

    // Has no parent, so a description made from it cannot name an editor.
    juce::Component outside;

    store (1, 1, unit4Record);
    auto& sourceSlot = slot (1, 1);
    auto& target = slot (2, 2);

    struct Case { const char* what; SlotDragDetails details; bool taken; };
    const Case cases[] = {
        { "a slice", { slicedrag::makeDescription (source), &source, {} }, true },
        { "a step sample", { sourceSlot.beginMoveDrag(), &sourceSlot, {} }, true },
        { "a file from the browser", { "samplefile", &source, {} }, false },
        { "a slice from another editor", { slicedrag::makeDescription (foreign), &foreign, {} }, false },
        { "a slice naming no editor", { slicedrag::makeDescription (outside), &outside, {} }, false },
        { "a slice whose source is gone", { slicedrag::makeDescription (source), nullptr, {} }, false },
        { "a step sample from a non-slot", { stepSampleDragDescription ("12", unit4Record), &source, {} }, false },
        { "a step sample onto itself", { sourceSlot.beginMoveDrag(), &sourceSlot, {} }, false },
    };

    for (const auto& c : cases)
    {
        // Only the last case is aimed at the slot the drag came from; all the others go to the
        // target.
        auto& to = juce::String (c.what).endsWith ("itself") ? sourceSlot : target;
        EXPECT_EQ (to.isInterestedInDragSource (c.details), c.taken) << c.what;

        // Emptied before every drop, so that a sample found afterwards can only come from the case
        // at hand.
        store (2, 2, StepSampleClipboard::empty());
        if (&to == &target)
        {
            // Called even where the slot has declined the drag, since dropItem has to refuse such
            // a source by itself. CTRL makes it a copy, which leaves the source slot filled for
            // the cases that follow.
            to.dropItem (c.details, slotCtrlHeld);
            EXPECT_EQ (target.isAssigned(), c.taken) << c.what;
        }
    }

    // Dropped on itself, a step keeps its sample, and no clear follows.
    sourceSlot.dropItem ({ sourceSlot.beginMoveDrag(), &sourceSlot, {} }, {});
    steptest::deliverPendingMessages();
    ASSERT_TRUE (steptest::runUntilEarlierTimersFired (200));
    EXPECT_EQ (stored (1, 1), unit4Record);
}

TEST_F (StepSampleDrop, AMoveClearsTheSourceATenthOfASecondLaterAndCtrlCopies)
{
    store (0, 2, unit4Record);
    auto& source = slot (0, 2);
    auto& target = slot (1, 5);

    // beginMoveDrag returns the description and also has the source note what is being dragged,
    // which it needs later to decide whether to clear itself.
    target.dropItem ({ source.beginMoveDrag(), &source, {} }, {});

    EXPECT_EQ (stored (1, 5), unit4Record);
    EXPECT_TRUE (target.isAssigned());
    EXPECT_EQ (stored (0, 2), unit4Record) << "the source clears only after the drop";

    // The drop's request reaches the source as a message. Checked the moment
    // it has been heard: later, a busy machine may already have run the clear.
    int clearDelay = -1;
    auto heldThen = StepSampleClipboard::empty();
    ASSERT_TRUE (steptest::deliverPendingMessagesThen ([&]
    {
        // A timer that is not running reports an interval of 0, so the 100 expected below also
        // shows that the clear is pending.
        clearDelay = source.getTimerInterval (SliceLane_StepSamplePanel::moveClearTimer);
        heldThen = stored (0, 2);
    }));
    EXPECT_EQ (clearDelay, 100);
    EXPECT_EQ (heldThen, unit4Record);

    // Waits for the result and not for a fixed time, so a slow machine only makes the test longer.
    ASSERT_TRUE (testhelpers::runMessageLoopUntil ([&] { return ! source.isAssigned(); }, 5000));
    EXPECT_EQ (stored (0, 2), StepSampleClipboard::empty());
    EXPECT_EQ (stored (1, 5), unit4Record);

    // With CTRL held at the drop both keep it.
    auto& copy = slot (4, 12);
    copy.dropItem ({ target.beginMoveDrag(), &target, {} }, slotCtrlHeld);
    steptest::deliverPendingMessages();
    // Well past the 100 ms of a move, so a clear that was wrongly started would have run.
    ASSERT_TRUE (steptest::runUntilEarlierTimersFired (250));
    EXPECT_EQ (stored (4, 12), unit4Record);
    EXPECT_EQ (stored (1, 5), unit4Record);
    EXPECT_TRUE (target.isAssigned());
}

TEST_F (StepSampleDrop, AMoveLeavesASourceThatChangedMeanwhile)
{
    // Edited since the drag began: the source holds something else.
    store (0, 3, unit4Record);
    slot (2, 8).dropItem ({ slot (0, 3).beginMoveDrag(), &slot (0, 3), {} }, {});
    // Changed after the drop but before any message is delivered, so the source hears the request
    // when it already holds another record. The clear goes ahead only if the step still holds what
    // was dragged.
    store (0, 3, unit1Record);
    // The source hears the request, then the clear's delay runs out.
    steptest::deliverPendingMessages();
    ASSERT_TRUE (steptest::runUntilEarlierTimersFired (300));
    EXPECT_EQ (stored (0, 3), unit1Record);

    // Another pattern shown meanwhile, holding the same sample on that step.
    auto ptrn1 = steps().getChildWithName ("ptrn1");
    if (! ptrn1.isValid())
    {
        ptrn1 = juce::ValueTree ("ptrn1");
        steps().appendChild (ptrn1, nullptr);
    }
    // Gives pattern 2 the same record on the same step, so that comparing the samples alone could
    // not tell the two patterns apart.
    writeStepSample (ptrn1, StepSampleKeys (0, 3), unit1Record);

    slot (2, 9).dropItem ({ slot (0, 3).beginMoveDrag(), &slot (0, 3), {} }, {});
    processor.setParameterValue (56, 1.0f);   // pattern 2 of the bank
    // The switch has to be complete before the clear falls due, or the test would look at the
    // pattern the drag began in.
    ASSERT_TRUE (testhelpers::runMessageLoopUntil ([&] { return processor.masterData->stepMode.livePattern.load() == 1; }, 2000));
    steptest::deliverPendingMessages();
    ASSERT_TRUE (steptest::runUntilEarlierTimersFired (300));

    EXPECT_EQ (stored (0, 3), unit1Record) << "pattern 2's step is not the one dragged";
    EXPECT_TRUE (slot (0, 3).isAssigned());

    // A clear request without a drag clears nothing either.
    slot (0, 3).postCommandMessage (SliceLane_StepSamplePanel::clearMovedCommand);
    steptest::deliverPendingMessages();
    ASSERT_TRUE (steptest::runUntilEarlierTimersFired (300));
    EXPECT_EQ (stored (0, 3), unit1Record);

    // Another state bound meanwhile (a restore), with the same sample there.
    auto restored = processor.modelTree.createCopy();
    slot (2, 10).dropItem ({ slot (0, 3).beginMoveDrag(), &slot (0, 3), {} }, {});
    stepPanel().setModelTree (restored);
    steptest::deliverPendingMessages();
    ASSERT_TRUE (steptest::runUntilEarlierTimersFired (300));
    // Read from the restored tree directly, because the stored() helper looks at the processor's
    // own tree.
    EXPECT_EQ (readStepSample (restored.getChildWithName ("stepmodetree"), StepSampleKeys (0, 3)), unit1Record);
    EXPECT_TRUE (slot (0, 3).isAssigned());
    stepPanel().setModelTree (processor.modelTree);
}

TEST_F (StepSampleDrop, AStepBeyondTheStepCountStillTakesASlice)
{
    // With a count of 3 only steps 0 to 2 are in play, which leaves step 10 disabled.
    row (0).stepCountBox.setValue (3.0, juce::sendNotificationSync);
    auto& target = slot (0, 10);
    ASSERT_FALSE (target.isEnabled());

    SlotSliceSource source (5, 0.5, 0.75);
    stepPanel().addAndMakeVisible (source);
    const SlotDragDetails details (slicedrag::makeDescription (source), &source, {});

    EXPECT_TRUE (target.isInterestedInDragSource (details));
    target.itemDropped (details);
    EXPECT_EQ (stored (0, 10), (StepSampleClipboard { 5, 1.0, 0.0, 0.75, 0.5 }));
    EXPECT_TRUE (target.isAssigned());

    EXPECT_FALSE (target.isInterestedInDragSource ({ "samplefile", &source, {} })) << "only slices, disabled or not";
}

TEST_F (StepSampleDrop, DropsWhileAnotherTrackIsEditedMoveTheFocus)
{
    row (4).editButton.setToggleState (true, juce::dontSendNotification);
    store (4, 0, unit4Record);

    // CTRL keeps this a copy, so no delayed clear follows. The sample it leaves on track 2, step 3
    // is the source of the next drop.
    slot (2, 3).dropItem ({ slot (4, 0).beginMoveDrag(), &slot (4, 0), {} }, slotCtrlHeld);
    EXPECT_TRUE (row (2).editButton.getToggleState());
    EXPECT_FALSE (row (4).editButton.getToggleState());

    // No row in edit mode: the focus stays where it is.
    row (2).editButton.setToggleState (false, juce::dontSendNotification);
    slot (1, 3).dropItem ({ slot (2, 3).beginMoveDrag(), &slot (2, 3), {} }, slotCtrlHeld);
    for (int t = 0; t < StepMode_SliceLane::numTracks; ++t)
        EXPECT_FALSE (row (t).editButton.getToggleState()) << t;
}

//==============================================================================
namespace
{
struct StepSlotPreview : RowsInEditor
{
    void SetUp() override
    {
        RowsInEditor::SetUp();
        // At 8000 Hz a second is 8000 samples and a block of 64 lasts 8 ms. The file below is
        // written at the same rate, so positions in it and in the output count alike.
        processor.prepareToPlay (8000.0, 64);
        // Unit 1 holds four seconds.
        ASSERT_EQ (processor.unitSamples.loadSlicerSample (writeWav (folder.child ("four.wav"), 8000.0, 4.0).getFullPathName(), 1, false),
                   UnitSampleBank::LoadResult::loaded);
    }
};
} // namespace

TEST_F (StepSlotPreview, RepeatsFiveMillisecondsAfterThePartEndsAndNeverFasterThanEveryThirdOfASecond)
{
    lane().setStepPreviewMode (1);
    auto& s = slot (0, 0);

    struct Case { double end; int period; };
    // With 4000 ms in the unit, an end of 0.5 gives 2000 + 5 = 2005 ms. An end of 0.0125 gives 50
    // + 5 = 55 ms, which is raised to the minimum of 320.
    const Case cases[] = { { 0.5, 2005 }, { 0.0125, 320 } };

    for (auto c : cases)
    {
        store (0, 0, { 1, 1.0, 0.0, c.end, 0.0 });
        // Set without notification, so the timer is started by the direct call to previewStep and
        // not by the button.
        s.repeatButton.setToggleState (true, juce::dontSendNotification);
        s.previewStep();
        EXPECT_EQ (s.getTimerInterval (SliceLane_StepSamplePanel::repeatPreviewTimer), c.period) << c.end;
    }

    // Switched off, the next tick plays nothing and ends the repeating.
    s.repeatButton.setToggleState (false, juce::dontSendNotification);
    // The tick is called by hand, which spares the test the wait for a whole period.
    s.timerCallback (SliceLane_StepSamplePanel::repeatPreviewTimer);
    EXPECT_FALSE (s.isTimerRunning (SliceLane_StepSamplePanel::repeatPreviewTimer));
}

TEST_F (StepSlotPreview, OneStepRepeatsAtATimeAndTheOneShotModeNeverRepeats)
{
    lane().setStepPreviewMode (1);
    store (0, 0, { 1, 1.0, 0.0, 0.5, 0.0 });
    store (3, 7, { 1, 1.0, 0.0, 0.5, 0.0 });

    // These two do notify, because switching off the other slot's repeat depends on the click
    // being heard.
    slot (0, 0).repeatButton.setToggleState (true, juce::sendNotification);
    slot (3, 7).repeatButton.setToggleState (true, juce::sendNotification);
    EXPECT_FALSE (slot (0, 0).repeatButton.getToggleState());
    EXPECT_TRUE (slot (3, 7).repeatButton.getToggleState());

    lane().setStepPreviewMode (0);
    EXPECT_FALSE (slot (3, 7).repeatButton.getToggleState()) << "leaving the repeat mode stops it";
    EXPECT_TRUE (slot (3, 7).previewButton.isVisible());
    EXPECT_FALSE (slot (3, 7).repeatButton.isVisible());

    // Removes whatever timer the repeat mode left running, so the check below sees only what
    // previewStep starts in the one-shot mode.
    slot (3, 7).stopTimer (SliceLane_StepSamplePanel::repeatPreviewTimer);
    slot (3, 7).previewStep();
    EXPECT_FALSE (slot (3, 7).isTimerRunning (SliceLane_StepSamplePanel::repeatPreviewTimer));

    // An empty step previews nothing.
    lane().setStepPreviewMode (1);
    // The repeat button is on and the mode allows repeating, so the empty step is the only thing
    // left to prevent the timer.
    slot (2, 2).repeatButton.setToggleState (true, juce::dontSendNotification);
    slot (2, 2).previewStep();
    EXPECT_FALSE (slot (2, 2).isTimerRunning (SliceLane_StepSamplePanel::repeatPreviewTimer));
}

TEST_F (StepSlotPreview, PlaysThePlayedPartOfTheStep)
{
    store (0, 0, { 1, 0.5, 0.25, 0.5, 0.0 });   // the slice is the first 2 s; the step plays 0.5 s to 1 s of it

    // Set to a value that is no unit, so the 1 found below must come from this preview.
    processor.previewUnit = -1;
    slot (0, 0).previewStep();
    juce::AudioBuffer<float> buffer (2, 64);
    juce::MidiBuffer midi;
    // The preview is played by the audio callback, so its position moves on only once a block has
    // been processed.
    processor.processBlock (buffer, midi);

    EXPECT_EQ (processor.previewUnit, 1);
    // The part from 0.5 s to 1 s covers samples 4000 to 8000. After one block the position is near
    // 4064 and 3936 samples remain; the tolerance of 2 leaves room for rounding at either end.
    EXPECT_NEAR (processor.previewPosition, 4000 + 64, 2);
    EXPECT_NEAR (processor.previewRemaining, 4000 - 64, 2);
}
