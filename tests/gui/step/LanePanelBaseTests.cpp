/*
 * Follows the lane menu through its life: its layout, its opening from a strip's Dice button, its
 * arrows and clear button acting on the strip, and its closing. Layout and lifetime are checked
 * with a bare strip that records its calls, the rest with the lock lane of a real editor, where
 * results are read back from the state tree. The menu may outlive its strip, because its call-out
 * box is dismissed at once but deleted later by the message loop. Tests therefore tell a dismissed
 * box from a deleted one and run the loop before expecting the second.
 */
#include "gui/step/StepTestHelpers.h"

using namespace steptest;
using namespace editortest;

namespace
{
// A plain strip that counts what its lane menu asks of it.
struct CountingStrip : LanePanelBase
{
    explicit CountingStrip (MasterData& model) : LanePanelBase (model) { setupDiceButton(); }

    void applyLaneOperation (int op) override { ops.push_back (op); }
    void clearLane() override { ++clears; }

    std::vector<int> ops;
    int clears = 0;
};

// The menu is the box's first child. Null comes back for no box or for other content, so tests
// assert on the result before using it.
LanePopupMenuPanel* menuIn (juce::CallOutBox* box)
{
    return box != nullptr ? dynamic_cast<LanePopupMenuPanel*> (box->getChildComponent (0)) : nullptr;
}

// Counts modal components in the whole program, so zero also shows that no earlier box was left
// behind.
int modalCount()
{
    return juce::ModalComponentManager::getInstance()->getNumModalComponents();
}

// The lock lane of the editor's step-mode panel, bound to the processor's state.
struct LaneMenu : EditorFixture
{
    void SetUp() override
    {
        EditorFixture::SetUp();
        editor->handleCommandMessage (4000);
    }

    LockLane& lockLane() { return editor->getMainPanel()->centerMainPanel.stepModePanel.onOffEtcLane.lockLane; }

    // What a click on the Dice button does: it goes on and opens the menu.
    LanePopupMenuPanel* openMenu()
    {
        lockLane().diceButton.setToggleState (true, juce::dontSendNotification);
        lockLane().diceButton.onClick();
        return menuIn (lockLane().getOpenLanePopup());
    }

    // Steps count from 0 and the property names from 10, so step 5 is B_G_a15.
    bool locked (int step) { return (bool) processor.modelTree.getChildWithName ("stepmodetree").getProperty ("B_G_a" + juce::String (10 + step)); }
};
} // namespace

TEST (LaneMenuLayout, TwoArrowsAboveAndClearBelow)
{
    KelEditorLook look;
    CleanSettings cleanSettings;
    TembrixAudioProcessor processor;
    CountingStrip strip (*processor.masterData);

    LanePopupMenuPanel menu (strip);
    menu.setSize (102, 58);

    // Inside margins of 4 each arrow gets half of 94, less 1 for the gap: 46 wide, the right one
    // starting at 52. Clear spans the full 94 and ends at 52, 6 above the bottom as the arrows are
    // 6 below the top.
    EXPECT_EQ (menu.shiftLeftButton.getBounds(), juce::Rectangle<int> (4, 6, 46, 21));
    EXPECT_EQ (menu.shiftRightButton.getBounds(), juce::Rectangle<int> (52, 6, 46, 21));
    EXPECT_EQ (menu.clearButton.getBounds(), juce::Rectangle<int> (4, 31, 94, 21));

    // Smaller than the margins, where plain subtraction would give negative sizes.
    menu.setSize (3, 3);
    for (auto* b : { &menu.shiftLeftButton, &menu.shiftRightButton, &menu.clearButton })
        EXPECT_TRUE (b->getWidth() >= 0 && b->getHeight() >= 0);
}

// The strip here has no editor above it to hold the box, so opening must give up quietly and leave
// the button as it was.
TEST (LaneMenuLayout, WithoutAnEditorNothingOpens)
{
    KelEditorLook look;
    CleanSettings cleanSettings;
    TembrixAudioProcessor processor;
    CountingStrip strip (*processor.masterData);

    strip.diceButton.setToggleState (true, juce::dontSendNotification);
    strip.openLanePopup();
    EXPECT_EQ (strip.getOpenLanePopup(), nullptr);
    EXPECT_TRUE (strip.diceButton.getToggleState()) << "stays on until clicked again";
}

TEST (LaneMenuLayout, AMenuWhoseStripIsGoneDoesNothing)
{
    KelEditorLook look;
    CleanSettings cleanSettings;
    TembrixAudioProcessor processor;
    auto strip = std::make_unique<CountingStrip> (*processor.masterData);

    LanePopupMenuPanel menu (*strip);
    // The first click proves that the menu reaches a living strip, with 2 as the left shift.
    // Otherwise the silent clicks after the strip is gone would show nothing.
    menu.shiftLeftButton.onClick();
    EXPECT_EQ (strip->ops, std::vector<int> { 2 });

    strip.reset();
    menu.shiftLeftButton.onClick();
    menu.shiftRightButton.onClick();
    menu.clearButton.onClick();
}

TEST_F (LaneMenu, OpensOverTheEditorAtItsWorkedSize)
{
    // The sizes below are worked out for this editor width, so it is checked first.
    ASSERT_EQ (editor->getWidth(), 1280);
    auto* menu = openMenu();
    ASSERT_NE (menu, nullptr);

    EXPECT_EQ (menu->getWidth(), 102);
    EXPECT_EQ (menu->getHeight(), 58);
    EXPECT_EQ (menu->shiftLeftButton.getBounds(), juce::Rectangle<int> (4, 6, 46, 21));
    EXPECT_EQ (menu->shiftRightButton.getBounds(), juce::Rectangle<int> (52, 6, 46, 21));
    EXPECT_EQ (menu->clearButton.getBounds(), juce::Rectangle<int> (4, 31, 94, 21));

    auto* box = lockLane().getOpenLanePopup();
    // The box is a child of the editor and not a desktop window of its own, so it goes away with
    // the editor.
    EXPECT_EQ (box->getParentComponent(), editor.get());
    EXPECT_EQ (box->findColour (juce::BubbleComponent::backgroundColourId), juce::Colour (0xff404143));
    EXPECT_TRUE (lockLane().diceButton.getToggleState());
}

TEST_F (LaneMenu, ArrowsShiftAndKeepItOpenClearClearsAndClosesIt)
{
    auto steps = processor.modelTree.getChildWithName ("stepmodetree");
    for (int s = 0; s < 16; ++s)
        steps.setProperty ("B_G_a" + juce::String (10 + s), s == 5, nullptr);
    // The lane must have taken up the new flags before the menu acts on them.
    deliverPendingMessages();

    auto* menu = openMenu();
    ASSERT_NE (menu, nullptr);

    // One locked step makes the shift easy to follow: three to the left take it from 5 to 2. The
    // pointer to the menu is used again each time, which relies on an arrow leaving the box open.
    for (int i = 0; i < 3; ++i)
        menu->shiftLeftButton.onClick();

    ASSERT_NE (lockLane().getOpenLanePopup(), nullptr) << "still open";
    EXPECT_TRUE (lockLane().getOpenLanePopup()->isCurrentlyModal (false));
    for (int s = 0; s < 16; ++s)
        EXPECT_EQ (locked (s), s == 2) << s;

    menu->clearButton.onClick();
    // Clearing asks the box to close, and that completes in the message loop, so the test waits
    // for it.
    ASSERT_TRUE (testhelpers::runMessageLoopUntil ([&] { return lockLane().getOpenLanePopup() == nullptr; }, 2000));
    for (int s = 0; s < 16; ++s)
        EXPECT_FALSE (locked (s)) << s;

    // The Dice button goes off shortly after the menu closed, opening nothing.
    ASSERT_TRUE (testhelpers::runMessageLoopUntil ([&] { return ! lockLane().diceButton.getToggleState(); }, 2000));
    ASSERT_TRUE (testhelpers::runUntilEarlierTimersFired (50));
    // Switching the Dice button off must not count as a click that opens the menu again; the
    // timers already due have run by now.
    EXPECT_EQ (lockLane().getOpenLanePopup(), nullptr);
    EXPECT_EQ (modalCount(), 0);
}

// Checked at once: the framework's own call-out boxes also close by
// themselves, 200 ms after opening, while the process has no active window.
TEST_F (LaneMenu, ABindingToAnotherStateClosesTheMenu)
{
    ASSERT_NE (openMenu(), nullptr);
    // A SafePointer turns null when its component is deleted, so it can tell a hidden box from a
    // deleted one.
    juce::Component::SafePointer<juce::CallOutBox> box (lockLane().getOpenLanePopup());
    ASSERT_TRUE (box->isCurrentlyModal (false));

    // Binding again dismisses the menu within this call: the lane forgets the box, and the box is
    // hidden and no longer modal, though it still exists.
    editor->handleCommandMessage (4000);
    EXPECT_EQ (lockLane().getOpenLanePopup(), nullptr);
    ASSERT_NE (box, nullptr) << "the framework deletes it later";
    EXPECT_FALSE (box->isCurrentlyModal (false));
    EXPECT_FALSE (box->isVisible());
    EXPECT_TRUE (testhelpers::runMessageLoopUntil ([&] { return modalCount() == 0 && box == nullptr; }, 2000));
}

TEST_F (LaneMenu, ClosingTheEditorClosesTheMenuAndItNeverTouchesTheStrip)
{
    ASSERT_NE (openMenu(), nullptr);
    juce::Component::SafePointer<juce::CallOutBox> box (lockLane().getOpenLanePopup());

    // Destroying the editor takes the strip with it. The box must be dismissed and detached from
    // its parent by then, yet it lives on until the message loop deletes it.
    editor.reset();
    ASSERT_NE (box, nullptr);
    EXPECT_FALSE (box->isCurrentlyModal (false));
    EXPECT_EQ (box->getParentComponent(), nullptr);

    // The menu goes with the box, after its strip: a sanitizer build would
    // report any touch of the strip.
    EXPECT_TRUE (testhelpers::runMessageLoopUntil ([&] { return modalCount() == 0 && box == nullptr; }, 2000));
}
