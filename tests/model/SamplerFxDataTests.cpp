/*
 * Checks how the effect order of a track is parsed from text, stored, copied and written back, and
 * how a modulated value is filled from keyed settings. The text counts units from 1 and the stored
 * order from 0, so each conversion shifts by one. A text that fails any check gives the default
 * order 0 1 2 3.
 */
#include "model/SamplerFxData.h"

#include <gtest/gtest.h>

TEST (SamplerFxData, AcceptsOnlyTBFollowedByAPermutationOfOneToFour)
{
    using Order = std::array<int, 4>;
    // The expected result of each rejected text. "TB:3 1 4 2" passes and gives 2 0 3 1, each
    // number less one; tabs, line ends and double spaces separate numbers as a single space does.
    const Order defaultOrder { { 0, 1, 2, 3 } };

    struct Case { const char* text; Order expected; };
    const Case cases[] = {
        { "TB:1 2 3 4", defaultOrder },
        { "TB:4 3 2 1", { { 3, 2, 1, 0 } } },
        { "TB:3 1 4 2", { { 2, 0, 3, 1 } } },
        { "TB:3\t1\r\n4  2", { { 2, 0, 3, 1 } } },
        { "TB:0 1 2 3", defaultOrder },      // unit 0 does not exist
        { "TB:2", defaultOrder },            // too few
        { "TB:0 0", defaultOrder },
        { "TB:1 2 3 4 1", defaultOrder },    // too many
        { "TB:1 1 2 3", defaultOrder },      // a unit twice
        { "TB:5 1 2 3", defaultOrder },      // past the chain
        { "TB:12 1 2 3", defaultOrder },
        { "TB:-1 2 3 4", defaultOrder },
        { "XX:4 3 2 1", defaultOrder },      // wrong prefix
        { "", defaultOrder },
    };

    for (auto c : cases)
        EXPECT_EQ (SamplerFxData::parseFxOrder (c.text), c.expected) << c.text;
}

TEST (SamplerFxData, SetFxOrderKeepsTheTextAndAppliesItsOrder)
{
    SamplerFxData fx;
    EXPECT_EQ (fx.getOrderText(), "TB:1 2 3 4");

    fx.setFxOrder ("TB:2 3 4 1");
    EXPECT_EQ (fx.getOrderText(), "TB:2 3 4 1");
    EXPECT_EQ (fx.order[0], 1);
    EXPECT_EQ (fx.order[3], 0);

    fx.setFxOrder ("TB:9 9 9 9 9 9");
    // The order before this call was 1 2 3 0, so the loop fails if a rejected text leaves the
    // previous order in place.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (fx.order[(size_t) i], i);
}

TEST (SamplerFxData, CopiesValuesOrderAndText)
{
    SamplerFxData source;
    source.setFxOrder ("TB:4 3 2 1");
    source.comp[2].value = 0.9f;
    source.driveType = 2;

    SamplerFxData copy;
    copy = source;
    EXPECT_EQ (copy.getOrderText(), "TB:4 3 2 1");
    // Text and parsed order must travel together, or the copy would show one order and play
    // another.
    EXPECT_EQ (copy.order[0], 3);
    EXPECT_FLOAT_EQ (copy.comp[2].value.load(), 0.9f);
    EXPECT_EQ (copy.driveType.load(), 2);
}

TEST (ModulatedValue, LastDigitSelectsTheField)
{
    ModulatedValue v;
    v.setFromId (ModelKey ("A_A_e0"), 0.25f);
    EXPECT_FLOAT_EQ (v.value.load(), 0.25f);
    EXPECT_FALSE (v.modulated.load());

    // Digit 1 sets the source, with 2.0 stored as the integer 2, and digit 2 the amount. The value
    // counts as modulated once both are there.
    v.setFromId (ModelKey ("A_A_e1"), 2.0f);
    EXPECT_FALSE (v.modulated.load());   // no amount yet
    v.setFromId (ModelKey ("A_A_e2"), 0.5f);
    EXPECT_TRUE (v.modulated.load());
    EXPECT_EQ (v.source1.load(), 2);

    v.setFromId (ModelKey ("B_C_A_R_B_b"), 0.6f);   // step keys end in a letter: the value
    EXPECT_FLOAT_EQ (v.value.load(), 0.6f);

    // A digit with no field changes nothing, so the 0.6 set just before must still be there.
    v.setFromId (ModelKey ("A_A_e7"), 9.0f);
    EXPECT_FLOAT_EQ (v.value.load(), 0.6f);
}

TEST (SamplerFxData, ThePlayedOrderIsWrittenTheStripsWay)
{
    struct Case { const char* text; const char* played; };
    // The result is built from the parsed order and not from the given text, so odd spacing turns
    // into single spaces and a rejected text into the default.
    const Case cases[] = {
        { "TB:3 1 2 4", "TB:3 1 2 4" },
        { "TB:3\t1\r\n2  4", "TB:3 1 2 4" },
        { "TB:2 2 3 4", "TB:1 2 3 4" },
        { "TB:1 2 3", "TB:1 2 3 4" },
        { "XX:4 3 2 1", "TB:1 2 3 4" },
    };

    for (auto c : cases)
        EXPECT_EQ (SamplerFxData::playedOrderText (c.text), c.played) << c.text;

    // The way back from positions to text adds one to each: 3 0 1 2 becomes 4 1 2 3.
    EXPECT_EQ (SamplerFxData::orderTextFor ({ { 3, 0, 1, 2 } }), "TB:4 1 2 3");
}
