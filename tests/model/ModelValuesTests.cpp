/*
 * Runs tables of inputs through the ModelValues functions that bring raw numbers and tree
 * properties into the ranges the model works with, and compares each result. The first five tests
 * hand one function at a time a plain number, including NaN, infinities or far out-of-range values
 * where these matter. The last builds a juce::ValueTree with integer, real and text properties and
 * reads it through the typed read functions. The tests share no state and can run in any order.
 */
#include "model/ModelValues.h"

#include <gtest/gtest.h>

#include <limits>

TEST (ModelValues, CurrentPatternIsAlwaysInsideTheThirtyTwo)
{
    // Bank and slot are limited separately, to 0..3 and 0..7, before they are joined as bank * 8 +
    // slot. So 4/0 gives 3 * 8 + 0 = 24, and 2/8 gives 2 * 8 + 7 = 23. Limiting only the joined
    // number would give 31 and 24 instead.
    struct Case { int bank; int slot; int pattern; };
    const Case cases[] = {
        { 0, 0, 0 }, { 3, 7, 31 }, { 1, 2, 10 }, { 4, 0, 24 }, { -1, 3, 3 }, { 2, 8, 23 }, { 99, 99, 31 }, { -5, -5, 0 },
    };

    for (auto c : cases)
        EXPECT_EQ (ModelValues::patternIndex (c.bank, c.slot), c.pattern) << c.bank << "/" << c.slot;
}

TEST (ModelValues, TruncatesTowardZeroAndSurvivesNonFiniteValues)
{
    const float inf = std::numeric_limits<float>::infinity();
    // Rounding down would turn -2.7 into -3. Infinity becomes 0, while a finite value that is too
    // large stops at 16777216 with its sign kept.
    struct Case { float value; int expected; };
    const Case cases[] = {
        { 2.7f, 2 }, { -2.7f, -2 }, { 0.0f, 0 }, { std::numeric_limits<float>::quiet_NaN(), 0 },
        { inf, 0 }, { -inf, 0 }, { 1.0e30f, 16777216 }, { -1.0e30f, -16777216 },
    };

    for (auto c : cases)
        EXPECT_EQ (ModelValues::toInt (c.value), c.expected) << c.value;
}

TEST (ModelValues, StepSampleUnitOutsideTheEightUnitsIsAnEmptyStep)
{
    // A unit past the end is not pulled back to the nearest one: 8 becomes -1, the empty mark, and
    // not 7.
    struct Case { int unit; int expected; };
    const Case cases[] = { { -1, -1 }, { 0, 0 }, { 7, 7 }, { 8, -1 }, { -2, -1 }, { 1000, -1 } };

    for (auto c : cases)
        EXPECT_EQ (ModelValues::stepUnit (c.unit), c.expected) << c.unit;
}

TEST (ModelValues, SliceFractionsStayInsideTheUnitOrMeanNone)
{
    // -1 stands for no fraction, and both -7 and NaN end there. A value just below the range is
    // limited instead: -0.25 becomes 0.
    struct Case { float value; float expected; };
    const Case cases[] = {
        { -1.0f, -1.0f }, { -7.0f, -1.0f }, { -0.25f, 0.0f }, { 0.0f, 0.0f }, { 0.5f, 0.5f }, { 1.0f, 1.0f },
        { 3.0f, 1.0f }, { std::numeric_limits<float>::quiet_NaN(), -1.0f },
    };

    for (auto c : cases)
        EXPECT_EQ (ModelValues::sliceFraction (c.value), c.expected) << c.value;
}

TEST (ModelValues, SlotMixHoldsZeroToOneAndNoMixRunsFullyWet)
{
    // A plain clamp would turn -1 into 0, yet here it must give 1, as NaN does.
    struct Case { float value; float expected; };
    const Case cases[] = {
        { -1.0f, 1.0f }, { 0.0f, 0.0f }, { 0.4f, 0.4f }, { 1.0f, 1.0f }, { 2.0f, 1.0f },
        { std::numeric_limits<float>::quiet_NaN(), 1.0f },
    };

    for (auto c : cases)
        EXPECT_EQ (ModelValues::slotMix (c.value), c.expected) << c.value;
}

TEST (ModelValues, TreeReadsGoThroughTheTextFormAndFallBackWhenAbsent)
{
    juce::ValueTree tree ("t");
    tree.setProperty ("int", 7, nullptr);
    tree.setProperty ("real", 7.9, nullptr);
    tree.setProperty ("text", "2.6", nullptr);
    tree.setProperty ("junk", "abc", nullptr);
    tree.setProperty ("half", 0.5, nullptr);
    tree.setProperty ("above", 0.51, nullptr);
    tree.setProperty ("nine", 0.9, nullptr);
    tree.setProperty ("nan", std::numeric_limits<double>::quiet_NaN(), nullptr);
    tree.setProperty ("lowest", "-2147483648", nullptr);
    tree.setProperty ("huge", "1111111111111111111111111111111111111111111111111111111.0", nullptr);

    using namespace ModelValues;
    EXPECT_EQ (readInteger (tree, "int", 1), 7);
    EXPECT_EQ (readInteger (tree, "real", 1), 7);
    // Text that is no number reads as 0, not as the fallback of 1. The fallback is for a missing
    // property or, as below, for NaN.
    EXPECT_EQ (readInteger (tree, "junk", 1), 0);
    EXPECT_EQ (readInteger (tree, "missing", 3), 3);
    EXPECT_EQ (readInteger (tree, "lowest", 1), std::numeric_limits<int>::min());   // no integer overflow
    EXPECT_EQ (readInteger (tree, "huge", 1), std::numeric_limits<int>::max());
    EXPECT_EQ (readInteger (tree, "nan", 1), 1);
    EXPECT_TRUE (readIntFlag (tree, "huge", 0));
    EXPECT_EQ (readWhole (tree, "real", 0.0f), 7);
    EXPECT_EQ (readWhole (tree, "text", 0.0f), 2);
    EXPECT_FLOAT_EQ (readReal (tree, "text", 0.0f), 2.6f);
    EXPECT_FLOAT_EQ (readReal (tree, "junk", 5.0f), 0.0f);
    EXPECT_FLOAT_EQ (readReal (tree, "nan", 5.0f), 5.0f);
    // The limit itself counts as off: 0.5 is false, 0.51 is true.
    EXPECT_FALSE (readFlag (tree, "half", 1.0f));
    EXPECT_TRUE (readFlag (tree, "above", 0.0f));
    // This flag truncates first, so 0.9 becomes 0 and reads as off although the fallback is on.
    EXPECT_FALSE (readIntFlag (tree, "nine", 1));
    EXPECT_TRUE (readIntFlag (juce::ValueTree(), "anything", 1));
}
