// The master effects page: its four sections side by side, the compressor
// section on its parameters and display, and the page's closed command.
#include "gui/master/MasterFxPanel.h"
#include "gui/step/StepTestHelpers.h"

#include <gtest/gtest.h>

namespace
{
struct FxPage : ::testing::Test
{
    float parameter (const char* id) { return processor.valueTreeState.getRawParameterValue (id)->load(); }

    KelEditorLook look;
    editortest::CleanSettings cleanSettings;
    TembrixAudioProcessor processor;
};
} // namespace

TEST_F (FxPage, PlacesTheFourSectionsInTheirColumns)
{
    MasterFxPanel page (processor.valueTreeState, *processor.masterData, nullptr, true);
    page.setSize (1100, 250);

    EXPECT_EQ (page.eq.getBounds(), juce::Rectangle<int> (6, 0, 287, 250));
    EXPECT_EQ (page.comp.getBounds(), juce::Rectangle<int> (297, 0, 287, 250));
    EXPECT_EQ (page.clip.getBounds(), juce::Rectangle<int> (588, 0, 289, 250));
    EXPECT_EQ (page.limit.getBounds(), juce::Rectangle<int> (877, 0, 223, 250));

    // Narrower than the three columns: the limiter has no room.
    page.setSize (800, 250);
    EXPECT_EQ (page.limit.getWidth(), 0);
    EXPECT_EQ (page.clip.getRight(), 800);
}

TEST_F (FxPage, TellsItsOwnerWhenItCloses)
{
    steptest::CommandRecorder owner;
    auto page = std::make_unique<MasterFxPanel> (processor.valueTreeState, *processor.masterData, &owner, true);
    page.reset();
    steptest::deliverPendingMessages();
    ASSERT_EQ (owner.heard.size(), 1u);
    EXPECT_EQ (owner.heard[0], 6000);

    // An owner that went first is left alone.
    auto gone = std::make_unique<steptest::CommandRecorder>();
    page = std::make_unique<MasterFxPanel> (processor.valueTreeState, *processor.masterData, gone.get(), true);
    gone.reset();
    page.reset();
    steptest::deliverPendingMessages();
}

TEST_F (FxPage, TheCompressorSectionFollowsItsPowerAndShowsItsKnobsOnTheCurve)
{
    MasterCompPanel comp (processor.valueTreeState, *processor.masterData, true);
    comp.setSize (287, 250);

    ASSERT_FALSE (comp.power.getToggleState());
    EXPECT_FALSE (comp.knobs[0].isEnabled());
    EXPECT_FALSE (comp.makeup.isEnabled());
    EXPECT_FALSE (comp.display.isEnabled());

    processor.valueTreeState.getParameter ("I_B_a")->setValueNotifyingHost (1.0f);
    ASSERT_TRUE (testhelpers::runMessageLoopUntil ([&] { return comp.display.isEnabled(); }, 5000));
    EXPECT_TRUE (comp.knobs[5].isEnabled());
    EXPECT_TRUE (comp.makeup.isEnabled());

    comp.knobs[0].setValue (0.5, juce::sendNotificationSync);
    comp.knobs[1].setValue (1.0, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (parameter ("I_B_b"), 0.5f);
    EXPECT_FLOAT_EQ (parameter ("I_B_c"), 1.0f);

    const auto& plot = comp.display.getLayout().plot;
    const auto knee = comp.display.getCurve().knee;
    EXPECT_NEAR (knee.y, plot.getY() + 0.5f * plot.getHeight(), 1.0e-3f) << "the threshold knob's value";
    EXPECT_NEAR (comp.display.getCurve().end.y, plot.getY() + 0.45f * plot.getHeight(), 0.01f * plot.getHeight())
        << "10:1 ends 55 % above the bottom";

    // Layout: threshold and ratio left of the display, attack and release below.
    // area 283 × 246, v 253; right column 70, bottom 88, upper-left 70.
    EXPECT_EQ (comp.display.getBounds(), juce::Rectangle<int> (106, 2, 105, 154));
    EXPECT_EQ (comp.knobs[4].getBounds(), juce::Rectangle<int> (225, 43, 50, 20));
    EXPECT_EQ (comp.knobs[2].getBounds(), juce::Rectangle<int> (46, 203, 69, 20));
}

TEST_F (FxPage, TheGridFormEditsTheGridChainsKeysAndLeavesTheStepChainsParameters)
{
    auto gridTree = processor.modelTree.getChildWithName ("gridtree");
    ASSERT_TRUE (gridTree.isValid());
    gridTree.setProperty ("H_C_b", 2, nullptr);   // a stored clip type: "Cubic"

    MasterFxPanel page (*processor.masterData);
    page.setSize (1100, 250);
    page.setTree (processor.modelTree);

    // Missing keys get their step twins' defaults, and the texts are the twins'.
    EXPECT_DOUBLE_EQ ((double) gridTree["H_B_b"], (double) 0.8728f);
    EXPECT_DOUBLE_EQ ((double) gridTree["H_A_e"], 0.25);
    EXPECT_DOUBLE_EQ ((double) gridTree["H_D_b"], (double) 0.84f);
    EXPECT_FALSE ((bool) gridTree["H_A_a"]);
    auto* threshold = processor.valueTreeState.getParameter ("I_B_b");
    EXPECT_EQ (page.comp.knobs[0].getTextFromValue (0.8728), threshold->getText (0.8728f, 0));
    EXPECT_EQ (page.clip.typeButton.getCurrentIndex(), 2);

    // A knob writes its grid key, which the data model takes into the grid chain only.
    page.comp.knobs[0].setValue (0.5, juce::sendNotificationSync);
    EXPECT_DOUBLE_EQ ((double) gridTree["H_B_b"], 0.5);
    EXPECT_FLOAT_EQ (processor.masterData->gridMasterChain.compThresh, 0.5f);
    EXPECT_FLOAT_EQ (parameter ("I_B_b"), 0.8728f) << "the step chain's parameter is untouched";
    page.limit.boxes[2].setValue (0.25, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (processor.masterData->gridMasterChain.limitRelease, 0.25f);

    // A power key set from elsewhere switches its section.
    EXPECT_FALSE (page.eq.gainKnobs[0].isEnabled());
    gridTree.setProperty ("H_A_a", true, nullptr);
    ASSERT_TRUE (testhelpers::runMessageLoopUntil ([&] { return page.eq.gainKnobs[0].isEnabled(); }, 5000));
    EXPECT_TRUE (processor.masterData->gridMasterChain.eqOn);
    EXPECT_FALSE (processor.masterData->stepMode.masterChain.eqOn);

    // A click does too.
    page.clip.power.triggerClick();
    ASSERT_TRUE (testhelpers::runMessageLoopUntil ([&] { return page.clip.knobs[0].isEnabled(); }, 5000));
    EXPECT_TRUE ((bool) gridTree["H_C_a"]);

    // The step form binds no grid key.
    juce::ValueTree before = gridTree.createCopy();
    MasterFxPanel stepPage (processor.valueTreeState, *processor.masterData, nullptr, true);
    stepPage.setTree (processor.modelTree);
    EXPECT_TRUE (gridTree.isEquivalentTo (before));
}
