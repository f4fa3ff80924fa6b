// The rules of a step's sample record: its keys, how the stored values read
// (damaged ones included), how a slot shows them, the repeat preview's period
// and the description a drag between slots carries.
#include "gui/step/StepSampleClipboard.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
struct ClipboardStoredValue
{
    const char* suffix;   // "slu", "slp1", "slp2", "a" or "b"
    juce::var value;
};

// Writes only the listed values, so a case can leave a key out and test what a missing value reads
// as. A suffix other than the first four lands in b, so a misspelt one would go unnoticed.
juce::ValueTree clipboardTestTree (const StepSampleKeys& keys, std::initializer_list<ClipboardStoredValue> values)
{
    juce::ValueTree tree ("stepmodetree");

    for (const auto& v : values)
    {
        // Made a juce::String because == on two char pointers would compare addresses, not text.
        const juce::String suffix (v.suffix);
        const auto& key = suffix == "slu" ? keys.unit : suffix == "slp1" ? keys.start : suffix == "slp2" ? keys.end
                        : suffix == "a"   ? keys.a
                                          : keys.b;
        tree.setProperty (key, v.value, nullptr);
    }

    return tree;
}
} // namespace

TEST (StepSampleKeys, NameTrackCStepSeven)
{
    // Track 2 gives the letter C; step 7 gives 107 in the sample keys and a17 in the on/off key,
    // where step 0 gives 100 and a10. The names are written out in full because a state stored
    // under other names would no longer be found.
    const StepSampleKeys keys (2, 7);
    EXPECT_EQ (keys.unit.toString(), "B_A_C_107_slu");
    EXPECT_EQ (keys.start.toString(), "B_A_C_107_slp1");
    EXPECT_EQ (keys.end.toString(), "B_A_C_107_slp2");
    EXPECT_EQ (keys.a.toString(), "B_B_C_107_a");
    EXPECT_EQ (keys.b.toString(), "B_B_C_107_b");
    EXPECT_EQ (keys.stepOn.toString(), "B_C_C_S_a17");

    const StepSampleKeys first (0, 0);
    EXPECT_EQ (first.unit.toString(), "B_A_A_100_slu");
    EXPECT_EQ (first.stepOn.toString(), "B_C_A_S_a10");
}

TEST (StepSampleView, FollowsTheStoredAssignment)
{
    const StepSampleKeys keys (2, 7);
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();

    struct Case
    {
        const char* what;
        std::initializer_list<ClipboardStoredValue> stored;
        bool assigned;
        int unit;
        double start, end, a, b;
    };

    // An assigned step needs a unit from 0 to 7 and a start that is a number and not negative;
    // otherwise the view is -1 throughout with the full part 0 to 1. An end before its start is
    // raised to it: 0.5 and 0.25 give 0.5 and 0.5, and a 0.8 with b 0.3 gives 0.8 for both.
    // Fractions are held to 0..1, so 1.5 and 7.0 both become 1.
    const Case cases[] = {
        { "end before start", { { "slu", 2 }, { "slp1", 0.5 }, { "slp2", 0.25 } }, true, 2, 0.5, 0.5, 0.0, 1.0 },
        { "no unit", { { "slu", -1 }, { "slp1", 0.2 }, { "slp2", 0.4 } }, false, -1, -1.0, -1.0, 0.0, 1.0 },
        { "part end before start", { { "slu", 1 }, { "slp1", 0.2 }, { "slp2", 0.4 }, { "a", 0.8 }, { "b", 0.3 } },
          true, 1, 0.2, 0.4, 0.8, 0.8 },
        { "nothing stored", {}, false, -1, -1.0, -1.0, 0.0, 1.0 },
        { "a slice without a start", { { "slu", 3 }, { "slp1", -1.0 }, { "slp2", 0.4 } }, false, -1, -1.0, -1.0, 0.0, 1.0 },
        // Damaged states: treated as empty or held to their ranges, never used as found.
        { "unit above 7", { { "slu", 12 }, { "slp1", 0.2 }, { "slp2", 0.4 } }, false, -1, -1.0, -1.0, 0.0, 1.0 },
        { "unit as a word", { { "slu", "two" }, { "slp1", 0.2 }, { "slp2", 0.4 } }, false, -1, -1.0, -1.0, 0.0, 1.0 },
        { "unit as a number text", { { "slu", "5" }, { "slp1", "0.25" }, { "slp2", "0.75" } }, true, 5, 0.25, 0.75, 0.0, 1.0 },
        { "start not a number", { { "slu", 1 }, { "slp1", nan }, { "slp2", 0.4 } }, false, -1, -1.0, -1.0, 0.0, 1.0 },
        { "fractions above 1", { { "slu", 1 }, { "slp1", 1.5 }, { "slp2", 7.0 } }, true, 1, 1.0, 1.0, 0.0, 1.0 },
        { "part outside 0..1", { { "slu", 1 }, { "slp1", 0.0 }, { "slp2", 1.0 }, { "a", -0.5 }, { "b", 3.0 } },
          true, 1, 0.0, 1.0, 0.0, 1.0 },
    };

    for (const auto& c : cases)
    {
        const auto view = viewOfStepSample (readStepSample (clipboardTestTree (keys, c.stored), keys));
        EXPECT_EQ (view.assigned, c.assigned) << c.what;
        EXPECT_EQ (view.unit, c.unit) << c.what;
        EXPECT_DOUBLE_EQ (view.start, c.start) << c.what;
        EXPECT_DOUBLE_EQ (view.end, c.end) << c.what;
        EXPECT_DOUBLE_EQ (view.a, c.a) << c.what;
        EXPECT_DOUBLE_EQ (view.b, c.b) << c.what;
    }
}

TEST (StepSampleView, PlayedPartLiesInsideTheSlice)
{
    StepSampleView view;
    view.assigned = true;
    view.unit = 0;
    view.start = 0.2;
    view.end = 0.6;
    view.a = 0.25;
    view.b = 0.5;
    // a and b are fractions of the slice, not of the unit. The slice is 0.4 long, so the part runs
    // from 0.2 + 0.25 * 0.4 = 0.3 to 0.2 + 0.5 * 0.4 = 0.4.
    EXPECT_DOUBLE_EQ (view.from(), 0.3);
    EXPECT_DOUBLE_EQ (view.to(), 0.4);
}

TEST (StepSampleRecord, ReadsBackWhatWasWrittenUnchanged)
{
    const StepSampleKeys keys (4, 15);
    juce::ValueTree tree ("stepmodetree");
    // The five values all differ, so two fields swapped on the way in or out would break the
    // comparison.
    const StepSampleClipboard record { 4, 0.9, 0.1, 0.2, 0.3 };

    writeStepSample (tree, keys, record);
    EXPECT_EQ (readStepSample (tree, keys), record);
    EXPECT_TRUE (tree[keys.unit].isInt()) << "the unit is stored as an integer";

    writeStepSample (tree, keys, StepSampleClipboard::empty());
    // Emptying a step writes the empty values and does not just remove the keys: a missing
    // property would read as 0, which is a valid unit.
    EXPECT_EQ ((int) tree[keys.unit], -1);
    EXPECT_EQ ((double) tree[keys.start], -1.0);
    EXPECT_EQ ((double) tree[keys.end], -1.0);
    EXPECT_EQ ((double) tree[keys.a], 0.0);
    EXPECT_EQ ((double) tree[keys.b], 1.0);
}

TEST (StepSampleRepeatPreview, RestartsFiveMillisecondsAfterThePartButNeverWithinAThirdOfASecond)
{
    struct Case { double from, to, seconds; int period; };
    // The period is the played time plus 5 ms, but at least 320 ms. Half of 4 s is 2000 + 5 =
    // 2005; 0.0125 of 4 s is 50 + 5 = 55, raised to 320; all of 0.4 s is 400 + 5 = 405. A length
    // that is not a number must also end at 320, though comparisons with it are false.
    const Case cases[] = {
        { 0.0, 0.5, 4.0, 2005 },      // 2 s played
        { 0.0, 0.0125, 4.0, 320 },    // 50 ms played
        { 0.25, 0.25, 4.0, 320 },     // nothing played
        { 0.0, 1.0, 0.0, 320 },       // an empty unit
        { 0.0, 1.0, std::numeric_limits<double>::quiet_NaN(), 320 },
        { 0.0, 1.0, 0.4, 405 },
    };

    for (auto c : cases)
        EXPECT_EQ (repeatPreviewPeriodMs (c.from, c.to, c.seconds), c.period) << c.from << ".." << c.to << " of " << c.seconds;
}

TEST (StepSampleDragDescription, CarriesTheRecordAsSevenTexts)
{
    const StepSampleClipboard record { 4, 0.9, 0.1, 0.2, 0.3 };
    const auto description = stepSampleDragDescription ("35", record);

    // The order is the tag, the source's text, then unit, start, end, a and b, which is not the
    // order of the struct's fields. The texts must keep enough digits for the record to compare
    // equal again.
    ASSERT_TRUE (description.isArray());
    ASSERT_EQ (description.size(), 7);
    EXPECT_EQ (description[0].toString(), "slice2");
    EXPECT_EQ (description[1].toString(), "35");
    EXPECT_EQ (description[2].toString(), "4");

    const auto back = stepSampleFromDragDescription (description);
    ASSERT_TRUE (back.has_value());
    EXPECT_EQ (*back, record);

    // One list lacks b and the other has a different tag: both the size and the first text must
    // match before the rest is read. A plain text is refused as well.
    juce::Array<juce::var> six { "slice2", "35", "4", "0.3", "0.2", "0.1" };
    juce::Array<juce::var> renamed { "slice", "35", "4", "0.3", "0.2", "0.1", "0.9" };
    EXPECT_FALSE (stepSampleFromDragDescription (six).has_value());
    EXPECT_FALSE (stepSampleFromDragDescription (renamed).has_value());
    EXPECT_FALSE (stepSampleFromDragDescription ("slice2").has_value());

    // Shape and content are judged apart: seven texts with the right tag yield a record even when
    // the values are damaged. Here b is held from 2 to 1, and the bad unit and start make the step
    // read as unassigned.
    juce::Array<juce::var> damaged { "slice2", "35", "9", "x", "0.2", "nan", "2" };
    const auto held = stepSampleFromDragDescription (damaged);
    ASSERT_TRUE (held.has_value());
    EXPECT_FALSE (viewOfStepSample (*held).assigned) << "unit 9 and a start that is no number";
    EXPECT_EQ (held->b, 1.0);
}
