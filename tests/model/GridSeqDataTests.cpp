/*
 * Exercises the grid sequencer's model through a real processor, feeding it either single key
 * changes or edited value trees and then reading back the pattern and track records. Key changes
 * go through parameterChanged, while tree edits take effect when a rebuild method, a pattern copy
 * or a state restore reads them. Some reloads are deferred, so those tests run the message loop
 * until the result appears. Numbers in node names start at one and array indexes at zero:
 * "gridptrn3" belongs to patterns[2] and "trktree1" to track 0. Track letters follow suit, with A
 * as track 0.
 */
#include "core/TembrixAudioProcessor.h"
#include "gui/editor/TembrixAudioProcessorEditor.h"
#include "model/GridSeqData.h"
#include "TestHelpers.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
// Builds a complete processor for each test, so records and trees start from their initial values
// and nothing leaks between tests.
struct GridFixture : ::testing::Test
{
    // The editor's binding command, sent a second after the start (or later
    // on a busy machine), would replace the one a test waits for.
    GridFixture() { processor.stopTimer (TembrixAudioProcessor::editorBindingTimer); }

    // Must stay ahead of the two references below, which bind into it while the fixture is being
    // constructed.
    TembrixAudioProcessor processor;
    MasterData& md = *processor.masterData;
    GridSeqData& grid = md.gridSeqData;

    // A ValueTree is a shared handle, so editing what these helpers return edits the processor's
    // live model.
    juce::ValueTree gridTree() { return processor.modelTree.getChildWithName ("gridtree"); }
    juce::ValueTree stepTrack (int n) { return gridTree().getChildWithName ("gridsteptree").getChildWithName ("trktree" + juce::String (n)); }
    juce::ValueTree blockTree() { return gridTree().getChildWithName ("gridptrnmaintree"); }

    // Adds (or finds) the child `type` of `parent`.
    static juce::ValueTree node (juce::ValueTree parent, const juce::String& type)
    {
        // Appending gives the parent a share in the new child, so properties set on the returned
        // handle land in the model. Without this step a missing child would be an invalid tree and
        // the edits would be lost.
        auto child = parent.getChildWithName (type);
        if (! child.isValid())
        {
            child = juce::ValueTree (type);
            parent.appendChild (child, nullptr);
        }
        return child;
    }
};

// Lets a braced list be used inside EXPECT_EQ, where a bare one is not an expression and its
// commas would split the macro's arguments.
std::vector<GridBlock> blocks (std::initializer_list<GridBlock> list) { return list; }
} // namespace

TEST_F (GridFixture, AFreshModelHoldsTheInitialValues)
{
    EXPECT_EQ (grid.currentPattern.load(), 0);
    EXPECT_FLOAT_EQ (grid.hostTempo, 120.0f);
    // -1 stands for no position here, as it does for no solo track below.
    EXPECT_EQ (grid.chainerPosition.load(), -1);
    EXPECT_EQ (grid.gridSettingD.load(), 11);
    EXPECT_EQ (grid.gridSettingH.load(), 15);
    for (const auto& p : grid.patterns)
    {
        // Checks the far corner, track 15 and step 31, so an initialisation that stops short shows
        // up.
        EXPECT_FLOAT_EQ (p.laneM[15][31], 0.79f);
        EXPECT_FLOAT_EQ (p.laneT[0][0], 0.5f);
        EXPECT_EQ (p.dirSizeA[3].load(), 15);
        EXPECT_EQ (p.soloTrack.load(), -1);
        EXPECT_TRUE (p.blocks[0].empty());
    }

    const auto& track = md.gridTracks[4];
    EXPECT_FLOAT_EQ (track.paramH.value, 1.0f);
    EXPECT_FLOAT_EQ (track.paramL.value, 0.7f);
    EXPECT_FLOAT_EQ (track.lfo[1].get ('i'), 0.3f);
    EXPECT_FLOAT_EQ (track.lfo[1].get ('j'), 8.0f);
    EXPECT_FLOAT_EQ (track.lfo2d[0].get ('f'), 8.0f);
    EXPECT_FLOAT_EQ (track.sampleHold[0].get ('i'), 1.0f);
    EXPECT_FLOAT_EQ (track.envelope[1].get ('d'), 0.5f);
}

TEST_F (GridFixture, BankAndSlotKeysSelectTheCurrentPattern)
{
    // Y_k picks a bank of eight and each bank has its own slot key. Bank 2 with Y_n at 5 gives 2 *
    // 8 + 5 = 21.
    grid.parameterChanged ("Y_n", 5.0f);
    grid.parameterChanged ("Y_k", 2.0f);
    EXPECT_EQ (grid.currentPattern.load(), 21);
    // Y_m is the slot of bank 1, so it is remembered but changes nothing while bank 2 is selected.
    // Switching to bank 1 then gives 8 + 7 = 15.
    grid.parameterChanged ("Y_m", 7.0f);
    EXPECT_EQ (grid.currentPattern.load(), 21);
    grid.parameterChanged ("Y_k", 1.0f);
    EXPECT_EQ (grid.currentPattern.load(), 15);
    // Too large for an int, so it has to be limited before conversion. The selection ends at 31.
    grid.parameterChanged ("Y_k", 3e9f);
    EXPECT_EQ (grid.currentPattern.load(), 31);
}

TEST_F (GridFixture, StepKeysWriteTheCurrentPattern)
{
    struct Case { const char* key; float value; };
    // A step key ends in the step number plus 10: "10" is step 0 and "12" is step 2. "55" would be
    // step 45 and is held at 31, the last one.
    const Case cases[] = { { "Y_M_C_10", 0.25f }, { "Y_M_C_55", 0.5f }, { "Y_X_A_12", 3.0f }, { "Y_P_A_10", 2.9f },
                           { "Y_Y_A_10", -1.5f }, { "Y_Z_B_13", 0.7f }, { "Y_s12", 5.0f }, { "Y_t25", 3.0f },
                           { "Y_M_Q_10", 0.1f }, { "Y_Z_B_21", 1.0f }, { "Y_s26", 4.0f } };
    for (const auto& c : cases)
        grid.parameterChanged (c.key, c.value);

    const auto& p = grid.patterns[0];
    EXPECT_FLOAT_EQ (p.laneM[2][0], 0.25f);
    EXPECT_FLOAT_EQ (p.laneM[2][31], 0.5f);
    // Lane X values count from one in the key and from zero in the record, so 3 is stored as 2.
    // The chainer's patterns do the same, while its repeats are stored unchanged.
    EXPECT_EQ (p.laneX[0][2].load(), 2);
    // Fractions are cut towards zero, not rounded: 2.9 becomes 2 and -1.5 becomes -1.
    EXPECT_EQ (p.laneP[0][0].load(), 2);
    EXPECT_EQ (p.laneY[0][0].load(), -1);
    EXPECT_TRUE (p.laneOn[1][3].load());
    EXPECT_EQ (grid.chainerPatterns[2].load(), 4);
    EXPECT_EQ (grid.chainerRepeats[15].load(), 3);

    // A step is on only above one half: 0.7 switched it on and exactly 0.5 switches it off.
    grid.parameterChanged ("Y_Z_B_13", 0.5f);
    EXPECT_FALSE (p.laneOn[1][3].load());

    // Cleared first so that only the Y_i key can account for the flag. Its value of 0 still
    // triggers the reload.
    grid.stepsReloaded = false;
    grid.parameterChanged ("Y_i", 0.0f);
    EXPECT_TRUE (grid.stepsReloaded.load());
}

TEST (GridBlocks, BlockTextsByCase)
{
    // The text is row, start and length, while a block stores start and end. "3_4_2" is row 3 from
    // 4 to 4 + 2 = 6, and a negative length gives an empty block at its start. Rows outside 0 to
    // 15, or any other number of fields, add nothing.
    struct Case { const char* text; int row; std::vector<GridBlock> expected; };
    const int maxInt = std::numeric_limits<int>::max();
    const Case cases[] = {
        { "3_4_2", 3, { { 4, 6 } } },
        { "3_4_-2", 3, { { 4, 4 } } },
        { "3_4", 3, {} },
        { "3_4_2_1", 3, {} },
        { "16_0_4", 0, {} },
        { "-1_0_4", 0, {} },
        // Lengths and starts that would overflow the end stop at the top.
        { "0_2147483000_5000", 0, { { 2147483000, maxInt } } },
        { "0_99999999999_1", 0, { { maxInt, maxInt } } },
    };

    for (const auto& c : cases)
    {
        // A fresh record per case, because appendBlock adds to whatever the row already holds.
        GridPatternRecord record;
        GridSeqData::appendBlock (record, c.text);
        EXPECT_EQ (record.blocks[(size_t) c.row], c.expected) << c.text;
        // The other rows must stay empty too, which catches a block filed under the wrong row.
        for (int row = 0; row < 16; ++row)
        {
            EXPECT_TRUE (row == c.row || record.blocks[(size_t) row].empty()) << c.text << " row " << row;
        }
    }
}

TEST_F (GridFixture, BlockKeysReloadTheCurrentPatternsBlocks)
{
    auto blocksOf3 = node (blockTree(), "gridptrn3");
    // Key 1 is set before key 0 on purpose: the expected blocks follow neither key number, but
    // come out as 2 to 5, then 8 to 9.
    blocksOf3.setProperty ("Y_G_1", "0_2_3", nullptr);
    blocksOf3.setProperty ("Y_G_0", "0_8_1", nullptr);
    // In bank 0 this selects patterns[2]. The blocks are read later on the message loop, hence the
    // wait of up to ten seconds.
    grid.parameterChanged ("Y_l", 2.0f);

    ASSERT_TRUE (testhelpers::runMessageLoopUntil ([&] { return ! grid.patterns[2].blocks[0].empty(); }, 10000));
    EXPECT_EQ (grid.patterns[2].blocks[0], blocks ({ { 2, 5 }, { 8, 9 } }));
}

TEST_F (GridFixture, RebuildingStepsReadsEveryPatternNode)
{
    // Tree values may be doubles, ints or text, as a restored state can hold them. The text "2.9"
    // must end up as 2, just like the number.
    auto lanes = node (stepTrack (1), "ptrntree4");
    lanes.setProperty ("Y_N_A_11", 0.3, nullptr);
    lanes.setProperty ("Y_P_A_12", "2.9", nullptr);
    lanes.setProperty ("Y_Z_A_10", 1, nullptr);
    // Read from a tree, 0.9 leaves the step off, although parameterChanged switches a step on at
    // 0.7. The two paths use different thresholds.
    lanes.setProperty ("Y_Z_A_11", 0.9, nullptr);
    lanes.setProperty ("Y_M_A_010", 0.2, nullptr);   // not a key of this node
    lanes.setProperty ("Y_M_B_10", 0.2, nullptr);    // another track's key
    node (blockTree(), "gridptrn4").setProperty ("Y_G_0", "5_1_1", nullptr);

    // The rebuild treats gaps differently. A track without a node keeps its lanes, whereas blocks
    // are replaced for every pattern checked here, node or not.
    grid.patterns[3].laneM[1][0] = 0.6f;             // track B has no node: kept
    grid.patterns[3].blocks[2].push_back ({ 0, 1 });
    grid.patterns[9].blocks[0].push_back ({ 0, 1 });  // pattern without node: emptied

    grid.rebuildGridSteps();

    const auto& p = grid.patterns[3];
    EXPECT_FLOAT_EQ (p.laneN[0][1], 0.3f);
    EXPECT_EQ (p.laneP[0][2].load(), 2);
    EXPECT_TRUE (p.laneOn[0][0].load());
    EXPECT_FALSE (p.laneOn[0][1].load());
    // The malformed key "010" was not taken for step 0, so the initial value remains.
    EXPECT_FLOAT_EQ (p.laneM[0][0], 0.79f);
    EXPECT_EQ (p.laneX[0][0].load(), 0);
    // A key absent from an existing node does not always mean the initial value: lane T started at
    // 0.5 and is 0 after the rebuild.
    EXPECT_FLOAT_EQ (p.laneT[0][0], 0.0f);
    EXPECT_FLOAT_EQ (p.laneM[1][0], 0.6f);
    EXPECT_TRUE (p.blocks[2].empty());
    EXPECT_EQ (p.blocks[5], blocks ({ { 1, 2 } }));
    EXPECT_TRUE (grid.patterns[9].blocks[0].empty());
    EXPECT_TRUE (grid.stepsReloaded.load());
}

TEST_F (GridFixture, RebuildingTracksReadsDirectionSizeMuteAndSolo)
{
    // Tracks A and C both ask for solo in the same pattern. Only one can hold it, and the later
    // track, C, wins.
    node (stepTrack (1), "dirsizetree2").setProperty ("A_A_d", 1, nullptr);
    node (stepTrack (3), "dirsizetree2").setProperty ("A_C_d", 1.0, nullptr);
    auto b = node (stepTrack (2), "dirsizetree2");
    // Not a mute when read from a tree, where 0.6 counts as 0. The same key sent through
    // parameterChanged mutes at 0.7.
    b.setProperty ("A_B_c", 0.6, nullptr);
    b.setProperty ("A_B_b", 3.7, nullptr);
    // Pattern 5 has no node, so this leftover solo must be reset to -1.
    grid.patterns[5].soloTrack = 4;

    md.rebuildGridTracks();

    const auto& p = grid.patterns[1];
    EXPECT_EQ (p.soloTrack.load(), 2);
    EXPECT_FALSE (p.trackMute[1].load());
    EXPECT_EQ (p.dirSizeA[1].load(), 15);
    EXPECT_EQ (p.dirSizeB[1].load(), 3);
    EXPECT_EQ (grid.patterns[5].soloTrack.load(), -1);
}

TEST_F (GridFixture, TrackKeysRouteIntoTheGridRecords)
{
    // The second letter is the track, so C reaches gridTracks[2] and, in the current pattern,
    // entry 2. The last three keys hold a doubled underscore, a track Z and a module Z, and no
    // expectation depends on them.
    struct Case { const char* key; float value; };
    const Case cases[] = { { "A_C_a", 7.9f }, { "A_C_c", 0.7f }, { "A_C_d", 0.9f }, { "A_C_e2", 0.4f }, { "A_C_e1", 2.0f },
                           { "A_C_j", 3.5f }, { "A_C_v", 1.0f }, { "A_C_h", 0.25f }, { "G_C_B_e", 1.0f }, { "G_C_D_f", 4.6f },
                           { "G_C_H_d", 0.2f }, { "X_C_C_e", 0.3f }, { "X_C_C_c3", 0.2f }, { "X_C_D_a", 1.0f },
                           { "X_C__C_e1", 9.0f }, { "A_Z_a", 1.0f }, { "G_C_Z_a", 1.0f } };
    // Cleared so that the cases themselves must set it, whatever construction left behind.
    md.modRoutingChanged = false;
    for (const auto& c : cases)
        md.parameterChanged (c.key, c.value);

    const auto& p = grid.patterns[0];
    const auto& track = md.gridTracks[2];
    EXPECT_EQ (p.dirSizeA[2].load(), 7);
    EXPECT_TRUE (p.trackMute[2].load());
    EXPECT_EQ (p.soloTrack.load(), 2);
    EXPECT_TRUE (md.gridSoloChanged.load());
    EXPECT_FLOAT_EQ (track.paramE.amount1, 0.4f);
    EXPECT_EQ (track.paramE.source1.load(), 2);
    EXPECT_TRUE (track.paramE.modulated.load());
    EXPECT_EQ (track.paramJ.load(), 3);
    EXPECT_TRUE (track.flagV.load());
    EXPECT_FLOAT_EQ (track.paramH.value, 0.25f);
    EXPECT_FLOAT_EQ (track.lfo[0].get ('e'), 1.0f);
    EXPECT_TRUE (md.modRoutingChanged.load());
    // This field holds whole numbers although it is a float: 4.6 is stored as 4.
    EXPECT_FLOAT_EQ (track.lfo2d[0].get ('f'), 4.0f);
    EXPECT_FLOAT_EQ (track.envelope[0].get ('d'), 0.2f);
    EXPECT_FLOAT_EQ (track.fxData.lofi[0].value, 0.3f);
    EXPECT_EQ (track.fxData.lofi[4].source2.load(), 0);
    EXPECT_TRUE (track.fxData.ringOn.load());

    // Switching solo off counts only for the track that holds it. Track B leaves C's solo alone,
    // and C's own key then releases it.
    md.parameterChanged ("A_B_d", 0.2f);
    EXPECT_EQ (p.soloTrack.load(), 2);
    md.parameterChanged ("A_C_d", 0.2f);
    EXPECT_EQ (p.soloTrack.load(), -1);
}

TEST_F (GridFixture, TrackSettingsReplayTheGridTrees)
{
    auto settings = gridTree().getChildWithName ("gridtrksettingtree");
    auto range = settings.getChildWithName ("trktree1");
    // Low is set above high. The range may not be inverted, so high is raised to meet it and both
    // end at 0.7.
    range.setProperty ("F_A_a", 0.7, nullptr);
    range.setProperty ("F_A_b", 0.2, nullptr);
    settings.getChildWithName ("modtree2").setProperty ("G_B_C_i", 0.9, nullptr);
    settings.getChildWithName ("prmtree2").setProperty ("A_B_k3", 4, nullptr);
    node (stepTrack (2), "dirsizetree1").setProperty ("A_B_a", 6, nullptr);
    // Track 2 loses its settings node, so the 0.4 set below must survive the replay.
    settings.removeChild (settings.getChildWithName ("trktree3"), nullptr);
    md.gridTracks[2].rangeLow = 0.4f;
    // Puts the range at known values, so the 0.7 results can only come from the tree.
    md.gridTracks[0].rangeLow = 0.0f;
    md.gridTracks[0].rangeHigh = 1.0f;

    md.rebuildGridTrackSettings();

    EXPECT_FLOAT_EQ (md.gridTracks[0].rangeLow, 0.7f);
    EXPECT_FLOAT_EQ (md.gridTracks[0].rangeHigh, 0.7f);
    EXPECT_FLOAT_EQ (md.gridTracks[2].rangeLow, 0.4f);
    EXPECT_FLOAT_EQ (md.gridTracks[1].lfo[1].get ('i'), 0.9f);
    EXPECT_EQ (md.gridTracks[1].paramK.source2.load(), 4);
    EXPECT_EQ (grid.patterns[0].dirSizeA[1].load(), 6);
}

//==============================================================================
TEST_F (GridFixture, CopyingAPatternMakesItsNodesEqualToTheSource)
{
    // Kept alive to the end of the test because the copy's last effect is a command sent to the
    // open editor.
    auto editor = std::unique_ptr<juce::AudioProcessorEditor> (processor.createEditorIfNeeded());

    node (blockTree(), "gridptrn3").setProperty ("Y_G_0", "1_0_4", nullptr);
    node (stepTrack (1), "ptrntree3").setProperty ("Y_M_A_10", 0.2, nullptr);
    node (stepTrack (3), "ptrntree3").setProperty ("Y_S_C_11", 0.4, nullptr);
    node (stepTrack (1), "dirsizetree3").setProperty ("A_A_a", 9, nullptr);
    // The destination has nodes the source lacks, and extra properties.
    auto extra = node (stepTrack (2), "ptrntree6");
    // The source has no node for this track, so the copy must remove this one rather than merge
    // into it.
    extra.setProperty ("Y_M_B_10", 0.1, nullptr);
    auto dest = node (stepTrack (1), "ptrntree6");
    dest.setProperty ("Y_W_A_20", 0.9, nullptr);

    // Takes zero-based indexes, so this copies the nodes numbered 3 to those numbered 6.
    processor.patterns->copyGridPattern (2, 5);

    const auto sameProperties = [] (const juce::ValueTree& a, const juce::ValueTree& b)
    {
        // Two missing nodes do not count as equal, otherwise a copy that created nothing would
        // pass. With equal counts, finding each property of a in b is enough, whatever their
        // order.
        if (! a.isValid() || ! b.isValid() || a.getNumProperties() != b.getNumProperties())
            return false;
        for (int i = 0; i < a.getNumProperties(); ++i)
            if (a[a.getPropertyName (i)] != b[a.getPropertyName (i)])
                return false;
        return true;
    };

    EXPECT_TRUE (sameProperties (blockTree().getChildWithName ("gridptrn6"), blockTree().getChildWithName ("gridptrn3")));
    EXPECT_TRUE (sameProperties (stepTrack (1).getChildWithName ("ptrntree6"), stepTrack (1).getChildWithName ("ptrntree3")));
    EXPECT_TRUE (sameProperties (stepTrack (3).getChildWithName ("ptrntree6"), stepTrack (3).getChildWithName ("ptrntree3")));
    EXPECT_TRUE (sameProperties (stepTrack (1).getChildWithName ("dirsizetree6"), stepTrack (1).getChildWithName ("dirsizetree3")));
    EXPECT_FALSE (stepTrack (2).getChildWithName ("ptrntree6").isValid());
    EXPECT_FALSE (stepTrack (3).getChildWithName ("dirsizetree6").isValid());

    const auto& from = grid.patterns[2];
    const auto& to = grid.patterns[5];
    // The records must match right after the call, with no message loop run: "1_0_4" is row 1 from
    // 0 to 4.
    EXPECT_EQ (to.blocks[1], blocks ({ { 0, 4 } }));
    EXPECT_EQ (to.blocks, from.blocks);
    EXPECT_FLOAT_EQ (to.laneM[0][0], 0.2f);
    // The destination's own Y_W_A_20, which is step 10, must give way to the source's value.
    EXPECT_FLOAT_EQ (to.laneW[0][10], from.laneW[0][10]);
    EXPECT_FLOAT_EQ (to.laneS[2][1], 0.4f);
    EXPECT_EQ (to.dirSizeA[0].load(), 9);

    // The command reaches the editor asynchronously, so it needs the message loop.
    EXPECT_TRUE (testhelpers::runMessageLoopUntil ([&] {
        return dynamic_cast<TembrixAudioProcessorEditor&> (*editor).getLastCommand() == 2000; }, 10000));
}

TEST_F (GridFixture, CopyingFromAPatternWithoutBlocksRemovesTheDestinationsBlocks)
{
    node (blockTree(), "gridptrn8").setProperty ("Y_G_0", "1_0_4", nullptr);
    // Loads the block into the record first, so that its later absence is the copy's doing.
    grid.rebuildGridSteps();
    ASSERT_FALSE (grid.patterns[7].blocks[1].empty());

    // Pattern 0 has no block node. Copying that absence removes the destination's node and empties
    // its record.
    processor.patterns->copyGridPattern (0, 7);

    EXPECT_FALSE (blockTree().getChildWithName ("gridptrn8").isValid());
    EXPECT_TRUE (grid.patterns[7].blocks[1].empty());
}

//==============================================================================
TEST (GridState, GridTreesSurviveASaveAndRestoreUnchanged)
{
    juce::MemoryBlock state;
    juce::String savedGrid;
    {
        // Scoped so the source is gone before the target exists, leaving the saved bytes as the
        // only link between them.
        TembrixAudioProcessor source;
        auto grid = source.modelTree.getChildWithName ("gridtree");
        auto blocksNode = juce::ValueTree ("gridptrn2");
        blocksNode.setProperty ("Y_G_0", "3_4_2", nullptr);
        // A negative length survives as text and is read back as the empty block 8 to 8.
        blocksNode.setProperty ("Y_G_1", "3_8_-1", nullptr);
        grid.getChildWithName ("gridptrnmaintree").appendChild (blocksNode, nullptr);

        auto track = grid.getChildWithName ("gridsteptree").getChildWithName ("trktree5");
        juce::ValueTree lanes ("ptrntree2");
        lanes.setProperty ("Y_M_E_12", 0.125, nullptr);
        lanes.setProperty ("Y_Z_E_10", 1, nullptr);
        // Stored as text, and counted from one, so the restored lane holds 3.
        lanes.setProperty ("Y_X_E_13", "4", nullptr);
        track.appendChild (lanes, nullptr);
        juce::ValueTree dirSize ("dirsizetree2");
        dirSize.setProperty ("A_E_d", 1, nullptr);
        track.appendChild (dirSize, nullptr);

        auto settings = grid.getChildWithName ("gridtrksettingtree");
        settings.getChildWithName ("trktree5").setProperty ("F_E_a", 0.25, nullptr);
        settings.getChildWithName ("modtree5").setProperty ("G_E_B_i", 0.6, nullptr);
        grid.setProperty ("Y_k", 0, nullptr);
        grid.setProperty ("Y_l", 1, nullptr);

        // Taken before saving, so it also shows up any change that saving makes to the tree.
        savedGrid = grid.toXmlString();
        source.getStateInformation (state);
    }

    TembrixAudioProcessor target;
    target.setStateInformation (state.getData(), (int) state.getSize());

    auto& md = *target.masterData;
    // Track settings and solo are ready as soon as setStateInformation returns, unlike the blocks
    // and lanes waited for below.
    EXPECT_FLOAT_EQ (md.gridTracks[4].rangeLow, 0.25f);
    EXPECT_FLOAT_EQ (md.gridTracks[4].lfo[0].get ('i'), 0.6f);
    EXPECT_EQ (md.gridSeqData.patterns[1].soloTrack.load(), 4);

    // The deferred reads bring every pattern's blocks and lanes.
    ASSERT_TRUE (testhelpers::runMessageLoopUntil ([&] { return ! md.gridSeqData.patterns[1].blocks[3].empty()
                                                               && md.gridSeqData.patterns[1].laneX[4][3].load() == 3; }, 10000));
    EXPECT_EQ (md.gridSeqData.patterns[1].blocks[3], blocks ({ { 4, 6 }, { 8, 8 } }));
    EXPECT_FLOAT_EQ (md.gridSeqData.patterns[1].laneM[4][2], 0.125f);
    EXPECT_TRUE (md.gridSeqData.patterns[1].laneOn[4][0].load());

    // Compared after the deferred reads, which therefore must not write anything back into the
    // tree.
    EXPECT_EQ (target.modelTree.getChildWithName ("gridtree").toXmlString(), savedGrid);

    juce::MemoryBlock again;
    target.getStateInformation (again);
    const auto xml = TembrixAudioProcessor::parseStateBlob (again.getData(), (int) again.getSize());
    ASSERT_NE (xml, nullptr);
    const auto* master = xml->getChildByName ("mastertree");
    ASSERT_NE (master, nullptr);
    const auto* savedAgain = master->getChildByName ("gridtree");
    ASSERT_NE (savedAgain, nullptr);
    // The earlier text is parsed and printed again so both sides get the same formatting and only
    // content can differ.
    EXPECT_EQ (savedAgain->toString(), juce::parseXML (savedGrid)->toString());
}
