// The send levels: their keys, texts, names and layout.
#include "gui/master/SendFxCtrlPanel.h"
#include "gui/editor/EditorTestHelpers.h"

#include <gtest/gtest.h>

namespace
{
struct SendLevels : ::testing::Test
{
    juce::ValueTree stepTree() { return processor.modelTree.getChildWithName ("stepmodetree"); }

    KelEditorLook look;
    editortest::CleanSettings cleanSettings;
    TembrixAudioProcessor processor;
};
} // namespace

TEST (SendLevelText, ShowsHundredthsRoundedDown)
{
    struct Case { double value; const char* text; };
    const Case cases[] = { { 0.5, "50" }, { 0.999, "99" }, { 1.0, "100" }, { 0.0, "0" }, { 0.014, "1" } };

    for (const auto& c : cases)
        EXPECT_EQ (SendFxCtrlPanel::levelText (c.value), c.text) << c.value;
}

TEST_F (SendLevels, BindEachTracksSendKeyOfTheirPage)
{
    auto steps = stepTree();
    steps.removeProperty ("B_C_C_J_h", nullptr);
    steps.setProperty ("B_C_B_K_h", 0.75, nullptr);

    SendFxCtrlPanel delay (true), reverb (false);
    delay.setTree (processor.modelTree);
    reverb.setTree (processor.modelTree);

    EXPECT_TRUE (steps.hasProperty ("B_C_C_J_h"));
    EXPECT_EQ ((double) steps["B_C_C_J_h"], 0.0);
    EXPECT_EQ (delay.knobs[2].getTextFromValue (delay.knobs[2].getValue()), "0");
    EXPECT_DOUBLE_EQ (reverb.knobs[1].getValue(), 0.75);
    EXPECT_EQ (reverb.knobs[1].getTextFromValue (reverb.knobs[1].getValue()), "75");

    delay.knobs[4].setValue (0.4, juce::sendNotificationSync);
    EXPECT_DOUBLE_EQ ((double) steps["B_C_E_J_h"], 0.4);
    EXPECT_NE ((double) steps["B_C_E_K_h"], 0.4) << "the reverb's key is another";

    // The quick panel's send knob writes the same key; the knob follows.
    steps.setProperty ("B_C_A_K_h", 0.3, nullptr);
    EXPECT_DOUBLE_EQ (reverb.knobs[0].getValue(), 0.3);

    // A double-click returns a level to 0.
    EXPECT_TRUE (delay.knobs[4].isDoubleClickReturnEnabled());
    EXPECT_EQ (delay.knobs[4].getDoubleClickReturnValue(), 0.0);
}

TEST_F (SendLevels, NameTheKnobsAfterTheTracksOnEveryTree)
{
    SendFxCtrlPanel levels (true);
    for (int t = 0; t < 5; ++t)
        EXPECT_EQ (levels.knobs[(size_t) t].getName(), "TRK " + juce::String (t + 1));

    processor.modelTree.getChildWithName ("gridtree").getChildWithName ("gridtrksettingtree")
        .getChildWithName ("trktree2").setProperty ("trkname", "Snare", nullptr);
    levels.setTree (processor.modelTree);
    EXPECT_EQ (levels.knobs[1].getName(), "Snare");

    // Another state, named differently: the names follow.
    TembrixAudioProcessor other;
    levels.setTree (other.modelTree);
    EXPECT_EQ (levels.knobs[1].getName(), "TRK 2");
}

TEST_F (SendLevels, PlaceTheKnobsInFiveColumnsBelowTheirCaptionRoom)
{
    SendFxCtrlPanel levels (true);
    levels.setSize (401, 201);

    // W' 400, H' 200: title 32; R 368, inner 354.752 from x 39.124, gap 9.9.
    EXPECT_EQ (levels.title.getBounds(), juce::Rectangle<int> (0, 0, 32, 200));
    EXPECT_EQ (levels.knobs[0].getBounds(), juce::Rectangle<int> (53, 38, 61, 126));
    EXPECT_EQ (levels.knobs[4].getBounds(), juce::Rectangle<int> (53 + 4 * 69, 38, 61, 126));

    levels.setSize (401, 75);
    EXPECT_EQ (levels.knobs[0].getHeight(), 0);
    EXPECT_EQ (levels.knobs[0].getY(), 38);
}
