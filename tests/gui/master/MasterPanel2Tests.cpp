// The master section frame: its layout, the page buttons, opening a page in
// the running editor and switching the button off after the page closed.
#include "gui/editor/SettingPanel.h"
#include "gui/master/MasterFxPanel.h"
#include "gui/master/MasterPanel2.h"
#include "gui/master/SendFxDelayPanel.h"
#include "gui/master/SendFxReverbPanel.h"
#include "gui/step/StepTestHelpers.h"

#include <gtest/gtest.h>

#include <memory>

using namespace editortest;

namespace
{
// A master section on its own, with no editor above it.
struct LoneMasterPanel : ::testing::Test
{
    KelEditorLook look;
    CleanSettings cleanSettings;
    TembrixAudioProcessor processor;
    MasterPanel2 panel { processor.valueTreeState, *processor.masterData };
};

// The master section inside a running editor in step mode.
struct EditorMasterPanel : EditorFixture
{
    void SetUp() override
    {
        EditorFixture::SetUp();
        editor->handleCommandMessage (4000);
        steptest::deliverPendingMessages();
    }

    void TearDown() override
    {
        if (editor != nullptr)
            master().closePage();
        steptest::deliverPendingMessages();
        EditorFixture::TearDown();
    }

    MasterPanel2& master() { return editor->getMainPanel()->centerMainPanel.stepModePanel.mixer; }

    // A user's click on page button `page`: the button toggles, then its action runs.
    void clickPage (int page)
    {
        auto& button = master().getSelector().getButton (page);
        button.setToggleState (! button.getToggleState(), juce::dontSendNotification);
        master().getSelector().selectPage (page);
    }

    bool isOn (int page) { return master().getSelector().getButton (page).getToggleState(); }
};
} // namespace

TEST_F (LoneMasterPanel, LaysOutTheButtonColumnTheMixerAndThePageAnchors)
{
    panel.setSize (300, 400);
    auto& selector = panel.getSelector();

    EXPECT_EQ (selector.getBounds(), juce::Rectangle<int> (1, 3, 84, 394));
    EXPECT_EQ (panel.getMixer().getParentComponent()->getBounds(), juce::Rectangle<int> (95, 1, 204, 398)) << "the tabs";
    EXPECT_EQ (panel.getMixer().getBounds(), juce::Rectangle<int> (0, 0, 204, 398));

    const juce::Rectangle<int> buttons[] = { { 4, 54, 76, 54 }, { 4, 131, 76, 54 }, { 4, 209, 76, 54 }, { 4, 334, 76, 54 } };
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ (selector.getButton (i).getBounds(), buttons[i]) << "button " << i;
        EXPECT_EQ (panel.getPageAnchor (i), juce::Rectangle<int> (67, 98 * i + 28, 17, 42)) << "anchor " << i;
    }

    // No wider than the button column and its margins: the mixer gets nothing.
    for (int w : { 86, 60 })
    {
        panel.setSize (w, 400);
        EXPECT_EQ (selector.getWidth(), w - 2) << w;
        EXPECT_EQ (panel.getMixer().getParentComponent()->getWidth(), 0) << w;
    }

    EXPECT_EQ (MasterPanel2::pageSizeFor (1, 1000, 200), juce::Rectangle<int> (0, 0, 900, 182));
    EXPECT_EQ (MasterPanel2::pageSizeFor (0, 1000, 200).getWidth(), 965);
    EXPECT_EQ (MasterPanel2::pageSizeFor (3, 1000, 200).getWidth(), 500);
}

TEST_F (LoneMasterPanel, WithoutAnEditorAbovePageButtonsOpenNothingAndStayOn)
{
    panel.setSize (600, 200);
    auto& button = panel.getSelector().getButton (2);
    button.setToggleState (true, juce::dontSendNotification);
    panel.getSelector().selectPage (2);

    EXPECT_EQ (panel.getOpenPageBox(), nullptr);
    EXPECT_TRUE (button.getToggleState());
    EXPECT_EQ (button.getButtonText(), "REVERB");
    EXPECT_EQ (panel.getSelector().getButton (3).getTooltip(), "Opens the Setting Panel");
}

TEST_F (LoneMasterPanel, OnlyPageClosedCommandsSwitchTheirButtonOff200msLater)
{
    auto& selector = panel.getSelector();
    for (int i = 0; i < 4; ++i)
        selector.getButton (i).setToggleState (true, juce::dontSendNotification);

    for (int id : { 5999, 6004, 0, -6000, 1000 })
        panel.handleCommandMessage (id);
    // A switch-off one of them started would have run by then.
    ASSERT_TRUE (steptest::runUntilEarlierTimersFired (300));
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE (selector.getButton (i).getToggleState()) << "button " << i;

    // A loaded machine may hold the loop long past the delay, so the delay is
    // checked from below. Not against the clock: the framework's timer thread
    // counts down from its own last wake-up, so on a busy machine a timer can
    // fire well before its interval has passed. It never fires before a timer
    // of the same interval started earlier, though, so the button must not go
    // off before one started just ahead of the commands.
    const auto delayPassed = std::make_shared<bool> (false);
    juce::Timer::callAfterDelay (200, [delayPassed] { *delayPassed = true; });
    panel.handleCommandMessage (6003);
    panel.handleCommandMessage (6001);
    EXPECT_TRUE (selector.getButton (3).getToggleState()) << "not at once";

    ASSERT_TRUE (testhelpers::runMessageLoopUntil ([&] { return ! selector.getButton (3).getToggleState(); }, 5000));
    EXPECT_TRUE (*delayPassed) << "not before 200 ms";
    EXPECT_FALSE (selector.getButton (1).getToggleState());
    EXPECT_TRUE (selector.getButton (0).getToggleState());
    EXPECT_TRUE (selector.getButton (2).getToggleState());
}

TEST_F (EditorMasterPanel, OpeningAPageSwitchesTheOtherButtonsOffAndSizesThePage)
{
    auto& m = master();
    ASSERT_GT (m.getWidth(), 877) << "the master effects page needs its full width";

    for (int i : { 0, 2, 3 })
        m.getSelector().getButton (i).setToggleState (true, juce::dontSendNotification);

    clickPage (1);
    EXPECT_TRUE (isOn (1));
    for (int i : { 0, 2, 3 })
        EXPECT_FALSE (isOn (i)) << "button " << i;

    auto* page = dynamic_cast<SendFxDelayPanel*> (m.getOpenPage());
    ASSERT_NE (page, nullptr);
    EXPECT_EQ (page->getWidth(), (int) (m.getWidth() * 0.9f));
    EXPECT_EQ (page->getHeight(), (int) (m.getHeight() * 0.91f));
    EXPECT_EQ (m.getOpenPageBox()->getParentComponent(), editor.get());

    // The page binds to the model: its send levels read the stored keys.
    auto steps = processor.modelTree.getChildWithName ("stepmodetree");
    EXPECT_TRUE (steps.hasProperty ("B_C_C_J_h"));

    // Another state while the page is open: the send levels follow it.
    TembrixAudioProcessor other;
    other.modelTree.getChildWithName ("stepmodetree").setProperty ("B_C_A_J_h", 0.25, nullptr);
    m.setTree (other.modelTree);
    EXPECT_DOUBLE_EQ (page->getSendLevels().knobs[0].getValue(), 0.25);
    m.setTree (processor.modelTree);

    // Each page in turn; the one before closes.
    const auto isPage = [&] (int p)
    {
        auto* open = m.getOpenPage();
        switch (p)
        {
            case 0:  return dynamic_cast<MasterFxPanel*> (open) != nullptr;
            case 1:  return dynamic_cast<SendFxDelayPanel*> (open) != nullptr;
            case 2:  return dynamic_cast<SendFxReverbPanel*> (open) != nullptr;
            default: return dynamic_cast<SettingPanel*> (open) != nullptr;
        }
    };

    for (int p : { 0, 2, 3 })
    {
        clickPage (p);
        EXPECT_TRUE (isPage (p)) << "page " << p;
        EXPECT_EQ (editor->getLocalArea (&m, m.getPageAnchor (p)).getX(), editor->getLocalArea (&m, m.getPageAnchor (0)).getX());
    }
}

// The page keeps its canvas layout and is shown at the scale the window shows
// the section at: at the default window (0.6 of the canvas) and the largest
// one, each page covers the same share of the window as on the canvas, and
// its box stays inside the window.
TEST_F (EditorMasterPanel, APageIsShownAtTheWindowsScale)
{
    for (const float scale : { 0.6f, 4.0f })
    {
        master().closePage();
        openEditor (scale);
        editor->handleCommandMessage (4000);
        steptest::deliverPendingMessages();
        auto& m = master();

        for (int p = 0; p < 4; ++p)
        {
            clickPage (p);
            auto* page = m.getOpenPage();
            ASSERT_NE (page, nullptr) << "page " << p;

            const auto canvasSize = MasterPanel2::pageSizeFor (p, m.getWidth(), m.getHeight());
            EXPECT_EQ (page->getBounds().withZeroOrigin(), canvasSize) << "page " << p << " is laid out on the canvas";

            const auto shown = editor->getLocalArea (page, page->getLocalBounds());
            EXPECT_NEAR (shown.getWidth(), canvasSize.getWidth() * scale, 2.0) << "page " << p << " at " << scale;
            EXPECT_NEAR (shown.getHeight(), canvasSize.getHeight() * scale, 2.0) << "page " << p << " at " << scale;
            EXPECT_TRUE (editor->getLocalBounds().contains (m.getOpenPageBox()->getBounds())) << "page " << p << " at " << scale;

            clickPage (p);
            steptest::deliverPendingMessages();
        }
    }
}

TEST_F (EditorMasterPanel, ClosingAPageSwitchesItsButtonOffAndASecondClickOpensNothing)
{
    clickPage (0);
    ASSERT_NE (master().getOpenPage(), nullptr);

    master().closePage();
    ASSERT_TRUE (testhelpers::runMessageLoopUntil ([&] { return ! isOn (0); }, 5000))
        << "the page's closed command switches the button off";

    // A click that turns a button off opens nothing.
    master().getSelector().getButton (2).setToggleState (true, juce::dontSendNotification);
    clickPage (2);
    EXPECT_FALSE (isOn (2));
    EXPECT_EQ (master().getOpenPage(), nullptr);
}

TEST_F (EditorMasterPanel, ThePageGoesWhenItsBoxIsDismissedAndNeverOutlivesTheEditor)
{
    clickPage (2);
    ASSERT_NE (master().getOpenPageBox(), nullptr);

    // Escape, or a click outside the box.
    master().getOpenPageBox()->dismiss();
    ASSERT_TRUE (testhelpers::runMessageLoopUntil ([&] { return master().getOpenPage() == nullptr; }, 5000));
    EXPECT_TRUE (testhelpers::runMessageLoopUntil ([&] { return ! isOn (2); }, 5000));

    // A host closing the editor with a page open: the page goes with it, so
    // its controls never reach parameters that may go next.
    clickPage (0);
    juce::Component::SafePointer<juce::Component> page (master().getOpenPage());
    ASSERT_NE (page, nullptr);
    editor.reset();
    EXPECT_EQ (page, nullptr);
}
