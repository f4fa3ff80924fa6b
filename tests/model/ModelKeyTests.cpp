/*
 * Pins down the text keys of the model in both directions: ModelKey takes an id apart into track,
 * slot and step indices, and the ModelKeys functions build ids from such indices. Most tests run a
 * table of ids with the expected results, where -1 stands for "no such index" and 0 for "no
 * character" or "no digit". The last test joins the two directions, so that builder and decoder
 * cannot drift apart unnoticed.
 */
#include "model/ModelKey.h"

#include <gtest/gtest.h>

// Positions before the start or from the length onwards must give 0: "Z_m" has length 3, so
// position 4 lies even beyond a terminator. Decoders can then test fixed positions without
// checking the length first.
TEST (ModelKey, ReadsNoCharacterPastTheEndOfAShortKey)
{
    struct Case { const char* id; int position; char expected; };
    const Case cases[] = {
        { "Z_m", 0, 'Z' }, { "Z_m", 2, 'm' }, { "Z_m", 4, 0 }, { "V_a", 6, 0 },
        { "", 0, 0 }, { "B", -1, 0 }, { "B_C_A_A_h", 8, 'h' }, { "B_C_A_A_h", 9, 0 },
    };

    for (auto c : cases)
        EXPECT_EQ (ModelKey (c.id).at (c.position), c.expected) << c.id << " @" << c.position;
}

// Appended steps are two digits counted from 10, so "a10" is step 0 and "a25" step 15. Inserted
// steps are three digits counted from 100, so "_115_" is step 15. All four decoders run on each
// id, which also shows that a key of one kind yields -1 from the decoders it does not suit.
TEST (ModelKey, DecodesTracksSlotsAndStepsOnlyInsideTheArrays)
{
    struct Case { const char* id; int stepTrack; int fxSlot; int trailingStep; int insertedStep; };
    const Case cases[] = {
        { "B_C_A_S_a10", 0, -1, 0, -1 },
        { "B_C_E_S_a25", 4, -1, 15, -1 },
        { "B_C_F_S_a10", -1, -1, 0, -1 },     // track after "E"
        { "B_C_a_S_a10", -1, -1, 0, -1 },     // lower-case letter
        { "B_C_A_S_a26", 0, -1, -1, -1 },     // step past 15
        { "B_C_A_S_a09", 0, -1, -1, -1 },     // step before 0
        { "B_C_A_S_a110", 0, -1, -1, -1 },    // three digits
        { "B_C_A_S_a1", 0, -1, -1, -1 },      // one digit
        { "B_C_A_S_ax5", 0, -1, -1, -1 },     // not a number
        { "B_C_M_l10", -1, 0, 0, -1 },
        { "B_C_P_l25", -1, 3, 15, -1 },
        { "B_C_Q_l10", -1, -1, 0, -1 },       // slot after "P"
        { "B_C_L_l10", -1, -1, 0, -1 },       // slot before "M"
        { "B_A_A_100_slp1", 0, -1, -1, 0 },
        { "B_B_E_115_b", 4, -1, -1, 15 },
        { "B_A_A_116_slu", 0, -1, -1, -1 },   // inserted step past 15
        { "B_A_A_099_slu", 0, -1, -1, -1 },
        { "B_A_A_1", 0, -1, -1, -1 },         // too short for an inserted step
        { "B_A", -1, -1, -1, -1 },
    };

    for (auto c : cases)
    {
        const ModelKey key (c.id);
        EXPECT_EQ (key.stepTrackAt (4), c.stepTrack) << c.id;
        EXPECT_EQ (key.fxSlotAt (4), c.fxSlot) << c.id;
        EXPECT_EQ (key.trailingStep(), c.trailingStep) << c.id;
        EXPECT_EQ (key.insertedStep(), c.insertedStep) << c.id;
    }
}

// Grid tracks run to P, where the step tracks above end at E. '@' is the character just before 'A'
// in ASCII, so both edges of the range are tried.
TEST (ModelKey, DecodesGridTracksAToP)
{
    EXPECT_EQ (ModelKey ("F_A_a").gridTrackAt (2), 0);
    EXPECT_EQ (ModelKey ("F_P_a").gridTrackAt (2), 15);
    EXPECT_EQ (ModelKey ("F_Q_a").gridTrackAt (2), -1);
    EXPECT_EQ (ModelKey ("F_@_a").gridTrackAt (2), -1);
}

// An id that cannot be held becomes empty instead of being cut short: the first eleven characters
// of the long one are a valid key for track 0, step 0, so a shortened copy could reach the wrong
// value.
TEST (ModelKey, TreatsOverlongOrNonAsciiIdsAsEmpty)
{
    const ModelKey overlong ("B_C_A_S_a10_and_far_too_long_for_any_key");
    EXPECT_EQ (overlong.length(), 0);
    EXPECT_EQ (overlong.at (0), 0);

    // The two escaped bytes are one non-ASCII letter in UTF-8, placed where the track letter
    // belongs. CharPointer_UTF8 is needed because juce::String expects plain ASCII from a bare
    // char pointer.
    const ModelKey wide (juce::String (juce::CharPointer_UTF8 ("B_C_\xc3\x84_Q_a")));
    EXPECT_EQ (wide.length(), 0);
}

TEST (ModelKey, ReadsTheModulationDigitFromTheLastCharacter)
{
    struct Case { const char* id; int digit; };
    const Case cases[] = { { "A_A_e1", 1 }, { "A_A_e4", 4 }, { "A_A_e9", 9 }, { "B_C_A_R_B_b", 0 }, { "", 0 } };

    for (auto c : cases)
        EXPECT_EQ (ModelKey (c.id).lastDigit(), c.digit) << c.id;
}

// The offsets differ by kind: tracks and slots count from 0 (0 is A or M), lanes from 1 (11 is K),
// and output keys start at 'r' for track 0. Pattern trees keep their index, while unit trees add
// one, so index 7 gives "unit8tree".
TEST (ModelKeys, BuildTheKeysOfTheScheme)
{
    struct Case { juce::String built; const char* expected; };
    const Case cases[] = {
        { ModelKeys::trackKey (0, "Q_c"), "B_C_A_Q_c" },
        { ModelKeys::trackKey (4, "R_Z_a"), "B_C_E_R_Z_a" },
        { ModelKeys::laneKey (0, 1, "_a") + ModelKeys::stepNumber (0), "B_C_A_A_a10" },
        { ModelKeys::laneKey (2, 11, "_h"), "B_C_C_K_h" },
        { ModelKeys::stepSampleKey ('A', 0, 0, "slp1"), "B_A_A_100_slp1" },
        { ModelKeys::stepSampleKey ('B', 4, 15, "b"), "B_B_E_115_b" },
        { ModelKeys::fxSlotKey (0, "g"), "B_C_M_g" },
        { ModelKeys::fxSlotKey (3, "l") + ModelKeys::stepNumber (15), "B_C_P_l25" },
        { ModelKeys::fxOrderKey (1), "B_C_B_R_Z_a" },
        { ModelKeys::trackVolumeKey (3), "J_D_a" },
        { ModelKeys::trackOutputKey (0), "Z_r" },
        { ModelKeys::trackOutputKey (4), "Z_v" },
        { ModelKeys::trackFxSwitchKey (2), "B_H_C_v" },
        { ModelKeys::patternTreeType (31), "ptrn31" },
        { ModelKeys::unitTreeType (0), "unit1tree" },
        { ModelKeys::unitTreeType (7), "unit8tree" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (c.built, c.expected);
}

TEST (ModelKeys, BuiltKeysDecodeBackToTheirIndices)
{
    for (int t = 0; t < ModelLimits::numTracks; ++t)
        for (int s = 0; s < ModelLimits::numSteps; ++s)
        {
            // Track 2 with step 7 gives "B_A_C_107_slu" here and "B_C_C_S_a17" below; both must
            // decode to 2 and 7 again.
            const ModelKey inserted (ModelKeys::stepSampleKey ('A', t, s, "slu"));
            EXPECT_EQ (inserted.stepTrackAt (4), t);
            EXPECT_EQ (inserted.insertedStep(), s);

            const ModelKey appended (ModelKeys::trackKey (t, "S_a") + ModelKeys::stepNumber (s));
            EXPECT_EQ (appended.stepTrackAt (4), t);
            EXPECT_EQ (appended.trailingStep(), s);
        }
}
