/*
 * Right-clicks pattern slot buttons inside a real editor and checks what Copy, Paste and Clear do
 * to the processor's stepmodetree. A button joins its slot with the bank its panel reports into a
 * pattern number, bank * 8 + slot; copying only records that number, and paste and clear then act
 * on the tree. The test button keeps the menu and its callback, so a test decides when the answer
 * comes. Editor, panel and button must be nested before a click, or no menu is shown.
 */
#include "core/TembrixAudioProcessor.h"
#include "gui/editor/TembrixAudioProcessorEditor.h"
#include "gui/widgets/SnapButtonBase.h"
#include "gui/widgets/WidgetTestHelpers.h"
#include "TestHelpers.h"

#include <gtest/gtest.h>

using namespace widgettest;

namespace
{
// A slot button whose menu answers when the test says so.
struct TestSlotButton : SnapButtonBase
{
    using SnapButtonBase::SnapButtonBase;

    // Stores the callback without running it, so the button has finished with the mouse before a
    // choice arrives, as with a menu that answers later.
    void showSlotMenu (juce::PopupMenu menu, const juce::PopupMenu::Options& options,
                       std::function<void (int)> done) override
    {
        ++menusShown;
        shownMenu = std::move (menu);
        shownOptions = options;
        answer = std::move (done);
    }

    int menusShown = 0;
    juce::PopupMenu shownMenu;
    juce::PopupMenu::Options shownOptions;
    std::function<void (int)> answer;
};

struct BankPanel : juce::Component, PatternBankSource
{
    int getCurrentBank() const override { return bank; }
    int bank = 0;
};

struct SlotMenu : ::testing::Test
{
    SlotMenu()
    {
        // Takes the processor out of its restore phase by hand, so no test has to wait for that
        // timer.
        processor.stopTimer (TembrixAudioProcessor::restorePhaseTimer);
        processor.restorePhase = false;
        // The menu sizes below are those of a full-size (1280 px) window.
        processor.windowScale = 1.0f;
        editor.reset (processor.createEditorIfNeeded());
        editor->addAndMakeVisible (panel);
        for (int i = 0; i < 8; ++i)
        {
            slots[(size_t) i] = std::make_unique<TestSlotButton> (i);
            panel.addAndMakeVisible (*slots[(size_t) i]);
        }
    }

    ~SlotMenu() override
    {
        // The buttons go before the editor, and the editor before the processor that made it.
        // Pointers a test has already reset are empty here, and resetting them again does nothing.
        for (auto& s : slots)
            s.reset();
        editor.reset();
    }

    // Right-clicks slot `slot` while bank `bank` shows, then picks `choice`.
    void choose (int bank, int slot, int choice)
    {
        panel.bank = bank;
        auto& button = *slots[(size_t) slot];
        const auto before = button.menusShown;
        button.mouseDown (mouseAt (button, 5, 5, right));
        button.mouseUp (mouseAt (button, 5, 5, right));
        // A failed ASSERT leaves only this helper, not the calling test, but it keeps an empty or
        // outdated answer from being called.
        ASSERT_EQ (button.menusShown, before + 1);
        button.answer (choice);
    }

    juce::ValueTree live() { return processor.modelTree.getChildWithName ("stepmodetree"); }
    // Gives an invalid tree when the pattern has no child, which the tests use to see that nothing
    // is stored.
    juce::ValueTree child (int pattern) { return live().getChildWithName ("ptrn" + juce::String (pattern)); }

    TembrixAudioProcessor processor;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
    BankPanel panel;
    std::array<std::unique_ptr<TestSlotButton>, 8> slots;
};
} // namespace

TEST_F (SlotMenu, OffersCopyPasteAndClearSizedByTheEditor)
{
    // Choice 0 is what a JUCE menu reports when dismissed, so the items count from 1.
    choose (0, 0, 0);
    auto& button = *slots[0];

    std::vector<std::pair<int, juce::String>> items;
    for (juce::PopupMenu::MenuItemIterator it (button.shownMenu); it.next();)
    {
        const auto& item = it.getItem();
        items.emplace_back (item.itemID, item.text);
        EXPECT_TRUE (item.isEnabled);
        EXPECT_FALSE (item.isTicked);
    }

    const std::vector<std::pair<int, juce::String>> expected { { 1, "Copy" }, { 2, "Paste" }, { 3, "Clear" } };
    EXPECT_EQ (items, expected);
    EXPECT_EQ (button.shownOptions.getParentComponent(), editor.get());
    EXPECT_EQ (button.shownOptions.getTargetComponent(), &button);
    EXPECT_EQ (button.shownOptions.getMinimumWidth(), 96) << "7.5 % of the 1280 px editor";
    EXPECT_EQ (button.shownOptions.getStandardItemHeight(), 33) << "2.6 % of 1280, cut";
    EXPECT_EQ (processor.stepPatternCopySource, -1) << "a dismissed menu does nothing";
}

TEST_F (SlotMenu, CopyThenPasteMovesAPatternAcrossBanks)
{
    // Bank 2, slot 2 is pattern 2 * 8 + 2 = 18, the one copied below.
    juce::ValueTree stored ("ptrn18");
    stored.setProperty ("B_C_A_A_h", 0.4, nullptr);
    live().appendChild (stored, nullptr);

    choose (2, 2, SnapButtonBase::copyItem);
    EXPECT_EQ (processor.stepPatternCopySource, 18);

    // The value turns up on the live tree itself, since pattern 0 is being edited. Bank 1, slot 3
    // is 8 + 3 = 11, where the next paste has to leave a ptrn11 child.
    choose (0, 0, SnapButtonBase::pasteItem);
    EXPECT_DOUBLE_EQ ((double) live()["B_C_A_A_h"], 0.4) << "pattern 0 is the current one";

    choose (1, 3, SnapButtonBase::pasteItem);
    ASSERT_TRUE (child (11).isValid());
    EXPECT_DOUBLE_EQ ((double) child (11)["B_C_A_A_h"], 0.4);
    EXPECT_EQ (processor.stepPatternCopySource, 18) << "a paste keeps the source for the next one";
}

TEST_F (SlotMenu, PasteWithoutACopyOrOntoTheCopyChangesNothing)
{
    choose (0, 5, SnapButtonBase::pasteItem);
    EXPECT_FALSE (child (5).isValid());

    juce::ValueTree stored ("ptrn9");
    stored.setProperty ("B_C_A_A_h", 0.4, nullptr);
    live().appendChild (stored, nullptr);
    choose (1, 1, SnapButtonBase::copyItem);
    ASSERT_EQ (processor.stepPatternCopySource, 9);

    // A deep copy, so the comparison covers the whole tree and not just pattern 9.
    const auto before = live().createCopy();
    choose (1, 1, SnapButtonBase::pasteItem);
    EXPECT_TRUE (live().isEquivalentTo (before));
}

TEST_F (SlotMenu, ClearEmptiesThatPatternAndKeepsTheCopySource)
{
    juce::ValueTree stored ("ptrn27");
    stored.setProperty ("B_C_A_A_h", 0.4, nullptr);
    live().appendChild (stored, nullptr);
    processor.stepPatternCopySource = 4;

    choose (3, 3, SnapButtonBase::clearItem);
    EXPECT_FALSE (child (27).isValid());
    EXPECT_EQ (processor.stepPatternCopySource, 4);
}

TEST_F (SlotMenu, ABankOutsideTheFourIsHeldToThem)
{
    // Bank 7 is held to 3, giving 3 * 8 + 6 = 30; bank -2 is held to 0, giving 6.
    choose (7, 6, SnapButtonBase::copyItem);
    EXPECT_EQ (processor.stepPatternCopySource, 30);
    choose (-2, 6, SnapButtonBase::copyItem);
    EXPECT_EQ (processor.stepPatternCopySource, 6);
}

TEST_F (SlotMenu, AnAnswerAfterTheButtonOrEditorIsGoneDoesNothing)
{
    auto& button = *slots[4];
    button.mouseDown (mouseAt (button, 5, 5, right));
    // Copied out first because the original is a member of the button and dies with it; after the
    // reset the reference must not be used either.
    auto answer = button.answer;
    slots[4].reset();
    answer (SnapButtonBase::copyItem);
    EXPECT_EQ (processor.stepPatternCopySource, -1);

    auto& other = *slots[5];
    other.mouseDown (mouseAt (other, 5, 5, right));
    answer = other.answer;
    // Here the button lives on in its panel and only the editor goes, so the callback has to
    // notice the missing editor.
    editor->removeChildComponent (&panel);
    editor.reset();
    answer (SnapButtonBase::copyItem);
    EXPECT_EQ (processor.stepPatternCopySource, -1);
}

TEST_F (SlotMenu, RightClicksOpenTheMenuAndLeftClicksClick)
{
    auto& button = *slots[1];
    int clicks = 0;
    button.onClick = [&] { ++clicks; };
    // Clicking on the press makes the left click count before its release; a right press handled
    // like a left one would click at once.
    button.setTriggeredOnMouseDown (true);

    button.mouseDown (mouseAt (button, 5, 5, right));
    EXPECT_EQ (button.getState(), juce::Button::buttonNormal);
    button.mouseUp (mouseAt (button, 5, 5, right));
    EXPECT_EQ (clicks, 0) << "a right click never clicks";
    EXPECT_EQ (button.menusShown, 1);

    button.mouseDown (mouseAt (button, 5, 5, left));
    EXPECT_EQ (clicks, 1);
    EXPECT_EQ (button.getState(), juce::Button::buttonDown);
    button.mouseUp (mouseAt (button, 5, 5, left));
    EXPECT_EQ (button.menusShown, 1) << "a left click opens no menu";
}

TEST (SnapButtonBase, WithoutItsPanelOrEditorARightClickShowsNothing)
{
    BankPanel panel;
    TestSlotButton inPanel (2);
    panel.addAndMakeVisible (inPanel);
    // Pressed beforehand, so the return to normal is the work of the right click, even though no
    // menu can be shown.
    inPanel.setState (juce::Button::buttonDown);
    inPanel.mouseDown (mouseAt (inPanel, 5, 5, right));
    EXPECT_EQ (inPanel.menusShown, 0);
    EXPECT_EQ (inPanel.getState(), juce::Button::buttonNormal);

    TestSlotButton alone (9);
    EXPECT_EQ (alone.slot, 7) << "slots hold to the eight of a bank";
    alone.mouseDown (mouseAt (alone, 5, 5, right));
    EXPECT_EQ (alone.menusShown, 0);
}

TEST_F (SlotMenu, TheRealMenuOpensOverTheEditorAndADismissDoesNothing)
{
    // The base class itself, so its own showSlotMenu runs. It lives until the test ends, so the
    // answer delivered below still finds its button and must change nothing.
    SnapButtonBase plain (0);
    panel.addAndMakeVisible (plain);
    plain.mouseDown (mouseAt (plain, 5, 5, right));
    // Returns true only if a menu was open, which proves that the click showed one.
    EXPECT_TRUE (juce::PopupMenu::dismissAllActiveMenus());
    testhelpers::deliverPendingMessages();   // the dismissed menu answers through a message
    EXPECT_EQ (processor.stepPatternCopySource, -1);
}
