// The clock and voice strip: its worked layout, the controls' parameters,
// the key button's switch of the step-effect panel (also when a tree is
// attached), the block's visibility per edit track and the MIDI map it opens.
#include "gui/step/StepTestHelpers.h"

using namespace steptest;
using namespace editortest;

namespace
{
using ClockStrip = StepPanelFixture;

// Reads the live value in the parameter's own range, not normalised to 0..1, so a choice reads as
// its index and a switch as 0 or 1. The id must exist: getRawParameterValue returns null for an
// unknown one, and the result is dereferenced at once.
float parameterValue (TembrixAudioProcessor& processor, const char* id)
{
    return processor.valueTreeState.getRawParameterValue (id)->load();
}
} // namespace

TEST_F (ClockStrip, WorkedLayoutAtTheUsualHeight)
{
    // The clock block covers x 110 to 682 and the voice block 684 to 1256, with 2 px between them.
    // Together they end exactly at the strip's width of 1256.
    auto& strip = panel.ctrlPanel;
    strip.setBounds (0, 0, 1256, 48);

    // H5 = 43, O = 35; the step-effect block is 110 wide, the clock and voice
    // blocks 572 each.
    struct Case { const char* name; juce::Component* component; juce::Rectangle<int> bounds; };
    // The voice buttons repeat every 75 px, 66 for the button and 9 for the gap. Track 5 therefore
    // starts at 794 + 4 * 75 = 1094, and checking tracks 1, 2 and 5 fixes the whole row.
    const Case cases[] = {
        { "power", &strip.powerButton, { 202, 8, 35, 27 } },
        { "speed", &strip.speedKnob, { 294, 9, 62, 25 } },
        { "clock type", &strip.clockTypeButton, { 364, 11, 54, 21 } },
        { "shuffle", &strip.shuffleKnob, { 488, 9, 60, 25 } },
        { "track 1", &strip.voiceButtons[0], { 794, 21, 66, 16 } },
        { "track 2", &strip.voiceButtons[1], { 869, 21, 66, 16 } },
        { "track 5", &strip.voiceButtons[4], { 1094, 21, 66, 16 } },
        { "key", &strip.keyButton, { 6, 24, 18, 17 } },
        { "MIDI MAP", &strip.midiMapButton, { 29, 24, 70, 17 } },
    };

    for (const auto& c : cases)
        EXPECT_EQ (c.component->getBounds(), c.bounds) << c.name;

    using P = StepMode_CtrlPanel;
    // One path holds both block backgrounds, so its bounds span 572 + 2 + 572 = 1146 px and end at
    // 1256.
    EXPECT_EQ (strip.paths[P::blockBackgroundPath].getPath().getBounds(), juce::Rectangle<float> (110.0f, 0.0f, 1146.0f, 43.0f));
    EXPECT_EQ (strip.paths[P::stepFxBackgroundPath].getPath().getBounds(), juce::Rectangle<float> (1.0f, 0.0f, 104.0f, 43.0f));
    EXPECT_EQ (strip.paths[P::stepFxTopLinePath].getPath().getBounds(), juce::Rectangle<float> (1.0f, 0.0f, 104.0f, 1.0f));

    // Title tabs: 80 and 97 wide, 59 % of H5 high.
    const auto tabs = strip.paths[P::titleTabPath].getPath().getBounds();
    // Both title tabs are in one path too. Its left edge is the clock tab's, and its right edge is
    // the voice tab's: 684 + 97 = 781.
    EXPECT_FLOAT_EQ (tabs.getX(), 110.0f);
    EXPECT_FLOAT_EQ (tabs.getRight(), 684.0f + 97.0f);
    EXPECT_NEAR (tabs.getHeight(), 43.0f * 0.59f, 0.001f);

    // The captions are tested for presence alone, without fixed bounds for their letter shapes.
    for (int i : { P::knobCaptionPath, P::trackCaptionPath, P::titleTextPath, P::stepFxLabelPath })
        EXPECT_FALSE (strip.paths[(size_t) i].getPath().isEmpty()) << i;
}

TEST_F (ClockStrip, NothingIsLaidOutInAnEmptyStrip)
{
    panel.ctrlPanel.setBounds (0, 0, 0, 0);
    EXPECT_TRUE (panel.ctrlPanel.powerButton.getBounds().isEmpty());
    EXPECT_TRUE (panel.ctrlPanel.midiMapButton.getBounds().isEmpty());
}

TEST_F (ClockStrip, ClockAndVoiceControlsWriteTheirParameters)
{
    auto& strip = panel.ctrlPanel;

    // Fresh: clock on at 1/16, every track Mono.
    EXPECT_TRUE (strip.powerButton.getToggleState());
    // The text comes from the knob's own value-to-text function, so this covers the default value
    // and its label together.
    EXPECT_EQ (strip.speedKnob.getTextFromValue (strip.speedKnob.getValue()), "1/16");
    for (auto& voice : strip.voiceButtons)
        EXPECT_TRUE (voice.getToggleState());

    // Button notifications run synchronously, but a slider given plain sendNotification reports
    // later through the message loop. The knobs below therefore use sendNotificationSync, so that
    // their parameters are already written when they are read back.
    strip.powerButton.setToggleState (false, juce::sendNotification);
    strip.speedKnob.setValue (2.0, juce::sendNotificationSync);
    strip.shuffleKnob.setValue (-0.5, juce::sendNotificationSync);
    // The clock type is a group of buttons: switching on the one at index 1 must store 1 in the
    // parameter.
    strip.clockTypeButton.getButton (1).setToggleState (true, juce::sendNotification);
    strip.voiceButtons[2].setToggleState (false, juce::sendNotification);

    // Each write is checked under its own id. For the voices the third letter picks the track, so
    // switching off voiceButtons[2] must clear the C parameter and leave its neighbour B at 1.
    EXPECT_EQ (parameterValue (processor, "B_Z_a"), 0.0f);
    EXPECT_EQ (parameterValue (processor, "B_Z_c"), 2.0f);
    EXPECT_FLOAT_EQ (parameterValue (processor, "B_Z_f"), -0.5f);
    EXPECT_EQ (parameterValue (processor, "B_Z_d"), 1.0f);
    EXPECT_EQ (parameterValue (processor, "B_C_C_Q_f"), 0.0f) << "track 3 Poly";
    EXPECT_EQ (parameterValue (processor, "B_C_B_Q_f"), 1.0f);

    // And the engine's records follow.
    EXPECT_FALSE ((bool) processor.masterData->stepMode.clockOn);
    EXPECT_EQ ((int) processor.masterData->stepMode.clockSpeed, 2);
    EXPECT_EQ ((int) processor.masterData->stepMode.clockType, 1);
}

TEST_F (ClockStrip, TheKeySwitchesTheStepEffectPanelAndShowsTheMap)
{
    // The tree comes first because the step-effect panel is created with the tabs, on the first
    // setModelTree. Edit track -1 then brings its tab to the front, without which "MIDI MAP" would
    // stay hidden whatever the key says.
    panel.setModelTree (processor.modelTree);
    panel.selectEditTrack (-1, false);
    auto* fx = panel.getFxPanel();
    ASSERT_NE (fx, nullptr);
    auto& strip = panel.ctrlPanel;
    EXPECT_FALSE (strip.midiMapButton.isVisible());

    // A click takes effect at once: the stored flag, the pads and the map button are all checked
    // without running the message loop. Attaching a tree, by contrast, switches the pads with a
    // delay.
    strip.keyButton.setToggleState (true, juce::sendNotification);
    EXPECT_TRUE ((bool) stepTree()["Z_y"]);
    EXPECT_TRUE (fx->isStepFxMidiMode()) << "trigger pads in place of the step rows";
    EXPECT_TRUE (strip.midiMapButton.isVisible());

    strip.keyButton.setToggleState (false, juce::sendNotification);
    EXPECT_FALSE ((bool) stepTree()["Z_y"]);
    EXPECT_FALSE (fx->isStepFxMidiMode());
    EXPECT_FALSE (strip.midiMapButton.isVisible());
}

TEST_F (ClockStrip, AnAttachedTreeReachesTheStepEffectPanelLater)
{
    // The flag is stored before the tree is bound, as in a loaded state, so the key gets its state
    // from the tree and not from a click.
    stepTree().setProperty ("Z_y", true, nullptr);
    panel.setModelTree (processor.modelTree);
    panel.selectEditTrack (-1, false);

    auto* fx = panel.getFxPanel();
    ASSERT_NE (fx, nullptr);
    EXPECT_TRUE (panel.ctrlPanel.keyButton.getToggleState());
    EXPECT_FALSE (fx->isStepFxMidiMode()) << "not yet: the step-effect panel may have only now been added";

    // Running the message loop lets the strip's delayed switch happen. The step-effect panel
    // exists by then, whichever order the tree's receivers were bound in.
    ASSERT_TRUE (testhelpers::runMessageLoopUntil ([&] { return fx->isStepFxMidiMode(); }, 2000));
    EXPECT_TRUE (panel.ctrlPanel.midiMapButton.isVisible());
}

TEST_F (ClockStrip, TheDeferredViewIsSkippedWhenTheStripIsGone)
{
    panel.setModelTree (processor.modelTree);
    panel.selectEditTrack (-1, false);
    auto* fx = panel.getFxPanel();
    ASSERT_NE (fx, nullptr);

    // A strip inside the panel, bound to a state whose key is on, shows the
    // pads a moment later; gone before that moment, it shows nothing.
    juce::ValueTree keyOn ("mastertree");
    keyOn.appendChild (juce::ValueTree ("stepmodetree").setProperty ("Z_y", true, nullptr), nullptr);

    // A second strip is used because it can be destroyed at a chosen moment, unlike the panel's
    // own. Its constructor gets no step-mode panel, so it is made a child of one.
    auto strip = std::make_unique<StepMode_CtrlPanel> (processor.valueTreeState, *processor.masterData);
    panel.addChildComponent (*strip);
    strip->setModelTree (keyOn);
    // Destroyed right after binding, while the delayed switch is still pending. The wait below
    // lasts twice the delay, so a callback that outlived the strip would have had its turn before
    // the check.
    strip.reset();
    ASSERT_TRUE (testhelpers::runUntilEarlierTimersFired (2 * StepMode_CtrlPanel::stepFxViewDelayMs));
    EXPECT_FALSE (fx->isStepFxMidiMode());

    // The counter-check: the same setup with a living strip does switch the pads, so the result
    // above comes from the destruction and not from a strip that had no effect anyway.
    StepMode_CtrlPanel kept (processor.valueTreeState, *processor.masterData);
    panel.addChildComponent (kept);
    kept.setModelTree (keyOn);
    EXPECT_TRUE (testhelpers::runMessageLoopUntil ([&] { return fx->isStepFxMidiMode(); }, 2000)) << "the same strip, kept";
    // The strip is a local object, so it leaves the panel before it goes out of scope.
    panel.removeChildComponent (&kept);
}

TEST_F (ClockStrip, TheMidiBlockShowsOnlyWithTheStepEffectTab)
{
    panel.setModelTree (processor.modelTree);
    auto& strip = panel.ctrlPanel;
    using P = StepMode_CtrlPanel;
    // The key stays on through the loop below, so what changes visibility there is the edit track
    // alone.
    strip.keyButton.setToggleState (true, juce::sendNotification);

    struct Case { int editTrack; bool block; };
    // The order goes from a track to the step-effect tab and back to a track, so the block has to
    // appear and then disappear again. The background path is the exception: it stays visible in
    // all three cases.
    for (auto c : { Case { 2, false }, Case { -1, true }, Case { 0, false } })
    {
        panel.selectEditTrack (c.editTrack, false);
        EXPECT_EQ (strip.keyButton.isVisible(), c.block) << c.editTrack;
        EXPECT_EQ (strip.paths[P::stepFxLabelPath].isVisible(), c.block) << c.editTrack;
        EXPECT_EQ (strip.paths[P::stepFxTopLinePath].isVisible(), c.block) << c.editTrack;
        EXPECT_EQ (strip.midiMapButton.isVisible(), c.block) << c.editTrack;
        EXPECT_TRUE (strip.paths[P::stepFxBackgroundPath].isVisible()) << c.editTrack;
    }

    // Applying the key while a track's lanes show keeps "MIDI MAP" hidden.
    panel.selectEditTrack (3, false);
    // "MIDI MAP" needs two conditions, the key on and the step-effect tab shown. Here the key is
    // on but track 3 is shown, so applying the view must not reveal it.
    strip.applyStepFxMidiView();
    EXPECT_FALSE (strip.midiMapButton.isVisible());

    // The opposite pairing: the key goes off while a track is shown, and the tab follows. The key
    // button comes back with its block, the map button does not.
    strip.keyButton.setToggleState (false, juce::sendNotification);
    panel.selectEditTrack (-1, false);
    EXPECT_TRUE (strip.keyButton.isVisible());
    EXPECT_FALSE (strip.midiMapButton.isVisible());
}

//==============================================================================
namespace
{
// A call-out box holds its content as a child component, so the map is found by type among the
// children. A null box gives null, which lets the caller's ASSERT_NE report it instead of
// crashing.
KelMidiMapPanel* midiMapIn (juce::CallOutBox* box)
{
    if (box != nullptr)
        for (auto* child : box->getChildren())
            if (auto* map = dynamic_cast<KelMidiMapPanel*> (child))
                return map;

    return nullptr;
}
} // namespace

TEST_F (EditorFixture, TheClockStripsMapGetsClampedNotes)
{
    editor->handleCommandMessage (4000);
    auto& strip = mainPanel().centerMainPanel.stepModePanel.ctrlPanel;

    // Both values lie outside the MIDI range 0..127, one on each side. The map must receive the
    // nearest valid notes: 300 becomes 127 and -12 becomes 0.
    processor.midiPatternNote = 300;
    processor.midiPatternStopNote = -12;

    auto* box = strip.openMidiMapPanel();
    auto* map = midiMapIn (box);
    ASSERT_NE (map, nullptr);
    EXPECT_EQ (map->getNotes().patternNote, 127);
    EXPECT_EQ (map->getNotes().stopNote, 0);
    EXPECT_EQ (map->getWidth(), (int) (0.8 * editor->getWidth()));

    // The button's bounds are converted to editor coordinates to compare them with the box. A
    // call-out box stands beside its target, so the target is widened by 40 px on each side before
    // the overlap test.
    const auto target = editor->getLocalArea (&strip.midiMapButton, strip.midiMapButton.getLocalBounds());
    EXPECT_TRUE (box->getBounds().intersects (target.expanded (40))) << "points at MIDI MAP";
}

TEST_F (EditorFixture, TheClockStripsMapRenamesThePatternStripsNotes)
{
    editor->handleCommandMessage (4000);
    auto& stepPanel = mainPanel().centerMainPanel.stepModePanel;
    ASSERT_EQ (stepPanel.patternPanel.getTriggerRangeText(), "C1 ~ G#3");

    // Selector ids are the note plus one, since a combo box uses id 0 for no selection. Id 61 is
    // note 60, C3 in this numbering, and id 41 is note 40, E1. The range keeps its length of 32
    // semitones, so C1 ~ G#3 becomes C3 ~ G#5.
    auto* map = midiMapIn (stepPanel.ctrlPanel.openMidiMapPanel());
    ASSERT_NE (map, nullptr);

    // Checked at once: the box closes itself when no window is active.
    map->getSelector (KelMidiMapPanel::patternSelector).setSelectedId (61, juce::sendNotificationSync);
    map->getSelector (KelMidiMapPanel::stopSelector).setSelectedId (41, juce::sendNotificationSync);
    // Calling the timer's callback directly applies the choice without waiting. From here on the
    // map is not touched, as the message loop run below may close the box and delete it.
    map->timerCallback (KelMidiMapPanel::applyTimer);

    ASSERT_TRUE (testhelpers::runMessageLoopUntil (
        [&] { return stepPanel.patternPanel.getTriggerRangeText() == "C3 ~ G#5"; }, 2000));
    EXPECT_EQ (stepPanel.patternPanel.getStopNoteText(), "E1");
}
