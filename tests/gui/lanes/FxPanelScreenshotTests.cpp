// Renders the editor with the step-effect panel in front into
// step-fx-editor.png, and the panel alone at twice its size with its step
// rows (step-fx-panel-x2.png) and with its MIDI trigger pads
// (step-fx-pads-x2.png), next to the test program, for a person to look at.
#include "gui/lanes/FxPanel.h"

#include "gui/step/StepTestHelpers.h"
#include "model/MasterData.h"

using namespace editortest;

TEST_F (EditorFixture, StepFxPanelScreenshot)
{
    editor->handleCommandMessage (4000);
    auto& stepPanel = editor->getMainPanel()->centerMainPanel.stepModePanel;
    auto steps = processor.modelTree.getChildWithName ("stepmodetree");

    steps.setProperty ("Z_f", 0, nullptr);
    ASSERT_TRUE (testhelpers::runMessageLoopUntil ([&] { return stepPanel.getFxPanel() != nullptr
                                                                && stepPanel.tabs.getCurrentTabIndex() == 0; }, 5000));
    auto& fx = *stepPanel.getFxPanel();

    // Four slots as a user sets them up: a type each, some steps on, a
    // shorter clock and a locked step.
    const int types[] = { 2, 5, 6, 14 };
    for (int k = 0; k < 4; ++k)
        fx.getUnit (k).chooseType (types[k]);
    for (int i = 0; i < 16; ++i)
    {
        steps.setProperty ("B_C_M_l" + juce::String (10 + i), i % 4 == 0, nullptr);
        steps.setProperty ("B_C_N_l" + juce::String (10 + i), i % 3 == 1, nullptr);
        steps.setProperty ("B_C_O_l" + juce::String (10 + i), i >= 8 && i < 12, nullptr);
        steps.setProperty ("B_C_P_l" + juce::String (10 + i), i == 14, nullptr);
    }
    steps.setProperty ("B_I_a", 13, nullptr);
    steps.setProperty ("B_H_C_v", false, nullptr);
    steps.setProperty ("B_C_N_c", true, nullptr);

    auto& md = *processor.masterData;
    md.stepMode.currentStepPattern = md.stepMode.currentPattern();
    md.stepMode.patternTable.fxCurrentStep = 4;
    fx.leds.followClock();
    steptest::deliverPendingMessages();   // the controls hear the tree through messages
    testhelpers::runMessageLoopFor (200);

    const auto image = editor->createComponentSnapshot (editor->getLocalBounds(), true, 1.0f);
    ASSERT_TRUE (writePng (image, besideTheTests ("step-fx-editor.png")));
    ASSERT_TRUE (writePng (fx.createComponentSnapshot (fx.getLocalBounds(), true, 2.0f), besideTheTests ("step-fx-panel-x2.png")));

    EXPECT_TRUE (fx.isVisible());
    EXPECT_EQ (fx.getUnit (1).typeMenu.getText(), "Comb");
    EXPECT_FALSE (fx.stepRows[0].getCell (14).isEnabled());

    fx.setTriggerNotes ({ 72, 73, 74, 75 });
    fx.setStepFxMidiMode (true);
    md.stepFxNoteStates[1].held = true;
    fx.triggerPads.followHeldNotes();
    testhelpers::runMessageLoopFor (50);
    ASSERT_TRUE (writePng (fx.createComponentSnapshot (fx.getLocalBounds(), true, 2.0f), besideTheTests ("step-fx-pads-x2.png")));
    md.stepFxNoteStates[1].held = false;
}
