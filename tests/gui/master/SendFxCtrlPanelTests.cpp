// The send levels: their keys, texts, names and layout.
#include "gui/master/SendFxCtrlPanel.h"
#include "gui/editor/EditorTestHelpers.h"
#include "gui/master/MixerPanel2.h"
#include "model/ModelTreeLayout.h"

#include <gtest/gtest.h>

namespace
{
// Checks the send level panel in its two forms, one knob for each of the five step tracks or the
// sixteen grid tracks. The constructor's flag picks the delay or the reverb sends, and setTree
// then binds the knobs to that effect's keys and names them after the tracks. The tests edit the
// tree and read the knobs, or the reverse, and often bind a delay and a reverb panel to one tree
// to show that their keys stay apart.
struct SendLevels : ::testing::Test
{
    // The returned tree is a handle to the processor's own data, so an edit through it reaches
    // each panel bound to that processor.
    juce::ValueTree stepTree() { return processor.modelTree.getChildWithName ("stepmodetree"); }

    KelEditorLook look;
    editortest::CleanSettings cleanSettings;
    TembrixAudioProcessor processor;
};
} // namespace

TEST (SendLevelText, ShowsHundredthsRoundedDown)
{
    struct Case { double value; const char* text; };
    // The value is multiplied by 100 and the fraction dropped: 0.999 gives 99.9 and shows 99, so
    // 100 appears only at full level, and 0.014 gives 1.4 and shows 1.
    const Case cases[] = { { 0.5, "50" }, { 0.999, "99" }, { 1.0, "100" }, { 0.0, "0" }, { 0.014, "1" } };

    for (const auto& c : cases)
        EXPECT_EQ (SendFxCtrlPanel::levelText (c.value), c.text) << c.value;
}

TEST_F (SendLevels, BindEachTracksSendKeyOfTheirPage)
{
    auto steps = stepTree();
    // One key is missing and one holds a value before the panels are built, so binding must write
    // 0 for the first and leave 0.75 in the second. J in the key marks a delay send, K a reverb
    // send.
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
    // The knobs have numbered names from construction, before any tree is bound.
    for (int t = 0; t < 5; ++t)
        EXPECT_EQ (levels.knobs[(size_t) t].getName(), "TRK " + juce::String (t + 1));

    processor.modelTree.getChildWithName ("gridtree").getChildWithName ("gridtrksettingtree")
        .getChildWithName ("trktree2").setProperty ("trkname", "Snare", nullptr);
    levels.setTree (processor.modelTree);
    EXPECT_EQ (levels.knobs[1].getName(), "Snare");

    // Another state, named differently: the names follow.
    TembrixAudioProcessor other;
    // Track 2 has no stored name in the new state, so its knob must fall back to the number and
    // not keep "Snare" from the tree bound before.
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
    // Columns are 69 pixels apart and knobs 61 wide, so the fifth runs from 329 to 390, within the
    // inner area that ends at 393.876.
    EXPECT_EQ (levels.knobs[4].getBounds(), juce::Rectangle<int> (53 + 4 * 69, 38, 61, 126));

    // At this height no room is left under the captions. The knob's height stops at 0 instead of
    // going negative, and its top stays at 38.
    levels.setSize (401, 75);
    EXPECT_EQ (levels.knobs[0].getHeight(), 0);
    EXPECT_EQ (levels.knobs[0].getY(), 38);
}

TEST (SendLevelsGridForm, AKnobForEachGridTrackOnItsSends)
{
    KelEditorLook look;
    auto root = ModelTreeLayout::createModelTree();
    // Both edits come before setTree, so the knobs have to pick them up on binding. Grid keys run
    // from letter A for track 0 to P for track 15, and end in a for the delay and b for the
    // reverb. The name trees count from 1, so trktree10 names knob 9.
    gridTrackParameters (root, 15).setProperty ("X_P_E_a", 0.6, nullptr);
    root.getChildWithName ("gridtree").getChildWithName ("gridtrksettingtree")
        .getChildWithName ("trktree10").setProperty ("trkname", "Clap", nullptr);

    SendFxCtrlPanel delay (true, SendFxCtrlPanel::Tracks::grid), reverb (false, SendFxCtrlPanel::Tracks::grid);
    delay.setTree (root);
    reverb.setTree (root);

    ASSERT_EQ (delay.getNumKnobs(), 16);
    EXPECT_EQ (delay.keyFor (0).toString(), "X_A_E_a");
    EXPECT_EQ (reverb.keyFor (15).toString(), "X_P_E_b");
    EXPECT_EQ (reverb.keyFor (99).toString(), "X_P_E_b") << "held to the sixteen tracks";
    EXPECT_DOUBLE_EQ (delay.knobs[15].getValue(), 0.6);
    EXPECT_EQ (delay.knobs[9].getName(), "Clap");
    EXPECT_EQ (reverb.knobs[15].getName(), "TRK 16");

    reverb.knobs[3].setValue (0.4, juce::sendNotificationSync);
    EXPECT_DOUBLE_EQ ((double) gridTrackParameters (root, 3)["X_D_E_b"], 0.4);
    EXPECT_FALSE (root.getChildWithName ("stepmodetree").hasProperty ("B_C_D_K_h")) << "no step track's key";

    // Sixteen columns where the step form has five: W' 400, H' 200, inner
    // 344.852 from x 49.024 after the gap (as in the step layout above).
    delay.setSize (401, 201);
    EXPECT_EQ (delay.knobs[0].getBounds(), juce::Rectangle<int> (53, 38, 14, 126));
    // Columns are now 22 pixels apart, so the last knob starts at 53 + 330 = 383 and ends at 397,
    // still inside the panel's 401.
    EXPECT_EQ (delay.knobs[15].getBounds(), juce::Rectangle<int> (53 + 15 * 22, 38, 14, 126));
}
