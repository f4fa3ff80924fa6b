/*
 * Checks one effect unit against the value tree it is bound to, first on a bare tree and later on
 * a processor with patterns. The main rule is that a type chosen in the unit writes that type's
 * defaults, while a type that arrives through the tree leaves the stored values alone. A control
 * writes to the tree at once but hears outside changes through messages, so tests deliver those
 * before they read what the controls show. A table in between covers the function that turns a
 * knob's value into text.
 */
#include "gui/lanes/FxUnit.h"

#include "gui/editor/EditorTestHelpers.h"
#include "gui/look/KelEditorLook.h"
#include "gui/step/StepTestHelpers.h"
#include "model/MasterData.h"

#include <gtest/gtest.h>

namespace
{
// Slot 2 of a unit bound to a bare model root, so its keys are "B_C_O_".
struct FxUnitOnATree : ::testing::Test
{
    // The child must be in place before setTree is called with the root, as the unit's keys live
    // on the child. Both members are handles to shared nodes, so a test sees through steps what
    // the unit writes through root.
    FxUnitOnATree() { root.appendChild (steps, nullptr); }

    // A key that is not stored gives a void var, which reads as false or 0.
    juce::var stored (const char* item) const { return steps.getProperty (juce::String ("B_C_O_") + item); }
    double storedNumber (const char* item) const { return (double) stored (item); }
    void store (const char* item, const juce::var& value) { steps.setProperty (juce::String ("B_C_O_") + item, value, nullptr); }

    // A slot value for each of its keys but the type.
    void storeSlot (std::array<double, 9> values)
    {
        const char* items[] = { "c", "d", "e", "f", "g", "h", "i", "j", "k" };
        // The first four items are switches and are stored as bools, on above 0.5; the other five
        // stay numbers. For { 1, 0, 0, 0, 0.25, ... 0.8 } this stores "c" as true, "g" as 0.25 and
        // "k" as 0.8.
        for (size_t i = 0; i < values.size(); ++i)
            store (items[i], i < 4 ? juce::var (values[i] > 0.5) : juce::var (values[i]));
    }

    // Every value a slot stores but its type.
    std::vector<juce::var> slotValues() const
    {
        // The order is fixed, so two of these lists taken before and after a step can be compared
        // directly.
        std::vector<juce::var> values;
        for (const char* item : { "c", "d", "e", "f", "g", "h", "i", "j", "k" })
            values.push_back (stored (item));
        return values;
    }

    KelEditorLook look;
    juce::ValueTree root { "mastertree" }, steps { "stepmodetree" };
    FxUnit unit { 2, juce::Colours::orange };
};

// The text in a knob's value box.
juce::String fxUnitShownText (juce::Slider& knob)
{
    // A JUCE slider keeps its value box as a child label. Reading that label gives the text on
    // display, which can lag behind what getTextFromValue would return now.
    for (auto* child : knob.getChildren())
        if (auto* label = dynamic_cast<juce::Label*> (child))
            return label->getText();
    return "(no value box)";
}

// Knobs count from 1 here, whereas the unit's own knobs array counts from 0.
struct SwitchedKnobText
{
    int type, knob;
    double value;
    std::array<bool, 4> switches;
    const char* text;
};
} // namespace

TEST_F (FxUnitOnATree, BindingWritesTheMissingKeysAndShowsBypass)
{
    unit.setTree (root);

    EXPECT_EQ ((int) stored ("b"), 1);
    for (const char* item : { "c", "d", "e", "f" })
        EXPECT_FALSE ((bool) stored (item)) << item;
    // With no type default to use, the knobs are stored at the middle, while the missing mix is
    // stored as 0.
    for (const char* item : { "g", "h", "i", "j" })
        EXPECT_EQ (storedNumber (item), 0.5) << item;
    EXPECT_EQ (storedNumber ("k"), 0.0) << "bypass has no mix";

    EXPECT_EQ (unit.typeMenu.getText(), "Bypass");
    for (int k = 0; k < 4; ++k)
    {
        EXPECT_FALSE (unit.knobs[(size_t) k].isEnabled());
        EXPECT_EQ (unit.knobs[(size_t) k].getName(), "--");
        EXPECT_FALSE (unit.toggles[(size_t) k].isEnabled());
        EXPECT_EQ (unit.toggles[(size_t) k].getButtonText(), "--");
    }
    EXPECT_FALSE (unit.mix.isEnabled());
    EXPECT_EQ (unit.mixCaption.getText(), "-");
}

TEST_F (FxUnitOnATree, ChoosingDelayInTheMenuWritesItsDefaults)
{
    unit.setTree (root);
    // These three values all differ from the Delay defaults, so the checks below show that each
    // one was overwritten.
    store ("g", 0.9);
    store ("k", 0.9);
    store ("d", true);
    steptest::deliverPendingMessages();

    // The synchronous notification runs the menu's handler before this call returns, so the tree
    // can be read without delivering messages.
    unit.typeMenu.setSelectedId (2, juce::sendNotificationSync);

    EXPECT_EQ ((int) stored ("b"), 2);
    EXPECT_TRUE ((bool) stored ("c")) << "Sync";
    EXPECT_FALSE ((bool) stored ("d")) << "PPong";
    EXPECT_FALSE ((bool) stored ("e"));
    EXPECT_FALSE ((bool) stored ("f"));
    // The defaults are floats widened to double, and 0.6f widened is not the double 0.6. Defaults
    // of 0.5 are exact in both and need no cast.
    EXPECT_DOUBLE_EQ (storedNumber ("g"), (double) 0.6f);
    EXPECT_DOUBLE_EQ (storedNumber ("h"), 0.5);
    EXPECT_DOUBLE_EQ (storedNumber ("i"), (double) 0.3f);
    EXPECT_DOUBLE_EQ (storedNumber ("j"), 0.5);
    EXPECT_DOUBLE_EQ (storedNumber ("k"), (double) 0.3f);

    steptest::deliverPendingMessages();
    EXPECT_TRUE (unit.toggles[0].getToggleState());
    EXPECT_EQ (unit.toggles[0].getButtonText(), "Sync");
    EXPECT_EQ (unit.toggles[1].getButtonText(), "PPong");
    EXPECT_FALSE (unit.toggles[2].isEnabled());
    EXPECT_DOUBLE_EQ (unit.knobs[0].getValue(), (double) 0.6f);
    EXPECT_EQ (unit.knobs[1].getName(), "Offset");
    EXPECT_EQ (unit.knobs[1].getProperties()["center"], juce::var (1));
    EXPECT_TRUE (unit.mix.isEnabled());
    EXPECT_EQ (unit.mixCaption.getText(), "Mix");
    EXPECT_DOUBLE_EQ (unit.mix.getValue(), (double) 0.3f);
}

TEST_F (FxUnitOnATree, ChoosingTrePanDisablesTheMixAndStoresZero)
{
    unit.setTree (root);
    store ("k", 0.7);

    unit.chooseType (6);

    // The table marks a missing mix as -1, but the tree receives 0.
    EXPECT_EQ (storedNumber ("k"), 0.0);
    EXPECT_FALSE (unit.mix.isEnabled());
    EXPECT_FALSE (unit.mixCaption.isEnabled());
    EXPECT_EQ (unit.mixCaption.getText(), "-");
    EXPECT_EQ (unit.knobs[1].getName(), "Depath");
}

TEST_F (FxUnitOnATree, BindingToAStoredReverbKeepsItsValues)
{
    // The values are stored before binding and differ from the Reverb defaults: "g" is 0.25
    // against 0 and the mix 0.8 against 0.3. Binding that wrote defaults would therefore show up.
    store ("b", 14);
    storeSlot ({ 1, 0, 0, 0, 0.25, 0.5, 0.5, 0.75, 0.8 });
    const auto before = slotValues();

    unit.setTree (root);
    steptest::deliverPendingMessages();

    EXPECT_EQ (slotValues(), before);
    EXPECT_EQ (unit.getShownType(), 14);
    EXPECT_EQ (unit.typeMenu.getText(), "Reverb");
    EXPECT_EQ (unit.knobs[0].getName(), "Pre");
    EXPECT_DOUBLE_EQ (unit.mix.getValue(), 0.8);
    EXPECT_DOUBLE_EQ (unit.knobs[3].getValue(), 0.75);
    EXPECT_FALSE (unit.toggles[0].isEnabled()) << "Reverb has no switches; the stored one stays";
    EXPECT_TRUE (unit.toggles[0].getToggleState());
}

TEST_F (FxUnitOnATree, ATypeThatArrivesThroughTheTreeKeepsTheStoredValues)
{
    unit.setTree (root);
    unit.chooseType (14);
    // Each key gets a value of its own, so a mix-up between two knobs would be noticed as well.
    for (auto [item, value] : { std::pair { "g", 0.11 }, { "h", 0.22 }, { "i", 0.33 }, { "j", 0.44 }, { "k", 0.55 } })
        store (item, value);
    store ("d", true);
    steptest::deliverPendingMessages();
    const auto before = slotValues();

    // A preset or a restored state bring another type with the values they hold.
    store ("b", 5);
    steptest::deliverPendingMessages();

    // Comb's own defaults would have put knob 1 at 0.3 and the mix at 0.5, instead of the stored
    // 0.11 and 0.55.
    EXPECT_EQ (slotValues(), before);
    EXPECT_EQ (unit.getShownType(), 5);
    EXPECT_EQ (unit.typeMenu.getText(), "Comb");
    EXPECT_EQ (unit.toggles[2].getButtonText(), "XFB");
    EXPECT_TRUE (unit.toggles[2].isEnabled());
    EXPECT_DOUBLE_EQ (unit.knobs[0].getValue(), 0.11);
    EXPECT_DOUBLE_EQ (unit.mix.getValue(), 0.55);
}

TEST_F (FxUnitOnATree, StoredCodesThatNameNoTypeReadAsBypassAndStay)
{
    // One code below the table and one above it. The second pass binds the same unit again, so
    // setTree also has to cope with being repeated.
    for (int code : { 0, 25 })
    {
        store ("b", code);
        storeSlot ({ 0, 1, 0, 1, 0.3, 0.4, 0.6, 0.7, 0.6 });
        const auto before = slotValues();

        unit.setTree (root);
        steptest::deliverPendingMessages();

        EXPECT_EQ ((int) stored ("b"), code) << "the stored code is left alone";
        EXPECT_EQ (slotValues(), before) << code;
        // The shown type and the stored code differ on purpose: the unit behaves as bypass while
        // the tree keeps the unknown number. The menu has no entry for such a code and stays
        // empty.
        EXPECT_EQ (unit.getShownType(), 1) << code;
        EXPECT_EQ (unit.typeMenu.getText(), "") << code;
        for (int k = 0; k < 4; ++k)
        {
            EXPECT_FALSE (unit.knobs[(size_t) k].isEnabled()) << code;
            EXPECT_FALSE (unit.toggles[(size_t) k].isEnabled()) << code;
        }
        EXPECT_FALSE (unit.mix.isEnabled()) << code;

        unit.chooseType (code);
        EXPECT_EQ ((int) stored ("b"), code) << "a code outside the table is never chosen";
        EXPECT_EQ (slotValues(), before) << code;
    }
}

TEST_F (FxUnitOnATree, ADoubleClickReturnsTheKnobToItsTypeDefault)
{
    unit.setTree (root);
    unit.chooseType (2);
    steptest::deliverPendingMessages();

    auto& offset = unit.knobs[1];
    offset.setValue (0.9, juce::sendNotificationSync);
    // Confirms that the knob had really left its default, without which the return to 0.5 would
    // prove nothing.
    ASSERT_DOUBLE_EQ (storedNumber ("h"), 0.9);

    offset.mouseDoubleClick (editortest::leftClickOn (offset));

    EXPECT_DOUBLE_EQ (offset.getValue(), 0.5);
    // The double click has to write to the tree as well as move the knob.
    EXPECT_DOUBLE_EQ (storedNumber ("h"), 0.5);
}

TEST_F (FxUnitOnATree, ASwitchRerendersTheTextOfTheKnobAboveIt)
{
    unit.setTree (root);
    unit.chooseType (5);
    // The top of the range is where the switch makes the clearest difference, 35 ms against 300
    // ms.
    store ("g", 1.0);
    steptest::deliverPendingMessages();

    auto& delay1 = unit.knobs[0];
    EXPECT_EQ (delay1.getTextFromValue (delay1.getValue()), "35 ms");

    unit.toggles[0].setToggleState (true, juce::sendNotificationSync);
    EXPECT_TRUE ((bool) stored ("c"));
    EXPECT_EQ (delay1.getTextFromValue (delay1.getValue()), "300 ms");
    // The knob's value has not changed, so the slider has no reason of its own to refresh its box.
    // The switch must trigger that.
    EXPECT_EQ (fxUnitShownText (delay1), "300 ms") << "the shown text follows at once";
}

TEST (FxUnitKnobText, FollowsTheTypeTheKnobAndTheSwitches)
{
    // Each name says which switch is on. In the Comb rows a switch affects only its own knob: with
    // the first on, knob 1 reaches 300 ms while knob 2 still ends at 35 ms.
    constexpr std::array<bool, 4> off { false, false, false, false }, first { true, false, false, false },
                                   second { false, true, false, false };

    // The program's taper ends at 0.99896 rather than 1, so the free times
    // stop a step below their round numbers.
    const SwitchedKnobText cases[] = {
        { 2, 1, 0.0, first, "1/64T" },     { 2, 1, 1.0, first, "1/1" },
        { 2, 1, 0.0, off, "1 ms" },        { 2, 1, 1.0, off, "1000 ms" },
        { 6, 1, 0.0, first, "4/1" },       { 6, 1, 1.0, first, "1/64T" },
        { 6, 1, 0.0, off, "0.05 Hz" },     { 6, 1, 1.0, off, "10.01Hz" },
        { 5, 1, 0.0, off, "1 ms" },        { 5, 1, 1.0, off, "35 ms" },
        { 5, 1, 1.0, first, "300 ms" },    { 5, 2, 1.0, first, "35 ms" },
        { 5, 2, 1.0, second, "300 ms" },   { 5, 4, 1.0, off, "+100" },
        { 5, 4, 0.0, off, "-100" },        { 5, 4, 0.5, off, "0" },
        { 7, 1, 0.0, off, "20 Hz" },       { 7, 1, 1.0, off, "22 kHz" },
        { 8, 4, 1.0, off, "+10dB" },       { 8, 4, 0.0, off, "-10dB" },
        { 9, 3, 0.0, off, "1" },           { 9, 3, 1.0, off, "3" },
        { 11, 4, 1.0, off, "+12dB" },      { 12, 2, 0.0, off, "-100Hz" },
        { 12, 3, 1.0, off, "+12dB" },      { 15, 1, 0.0, off, "5 ms" },
        { 15, 1, 1.0, off, "4000 ms" },    { 15, 1, 1.0, first, "1/1" },
        { 16, 1, 0.0, off, "5 ms" },       { 17, 1, 1.0, off, "1000 ms" },
        { 16, 1, 0.25, first, "1/32" },   { 2, 3, 0.5, first, "50" },
        { 3, 1, 0.0, off, "0.1  Hz" },     { 1, 1, 0.5, off, "50" },
        { 25, 1, 0.5, first, "50" },       { 2, 1, 7.0, first, "1/1" },
    };

    // The cases also fix the odd inputs: a value of 7 reads like 1, and the unknown type 25 falls
    // back to the plain number "50". Synced values run in opposite directions, as type 2 ends at
    // "1/1" while type 6 starts at "4/1" and ends at "1/64T".
    for (const auto& c : cases)
        EXPECT_EQ (fxUnitKnobText (c.type, c.knob, c.value, c.switches), c.text)
            << "type " << c.type << " knob " << c.knob << " value " << c.value;
}

//==============================================================================
namespace
{
constexpr int fxUnitBankParameter = 55, fxUnitSlotParameter = 56;

struct FxUnitOnAProcessor : ::testing::Test
{
    // Ends the restore phase by hand, since the pattern test below may run the message loop for up
    // to five seconds.
    FxUnitOnAProcessor()
    {
        processor.stopTimer (TembrixAudioProcessor::restorePhaseTimer);
        processor.restorePhase = false;
    }

    juce::ValueTree live() { return processor.modelTree.getChildWithName ("stepmodetree"); }

    KelEditorLook look;
    editortest::CleanSettings cleanSettings;
    TembrixAudioProcessor processor;
    // Slot 0 uses the letter "M", so the keys in these tests begin with "B_C_M_".
    FxUnit unit { 0, juce::Colours::orange };
};
} // namespace

TEST_F (FxUnitOnAProcessor, APatternSwitchBringsThatPatternsValuesNotTheTypeDefaults)
{
    unit.setTree (processor.modelTree);
    unit.chooseType (2);

    // Pattern 1 was stored with its own slot values (and a type, which
    // patterns do not carry).
    juce::ValueTree stored ("ptrn1");
    const std::pair<const char*, juce::var> values[] = {
        { "B_C_M_b", 14 },  { "B_C_M_c", false }, { "B_C_M_d", true }, { "B_C_M_g", 0.12 },
        { "B_C_M_h", 0.23 }, { "B_C_M_i", 0.34 }, { "B_C_M_j", 0.45 }, { "B_C_M_k", 0.67 },
    };
    for (const auto& [key, value] : values)
        stored.setProperty (key, value, nullptr);
    // A stored pattern is a child of the live tree, named after its number, and has to be there
    // before the switch is requested.
    live().appendChild (stored, nullptr);

    processor.setParameterValue (fxUnitBankParameter, 0.0f);
    processor.setParameterValue (fxUnitSlotParameter, 1.0f);
    // Bank 0 and slot 1 together select pattern 1. The switch is not finished when the parameters
    // are set, so the test waits until the model reports the new pattern.
    ASSERT_TRUE (testhelpers::runMessageLoopUntil ([&] { return processor.masterData->stepMode.livePattern.load() == 1; }, 5000));
    steptest::deliverPendingMessages();

    for (const auto& [key, value] : values)
    {
        // The type is left out because it is the one key that must not follow the pattern: it
        // stays 2 although the pattern holds 14.
        if (juce::String (key) != "B_C_M_b")
        {
            EXPECT_EQ (live()[key], value) << key;
        }
    }

    EXPECT_EQ ((int) live()["B_C_M_b"], 2) << "the slot's type holds for every pattern";
    EXPECT_EQ (unit.getShownType(), 2);
    // Delay's defaults would show 0.6 here, a mix of 0.3 and the first switch on, so these checks
    // tell the pattern's values from the defaults.
    EXPECT_DOUBLE_EQ (unit.knobs[0].getValue(), 0.12);
    EXPECT_DOUBLE_EQ (unit.mix.getValue(), 0.67);
    EXPECT_FALSE (unit.toggles[0].getToggleState());
    // The model keeps one type per slot, with no pattern index.
    EXPECT_EQ (processor.masterData->stepMode.patternTable.slotType[0], 2);
}

TEST_F (FxUnitOnAProcessor, ClearingThePatternShowsBypassAndKeepsTheClearedValues)
{
    unit.setTree (processor.modelTree);
    unit.chooseType (2);
    // Lets the unit finish with the chosen type first, so that the messages delivered after the
    // clear belong to the clear alone.
    steptest::deliverPendingMessages();

    processor.patterns->clearStepPattern (0);
    steptest::deliverPendingMessages();

    // Unlike a pattern switch, clearing does change the slot's type.
    EXPECT_EQ (unit.getShownType(), 1);
    EXPECT_EQ (unit.typeMenu.getText(), "Bypass");

    // A cleared slot holds its knobs at the middle; bypass's own defaults
    // would have put them at 0.
    for (const char* key : { "B_C_M_g", "B_C_M_h", "B_C_M_i", "B_C_M_j" })
        EXPECT_DOUBLE_EQ ((double) live()[key], 0.5) << key;
}
