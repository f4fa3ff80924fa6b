/*
 * Exercises the eight unit buttons, the parameter "Z_a" behind them and the sample display they
 * select. A click goes from the button to the parameter and on to the display, while a parameter
 * change from outside moves the lit button and leaves the display alone until showSelectedUnitTab
 * is called. Parts of both paths travel as messages, so those tests run the message loop until a
 * condition holds before they compare. Layout, attaching and the loaded marks are checked straight
 * after the call, without the loop.
 */
#include "gui/editor/EditorTestHelpers.h"
#include "gui/editor/PluginMainPanel.h"

#include <gtest/gtest.h>

using namespace editortest;

namespace
{
struct UnitSelector : ::testing::Test
{
    UnitSelector()
    {
        panel.setSize (PluginMainPanel::baseWidth, PluginMainPanel::baseHeight);
        panel.setTree (processor.modelTree);
    }

    // Gives the index of the lit button, or -1 when none is lit. A second lit button fails the
    // test on the spot, but the scan goes on and the last one found is returned.
    int litButton()
    {
        int lit = -1;
        for (int i = 0; i < 8; ++i)
            if (panel.unitSelButton.buttons[(size_t) i].getToggleState())
            {
                EXPECT_EQ (lit, -1) << "one button at a time";
                lit = i;
            }
        return lit;
    }

    // Index 0 and the id "Z_a" reach the same parameter: one test writes by index and expects a
    // selector attached by id to show that value.
    float parameter() { return processor.getParameterValue (0); }

    CleanSettings cleanSettings;
    TembrixAudioProcessor processor;
    KelEditorLook look;
    // Declared after the processor, because the initialisers read its value tree state, thumbnails
    // and masterData. The reverse order of destruction takes the panel down first.
    PluginMainPanel panel { processor.valueTreeState,
                            [this]
                            {
                                std::array<MyAudioThumbnail*, 8> thumbs {};
                                for (size_t i = 0; i < thumbs.size(); ++i)
                                    thumbs[i] = &processor.unitSamples.thumbnail ((int) i);
                                return thumbs;
                            }(),
                            *processor.masterData, processor.presetName };
};
} // namespace

TEST (SlicerUnitSelButton, ButtonsSitInEighthsOfTheWidth)
{
    SlicerUnitSelButton selector;

    // The expected bounds fit x = d * (index + 0.1) and a width of 0.8 * d, both rounded, with d
    // an eighth of the width. For 209 and index 7 that is 182.875 + 2.6125 = 185.49, so 185, and
    // 20.9, so 21. The height is two pixels less than the selector's, but not below 0.
    struct Case { int width, height; int index; juce::Rectangle<int> bounds; };
    const Case cases[] = {
        { 209, 21, 0, { 3, 1, 21, 19 } },        // d = 26.125
        { 209, 21, 1, { 29, 1, 21, 19 } },
        { 209, 21, 7, { 185, 1, 21, 19 } },
        { 800, 40, 0, { 10, 1, 80, 38 } },       // d = 100
        { 800, 40, 5, { 510, 1, 80, 38 } },
        { 20, 1, 3, { 8, 1, 2, 0 } },            // no height left
    };

    for (auto c : cases)
    {
        selector.setSize (c.width, c.height);
        EXPECT_EQ (selector.buttons[(size_t) c.index].getBounds(), c.bounds) << c.width << " button " << c.index;
    }
}

TEST_F (UnitSelector, AClickSelectsTheUnitAndShowsItsDisplay)
{
    ASSERT_EQ (litButton(), 0);

    panel.unitSelButton.buttons[5].triggerClick();
    // triggerClick posts the click instead of running it, so nothing has changed until the loop
    // runs.
    ASSERT_TRUE (testhelpers::runMessageLoopUntil ([&] { return panel.slicerMainPanel.getShownUnit() == 5; }, 2000));
    EXPECT_EQ (parameter(), 5.0f);
    EXPECT_EQ (panel.unitSelButton.getSelectedUnit(), 5);
    EXPECT_EQ (litButton(), 5);

    // The button of the unit already shown changes nothing.
    panel.unitSelButton.buttons[5].triggerClick();
    // The click, the parameter value's report and the selector's own update
    // come one after the other as messages.
    testhelpers::deliverPendingMessages (3);
    EXPECT_EQ (parameter(), 5.0f);
    EXPECT_EQ (litButton(), 5);
    EXPECT_EQ (panel.slicerMainPanel.getShownUnit(), 5);
}

TEST_F (UnitSelector, AutomationLightsTheButtonButLeavesTheDisplay)
{
    // The panel's own first look at the selected unit, a moment after it was
    // built, comes and goes first. No message loop has run it yet: with
    // another unit shown meanwhile, it shows by bringing the selected unit
    // (0) back.
    panel.slicerMainPanel.showUnitTab (3);
    ASSERT_TRUE (testhelpers::runMessageLoopUntil ([&] { return panel.slicerMainPanel.getShownUnit() == 0; }, 5000));

    auto* unitParameter = processor.valueTreeState.getParameter ("Z_a");
    // The host-side setter takes a value from 0 to 1, so unit 6 is converted first.
    unitParameter->setValueNotifyingHost (unitParameter->convertTo0to1 (6.0f));

    ASSERT_TRUE (testhelpers::runMessageLoopUntil ([&] { return litButton() == 6; }, 2000));
    EXPECT_EQ (panel.unitSelButton.getSelectedUnit(), 6);
    EXPECT_EQ (panel.slicerMainPanel.getShownUnit(), 0) << "the editor switches the display on its own occasions";

    panel.showSelectedUnitTab();
    EXPECT_EQ (panel.slicerMainPanel.getShownUnit(), 6);
}

TEST_F (UnitSelector, AttachingLightsTheParametersUnit)
{
    // Set before the selector exists: attaching has to fetch the current value itself, as no later
    // change will report it.
    processor.setParameterValue (0, 3.0f);

    SlicerUnitSelButton selector;
    selector.attachToParameter (processor.valueTreeState, "Z_a");
    EXPECT_EQ (selector.getSelectedUnit(), 3);
    EXPECT_TRUE (selector.buttons[3].getToggleState());
}

TEST_F (UnitSelector, MarksShowWhichUnitsHoldASample)
{
    // The tree names count from 1 and the buttons from 0, so unit2tree and unit8tree mark buttons
    // 1 and 7. The test creates no file at either path; the stored name is enough for a mark.
    auto slicer = processor.modelTree.getChildWithName ("slicertree");
    slicer.getChildWithName ("unit2tree").setProperty ("E_0_fname", "/x/b.wav", nullptr);
    slicer.getChildWithName ("unit8tree").setProperty ("E_0_fname", "C:\\x\\h.wav", nullptr);

    panel.unitSelButton.updateLoadedMarks();

    juce::String marks;
    for (auto& button : panel.unitSelButton.buttons)
        marks << button.getButtonText();
    EXPECT_EQ (marks, "01000001");

    // Outside a main panel there is nobody to ask.
    SlicerUnitSelButton loose;
    loose.updateLoadedMarks();
    EXPECT_EQ (loose.buttons[1].getButtonText(), "0");
}
