/*
 * Ties properties of a juce::ValueTree to a combo box, a toggle button and a slider through one
 * shared binder, and checks both directions. Binding first settles the value: a missing property
 * takes the default and a stored one is kept. After that, tree and control follow each other, and
 * no undo history is written.
 */
#include "gui/widgets/KelTreeBinder.h"
#include "TestHelpers.h"

#include <gtest/gtest.h>

namespace
{
const juce::Identifier property { "B_a_d" };

struct CountingListener : juce::ComboBox::Listener
{
    void comboBoxChanged (juce::ComboBox*) override { ++calls; }
    int calls = 0;
};
} // namespace

TEST (KelTreeBinder, AMissingPropertyReceivesTheDefaultAndTheControlShowsIt)
{
    const juce::SharedResourcePointer<KelTreeBinder> binder;
    juce::ValueTree tree ("stepmodetree");

    juce::ComboBox box;
    // Item ids count from 1 here, so the default 3 selects "1/16". The property holds an id and
    // not an index, and JUCE keeps id 0 for no selection.
    box.addItemList ({ "1/4", "1/8", "1/16" }, 1);
    CountingListener listener;
    box.addListener (&listener);
    // The listener is added before this call, so the notification that binding itself causes is
    // counted.
    binder->bindComboBox (tree, property, 3, box);

    EXPECT_EQ ((int) tree[property], 3);
    EXPECT_EQ (box.getSelectedId(), 3);
    // A combo box reports this change asynchronously, so the message loop has to run before the
    // count can move.
    ASSERT_TRUE (testhelpers::runMessageLoopUntil ([&] { return listener.calls > 0; }, 2000));
    // A second report would come through the box's value, then the box's own
    // notification.
    testhelpers::deliverPendingMessages (2);
    EXPECT_EQ (listener.calls, 1) << "the box's listeners hear the value once";
    // The listener was declared after the box and is destroyed first, so it is removed while both
    // still exist.
    box.removeListener (&listener);

    juce::ToggleButton button;
    binder->bindButton (tree, "B_b_e", true, button);
    EXPECT_TRUE ((bool) tree["B_b_e"]);
    EXPECT_TRUE (button.getToggleState());

    juce::Slider slider;
    binder->bindSlider (tree, "B_c_f", 0.25f, { 0.0, 1.0 }, slider);
    // 0.25f is exact in binary, so it equals the double 0.25. A default such as 0.1f would fail
    // this comparison.
    EXPECT_DOUBLE_EQ ((double) tree["B_c_f"], 0.25);
    EXPECT_DOUBLE_EQ (slider.getValue(), 0.25);
}

TEST (KelTreeBinder, AStoredValueIsKeptAndShown)
{
    const juce::SharedResourcePointer<KelTreeBinder> binder;
    juce::ValueTree tree ("stepmodetree");
    tree.setProperty (property, 2, nullptr);
    // A stored false has to count as present. Testing the value for truth instead of presence
    // would put the default true in its place.
    tree.setProperty ("B_b_e", false, nullptr);
    tree.setProperty ("B_c_f", 0.75, nullptr);

    juce::ComboBox box;
    box.addItemList ({ "1/4", "1/8", "1/16" }, 1);
    binder->bindComboBox (tree, property, 3, box);
    EXPECT_EQ ((int) tree[property], 2);
    EXPECT_EQ (box.getSelectedId(), 2);

    juce::ToggleButton button;
    binder->bindButton (tree, "B_b_e", true, button);
    EXPECT_FALSE (button.getToggleState());

    juce::Slider slider;
    binder->bindSlider (tree, "B_c_f", 0.25f, { 0.0, 1.0 }, slider);
    EXPECT_DOUBLE_EQ (slider.getValue(), 0.75);

    // Both ways: the tree moves the control and the control the tree.
    tree.setProperty ("B_c_f", 0.5, nullptr);
    EXPECT_DOUBLE_EQ (slider.getValue(), 0.5);
    // The synchronous notification is delivered before the call returns, so the tree can be read
    // on the next line.
    button.setToggleState (true, juce::sendNotificationSync);
    EXPECT_TRUE ((bool) tree["B_b_e"]);
}

TEST (KelTreeBinder, ABoundSliderReturnsToItsDefaultAndWritesNoUndoHistory)
{
    const juce::SharedResourcePointer<KelTreeBinder> binder;
    juce::UndoManager undo;
    juce::ValueTree tree ("stepmodetree");
    tree.setProperty ("B_c_f", 0.9, nullptr);

    juce::Slider slider;
    binder->bindSlider (tree, "B_c_f", 0.25f, { 0.0, 1.0 }, slider);

    EXPECT_TRUE (slider.isDoubleClickReturnEnabled());
    // Double-clicking returns to the default given when binding, not to the 0.9 that was stored at
    // that time.
    EXPECT_DOUBLE_EQ (slider.getDoubleClickReturnValue(), 0.25);

    undo.beginNewTransaction();
    slider.setValue (0.4);
    EXPECT_DOUBLE_EQ ((double) tree["B_c_f"], 0.4);
    EXPECT_FALSE (undo.canUndo());
    // A ValueTree records nothing when it is given a null undo manager, so this pointer decides
    // whether bound controls write undo steps.
    EXPECT_EQ (binder->undoManager, nullptr);
}
