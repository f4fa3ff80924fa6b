/*
 * Checks how the records of one slot and the host tempo become the inputs of an audio block. The
 * pattern number picks the record, the gate passes through unchanged, and the tempo arrives both
 * as given and as a floored reciprocal.
 */
#include "effects/KelFxModelInputs.h"

#include <gtest/gtest.h>

TEST (KelFxModelInputs, ReadsTheRecordOfThePlayingPattern)
{
    StepPatternTable table;
    auto& slot = table.slots[2];

    for (int pattern = 0; pattern < 32; ++pattern)
        slot[(size_t) pattern].p[0] = (float) pattern / 100.0f;

    slot[31].p[3] = 0.75f;
    slot[31].flags[1] = true;
    slot[31].mix = 0.4f;

    struct Case { int pattern; float expectedP0; };
    // Pattern numbers outside 0 to 31 are held to the nearest end: 40 reads record 31 (0.31) and
    // -1 reads record 0.
    const Case cases[] = { { 0, 0.0f }, { 12, 0.12f }, { 31, 0.31f }, { 40, 0.31f }, { -1, 0.0f } };

    for (auto c : cases)
    {
        const auto inputs = KelFxModelInputs::blockInputsFrom (slot, c.pattern, { 17, true }, 140.0f);
        EXPECT_FLOAT_EQ (inputs.values.p0, c.expectedP0) << c.pattern;
        EXPECT_EQ (inputs.gate.sampleOffset, 17);
        EXPECT_TRUE (inputs.gate.on);
    }

    const auto last = KelFxModelInputs::blockInputsFrom (slot, 31, {}, 120.0f);
    EXPECT_FLOAT_EQ (last.values.p3, 0.75f);
    EXPECT_TRUE (last.values.flags[1]);
    EXPECT_FALSE (last.values.flags[0]);
    EXPECT_FLOAT_EQ (last.values.mix, 0.4f);
}

TEST (KelFxModelInputs, TempoReciprocalHasAFloorOfFiveBpm)
{
    StepPatternTable table;
    struct Case { float tempo, recip; };
    // Below 5 BPM the reciprocal stays at 1 / 5 = 0.2, so a tempo of 0 never divides by zero.
    const Case cases[] = { { 120.0f, 1.0f / 120.0f }, { 5.0f, 0.2f }, { 1.0f, 0.2f }, { 0.0f, 0.2f } };

    for (auto c : cases)
    {
        const auto inputs = KelFxModelInputs::blockInputsFrom (table.slots[0], 0, {}, c.tempo);
        EXPECT_FLOAT_EQ (inputs.hostTempoRecip5, c.recip) << c.tempo;
        EXPECT_FLOAT_EQ (inputs.hostTempo, c.tempo);
    }
}
