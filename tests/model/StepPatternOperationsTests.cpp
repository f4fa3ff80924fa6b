/*
 * Drives a whole processor through clearing, pasting, switching, rotating and resetting step
 * patterns, and checks that its stores agree afterwards: the live "stepmodetree", its "ptrnN"
 * children, the parameters and the records in masterData. The current pattern is held by the live
 * tree's own properties together with the parameters; another pattern is held by its child once it
 * has been stored, where parameters become keys such as J_A_a. Pattern switches and editor
 * refreshes arrive through the message loop, so a test runs the loop until a condition holds
 * before it looks at the result.
 */
#include "core/TembrixAudioProcessor.h"
#include "gui/editor/TembrixAudioProcessorEditor.h"
#include "model/StepPatternKeys.h"
#include "TestHelpers.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
// Each of these is the index for track 0, and the other four tracks follow it: volumes are 50 to
// 54, mutes 97 to 101. Bank and slot come directly after the volumes.
constexpr int firstVolume = 50, firstMono = 92, firstMute = 97, firstSolo = 102;
constexpr int bankParameter = 55, slotParameter = 56;

struct PatternOperations : ::testing::Test
{
    PatternOperations()
    {
        // The start-up phase would otherwise end in the middle of a test.
        processor.stopTimer (TembrixAudioProcessor::restorePhaseTimer);
        // With its timer stopped, nothing else would end the phase. While this flag is set a
        // pattern change is only noted and not carried out, so selectPattern would wait in vain.
        processor.restorePhase = false;
        // So would the editor's binding, whose command, on a machine slow
        // enough to reach its second, replaces the one a test waits for.
        processor.stopTimer (TembrixAudioProcessor::editorBindingTimer);
    }

    // Declared first because the two references below point into its data; members are built in
    // this order and destroyed in the reverse.
    TembrixAudioProcessor processor;
    MasterData& md = *processor.masterData;
    StepModeData& stepMode = md.stepMode;

    juce::ValueTree live() { return processor.modelTree.getChildWithName ("stepmodetree"); }
    // Gives an invalid tree when the pattern was never stored, which is how the tests ask whether
    // a child exists. A valid result shares its data with the model tree and is no snapshot.
    juce::ValueTree child (int pattern) { return live().getChildWithName ("ptrn" + juce::String (pattern)); }
    StepTrackData& record (int track, int pattern) { return stepMode.samplerData.track (track, pattern); }

    // Makes `pattern` current through the bank and pattern parameters and
    // waits for the switch they schedule.
    void selectPattern (int pattern)
    {
        // Pattern 22 becomes bank 2 and slot 6. The values between the two calls can name a third
        // pattern, but one switch to the final pair is enough.
        processor.setParameterValue (bankParameter, (float) (pattern / 8));
        processor.setParameterValue (slotParameter, (float) (pattern % 8));
        ASSERT_TRUE (testhelpers::runMessageLoopUntil ([&] { return stepMode.livePattern.load() == pattern
                                                                     && ! md.patternSwitchPending.load(); }, 10000));
    }

    std::unique_ptr<juce::AudioProcessorEditor> openEditor()
    {
        // The caller owns the editor. As a local of the test it is destroyed before the fixture's
        // processor, which it refers to until its own end.
        return std::unique_ptr<juce::AudioProcessorEditor> (processor.createEditorIfNeeded());
    }

    // The parameter state writes changed parameters through the same undo
    // manager on its own timer, whenever the message loop lets it. What the
    // pattern operations write must not be undoable: undoing everything
    // leaves the model tree as it is.
    void expectNothingUndoableInTheTree()
    {
        // A deep copy is needed here: assigning a ValueTree shares its data, and the comparison
        // below would then compare the tree with itself.
        const auto before = processor.modelTree.createCopy();
        while (processor.undoManager.canUndo())
            processor.undoManager.undo();
        EXPECT_TRUE (processor.modelTree.isEquivalentTo (before));
    }

    static int lastCommand (juce::AudioProcessorEditor& editor)
    {
        // The cast is to a reference, so an editor of another class throws instead of giving a
        // null pointer.
        return dynamic_cast<TembrixAudioProcessorEditor&> (editor).getLastCommand();
    }
};

// The type of the value is part of the expectation: 1 and 1.0 are different entries, since a
// juce::var keeps integers and reals apart.
struct TypedValue { const char* key; juce::var value; };

void expectTyped (const juce::ValueTree& tree, const TypedValue& c)
{
    // Comes first because reading a missing property gives an empty var, and the messages that
    // followed would hide the real cause.
    ASSERT_TRUE (tree.hasProperty (c.key)) << c.key;
    const auto& v = tree[c.key];
    EXPECT_EQ (v.isInt(), c.value.isInt()) << c.key;
    EXPECT_EQ (v.isDouble(), c.value.isDouble()) << c.key;
    EXPECT_EQ (v.isString(), c.value.isString()) << c.key;
    // Comparing the text asks for the very same number. That is why tables write (double) 0.6667f
    // where a value has passed through a float: widened, it differs from the double 0.6667.
    EXPECT_EQ (v.toString(), c.value.toString()) << c.key;
}
} // namespace

//==============================================================================
TEST (StepPatternKeys, HoldTheCountsOfAClearAndACopy)
{
    const StepPatternKeys keys;
    int treeKeys = 0, parameters = 0, slotTypes = 0;
    for (const auto& k : keys.all())
    {
        // Each comparison adds 1 or 0 to its count. The 20 are four parameters, volume, mono, mute
        // and solo, for each of five tracks.
        parameters += k.kind == StepPatternKey::Kind::trackParameter;
        slotTypes += k.kind == StepPatternKey::Kind::slotType;
        treeKeys += k.kind != StepPatternKey::Kind::trackParameter;
    }

    EXPECT_EQ (treeKeys, StepPatternKeys::numClearedTreeKeys);
    EXPECT_EQ (parameters, 20);
    EXPECT_EQ (slotTypes, 4);
    // A copy takes the track parameters along but leaves out the four slot types. A clear writes
    // the slot types to the tree but not the track parameters.
    EXPECT_EQ ((int) keys.all().size() - slotTypes, StepPatternKeys::numCopiedKeys);
}

//==============================================================================
TEST_F (PatternOperations, ClearingTheCurrentPatternWritesTheEmptyPattern)
{
    // Opened before the clear, so that there is an editor to receive the refresh checked at the
    // end.
    auto editor = openEditor();
    // These two keys do not belong to what a clear writes and must come through unchanged. The
    // empty child after them is a stored copy of the live pattern, which the clear has to remove.
    live().setProperty ("Z_f", 3, nullptr);
    live().setProperty ("J_A_a", 0.2, nullptr);
    live().appendChild (juce::ValueTree ("ptrn0"), nullptr);
    // One track each is moved away from its default, as is one slot type, so that the loops below
    // can tell a real reset from values that were never changed.
    processor.setParameterValue (firstVolume + 1, 0.1f);
    processor.setParameterValue (firstMute + 2, 1.0f);
    processor.setParameterValue (firstMono + 3, 0.0f);
    stepMode.patternTable.setSlotType (2, 9);

    processor.patterns->clearStepPattern (0);

    // 2,012 keys of the pattern plus the two that were there before.
    EXPECT_EQ (live().getNumProperties(), 2012 + 2);
    EXPECT_EQ (live().getNumChildren(), 0);
    EXPECT_EQ ((int) live()["Z_f"], 3);
    // J_A_a is the key for track 0's volume in a stored pattern. The clear sets that volume
    // through the parameter, so the property in the live tree stays as it was.
    EXPECT_DOUBLE_EQ ((double) live()["J_A_a"], 0.2);

    // Samples from the different groups of keys, with their exact types. Steps appear in two
    // numberings: 100 to 115 in the sample keys, and 10 to 25 at the end of the lane and lock
    // keys.
    const TypedValue cases[] = {
        { "B_G_a10", 0 }, { "B_A_A_100_slp1", -1.0 }, { "B_B_E_115_b", 1.0 }, { "B_A_C_107_slu", -1 },
        { "B_C_E_S_a25", 1 }, { "B_C_A_Q_c", 15.0 }, { "B_C_A_Q_d", 1 }, { "B_C_B_Q_e", 1 },
        { "B_C_A_A_y", 0 }, { "B_C_A_A_h", 1.0 }, { "B_C_A_A_a10", (double) 0.6667f }, { "B_C_A_C_i", 0 },
        { "B_C_A_C_b17", 0.0 }, { "B_C_C_D_b17", 1.0 }, { "B_C_A_E_b10", 1.0 }, { "B_C_A_F_i", 0.0 },
        { "B_C_A_G_h", 0.5 }, { "B_C_B_H_k", 0.0 }, { "B_C_A_I_i", 1.0 }, { "B_C_A_I_j", 0.5 },
        { "B_C_A_R_Z_a", "TB:1 2 3 4" }, { "B_C_A_R_A_a", 0 }, { "B_C_A_R_B_b", (double) 0.8728f },
        { "B_C_A_R_B_e", (double) 0.43f }, { "B_C_D_R_C_h", 0.0 }, { "B_C_E_R_D_e", 0.0 },
        { "B_I_a", 15 }, { "B_I_b", 1 }, { "B_I_c", 1 }, { "B_H_C_v", 1.0 },
        { "B_C_M_a", 1.0 }, { "B_C_N_b", 1 }, { "B_C_O_k", -1.0 }, { "B_C_P_c", 0 }, { "B_C_P_j", 0.5 },
        { "B_C_M_l25", 0.0 },
    };
    for (const auto& c : cases)
        expectTyped (live(), c);

    EXPECT_FALSE (live().hasProperty ("B_C_A_D_h"));
    // This is track 0's mute, which the clear writes to a parameter and not to the live tree.
    EXPECT_FALSE (live().hasProperty ("B_C_A_Q_a"));

    for (int t = 0; t < 5; ++t)
    {
        EXPECT_FLOAT_EQ (processor.getParameterValue (firstVolume + t), 0.7f);
        EXPECT_FLOAT_EQ (processor.getParameterValue (firstMono + t), 1.0f);
        EXPECT_FLOAT_EQ (processor.getParameterValue (firstMute + t), 0.0f);
        EXPECT_FLOAT_EQ (processor.getParameterValue (firstSolo + t), 0.0f);
    }

    for (int slot = 0; slot < 4; ++slot)
        EXPECT_EQ (stepMode.patternTable.slotType[(size_t) slot].load(), 1);

    // The records agree with the tree, step samples included.
    EXPECT_FLOAT_EQ (record (0, 0).lanes[1].values[0], 0.6667f);
    EXPECT_FLOAT_EQ (record (0, 0).pan, 0.5f);
    // The emptied form of a step, with end 1, and not the zeros of a fresh record: the clear has
    // written the tree's values into the records.
    EXPECT_EQ (record (2, 0).steps[7].unit.load(), -1);
    EXPECT_FLOAT_EQ (record (2, 0).steps[7].end, 1.0f);
    EXPECT_FLOAT_EQ (record (1, 0).volume, 0.7f);

    EXPECT_TRUE (testhelpers::runMessageLoopUntil ([&] { return lastCommand (*editor) == 3000; }, 10000));
}

TEST_F (PatternOperations, ClearingAStoredPatternRemovesOnlyItsChild)
{
    auto editor = openEditor();
    // Pattern 0 is live. The same key with another value in the live tree shows whether clearing
    // pattern 6 reaches into the wrong pattern.
    live().setProperty ("B_C_A_A_h", 0.3, nullptr);
    juce::ValueTree stored ("ptrn6");
    stored.setProperty ("B_C_A_A_h", 0.4, nullptr);
    live().appendChild (stored, nullptr);
    record (0, 6).ampLevel = 0.4f;
    processor.setParameterValue (firstVolume, 0.2f);

    processor.patterns->clearStepPattern (6);

    EXPECT_FALSE (child (6).isValid());
    EXPECT_EQ (live().getNumProperties(), 1);
    EXPECT_FLOAT_EQ (processor.getParameterValue (firstVolume), 0.2f);
    // Removing the child is not enough: the record of pattern 6 has to go back to its default too,
    // or it would keep the old 0.4.
    EXPECT_FLOAT_EQ (record (0, 6).ampLevel, 1.0f);

    // A refresh would have been posted by the clear itself.
    testhelpers::deliverPendingMessages();
    EXPECT_NE (lastCommand (*editor), 3000);
}

//==============================================================================
TEST_F (PatternOperations, PastingANeverStoredPatternWritesTheCopyDefaults)
{
    // Neither pattern is the live one and neither has been stored. The source gets an empty child,
    // while the destination is written out in full.
    processor.patterns->copyStepPattern (4, 9);

    ASSERT_TRUE (child (4).isValid());
    EXPECT_EQ (child (4).getNumProperties(), 0);
    ASSERT_TRUE (child (9).isValid());
    EXPECT_EQ (child (9).getNumProperties(), StepPatternKeys::numCopiedKeys);

    // What a copy writes for a missing key can differ from what a clear writes. B_C_P_j becomes
    // -1.0 here and 0.5 in a clear, and the volume J_A_a becomes 1.0 where a clear sets 0.7.
    const TypedValue cases[] = {
        { "J_A_a", 1.0 }, { "B_C_A_Q_a", 0.0 }, { "B_C_B_Q_b", 0.0 }, { "B_C_C_Q_f", 1.0 },
        { "B_C_M_c", -1 }, { "B_C_N_f", -1 }, { "B_C_O_g", -1.0 }, { "B_C_P_j", -1.0 },
        { "B_C_M_a", 1.0 }, { "B_C_M_k", -1.0 }, { "B_C_A_A_a10", (double) 0.6667f }, { "B_C_A_Q_d", 1 },
    };
    for (const auto& c : cases)
        expectTyped (child (9), c);

    // B_C_M_b is a slot type. Those are not part of a copy, so the destination gets no such key.
    EXPECT_FALSE (child (9).hasProperty ("B_C_M_b"));
    // The paste must end with updates running again; left suspended, later parameter changes would
    // not reach the model.
    EXPECT_FALSE (md.parameterUpdatesSuspended.load());
}

TEST_F (PatternOperations, PastingTheCurrentPatternStoresItsParametersAsReals)
{
    // Pattern 0 is live, so the copy takes these from the live tree's own properties and the
    // volumes and mutes from the parameters. None of it is in a child yet.
    live().setProperty ("B_C_A_Q_d", 3, nullptr);
    live().setProperty ("B_C_A_R_Z_a", "TB:4 3 2 1", nullptr);
    live().setProperty ("B_C_M_b", 5, nullptr);
    processor.setParameterValue (firstMute + 1, 1.0f);

    processor.patterns->copyStepPattern (0, 12);

    // The volume was not touched and is the default 0.7, stored as a widened float. The mute set
    // above arrives as the real 1.0, while the integer 3 from the tree keeps its type.
    const TypedValue cases[] = {
        { "J_A_a", (double) 0.7f }, { "B_C_B_Q_a", 1.0 }, { "B_C_A_Q_d", 3 }, { "B_C_A_R_Z_a", "TB:4 3 2 1" },
    };
    for (const auto& c : cases)
        expectTyped (child (12), c);
    EXPECT_FALSE (child (12).hasProperty ("B_C_M_b"));

    // The records of the destination are the source's.
    EXPECT_EQ (record (0, 12).settingD.load(), 3);
    EXPECT_TRUE (record (1, 12).mute.load());
}

TEST_F (PatternOperations, PastingOntoTheCurrentPatternSetsTreeAndParameters)
{
    auto editor = openEditor();
    juce::ValueTree stored ("ptrn3");
    stored.setProperty ("B_C_A_Q_a", 1, nullptr);        // an integer arrives as a real
    stored.setProperty ("J_B_a", 0.25, nullptr);
    stored.setProperty ("B_C_A_A_h", 0.3, nullptr);
    // The number at the end is 10 plus the step, so this switches off step 2 of track 0, which the
    // last record check looks at.
    stored.setProperty ("B_C_A_S_a12", 0, nullptr);
    live().appendChild (stored, nullptr);
    live().setProperty ("B_C_M_b", 5, nullptr);
    // The stored pattern's records lag behind its tree; the paste still
    // leaves the live pattern's records equal to the live tree.
    record (0, 3).ampLevel = 0.9f;
    // Emptied so that the check after the paste speaks of the paste alone and not of the
    // preparations above.
    processor.undoManager.clearUndoHistory();

    processor.patterns->copyStepPattern (3, 0);

    // Checked before the message loop runs: the parameter state's own timer
    // later writes the changed parameters through the undo manager.
    EXPECT_FALSE (processor.undoManager.canUndo());

    expectTyped (live(), { "B_C_A_Q_a", 1.0 });
    expectTyped (live(), { "B_C_A_A_h", 0.3 });
    // The slot type is not copied, so the live tree keeps its own 5.
    expectTyped (live(), { "B_C_M_b", 5 });
    EXPECT_FLOAT_EQ (processor.getParameterValue (firstMute), 1.0f);
    EXPECT_FLOAT_EQ (processor.getParameterValue (firstVolume + 1), 0.25f);
    // The stored pattern has no J_A_a, so track 0 gets the copy default of 1.0 and not the 0.7
    // that a clear or a first visit would give.
    EXPECT_FLOAT_EQ (processor.getParameterValue (firstVolume), 1.0f);

    EXPECT_TRUE (record (0, 0).mute.load());
    EXPECT_FLOAT_EQ (record (1, 0).volume, 0.25f);
    // 0.3 comes from the stored tree. A paste that ended by copying records would leave the
    // outdated 0.9 here.
    EXPECT_FLOAT_EQ (record (0, 0).ampLevel, 0.3f);
    EXPECT_FALSE (record (0, 0).stepOn[2].load());

    EXPECT_TRUE (testhelpers::runMessageLoopUntil ([&] { return lastCommand (*editor) == 3000; }, 10000));
}

TEST_F (PatternOperations, APasteHandsParameterChangesItHeldBackToTheModel)
{
    // A change that reaches a parameter while the model is deaf (host
    // automation during the paste) must not stay missing from the model.
    md.setSuspendParameterUpdates (true);
    // One parameter of the whole plug-in and one of a track, since the paste has to catch up on
    // both kinds.
    processor.setParameterValue (TembrixAudioProcessor::masterVolumeIndex, 0.3f);
    processor.setParameterValue (firstVolume + 2, 0.4f);
    md.setSuspendParameterUpdates (false);
    // Makes sure the test starts from a real gap: lifting the suspension does not by itself bring
    // the model up to date. Without this check the test could pass with nothing to repair.
    ASSERT_NE (md.masterLevel.load(), processor.getParameterValue (TembrixAudioProcessor::masterVolumeIndex));

    // Neither pattern is the live one, so the values below can only have come from the catching up
    // and not from the pasted data.
    processor.patterns->copyStepPattern (7, 8);

    EXPECT_FLOAT_EQ (md.masterLevel, processor.getParameterValue (TembrixAudioProcessor::masterVolumeIndex));
    EXPECT_FLOAT_EQ (record (2, 0).volume, 0.4f);
    EXPECT_FALSE (md.patternSwitchPending.load());
}

TEST_F (PatternOperations, PastingAPatternOntoItselfChangesNoTree)
{
    auto editor = openEditor();
    processor.patterns->copyStepPattern (0, 0);
    // No child for pattern 0 and no default keys may appear, although a paste between two
    // different patterns would write both. The editor is still refreshed.
    EXPECT_EQ (live().getNumProperties(), 0);
    EXPECT_EQ (live().getNumChildren(), 0);
    EXPECT_TRUE (testhelpers::runMessageLoopUntil ([&] { return lastCommand (*editor) == 3000; }, 10000));
}

//==============================================================================
TEST_F (PatternOperations, SwitchingAwayAndBackKeepsBothPatterns)
{
    // One value of each kind that a switch must carry: a level, a setting, an effect order, a step
    // sample, a slot value and two parameters. They are spread over tracks 0, 1, 2 and 4, so that
    // a mix-up of tracks shows as well.
    live().setProperty ("B_C_A_A_h", 0.3, nullptr);
    live().setProperty ("B_C_B_Q_d", 4, nullptr);
    live().setProperty ("B_C_C_R_Z_a", "TB:2 1 3 4", nullptr);
    live().setProperty ("B_A_A_103_slu", 2, nullptr);
    live().setProperty ("B_C_M_g", 0.8, nullptr);
    live().setProperty ("B_C_M_c", 1, nullptr);
    processor.setParameterValue (firstVolume, 0.4f);
    processor.setParameterValue (firstSolo + 4, 1.0f);

    // The switch first stores all of this in "ptrn0" and then fills the live tree for pattern 5,
    // which has no child yet.
    selectPattern (5);

    // A pattern never visited: defaults, track parameters at their load
    // defaults, slot values inherited from the pattern just left.
    expectTyped (live(), { "B_C_A_A_h", 1.0 });
    expectTyped (live(), { "B_C_B_Q_d", 1 });
    expectTyped (live(), { "B_C_C_R_Z_a", "TB:1 2 3 4" });
    expectTyped (live(), { "B_A_A_103_slu", -1 });
    // Written as 0.8 and expected as the widened float, unlike the 0.3 above, which comes back
    // from its child as the same double.
    expectTyped (live(), { "B_C_M_g", (double) 0.8f });
    expectTyped (live(), { "B_C_M_c", 1 });
    expectTyped (live(), { "B_C_M_a", 1.0 });
    EXPECT_FLOAT_EQ (processor.getParameterValue (firstVolume), 0.7f);
    EXPECT_FLOAT_EQ (processor.getParameterValue (firstSolo + 4), 0.0f);
    EXPECT_FLOAT_EQ (record (0, 5).ampLevel, 1.0f);
    // Step 3, the one with key number 103. Pattern 0 put unit 2 there, which must not show in
    // pattern 5.
    EXPECT_EQ (record (0, 5).steps[3].unit.load(), -1);
    EXPECT_EQ (record (2, 5).fxData.order.get(), (FxOrder::Positions { { 0, 1, 2, 3 } }));

    // Edit pattern 5, then go back.
    live().setProperty ("B_C_A_A_h", 0.6, nullptr);
    processor.setParameterValue (firstVolume, 0.9f);
    // Taken before the way back, and as a deep copy, because the child itself would change along
    // with the tree.
    const auto storedBefore = child (0).createCopy();

    selectPattern (0);

    expectTyped (live(), { "B_C_A_A_h", 0.3 });
    expectTyped (live(), { "B_C_B_Q_d", 4 });
    expectTyped (live(), { "B_C_C_R_Z_a", "TB:2 1 3 4" });
    expectTyped (live(), { "B_A_A_103_slu", 2 });
    EXPECT_FLOAT_EQ (processor.getParameterValue (firstVolume), 0.4f);
    EXPECT_FLOAT_EQ (processor.getParameterValue (firstSolo + 4), 1.0f);
    EXPECT_FLOAT_EQ (record (0, 0).ampLevel, 0.3f);
    EXPECT_EQ (record (1, 0).settingD.load(), 4);
    EXPECT_EQ (record (0, 0).steps[3].unit.load(), 2);
    EXPECT_FLOAT_EQ (record (0, 0).volume, 0.4f);
    EXPECT_EQ (record (2, 0).fxData.order.get(), (FxOrder::Positions { { 1, 0, 2, 3 } }));

    // Pattern 5 kept its edit; pattern 0's stored copy was not touched by
    // leaving pattern 5.
    expectTyped (child (5), { "B_C_A_A_h", 0.6 });
    // Parameters are stored next to the tree values when a pattern is left, here the volume of 0.9
    // set during the visit.
    expectTyped (child (5), { "J_A_a", (double) 0.9f });
    EXPECT_FLOAT_EQ (record (0, 5).ampLevel, 0.6f);
    EXPECT_TRUE (child (0).isEquivalentTo (storedBefore));
    // Comes last because it undoes everything there is to undo, which may also take parameter
    // changes back.
    expectNothingUndoableInTheTree();
}

TEST_F (PatternOperations, SwitchEndsWithTheRecordsEqualToTheTree)
{
    // After a round trip both patterns store every key with equal values, so
    // the next switch changes no property; pattern 2's records were left
    // behind meanwhile (a stale copy).
    selectPattern (2);
    selectPattern (0);
    // These four lines write to the records directly and leave the tree as it is, so no property
    // change tells the model that the two have drifted apart.
    record (0, 2).ampLevel = 0.1f;
    record (3, 2).pan = 0.9f;
    record (1, 2).stepOn[4] = false;
    record (4, 2).steps[0].unit = 6;

    selectPattern (2);

    // Updates that follow changed properties would miss all four, as no property changes in this
    // switch. The records have to be read anew from the tree at its end.
    EXPECT_FLOAT_EQ (record (0, 2).ampLevel, 1.0f);
    EXPECT_FLOAT_EQ (record (3, 2).pan, 0.5f);
    EXPECT_TRUE (record (1, 2).stepOn[4].load());
    EXPECT_EQ (record (4, 2).steps[0].unit.load(), -1);
}

TEST_F (PatternOperations, SwitchingToTheSamePatternOnlyRefreshesTheEditor)
{
    auto editor = openEditor();
    // Called directly, since setting the parameters to the values they already have would not be
    // sure to schedule anything. Pattern 0 must not be stored as a side effect.
    processor.patterns->switchStepPattern (0, 0);
    EXPECT_EQ (live().getNumChildren(), 0);
    EXPECT_EQ (live().getNumProperties(), 0);
    EXPECT_TRUE (testhelpers::runMessageLoopUntil ([&] { return lastCommand (*editor) == 3000; }, 10000));
}

TEST_F (PatternOperations, ABankAndAPatternChangeGiveOneSwitch)
{
    live().setProperty ("B_C_A_A_h", 0.3, nullptr);
    // With the slot still at 0, the bank alone would mean pattern 16. The slot then makes it 2 * 8
    // + 6 = 22 before the message loop has had a chance to switch.
    processor.setParameterValue (bankParameter, 2.0f);
    processor.setParameterValue (slotParameter, 6.0f);
    ASSERT_TRUE (testhelpers::runMessageLoopUntil ([&] { return stepMode.livePattern.load() == 22; }, 10000));

    // One child for the pattern left and one for the pattern entered. A separate switch for each
    // parameter would have added a third, "ptrn16".
    EXPECT_EQ (live().getNumChildren(), 2);
    expectTyped (child (0), { "B_C_A_A_h", 0.3 });
    EXPECT_TRUE (child (22).isValid());
    EXPECT_FALSE (child (16).isValid());
}

TEST_F (PatternOperations, TrackAutomationBetweenAPatternChangeAndItsSwitchLandsInTheNewPattern)
{
    // Pattern 1 stores its own volumes; pattern 0 is live.
    selectPattern (1);
    // Track 0 will be automated during the switch and track 1 will not, so each shows a different
    // source for its value afterwards.
    processor.setParameterValue (firstVolume, 0.2f);
    processor.setParameterValue (firstVolume + 1, 0.25f);
    selectPattern (0);
    processor.setParameterValue (firstVolume, 0.3f);
    // A known value for track 2's mute in pattern 0, which is looked for in the stored pattern at
    // the end.
    processor.setParameterValue (firstMute + 2, 0.0f);

    // The change makes pattern 1 current at once; automation arrives on
    // another thread before the switch has run.
    std::thread host ([&] {
        processor.setParameterValue (slotParameter, 1.0f);
        processor.setParameterValue (firstVolume, 0.9f);
        processor.setParameterValue (firstMute + 2, 1.0f);
    });
    // Joining before the loop runs fixes the order: the pattern change and both automated values
    // are in place before this thread can carry out the switch.
    host.join();
    ASSERT_TRUE (testhelpers::runMessageLoopUntil ([&] { return stepMode.livePattern.load() == 1
                                                                 && ! md.patternSwitchPending.load(); }, 10000));

    // What the user automated stays with the pattern they hear; the rest
    // comes from what pattern 1 stored.
    EXPECT_FLOAT_EQ (processor.getParameterValue (firstVolume), 0.9f);
    EXPECT_FLOAT_EQ (processor.getParameterValue (firstMute + 2), 1.0f);
    // Track 1 was not automated, so it gets the 0.25 that pattern 1 had stored.
    EXPECT_FLOAT_EQ (processor.getParameterValue (firstVolume + 1), 0.25f);
    EXPECT_FLOAT_EQ (record (0, 1).volume, 0.9f);
    EXPECT_TRUE (record (2, 1).mute.load());

    // The pattern left keeps what it held when the change came.
    EXPECT_DOUBLE_EQ ((double) child (0)["J_A_a"], (double) 0.3f);
    // Track 2's mute was already on when the switch ran. That 0 is stored here means the values of
    // the old pattern were noted at the moment of the change and not read from the parameters
    // later.
    EXPECT_DOUBLE_EQ ((double) child (0)["B_C_C_Q_a"], 0.0);

    selectPattern (0);
    EXPECT_FLOAT_EQ (processor.getParameterValue (firstVolume), 0.3f);
    // Going back reads the stored values, so the automation meant for pattern 1 has left no trace
    // in pattern 0.
    EXPECT_FLOAT_EQ (processor.getParameterValue (firstMute + 2), 0.0f);
}

//==============================================================================
TEST_F (PatternOperations, PatternChangesDuringTheRestorePhaseSwitchFromTheLivePattern)
{
    live().setProperty ("B_C_A_A_h", 0.3, nullptr);

    processor.restorePhase = true;
    // The current pattern follows the parameter at once, while the live one stays at 0 until the
    // phase ends. In between, the live tree still holds pattern 0, so the two numbers must be kept
    // apart.
    processor.setParameterValue (slotParameter, 3.0f);
    EXPECT_EQ (stepMode.currentPattern(), 3);
    EXPECT_EQ (stepMode.livePattern.load(), 0);
    EXPECT_FALSE (child (0).isValid());

    // The end of the phase switches from the pattern the live tree holds.
    processor.endRestorePhase();
    EXPECT_EQ (stepMode.livePattern.load(), 3);
    // Stored under 0, the pattern the live tree held. Taking the source from the current pattern
    // would have put this value into "ptrn3" or lost it.
    expectTyped (child (0), { "B_C_A_A_h", 0.3 });

    live().setProperty ("B_C_A_A_h", 0.8, nullptr);
    selectPattern (5);

    expectTyped (child (0), { "B_C_A_A_h", 0.3 });
    // Switches after the phase work from the pattern then live: the later edit goes to 3 and
    // leaves the stored pattern 0 alone.
    expectTyped (child (3), { "B_C_A_A_h", 0.8 });
}

TEST (PatternRestore, APatternChangeRightAfterARestoreKeepsTheRestoredPattern)
{
    // Outlives the source processor, which is gone at the end of the block, so the target can rely
    // on nothing but the saved bytes.
    juce::MemoryBlock state;
    {
        TembrixAudioProcessor source;
        source.setParameterValue (slotParameter, 2.0f);
        auto live = source.modelTree.getChildWithName ("stepmodetree");
        live.setProperty ("B_C_A_A_h", 0.3, nullptr);
        source.getStateInformation (state);
    }

    TembrixAudioProcessor target;
    target.setStateInformation (state.getData(), (int) state.getSize());
    // Loading the state also says which pattern the live tree holds. With 0 left here, the switch
    // below would store pattern 2's data under the wrong number.
    EXPECT_EQ (target.masterData->stepMode.livePattern.load(), 2);

    // Within the restore phase: no switch yet.
    target.setParameterValue (slotParameter, 4.0f);
    auto live = target.modelTree.getChildWithName ("stepmodetree");
    EXPECT_FALSE (live.getChildWithName ("ptrn2").isValid());

    // This test does not use the fixture, so the timer is running and ends the phase by itself,
    // which then carries out the switch that was put off.
    ASSERT_TRUE (testhelpers::runMessageLoopUntil ([&] { return ! target.restorePhase.load(); }, 10000));
    EXPECT_EQ (target.masterData->stepMode.livePattern.load(), 4);
    EXPECT_DOUBLE_EQ ((double) live.getChildWithName ("ptrn2")["B_C_A_A_h"], 0.3);
    // A child for pattern 0 would mean that the switch had started from the number a new processor
    // begins with.
    EXPECT_FALSE (live.getChildWithName ("ptrn0").isValid());
}

//==============================================================================
struct RotateCase
{
    // 0 moves each step one place to the left and 1 one place to the right, both wrapping round
    // the sixteen steps. With 2 the steps stay where they are.
    int direction;
    int fromStep;   // the step whose sample ends at step `toStep`
    int toStep;
};

TEST_F (PatternOperations, RotationMovesWholeStepsAndTheLockRow)
{
    // Each direction is tried once in the middle and once across the edge: step 0 goes left to 15,
    // and 15 goes right to 0.
    const RotateCase cases[] = { { 0, 0, 15 }, { 0, 5, 4 }, { 1, 15, 0 }, { 1, 7, 8 }, { 2, 7, 7 } };

    for (const auto& c : cases)
    {
        // Each case starts from an empty live tree, so that the count of properties further down
        // is not raised by the keys of the case before.
        live().removeAllProperties (nullptr);
        // Sample and position keys number the steps from 100, lane and lock keys from 10. Step 5
        // is thus "105" in one and "15" in the other.
        const auto p = [] (int step) { return juce::String (100 + step); };
        const auto n = [] (int step) { return juce::String (10 + step); };
        live().setProperty ("B_A_B_" + p (c.fromStep) + "_slu", 2, nullptr);
        live().setProperty ("B_A_B_" + p (c.fromStep) + "_slp1", 0.25, nullptr);
        live().setProperty ("B_A_B_" + p (c.fromStep) + "_slp2", 0.5, nullptr);
        live().setProperty ("B_B_B_" + p (c.fromStep) + "_b", 0.75, nullptr);
        // The lock row has no track letter in its key: it is shared by all tracks and still moves
        // with the rotated one.
        live().setProperty ("B_G_a" + n (c.fromStep), 1, nullptr);
        live().setProperty ("B_C_B_C_b" + n (c.fromStep), 3, nullptr);
        live().setProperty ("B_C_B_K_a" + n (c.fromStep), 0.4, nullptr);
        // The same step on track 0, with another unit, to show that the rotation stays within
        // track 1.
        live().setProperty ("B_A_A_" + p (c.fromStep) + "_slu", 5, nullptr);

        processor.patterns->rotateTrackSteps (1, c.direction);

        // The keys are put together at run time, so they have to be turned into an Identifier
        // before the tree can be asked for them.
        const auto at = [&] (const juce::String& key) { return live()[juce::Identifier (key)]; };
        EXPECT_EQ ((int) at ("B_A_B_" + p (c.toStep) + "_slu"), 2) << c.direction << " " << c.fromStep;
        EXPECT_DOUBLE_EQ ((double) at ("B_A_B_" + p (c.toStep) + "_slp1"), 0.25);
        EXPECT_DOUBLE_EQ ((double) at ("B_B_B_" + p (c.toStep) + "_b"), 0.75);
        EXPECT_EQ ((int) at ("B_G_a" + n (c.toStep)), 1);
        EXPECT_EQ ((int) at ("B_C_B_C_b" + n (c.toStep)), 3);
        EXPECT_DOUBLE_EQ ((double) at ("B_C_B_K_a" + n (c.toStep)), 0.4);
        // Another track's steps stay where they are.
        EXPECT_EQ ((int) at ("B_A_A_" + p (c.fromStep) + "_slu"), 5);

        // Every key of the rotated track now exists: 16 × 19, one lock row
        // shared, plus the other track's key.
        EXPECT_EQ (live().getNumProperties(), 16 * 19 + 1);

        EXPECT_EQ (record (1, 0).steps[(size_t) c.toStep].unit.load(), 2);
        // 0.75 is the value of the key ending in _b, the end of the step, which has to reach the
        // record along with the unit.
        EXPECT_FLOAT_EQ (record (1, 0).steps[(size_t) c.toStep].end, 0.75f);
        EXPECT_EQ (processor.patterns->lastEditedTrack, 1);
    }
}

TEST_F (PatternOperations, RotatingLeftThenRightRestoresValuesAndAddsDefaults)
{
    // Step 3 of a lane on track 0, and the only property there is. The left turn takes it to step
    // 2 and the right turn brings it back.
    live().setProperty ("B_C_A_A_a13", 0.2, nullptr);
    processor.patterns->rotateTrackSteps (0, 0);
    processor.patterns->rotateTrackSteps (0, 1);

    expectTyped (live(), { "B_C_A_A_a13", 0.2 });
    // None of these keys existed before. A rotation writes all the keys of its track and gives the
    // missing ones their defaults, so going back restores the values but not the shorter tree.
    expectTyped (live(), { "B_G_a10", 0 });
    expectTyped (live(), { "B_C_A_A_a10", (double) 0.6667f });
    expectTyped (live(), { "B_C_A_S_a10", 1 });
    expectTyped (live(), { "B_A_A_100_slp1", -1.0 });
}

TEST_F (PatternOperations, RotationPostsTheTrackRefresh)
{
    auto editor = openEditor();
    processor.patterns->rotateTrackSteps (3, 1);
    // A rotation posts its own command, 5000, and not the 3000 that follows a clear, a paste or a
    // switch.
    EXPECT_TRUE (testhelpers::runMessageLoopUntil ([&] { return lastCommand (*editor) == 5000; }, 10000));
    EXPECT_EQ (processor.patterns->lastEditedTrack, 3);
}

TEST_F (PatternOperations, ResetEmptiesOnlyUnlockedSteps)
{
    struct Case { int unlockedStep; };
    // -1 matches no step, so in the first case all sixteen are kept and nothing may change. The
    // other two take a step from the middle and the very last one.
    for (const Case c : { Case { -1 }, Case { 3 }, Case { 15 } })
    {
        // Filled again for each case, because the reset of the case before has left one step
        // empty.
        for (auto& s : record (2, 0).steps)
            s.set (0.9f, 0.1f, 0.5f, 0.25f, 4);

        bool keep[16];
        // True stands for a locked step that is kept, so exactly the unlocked one is false.
        for (int s = 0; s < 16; ++s)
            keep[s] = s != c.unlockedStep;

        processor.patterns->resetTrackSteps (2, keep);

        // The whole row is checked, not just the unlocked step, so a reset that also reached a
        // neighbour would show: -1 for the emptied step, 4 for the others.
        for (int s = 0; s < 16; ++s)
            EXPECT_EQ (record (2, 0).steps[(size_t) s].unit.load(), s == c.unlockedStep ? -1 : 4) << s;
    }
}
