/*
 * Checks the effect type table as plain data, first by comparing chosen rows value by value and
 * then by rules that hold for every type code. A negative number in a row means that the type
 * lacks that switch, knob or mix, and the label "--" goes with it. The tests reach the table
 * through a SharedResourcePointer, which creates the instance on first use and frees it with the
 * last holder.
 */
#include "gui/lanes/FxTypeLabelTable.h"

#include <gtest/gtest.h>

#include <set>

namespace
{
// What a row must say of its switches and mix; knobs are checked by name.
struct FxTypeRowCase
{
    // A toggle state is 1 for on by default, 0 for off and -1 for no switch. Knob defaults and the
    // mix use -1 in the same way.
    int type;
    std::array<int, 4> toggleStates;
    std::array<const char*, 4> toggleLabels;
    std::array<float, 4> knobDefaults;
    float mix;
};
} // namespace

TEST (FxTypeLabelTable, RowsGiveEachTypeItsSwitchesKnobsAndMix)
{
    const juce::SharedResourcePointer<FxTypeLabelTable> table;

    const FxTypeRowCase cases[] = {
        { 1, { -1, -1, -1, -1 }, { "--", "--", "--", "--" }, { -1.0f, -1.0f, -1.0f, -1.0f }, -1.0f },
        { 2, { 1, 0, -1, -1 }, { "Sync", "PPong", "--", "--" }, { 0.6f, 0.5f, 0.3f, 0.5f }, 0.3f },
        { 5, { 0, 0, 0, -1 }, { "Long", "Long", "XFB", "--" }, { 0.3f, 0.3f, 0.5f, 0.5f }, 0.5f },
        { 6, { 1, -1, -1, -1 }, { "Sync", "--", "--", "--" }, { 0.5f, 1.0f, 0.0f, 0.5f }, -1.0f },
        { 7, { -1, -1, -1, -1 }, { "--", "--", "--", "--" }, { 1.0f, 0.0f, 0.0f, 0.0f }, -1.0f },
        { 10, { -1, -1, -1, -1 }, { "--", "--", "--", "--" }, { 0.0f, 0.5f, -1.0f, 0.5f }, 1.0f },
        { 14, { -1, -1, -1, -1 }, { "--", "--", "--", "--" }, { 0.0f, 0.5f, 0.5f, 0.5f }, 0.3f },
        { 15, { 0, -1, -1, -1 }, { "Sync", "--", "--", "--" }, { 0.5f, -1.0f, -1.0f, -1.0f }, -1.0f },
        { 16, { 1, -1, -1, -1 }, { "Sync", "--", "--", "--" }, { 0.25f, 0.5f, 0.85f, 0.5f }, 1.0f },
        { 17, { 1, -1, -1, -1 }, { "Sync", "--", "--", "--" }, { 0.25f, 0.5f, 0.85f, 0.5f }, 1.0f },
        { 18, { -1, -1, -1, -1 }, { "--", "--", "--", "--" }, { -1.0f, -1.0f, -1.0f, 0.6f }, 1.0f },
    };

    for (const auto& c : cases)
    {
        const auto& row = table->row (c.type);
        // Floats are compared exactly, so the table has to hold the very same float values as the
        // cases above.
        EXPECT_EQ (row.mixDefault, c.mix) << "type " << c.type;

        for (size_t k = 0; k < 4; ++k)
        {
            EXPECT_EQ (row.toggleStates[k], c.toggleStates[k]) << "type " << c.type << " switch " << k + 1;
            EXPECT_EQ (row.toggleLabels[k], c.toggleLabels[k]) << "type " << c.type << " switch " << k + 1;
            EXPECT_EQ (row.knobDefaults[k], c.knobDefaults[k]) << "type " << c.type << " knob " << k + 1;
        }
    }

    // Over every type: a knob without a default is the one named "--", and
    // only Bypass, Tre/Pan, SVF and Tape Stop lack a mix.
    for (int type = 1; type <= FxTypeLabelTable::numTypes; ++type)
    {
        const auto& row = table->row (type);
        // Comparing two conditions for equality checks both directions: the four named types must
        // lack a mix and all others must have one. A new type without a mix has to be added here.
        EXPECT_EQ (row.mixDefault < 0.0f, type == 1 || type == 6 || type == 7 || type == 15) << "type " << type;

        for (size_t k = 0; k < 4; ++k)
        {
            EXPECT_EQ (row.knobDefaults[k] < 0.0f, row.knobLabels[k] == "--") << "type " << type << " knob " << k + 1;
            EXPECT_NE (row.knobTexts[k], nullptr);
            if (row.knobDefaults[k] < 0.0f)
            {
                // A knob that is not in use must not be marked as centred either.
                EXPECT_EQ (row.knobCentred[k], 0) << "type " << type << " knob " << k + 1;
            }
        }
    }

    EXPECT_EQ (table->row (2).knobLabels, (std::array<juce::String, 4> { "Time", "Offset", "FDBK", "Tone" }));
    // The centred knobs of type 2 are Offset and Tone, the two whose default is 0.5.
    EXPECT_EQ (table->row (2).knobCentred, (std::array<int, 4> { 0, 1, 0, 1 }));
    EXPECT_EQ (table->row (13).knobCentred, (std::array<int, 4> { 1, 1, 1, 0 }));
}

TEST (FxTypeLabelTable, CodesOutsideTheTableReadAsBypass)
{
    const juce::SharedResourcePointer<FxTypeLabelTable> table;

    // Compares addresses, so an unknown code must return the bypass row itself and not a copy. 0
    // and 19 are the codes just outside the valid range of 1 to 18.
    for (int code : { 0, -3, 19, 25, 1000 })
        EXPECT_EQ (&table->row (code), &table->row (FxTypeLabelTable::bypassType)) << "code " << code;
}

TEST (FxTypeLabelTable, TheMenuListsEveryTypeOnceWithDistortionAfterFoldDist)
{
    const auto& items = FxTypeLabelTable::menuItems();
    // The set drops duplicates, so 18 distinct codes with 1 as the lowest and 18 as the highest
    // leave no gap.
    std::set<int> codes;
    for (const auto& item : items)
        codes.insert (item.typeCode);

    EXPECT_EQ (codes.size(), 18u);
    EXPECT_EQ (*codes.begin(), 1);
    EXPECT_EQ (*codes.rbegin(), 18);
    EXPECT_STREQ (items[9].text, "Fold Dist");
    EXPECT_STREQ (items[10].text, "Distortion");
    // Code 18 sits at index 10, so a position in the menu cannot stand in for a type code.
    EXPECT_EQ (items[10].typeCode, 18);
    EXPECT_STREQ (items[11].text, "Pulse Mod");
    EXPECT_EQ (items[11].typeCode, 11);
}
