// A saved state plays as it did when it was saved. The state of a fresh
// instance, and that of a session that edited values through the tree and
// the parameters as the editor does, restored into a fresh instance, give a
// data model equal to the saved one in every value the engines read.
#include "core/TembrixAudioProcessor.h"
#include "model/ModelFieldWalk.h"
#include "TestHelpers.h"

#include <gtest/gtest.h>

namespace
{
juce::MemoryBlock savedState (TembrixAudioProcessor& processor)
{
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    return block;
}

// Restores `state` and waits until the restore has settled: the model read
// back from the tree, the step samples read again and the restore phase over.
::testing::AssertionResult restoreAndSettle (TembrixAudioProcessor& processor, const juce::MemoryBlock& state)
{
    processor.setStateInformation (state.getData(), (int) state.getSize());

    if (testhelpers::runMessageLoopUntil ([&]
        {
            return ! processor.unitSamples.waitingForSamples.load() && ! processor.isRestorePhase();
        }, 10000))
        return ::testing::AssertionSuccess();

    return ::testing::AssertionFailure() << "the restore never settled";
}

::testing::AssertionResult sameModel (const MasterData& expected, const MasterData& actual)
{
    const auto found = modelwalk::differences (modelwalk::walk (expected), modelwalk::walk (actual));
    if (found.empty())
        return ::testing::AssertionSuccess();

    return ::testing::AssertionFailure() << modelwalk::describe (found);
}

// A session of a few edits, made where the editor makes them: properties of
// the live tree through the undo manager, host parameters by value, and a
// switch to another pattern through the bank and pattern parameters, which
// is edited too and left current.
void editSession (TembrixAudioProcessor& processor)
{
    // The start-up phase holds pattern switches back; a session after it.
    processor.stopTimer (TembrixAudioProcessor::restorePhaseTimer);
    processor.restorePhase = false;

    auto live = processor.modelTree.getChildWithName ("stepmodetree");
    const auto set = [&] (const char* key, const juce::var& value) { live.setProperty (key, value, &processor.undoManager); };
    const auto setParameter = [&] (const char* id, float value)
    {
        processor.setParameterValue (processor.parameterIds.indexOf (id), value);
    };

    set ("B_C_B_G_h", 0.25);           // track B's pan
    set ("Z_s", 3);                    // track B to "Bus2"
    set ("B_C_C_A_y", 1);              // track C's level lane, one step drawn
    set ("B_C_C_A_a13", 0.3);
    set ("B_C_A_I_y", 1);              // track A's hold lane, no step drawn
    // The step-effect units write every slot value they show when they are
    // bound; slot M then gets the filter, wet at 0.6, on at step 3.
    for (const char* slot : { "M", "N", "O", "P" })
    {
        const auto slotKey = [slot] (const char* item) { return juce::String ("B_C_") + slot + "_" + item; };
        set (slotKey ("b").toRawUTF8(), 1);
        for (const char* item : { "c", "d", "e", "f" })
            set (slotKey (item).toRawUTF8(), false);
        for (const char* item : { "g", "h", "i", "j" })
            set (slotKey (item).toRawUTF8(), 0.5);
        set (slotKey ("k").toRawUTF8(), 1.0);
    }
    set ("B_C_M_b", 7);
    set ("B_C_M_d", true);
    set ("B_C_M_g", 0.2);
    set ("B_C_M_k", 0.6);
    set ("B_C_M_l13", 1.0);
    set ("B_C_D_R_B_a", 1);            // track D's compressor
    set ("B_C_D_R_B_b", 0.5);
    set ("B_C_E_R_Z_a", "TB:4 3 2 1");
    set ("B_I_a", 7);
    set ("B_H_C_v", 0.0);
    set ("B_A_A_103_slu", 2);          // a slice on track A's step 3
    set ("B_A_A_103_slp1", 0.25);
    set ("B_A_A_103_slp2", 0.5);

    setParameter ("J_B_a", 0.4f);
    setParameter ("B_C_C_Q_a", 1.0f);  // track C muted
    setParameter ("I_A_a", 1.0f);
    setParameter ("F_C_i", 0.8f);
    setParameter ("B_Z_c", 3.0f);
    setParameter ("W_r", 7.0f);

    // A step's slice and an effect order reach the records a little later;
    // a person takes longer than that before choosing another pattern.
    auto& stepMode = processor.masterData->stepMode;
    ASSERT_TRUE (testhelpers::runMessageLoopUntil ([&]
    {
        return stepMode.samplerData.track (0, 0).steps[3].unit.load() == 2
               && stepMode.samplerData.track (4, 0).fxData.order[0] == 3;
    }, 5000));

    // Bank 2, pattern 2 of the bank: pattern 9.
    setParameter ("W_k", 1.0f);
    setParameter ("W_l", 1.0f);
    ASSERT_TRUE (testhelpers::runMessageLoopUntil ([&] { return stepMode.livePattern.load() == 9
                                                                 && ! processor.masterData->patternSwitchPending.load(); }, 5000));

    set ("B_C_A_G_h", 0.8);
    set ("B_C_E_D_y", 1);              // track E's play-effect lane, one warp chosen
    set ("B_C_E_D_b12", 5);
    setParameter ("J_A_a", 0.3f);
}
} // namespace

TEST (ModelFieldWalk, NamesEveryFieldOfEveryRecord)
{
    const auto unnamed = modelwalk::tables().unnamedBytes();
    EXPECT_TRUE (unnamed.empty()) << juce::StringArray (unnamed.data(), (int) unnamed.size()).joinIntoString ("\n")
                                  << "\nadd the record's new field to its table in ModelFieldWalk.h";
}

TEST (MasterDataLoad, AFreshStateRestoresAFreshModel)
{
    TembrixAudioProcessor fresh;
    const auto state = savedState (fresh);

    TembrixAudioProcessor restored;
    ASSERT_TRUE (restoreAndSettle (restored, state));
    EXPECT_TRUE (sameModel (*fresh.masterData, *restored.masterData));
}

TEST (MasterDataLoad, AnEditedSessionRestoresAsItWasSaved)
{
    TembrixAudioProcessor session;
    editSession (session);
    ASSERT_FALSE (::testing::Test::HasFatalFailure());
    const auto state = savedState (session);

    TembrixAudioProcessor restored;
    ASSERT_TRUE (restoreAndSettle (restored, state));
    EXPECT_EQ (restored.masterData->stepMode.currentPattern(), 9);
    EXPECT_TRUE (sameModel (*session.masterData, *restored.masterData));
}

TEST (MasterDataLoad, AFreshStateRestoredOverAnEditedSessionLeavesNothingOfIt)
{
    TembrixAudioProcessor fresh;
    const auto state = savedState (fresh);

    TembrixAudioProcessor session;
    editSession (session);
    ASSERT_FALSE (::testing::Test::HasFatalFailure());
    ASSERT_TRUE (restoreAndSettle (session, state));
    EXPECT_TRUE (sameModel (*fresh.masterData, *session.masterData));
}
