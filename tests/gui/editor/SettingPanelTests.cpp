/*
 * Checks the page that switches the step preview between oneshot and repeat. The page keeps the
 * mode as a property of the step tree and passes it on, after a short delay, to the step-mode
 * panel it finds above its owner. The tests therefore look at both ends, the stored value at once
 * and the rows after the message loop has run, and also cover a page closed too early and an owner
 * with no such panel.
 */
#include "gui/editor/EditorTestHelpers.h"
#include "gui/editor/SettingPanel.h"
#include "gui/step/StepMode_MainPanel.h"

using namespace editortest;

namespace
{
// The setting page's owner sits inside the step-mode panel, whose track rows
// take the preview mode.
struct SettingPage : ::testing::Test
{
    SettingPage()
    {
        // The page is handed only the selector, so this parent link is its way to the step-mode
        // panel.
        stepModePanel.addAndMakeVisible (selector);
        model.addChild (juce::ValueTree ("stepmodetree"), -1, nullptr);
    }

    juce::ValueTree stepTree() { return model.getChildWithName ("stepmodetree"); }
    int previewMode() const { return stepModePanel.sliceLane.getStepPreviewMode(); }
    void setPreviewMode (int mode) { stepModePanel.sliceLane.setStepPreviewMode (mode); }

    KelEditorLook look;
    CleanSettings cleanSettings;
    TembrixAudioProcessor processor;
    // Built from the processor's objects, so it has to stay below the processor in this list.
    StepMode_MainPanel stepModePanel { processor.valueTreeState, {}, *processor.masterData };
    juce::Component selector;
    juce::ValueTree model { "mastertree" };
};
} // namespace

TEST_F (SettingPage, AStateWithoutTheModeGetsOneshotAndTheRowsHearItShortlyAfter)
{
    // Starts the rows on repeat, so that the later change to 0 can be seen.
    setPreviewMode (1);
    SettingPanel panel (&selector);
    panel.setTree (model);

    // Binding writes the missing property itself, with false for oneshot.
    EXPECT_TRUE (stepTree().hasProperty ("Z_w"));
    EXPECT_FALSE ((bool) stepTree().getProperty ("Z_w"));
    EXPECT_FALSE (panel.modeButton.getToggleState());
    EXPECT_EQ (previewMode(), 1) << "not at once";

    EXPECT_TRUE (testhelpers::runMessageLoopUntil ([&] { return previewMode() == 0; }, 5000));
}

TEST_F (SettingPage, ClickingSwitchesTheStoredModeAndTellsTheRows)
{
    stepTree().setProperty ("Z_w", true, nullptr);

    SettingPanel panel (&selector);
    panel.setTree (model);
    EXPECT_TRUE (panel.modeButton.getToggleState()) << "a stored repeat shows Repeat";

    // The stored mode starts as true, so the first click gives false and the second gives true
    // again.
    for (const bool expected : { false, true })
    {
        // Puts the rows on the opposite mode, so the wait cannot succeed before they have been
        // told.
        setPreviewMode (expected ? 0 : 1);
        panel.modeButton.triggerClick();
        EXPECT_TRUE (testhelpers::runMessageLoopUntil ([&] { return previewMode() == (expected ? 1 : 0); }, 5000));
        EXPECT_EQ ((bool) stepTree().getProperty ("Z_w"), expected);
    }
}

TEST_F (SettingPage, ClosingWithinTheDelayTellsTheRowsNothing)
{
    setPreviewMode (1);

    {
        SettingPanel panel (&selector);
        panel.setTree (model);
    }

    // The delayed apply the binding started has come and found no page.
    ASSERT_TRUE (testhelpers::runUntilEarlierTimersFired (400));
    // Had it been delivered, the rows would be on 0, the oneshot that a state without a mode gets.
    EXPECT_EQ (previewMode(), 1);
}

TEST_F (SettingPage, WithoutAStepModePanelAboveNothingIsTold)
{
    juce::Component lonelyOwner;
    SettingPanel panel (&lonelyOwner);
    panel.setTree (model);
    panel.modeButton.triggerClick();
    // The click is still stored. The rows would be on 1 if they had been told, so the 0 below
    // proves they were not.
    EXPECT_TRUE (testhelpers::runMessageLoopUntil ([&] { return (bool) stepTree().getProperty ("Z_w"); }, 5000));
    // The delayed apply the binding started has come too.
    ASSERT_TRUE (testhelpers::runUntilEarlierTimersFired (300));
    EXPECT_EQ (previewMode(), 0);
}

TEST_F (SettingPage, LayoutAndLook)
{
    SettingPanel panel (&selector);
    panel.setSize (300, 200);

    // Area 288 x 196: caption 49 high, column 57 wide; the button below the
    // caption, 4 px gap and 20 px margins, less the bottom tenth.
    EXPECT_EQ (panel.modeButton.getBounds(), juce::Rectangle<int> (6, 75, 57, 89));

    const auto caption = panel.captionShape.getPath().getBounds();
    EXPECT_FALSE (caption.isEmpty());
    // The shape may lie anywhere in its box, with half a pixel to spare on each side.
    EXPECT_TRUE (juce::Rectangle<float> (6.0f, 2.0f, 57.0f, 49.0f).expanded (0.5f).contains (caption)) << caption.toString();

    EXPECT_EQ (panel.modeButton.findColour (juce::TextButton::buttonOnColourId), juce::Colour (0xffbbbbbb));
    EXPECT_EQ (panel.modeButton.findColour (juce::TextButton::buttonColourId), juce::Colour (0xff464647));
    EXPECT_EQ (panel.modeButton.findColour (juce::TextButton::textColourOnId), juce::Colour (0xff101112));
    EXPECT_EQ (panel.modeButton.findColour (juce::TextButton::textColourOffId), juce::Colour (0xff7d7d7d));
    EXPECT_EQ (panel.modeButton.getTooltip(), "Selects the step slice preview mode");
}
