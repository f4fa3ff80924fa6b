// The master limiter section: rows and value boxes, and the power switch.
#include "gui/master/MasterLimitPanel.h"
#include "gui/editor/EditorTestHelpers.h"

#include <gtest/gtest.h>

namespace
{
// The limiter panel in each test is a local and so is destroyed before this processor, whose
// parameters it uses.
struct LimitSection : ::testing::Test
{
    KelEditorLook look;
    editortest::CleanSettings cleanSettings;
    TembrixAudioProcessor processor;
};
} // namespace

TEST_F (LimitSection, SplitsItsBoxIntoThreeRows)
{
    MasterLimitPanel limit (processor.valueTreeState, *processor.masterData, true);
    limit.setSize (200, 100);

    EXPECT_EQ (limit.title.getBounds(), juce::Rectangle<int> (2, 2, 24, 96));
    EXPECT_EQ (limit.power.getBounds(), juce::Rectangle<int> (6, 6, 16, 16));
    EXPECT_EQ (limit.background.getPath().getBounds(), juce::Rectangle<float> (34.0f, 4.0f, 162.0f, 92.0f));

    // Rows of 30, 30 and 32 pixels from y 4.
    EXPECT_EQ (limit.boxes[0].getBounds(), juce::Rectangle<int> (42, 17, 146, 20));
    EXPECT_EQ (limit.boxes[1].getBounds(), juce::Rectangle<int> (42, 47, 146, 20));
    EXPECT_EQ (limit.boxes[2].getBounds(), juce::Rectangle<int> (42, 78, 146, 20));

    // 38 pixels wide or narrower: the box has no width.
    limit.setSize (38, 100);
    // The background starts at x 34 and ends 4 before the right edge, so at 38 nothing is left
    // between them.
    EXPECT_TRUE (limit.background.getPath().isEmpty());
    EXPECT_EQ (limit.boxes[0].getWidth(), 0);
}

TEST_F (LimitSection, TheValueBoxesFollowThePowerSwitchFromTheStart)
{
    MasterLimitPanel limit (processor.valueTreeState, *processor.masterData, true);
    ASSERT_FALSE (limit.power.getToggleState());
    // The panel has not been given a size here: the boxes must be disabled by the stored power
    // state alone, before a layout.
    for (auto& box : limit.boxes)
        EXPECT_FALSE (box.isEnabled());

    // A change from the host reaches the boxes through the message loop, so the test waits for it.
    processor.valueTreeState.getParameter ("I_D_a")->setValueNotifyingHost (1.0f);
    ASSERT_TRUE (testhelpers::runMessageLoopUntil ([&] { return limit.boxes[2].isEnabled(); }, 5000));
    EXPECT_TRUE (limit.boxes[0].isEnabled());

    limit.boxes[1].setValue (0.9, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (processor.valueTreeState.getRawParameterValue ("I_D_c")->load(), 0.9f);

    // Using the switch itself takes effect at once, on the parameter as well as on the boxes.
    limit.power.setToggleState (false, juce::sendNotificationSync);
    EXPECT_EQ (processor.valueTreeState.getRawParameterValue ("I_D_a")->load(), 0.0f);
    EXPECT_FALSE (limit.boxes[1].isEnabled());
}
