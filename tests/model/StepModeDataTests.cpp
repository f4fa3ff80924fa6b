/*
 * Checks the in-memory records of step mode: their defaults, clamping, reset, clear and copy, and
 * how step entries are rebuilt from a value tree. Records are addressed by track 0..4 and pattern
 * 0..31, and a pattern number is bank * 8 + slot. Most tests change records directly and look at
 * them again; the rebuild test goes from a tree through rebuildFromTree into the records. A last
 * test covers the meter queue by itself.
 */
#include "model/StepModeData.h"

#include <gtest/gtest.h>

namespace
{
struct StepModeFixture : ::testing::Test
{
    // GoogleTest builds a new fixture for each test, so each one starts from default records. This
    // member has to stay above the reference below, which is bound to a part of it: members are
    // initialised in the order they are declared.
    std::unique_ptr<StepModeData> stepMode = std::make_unique<StepModeData>();
    StepSamplerData& sampler = stepMode->samplerData;
};

void expectEntry (const StepSliceEntry& e, float end, float start, float sliceEnd, float sliceStart, int unit)
{
    // The arguments come in the order StepSliceEntry::set takes them, with each end before its
    // start.
    EXPECT_FLOAT_EQ (e.end.load(), end);
    EXPECT_FLOAT_EQ (e.start.load(), start);
    EXPECT_FLOAT_EQ (e.sliceEnd.load(), sliceEnd);
    EXPECT_FLOAT_EQ (e.sliceStart.load(), sliceStart);
    EXPECT_EQ (e.unit.load(), unit);
}
} // namespace

TEST_F (StepModeFixture, FreshRecordsHoldTheirDefaults)
{
    for (int t = 0; t < 5; ++t)
        for (int p = 0; p < 32; ++p)
        {
            const auto& track = sampler.track (t, p);
            for (int s = 0; s < 16; ++s)
            {
                // A fresh step is not the same as an emptied one. Here all four positions are 0,
                // while resetSteps leaves 1, 0, -1, -1; both have unit -1. The tests below use
                // this difference to tell whether a step was touched.
                expectEntry (track.steps[(size_t) s], 0, 0, 0, 0, -1);
                EXPECT_TRUE (track.stepOn[(size_t) s].load());
            }
            EXPECT_TRUE (track.mono.load());
            EXPECT_EQ (track.lastStep.load(), 15);
            EXPECT_FLOAT_EQ (track.volume.load(), 0.69999897f);
            EXPECT_FLOAT_EQ (track.lanes[StepTrackValues::laneAmp].values[3].load(), 0.6667f);
            EXPECT_FLOAT_EQ (track.lanes[StepTrackValues::laneHold].values[3].load(), 1.0f);
        }

    EXPECT_EQ (stepMode->patternTable.slotType[0].load(), 6);
    EXPECT_EQ (stepMode->patternTable.slotType[1].load(), 7);
    EXPECT_EQ (stepMode->patternTable.slotType[2].load(), 4);
    EXPECT_EQ (stepMode->patternTable.slotType[3].load(), 8);
    EXPECT_EQ (stepMode->clockSpeed.load(), 4);
    EXPECT_EQ (stepMode->chainerStepSize.load(), 3);
    EXPECT_EQ (stepMode->currentPattern(), 0);
    EXPECT_FLOAT_EQ (stepMode->patternTable.slots[2][5].mix.load(), 1.0f);
}

TEST_F (StepModeFixture, BankAndPatternAreClampedWhereTheyAreStored)
{
    struct Case { int bank; int slot; int expectedBank; int expectedSlot; };
    // Each half is limited when it is set, so 4 and 8 are stored as 3 and 7, and the pattern is 3
    // * 8 + 7 = 31.
    const Case cases[] = { { 2, 5, 2, 5 }, { 4, 8, 3, 7 }, { -1, -9, 0, 0 }, { 1000000, 3, 3, 3 } };

    for (auto c : cases)
    {
        stepMode->setCurrentBank (c.bank);
        stepMode->setCurrentSlot (c.slot);
        EXPECT_EQ (stepMode->currentBank(), c.expectedBank);
        EXPECT_EQ (stepMode->currentSlot(), c.expectedSlot);
        EXPECT_EQ (stepMode->currentPattern(), c.expectedBank * 8 + c.expectedSlot);
    }
}

TEST_F (StepModeFixture, ResetStepsEmptiesOnlyTheStepsNotKept)
{
    // True means the step is kept. With all sixteen kept, step 0 must still show its fresh zeros.
    bool keepAll[16];
    std::fill (std::begin (keepAll), std::end (keepAll), true);
    sampler.resetSteps (1, keepAll, 3);
    expectEntry (sampler.track (1, 3).steps[0], 0, 0, 0, 0, -1);

    bool keep[16] = {};
    keep[4] = true;
    // Switched off beforehand to show that a reset also turns the step on again, and does not just
    // empty its entry.
    sampler.track (1, 3).stepOn[2] = false;
    sampler.resetSteps (1, keep, 3);
    expectEntry (sampler.track (1, 3).steps[2], 1.0f, 0.0f, -1.0f, -1.0f, -1);
    EXPECT_TRUE (sampler.track (1, 3).stepOn[2].load());
    // Step 4 was kept: its end is still the fresh 0 and not the 1 of an emptied step.
    expectEntry (sampler.track (1, 3).steps[4], 0, 0, 0, 0, -1);
}

TEST_F (StepModeFixture, ClearPatternKeepsMonoLaneFlagsAndEffectOrder)
{
    auto& track = sampler.track (2, 6);
    // The first three settings must survive the clear; the level, the step entry, the send value
    // and the slot's step flag below must go back to their defaults.
    track.mono = false;
    track.lanes[3].on = true;
    track.fxData.setFxOrder ("TB:4 3 2 1");
    track.ampLevel = 0.2f;
    track.steps[0].set (0.5f, 0.1f, 0.9f, 0.2f, 3);
    stepMode->sendSettings[6].delayFeedback = 0.9f;
    stepMode->patternTable.slots[1][6].stepOn[4] = true;

    stepMode->clearPattern (6);

    EXPECT_FALSE (track.mono.load());
    EXPECT_TRUE (track.lanes[3].on.load());
    EXPECT_EQ (track.fxData.order[0], 3);
    EXPECT_FLOAT_EQ (track.ampLevel.load(), 1.0f);
    // A clear brings back the fresh entry, all zeros, and not the emptied one that resetSteps
    // writes.
    expectEntry (track.steps[0], 0, 0, 0, 0, -1);
    EXPECT_TRUE (stepMode->sendSettings[6].delayFlagA.load());
    EXPECT_TRUE (stepMode->sendSettings[6].reverbFlagA.load());
    EXPECT_FLOAT_EQ (stepMode->sendSettings[6].delayFeedback.load(), 0.41666666f);

    const auto& slotN = stepMode->patternTable.slots[1][6];
    EXPECT_FLOAT_EQ (slotN.p[0].load(), 0.0f);
    EXPECT_FLOAT_EQ (slotN.p[2].load(), 0.5f);
    EXPECT_FLOAT_EQ (slotN.p[3].load(), 0.5f);
    EXPECT_FLOAT_EQ (slotN.mix.load(), 1.0f);
    // A slot's step flags default to off, whereas those of a track default to on.
    EXPECT_FALSE (slotN.stepOn[4].load());
}

TEST_F (StepModeFixture, CopyPatternCopiesRecordsAndIgnoresBadIndices)
{
    sampler.track (0, 1).steps[5].set (0.8f, 0.2f, 0.6f, 0.4f, 2);
    sampler.track (0, 1).fxData.setFxOrder ("TB:2 1 4 3");
    stepMode->patternTable.patternSettings[1].lastStep = 7;
    stepMode->sendSettings[1].reverbGain = 0.1f;

    stepMode->copyPattern (1, 9);
    expectEntry (sampler.track (0, 9).steps[5], 0.8f, 0.2f, 0.6f, 0.4f, 2);
    EXPECT_EQ (sampler.track (0, 9).fxData.getOrderText(), "TB:2 1 4 3");
    EXPECT_EQ (stepMode->patternTable.patternSettings[9].lastStep.load(), 7);
    EXPECT_FLOAT_EQ (stepMode->sendSettings[9].reverbGain.load(), 0.1f);

    // Source and destination are the same record here; the copy must not lose what it reads.
    stepMode->copyPattern (1, 1);
    expectEntry (sampler.track (0, 1).steps[5], 0.8f, 0.2f, 0.6f, 0.4f, 2);

    // 32 is one past the last pattern. A bad index on either side makes the whole call do nothing,
    // so pattern 2 keeps its fresh zeros.
    stepMode->copyPattern (1, 32);
    stepMode->copyPattern (-1, 2);
    stepMode->clearPattern (40);
    expectEntry (sampler.track (0, 2).steps[5], 0, 0, 0, 0, -1);
}

TEST_F (StepModeFixture, RebuildReadsStepsFromTheLiveTreeAndStoredPatterns)
{
    // The properties of "stepmodetree" itself feed the current pattern, 0 here, and its child
    // "ptrn3" feeds pattern 3. In the keys the third letter is the track, A for 0, and the number
    // is 100 plus the step.
    juce::ValueTree root ("mastertree");
    juce::ValueTree live ("stepmodetree");
    root.appendChild (live, nullptr);
    juce::ValueTree stored ("ptrn3");
    live.appendChild (stored, nullptr);
    sampler.setRootTree (root);

    live.setProperty ("B_A_A_100_slu", 2, nullptr);
    live.setProperty ("B_A_A_100_slp1", 0.25, nullptr);
    live.setProperty ("B_A_A_100_slp2", 0.5, nullptr);
    stored.setProperty ("B_A_B_101_slu", "12", nullptr);     // no such unit
    // slp1 is the slice start and slp2 the slice end. -3 lies below the range and means none, -1,
    // while 4 is limited to 1.
    stored.setProperty ("B_A_B_101_slp1", -3.0, nullptr);
    stored.setProperty ("B_A_B_101_slp2", 4.0, nullptr);
    stored.setProperty ("B_B_B_101_a", 0.3, nullptr);

    // The rebuild has to take this flag down again, which is checked right after it.
    sampler.stepDataChanged = true;
    sampler.rebuildFromTree();

    EXPECT_FALSE (sampler.stepDataChanged.load());
    expectEntry (sampler.track (0, 0).steps[0], 1.0f, 0.0f, 0.5f, 0.25f, 2);
    // The 0.3 under the key ending in _a is the start; the end has no key and takes its default of
    // 1.
    expectEntry (sampler.track (1, 3).steps[1], 1.0f, 0.3f, 1.0f, -1.0f, -1);
    expectEntry (sampler.track (2, 5).steps[7], 1.0f, 0.0f, -1.0f, -1.0f, -1);   // no "ptrn5"
}

TEST (MeterQueue, HandsOverItsValuesAndNeverGrowsPastItsCapacity)
{
    MeterQueue queue;
    queue.push (0.25f);
    queue.push (0.5f);

    float taken[MeterQueue::capacity] {};
    ASSERT_EQ (queue.takeAll (taken, MeterQueue::capacity), 2);
    EXPECT_FLOAT_EQ (taken[1], 0.5f);
    // Taking the values also empties the queue.
    EXPECT_EQ (queue.size(), 0);

    for (int i = 0; i < MeterQueue::capacity + 10; ++i)
        queue.push ((float) i);
    // A full queue starts again from empty: capacity + 10 pushes leave 10 values. Refusing new
    // values, or dropping the oldest one at a time, would leave the size at the capacity.
    EXPECT_EQ (queue.size(), 10);
}
