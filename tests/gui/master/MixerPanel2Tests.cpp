// The mixer strips: their layout, the keys they bind, the edit-track button
// and the pan slider that the pan lane's step switch hides.
#include "gui/master/MixerPanel2.h"
#include "gui/step/StepTestHelpers.h"
#include "model/ModelTreeLayout.h"

#include <gtest/gtest.h>

using namespace steptest;

namespace
{
// Drives the mixer strips from both sides: a test moves a control and reads the model tree or host
// parameter behind it, or edits the tree and reads the control. The fixture binds the strips of a
// whole step panel to the processor's tree, and a test that edits keys behind them calls setTree
// again to have them read afresh. Strip tests that need a set size, no tree or the grid form build
// a MixerUnitPanel of their own instead. Tracks count from 0 here, while their shown names count
// from 1.
struct MixerStrips : StepPanelFixture
{
    // The panel has its size and its tree before the queue is emptied, so no update left over from
    // the binding can land in the middle of a test.
    void SetUp() override
    {
        installRecorders();
        panel.setSize (1200, 900);
        panel.setModelTree (processor.modelTree);
        deliverPendingMessages();
    }

    MixerUnitPanel& strip (int t) { return panel.mixer.getMixer().getStrip (t); }

    // A user's click on a strip's track button: it toggles, then its action runs.
    void clickTrackButton (int t)
    {
        // The state must change before the action runs, because trackButtonClicked acts on the
        // state it finds. The change sends no notification, which leaves the explicit call below
        // as the one run of the action.
        auto& button = strip (t).trackButton;
        button.setToggleState (! button.getToggleState(), juce::dontSendNotification);
        strip (t).trackButtonClicked();
        deliverPendingMessages();
    }
};
} // namespace

TEST (MixerUnitPanelLayout, FollowsTheStripSize)
{
    KelEditorLook look;
    editortest::CleanSettings cleanSettings;
    TembrixAudioProcessor processor;
    MixerUnitPanel s (processor.valueTreeState, *processor.masterData, 1);
    s.setSize (120, 150);

    // The component is held by reference, so the bounds are read when the loop runs. The expected
    // numbers leave no overlap: the pan slider ends at 1 + 22 = 23 and the fader starts at 24,
    // mute ends at 61 + 22 = 83 and solo starts at 86.
    struct Case { const char* name; juce::Component& c; juce::Rectangle<int> bounds; };
    const Case cases[] = {
        { "track button", s.trackButton, { 60, 124, 49, 19 } },
        { "mute", s.mute, { 61, 101, 22, 17 } },
        { "solo", s.solo, { 86, 101, 21, 17 } },
        { "output", s.output, { 61, 65, 47, 24 } },
        { "volume", s.volume, { 11, 24, 39, 125 } },
        { "pan", s.pan, { 7, 1, 47, 22 } },
    };
    for (const auto& c : cases)
        EXPECT_EQ (c.c.getBounds(), c.bounds) << c.name;

    EXPECT_EQ (s.volume.getTextBoxWidth(), 42);
    EXPECT_EQ (s.volume.getTextBoxHeight(), 23);
    EXPECT_FALSE (s.caption.getPath().isEmpty()) << "\"Output\"";

    // 22 pixels wide or narrower: the right column has no width.
    s.setSize (22, 150);
    // The casts give the braced list one element type; without them the three different pointer
    // types could not be deduced.
    for (juce::Component* c : { (juce::Component*) &s.trackButton, (juce::Component*) &s.mute, (juce::Component*) &s.solo })
        EXPECT_EQ (c->getWidth(), 0);
    // The caption is drawn from a path, so it has to be emptied as well when its column vanishes,
    // or the old outline would stay on a strip too narrow for it.
    EXPECT_TRUE (s.caption.getPath().isEmpty());
}

TEST_F (MixerStrips, BindTheirKeysAndWriteMissingOnesWithTheirDefaults)
{
    auto steps = stepTree();
    steps.removeProperty ("Z_s", nullptr);
    steps.removeProperty ("B_C_B_G_h", nullptr);
    // Binding again is what writes the two removed keys back: the route as 1 and the pan as 0.5,
    // its centre.
    panel.mixer.setTree (processor.modelTree);
    deliverPendingMessages();

    // Routes are stored as combo box ids, which start at 1 because a juce::ComboBox uses 0 for no
    // selection. Item indexes start at 0, so index 7 below is the eighth entry, after Main and six
    // other buses.
    EXPECT_EQ ((int) steps["Z_s"], 1);
    EXPECT_EQ (strip (1).output.getText(), "Main");
    EXPECT_DOUBLE_EQ ((double) steps["B_C_B_G_h"], 0.5);

    // The selector writes the route the data model reads.
    strip (1).output.setSelectedId (4, juce::sendNotificationSync);
    EXPECT_EQ ((int) steps["Z_s"], 4);
    EXPECT_EQ (strip (1).output.getNumItems(), 8);
    EXPECT_EQ (strip (1).output.getItemText (7), "Bus 7");

    // Volume, mute and solo are the track's host parameters.
    strip (4).volume.setValue (0.25, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (processor.valueTreeState.getRawParameterValue ("J_E_a")->load(), 0.25f);
    strip (2).mute.setToggleState (true, juce::sendNotificationSync);
    EXPECT_EQ (processor.valueTreeState.getRawParameterValue ("B_C_C_Q_a")->load(), 1.0f);
    // This goes the other way, from host parameter to button. The button may follow through the
    // message loop, so the test waits up to 5000 ms for it instead of reading it at once.
    processor.valueTreeState.getParameter ("B_C_D_Q_b")->setValueNotifyingHost (1.0f);
    ASSERT_TRUE (testhelpers::runMessageLoopUntil ([&] { return strip (3).solo.getToggleState(); }, 5000));

    // Pan lives in the step-mode tree.
    strip (0).pan.setValue (0.2, juce::sendNotificationSync);
    EXPECT_DOUBLE_EQ ((double) steps["B_C_A_G_h"], 0.2);
}

TEST_F (MixerStrips, ATrackButtonSwitchedOnMakesItsTrackTheEditTrackAndTheOthersOff)
{
    // Two other strips are switched on first, so the click on the third has something to switch
    // off.
    strip (0).setTrackButtonState (true);
    strip (4).setTrackButtonState (true);

    clickTrackButton (2);
    // Tab 0 is the step-effect panel, so the lanes of strip t are on tab t + 1: strip 2 opens tab
    // 3.
    EXPECT_EQ (panel.tabs.getCurrentTabIndex(), 3) << "track C's lanes";
    EXPECT_TRUE (strip (2).trackButton.getToggleState());
    for (int t : { 0, 1, 3, 4 })
        EXPECT_FALSE (strip (t).trackButton.getToggleState()) << "strip " << t;

    auto steps = stepTree();
    // The third letter of the key stands for the track, A for strip 0 to E for strip 4. The flags
    // are checked as well as the buttons, since a flag left on would disagree with what the strip
    // shows.
    EXPECT_TRUE ((bool) steps["B_H_C_w"]);
    EXPECT_FALSE ((bool) steps["B_H_A_w"]) << "the other strips' flags follow their buttons";
    EXPECT_FALSE ((bool) steps["B_H_E_w"]);

    clickTrackButton (2);
    EXPECT_EQ (panel.tabs.getCurrentTabIndex(), 0) << "no edit track: the step-effect panel";
    for (int t = 0; t < 5; ++t)
        EXPECT_FALSE (strip (t).trackButton.getToggleState()) << "strip " << t;
}

TEST (MixerUnitPanelUnbound, ATrackButtonBeforeTheTreeOnlyToggles)
{
    KelEditorLook look;
    editortest::CleanSettings cleanSettings;
    TembrixAudioProcessor processor;
    MixerUnitPanel s (processor.valueTreeState, *processor.masterData, 0);

    // triggerClick posts the click instead of running it, so the toggle shows only once the
    // message loop has run. No setTree call comes before it, and the click must not create the
    // strip's flag in the processor's tree.
    s.trackButton.triggerClick();
    EXPECT_TRUE (testhelpers::runMessageLoopUntil ([&] { return s.trackButton.getToggleState(); }, 5000));
    EXPECT_FALSE (processor.modelTree.getChildWithName ("stepmodetree").hasProperty ("B_H_A_w"));
}

TEST_F (MixerStrips, ThePanSliderHidesWhileThePanLaneStepsThePan)
{
    auto steps = stepTree();
    EXPECT_TRUE (strip (2).pan.isVisible());

    // The strip reacts inside setProperty: visibility is checked straight after each edit, with no
    // messages delivered in between.
    steps.setProperty ("B_C_C_G_y", 1, nullptr);
    EXPECT_FALSE (strip (2).pan.isVisible());
    EXPECT_TRUE (strip (1).pan.isVisible()) << "only track C's lane";

    steps.setProperty ("B_C_C_G_y", 0, nullptr);
    EXPECT_TRUE (strip (2).pan.isVisible());

    // A state that arrives with the lane stepping hides it on binding.
    steps.setProperty ("B_C_C_G_y", 1, nullptr);
    steps.removeProperty ("B_C_C_G_y", nullptr);
    EXPECT_TRUE (strip (2).pan.isVisible()) << "missing reads 0";
    // The flag is text here, as values are in a tree read back from XML, and has to count as the
    // number 1.
    steps.setProperty ("B_C_E_G_y", "1", nullptr);
    panel.mixer.setTree (processor.modelTree);
    EXPECT_FALSE (strip (4).pan.isVisible());
}

TEST_F (MixerStrips, TrackButtonsShowTheStoredTrackNames)
{
    for (int t = 0; t < 5; ++t)
        EXPECT_EQ (strip (t).trackButton.getButtonText(), "TRK " + juce::String (t + 1));

    processor.modelTree.getChildWithName ("gridtree").getChildWithName ("gridtrksettingtree")
        .getChildWithName ("trktree1").setProperty ("trkname", "Kick", nullptr);
    // The name is stored outside the step-mode tree; the strips are bound again before the button
    // is expected to show it.
    panel.mixer.setTree (processor.modelTree);
    EXPECT_EQ (strip (0).trackButton.getButtonText(), "Kick");

    // A state without the grid tree names the tracks by number.
    juce::ValueTree bare ("mastertree");
    bare.appendChild (juce::ValueTree ("stepmodetree"), nullptr);
    EXPECT_EQ (mixerTrackName (bare, 0), "TRK 1");
    EXPECT_EQ (mixerTrackName (processor.modelTree, 0), "Kick");
}

TEST (MixerUnitPanelGridForm, BindsTheGridTracksLevelAndPanAndHasNoMuteSoloOrOutput)
{
    KelEditorLook look;
    auto root = ModelTreeLayout::createModelTree();
    // A ValueTree is a handle to shared data, so edits made through this one change root itself
    // and the strip sees them. Track 11 uses the twelfth letter, L, in its keys.
    auto parameters = gridTrackParameters (root, 11);
    ASSERT_TRUE (parameters.isValid());
    // The level is missing and the pan is not at its centre, so one binding shows both halves of
    // the rule: a missing key gets its default, a stored one is kept.
    parameters.removeProperty ("A_L_p", nullptr);
    parameters.setProperty ("A_L_o", 0.3, nullptr);

    auto strip = MixerUnitPanel::forGridTrack (11);
    strip->setSize (120, 150);
    strip->setTree (root);

    EXPECT_TRUE (strip->isGridForm());
    EXPECT_EQ (strip->getTrack(), 11);
    EXPECT_DOUBLE_EQ ((double) parameters["A_L_p"], 0.5) << "the level's default, written once";
    EXPECT_DOUBLE_EQ (strip->pan.getValue(), 0.3);
    strip->volume.setValue (0.7, juce::sendNotificationSync);
    EXPECT_DOUBLE_EQ ((double) parameters["A_L_p"], 0.7);
    EXPECT_EQ (strip->volume.getTextFromValue (0.7), "70");
    EXPECT_EQ (strip->trackButton.getButtonText(), "TRK 12");

    for (juce::Component* c : std::initializer_list<juce::Component*> { &strip->mute, &strip->solo, &strip->output, &strip->caption })
        EXPECT_FALSE (c->isVisible());
    EXPECT_FALSE (root.getChildWithName ("stepmodetree").hasProperty ("B_H_L_w")) << "no step-mode key";

    // The pan is never stepped in the grid.
    strip->updatePanVisibility();
    EXPECT_TRUE (strip->pan.isVisible());

    // No right column: W2 118, H2 148; the button takes the bottom 20 pixels
    // of the whole width, the fader half the width over 85 % of the 124 above.
    EXPECT_EQ (strip->trackButton.getBounds(), juce::Rectangle<int> (1, 129, 118, 20));
    EXPECT_EQ (strip->volume.getBounds(), juce::Rectangle<int> (30, 20, 59, 105));
    EXPECT_EQ (strip->pan.getBounds(), juce::Rectangle<int> (15, 1, 89, 18));
    EXPECT_EQ (strip->volume.getTextBoxHeight(), 19);

    // Its track button hands the track on when switched on, never when off.
    std::vector<int> chosen;
    // Each call is recorded, so the comparison below fails on a second call as well as on a wrong
    // track.
    strip->onGridTrackChosen = [&chosen] (int t) { chosen.push_back (t); };
    strip->trackButton.setToggleState (true, juce::dontSendNotification);
    strip->trackButtonClicked();
    strip->trackButton.setToggleState (false, juce::dontSendNotification);
    strip->trackButtonClicked();
    EXPECT_EQ (chosen, (std::vector<int> { 11 }));

    // A track number past the last is held to 15, the sixteenth grid track, instead of being
    // refused.
    EXPECT_EQ (MixerUnitPanel::forGridTrack (40)->getTrack(), 15);
}
