/*
 * Binds a step-effect panel to a real processor and checks that its layout, its controls, the
 * value tree and the model agree. A test writes keys on the "stepmodetree" child or fires a
 * control's handler, delivers pending messages where the controls have to hear the tree, then
 * reads the result. Tests that depend on stored keys call setTree first, because binding fills in
 * the missing ones. The last tests set the clock and the visibility by hand and call the timer
 * callbacks directly, so nothing has to play.
 */
#include "gui/lanes/FxPanel.h"

#include "gui/look/LookTestHelpers.h"
#include "gui/step/StepTestHelpers.h"
#include "model/MasterData.h"

#include <gtest/gtest.h>

namespace
{
// Declaration order matters here: md refers into the processor and the panel is built on md, so
// the processor is constructed before both and destroyed after them.
struct FxPanelOnAProcessor : ::testing::Test
{
    // Stops the restore-phase timer before clearing the flag, so no tick of it can arrive while a
    // test runs the message loop. The width of 1200 is what the expected bounds in the layout test
    // are worked out from.
    FxPanelOnAProcessor()
    {
        processor.stopTimer (TembrixAudioProcessor::restorePhaseTimer);
        processor.restorePhase = false;
        panel.setSize (1200, 300);
    }

    // A ValueTree is a handle to a shared node, so writing to the returned value changes the
    // processor's own tree.
    juce::ValueTree steps() { return processor.modelTree.getChildWithName ("stepmodetree"); }

    // Adding ten keeps every suffix at two digits: step 0 of slot "M" is "B_C_M_l10" and step 15
    // is "B_C_M_l25".
    static juce::String cellKey (const char* slotLetter, int step)
    {
        return juce::String ("B_C_") + slotLetter + "_l" + juce::String (10 + step);
    }

    KelEditorLook look;
    editortest::CleanSettings cleanSettings;
    TembrixAudioProcessor processor;
    MasterData& md = *processor.masterData;
    FxPanel panel { md };
};

// Bounds are relative to the component's parent, as getBounds returns them.
struct FxPanelBounds
{
    const char* what;
    juce::Component* component;
    juce::Rectangle<int> bounds;
};
} // namespace

TEST_F (FxPanelOnAProcessor, LaysOutTheLeftColumnUnitsAndBottomStrip)
{
    // W 1200: the step part is 928 px from x 272.
    const FxPanelBounds cases[] = {
        { "centre tabs", &panel.centreTabs, { 0, 1, 269, 20 } },
        { "direction", &panel.direction, { 8, 30, 79, 18 } },
        { "clock divide", &panel.clockDivide, { 93, 30, 79, 18 } },
        { "step size", &panel.stepSize, { 178, 30, 82, 18 } },
        { "track 1", &panel.trackSwitches[0], { 16, 60, 236, 16 } },
        { "track 5", &panel.trackSwitches[4], { 16, 140, 236, 16 } },
        { "dice 1", &panel.diceButtons[0], { 7, 163, 62, 64 } },
        { "reset 1", &panel.resetButtons[0], { 7, 229, 62, 65 } },
        { "dice 4", &panel.diceButtons[3], { 199, 163, 62, 64 } },
        { "unit 1", panel.units[0].get(), { 274, 1, 229, 188 } },
        { "unit 4", panel.units[3].get(), { 970, 1, 229, 188 } },
        { "leds", &panel.leds, { 272, 194, 928, 2 } },
        { "pads", &panel.triggerPads, { 272, 198, 928, 102 } },
        { "row 1", &panel.stepRows[0], { 272, 198, 928, 24 } },
        { "row 4", &panel.stepRows[3], { 272, 276, 928, 24 } },
    };

    // The four units share the 928 px evenly, 232 px apart, so unit 4 starts at 274 + 3 * 232 =
    // 970. Rows are 24 px high and 26 px apart, so row 4 starts at 198 + 3 * 26 = 276 and ends at
    // the panel's height of 300, as the pads do.
    for (const auto& c : cases)
        EXPECT_EQ (c.component->getBounds(), c.bounds) << c.what;

    // No wider than the step grid: the left column collapses to nothing.
    panel.setSize (900, 300);
    EXPECT_EQ (panel.centreTabs.getBounds(), juce::Rectangle<int> (0, 1, 0, 20));
    EXPECT_EQ (panel.stepRows[0].getBounds(), juce::Rectangle<int> (0, 198, 900, 24));
    // The units keep their spacing when the panel narrows: 2 + 232 = 234. Only the rows shrink to
    // the 900 px.
    EXPECT_EQ (panel.units[1]->getBounds(), juce::Rectangle<int> (234, 1, 229, 188));
}

TEST_F (FxPanelOnAProcessor, BindingWritesTheMissingKeysWithTheirDefaults)
{
    panel.setTree (processor.modelTree);

    // The stored step size is the index of the last step, counted from zero, which is why 15 is
    // shown as "16" further down.
    EXPECT_EQ ((int) steps()["B_I_a"], 15);
    EXPECT_EQ ((int) steps()["B_I_b"], 1);
    EXPECT_EQ ((int) steps()["B_I_c"], 1);
    for (const char* key : { "B_H_A_v", "B_H_E_v" })
        EXPECT_TRUE ((bool) steps()[key]) << key;
    for (const char* slot : { "M", "P" })
        for (int step : { 0, 15 })
            EXPECT_FALSE ((bool) steps()[juce::Identifier (cellKey (slot, step))]) << slot << step;

    EXPECT_EQ (panel.stepSize.getTextFromValue (panel.stepSize.getValue()), "16");
    EXPECT_EQ (panel.direction.getText(), ">");
    EXPECT_EQ (panel.clockDivide.getText(), "1/1");
}

// The stored size is inclusive: 3 leaves four cells in use, 0 to 3.
TEST_F (FxPanelOnAProcessor, AStepSizeOfThreeEnablesCellsZeroToThreeAndTheDiceStaysThere)
{
    panel.setTree (processor.modelTree);
    for (int i = 0; i < 16; ++i)
        steps().setProperty (cellKey ("M", i), i % 3 == 0, nullptr);
    // The lock key has the same offset of ten as the cells but no slot letter.
    steps().setProperty ("B_G_a11", true, nullptr);   // step 1 locked
    steps().setProperty ("B_I_a", 3, nullptr);
    steptest::deliverPendingMessages();

    for (int k = 0; k < 4; ++k)
        for (int i = 0; i < 16; ++i)
            EXPECT_EQ (panel.stepRows[(size_t) k].getCell (i).isEnabled(), i <= 3) << "row " << k << " cell " << i;

    // Needs a deep copy. A plain ValueTree copy would share the node and change along with it, so
    // the comparison at the end would always hold.
    const auto before = steps().createCopy();
    std::array<int, 16> onCount {};
    constexpr int rolls = 60;

    // A single roll may happen to draw the state a cell already had, so the test counts over many
    // rolls and expects each free cell to have been seen both on and off.
    for (int roll = 0; roll < rolls; ++roll)
    {
        panel.diceButtons[0].onClick();
        steptest::deliverPendingMessages();
        for (int i = 0; i < 16; ++i)
            onCount[(size_t) i] += (bool) steps()[juce::Identifier (cellKey ("M", i))] ? 1 : 0;
    }

    for (int i : { 0, 2, 3 })
        EXPECT_TRUE (onCount[(size_t) i] > 0 && onCount[(size_t) i] < rolls) << "cell " << i << " is drawn again";

    // Step 1 started off, since 1 % 3 is not 0, so a count of zero means that no roll ever
    // switched it on.
    EXPECT_EQ (onCount[1], 0) << "the locked step keeps its state";
    for (int i = 4; i < 16; ++i)
        EXPECT_EQ (steps()[juce::Identifier (cellKey ("M", i))], before[juce::Identifier (cellKey ("M", i))]) << "cell " << i;
}

// Every cell of the slot and of its neighbour starts on, so whatever is off afterwards was
// switched off by the reset. With size 9 and step 3 locked, cells 3 and 10 to 15 must stay on.
TEST_F (FxPanelOnAProcessor, ResetOfSlotTwoSwitchesOffItsUnlockedCellsUpToTheStepSize)
{
    panel.setTree (processor.modelTree);
    for (const char* slot : { "N", "O" })
        for (int i = 0; i < 16; ++i)
            steps().setProperty (cellKey (slot, i), true, nullptr);
    steps().setProperty ("B_G_a13", true, nullptr);   // step 3 locked
    steps().setProperty ("B_I_a", 9, nullptr);
    steptest::deliverPendingMessages();

    // No messages are delivered after this click: the tree and the model must both have changed by
    // the time the handler returns.
    panel.resetButtons[2].onClick();

    for (int i = 0; i < 16; ++i)
    {
        const bool expectedOn = i == 3 || i > 9;
        EXPECT_EQ ((bool) steps()[juce::Identifier (cellKey ("O", i))], expectedOn) << "cell " << i;
        EXPECT_TRUE ((bool) steps()[juce::Identifier (cellKey ("N", i))]) << "another slot's cell " << i;
    }

    EXPECT_FALSE (md.stepMode.patternTable.slots[2][0].stepOn[0]) << "the model follows";
    EXPECT_TRUE (md.stepMode.patternTable.slots[2][0].stepOn[3]);
}

TEST_F (FxPanelOnAProcessor, CommandsSelectTabZeroAndReReadTheStepSize)
{
    panel.setTree (processor.modelTree);
    steps().setProperty ("Z_f", 3, nullptr);
    // The tabs hear the tree through their bound value, a message or two later.
    ASSERT_TRUE (testhelpers::runMessageLoopUntil ([this] { return panel.centreTabs.getSelectedTab() == 3; }, 5000));

    panel.handleCommandMessage (5000);
    EXPECT_EQ (panel.centreTabs.getSelectedTab(), 0);

    // Without a notification no listener hears the new value, so only the command that follows can
    // carry the 5 to the rows.
    panel.stepSize.setValue (5.0, juce::dontSendNotification);
    panel.handleCommandMessage (1000);
    EXPECT_EQ (panel.stepRows[1].getLastStep(), 5);
}

// isVisible reads a component's own flag, so the swap can be checked without putting the panel on
// screen. The units stay visible in both modes.
TEST_F (FxPanelOnAProcessor, MidiModeShowsThePadsInPlaceOfTheRowsAndLeds)
{
    panel.setTree (processor.modelTree);
    EXPECT_FALSE (panel.triggerPads.isVisible());

    panel.setStepFxMidiMode (true);
    EXPECT_TRUE (panel.isStepFxMidiMode());
    EXPECT_TRUE (panel.triggerPads.isVisible());
    EXPECT_FALSE (panel.leds.isVisible());
    for (auto& row : panel.stepRows)
        EXPECT_FALSE (row.isVisible());
    for (auto& unit : panel.units)
        EXPECT_TRUE (unit->isVisible());

    panel.setStepFxMidiMode (false);
    EXPECT_FALSE (panel.triggerPads.isVisible());
    EXPECT_TRUE (panel.leds.isVisible());
    for (auto& row : panel.stepRows)
        EXPECT_TRUE (row.isVisible());
}

TEST_F (FxPanelOnAProcessor, TriggerNotesReachThePads)
{
    // The label depends on the octave numbering, so it is fixed first. With note 60 as C3, note 63
    // lies three semitones higher and reads "D#3".
    panel.triggerPads.setOctaveNumbering (MidiOctaveNumbering::middleC3);
    panel.setTriggerNotes ({ 60, 61, 62, 63 });

    EXPECT_EQ (panel.getTriggerNotes(), (std::array<int, 4> { 60, 61, 62, 63 }));
    EXPECT_EQ (panel.triggerPads.getPad (3).getButtonText(), "D#3");
}

//==============================================================================
TEST_F (FxPanelOnAProcessor, TheLedStripFollowsTheStepEffectClockOfTheShownPattern)
{
    auto& leds = panel.leds;
    auto& table = md.stepMode.patternTable;
    // The strip shows the clock only while the playing pattern is the one on display, so the two
    // are made equal first.
    md.stepMode.currentStepPattern = md.stepMode.currentPattern();

    table.fxCurrentStep = 5;
    leds.followClock();
    EXPECT_EQ (leds.getLitStep(), 5);
    EXPECT_TRUE (leds.getLed (5).lit);

    table.fxCurrentStep = 7;
    leds.followClock();
    EXPECT_TRUE (leds.getLed (7).lit);
    EXPECT_FALSE (leds.getLed (5).lit) << "fading out";

    table.fxCurrentStep = 40;
    leds.followClock();
    // A step beyond the strip lights the last LED: 40 becomes 15.
    EXPECT_EQ (leds.getLitStep(), 15);

    // Another pattern plays: nothing of it shows here.
    md.stepMode.currentStepPattern = (md.stepMode.currentPattern() + 1) % 32;
    leds.followClock();
    EXPECT_EQ (leds.getLitStep(), -1);
    for (int i = 0; i < 16; ++i)
        EXPECT_FALSE (leds.getLed (i).lit) << i;

    // The clock stops.
    md.stepMode.currentStepPattern = md.stepMode.currentPattern();
    table.fxCurrentStep = 2;
    // Lights step 2 first, so that the stop has an LED to put out.
    leds.followClock();
    table.fxCurrentStep = -1;
    leds.followClock();
    EXPECT_EQ (leds.getLitStep(), -1);
    EXPECT_FALSE (leds.getLed (2).lit);
}

// The watch timer's callback decides whether the poll timer runs. It is called by hand here, first
// while the panel has no window and therefore neither child is showing.
TEST_F (FxPanelOnAProcessor, TheLedsAndPadsPollOnlyWhileOnScreen)
{
    md.stepFxMidiOn = true;
    panel.setStepFxMidiMode (true);
    panel.leds.timerCallback (StepFx_LedPanel::watchTimer);
    panel.triggerPads.timerCallback (StpFxTrigPanel::watchTimer);
    EXPECT_FALSE (panel.leds.isTimerRunning (StepFx_LedPanel::pollTimer));
    EXPECT_FALSE (panel.triggerPads.isTimerRunning (StpFxTrigPanel::pollTimer));

    // Has to come before addToDesktop, which opens a native window.
    looktest::tolerateXErrors();

    panel.addToDesktop (0);
    panel.setVisible (true);
    panel.triggerPads.timerCallback (StpFxTrigPanel::watchTimer);
    EXPECT_TRUE (panel.triggerPads.isTimerRunning (StpFxTrigPanel::pollTimer));
    EXPECT_FALSE (panel.leds.isTimerRunning (StepFx_LedPanel::pollTimer)) << "hidden behind the pads";

    // No watch callback is called after this switch: the change of visibility alone must start one
    // poll timer and stop the other.
    panel.setStepFxMidiMode (false);
    EXPECT_TRUE (panel.leds.isTimerRunning (StepFx_LedPanel::pollTimer));
    EXPECT_FALSE (panel.triggerPads.isTimerRunning (StpFxTrigPanel::pollTimer));

    panel.removeFromDesktop();
}
