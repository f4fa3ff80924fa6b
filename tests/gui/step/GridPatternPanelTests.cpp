// The pattern strip: its texts, its two sections and their layout, the
// chainer's controls following "W_p", the playing-pattern label and the MIDI
// note texts; and a picture of the strips for a person to look at.
#include "gui/step/StepTestHelpers.h"
#include "gui/look/LookTestHelpers.h"

#include <thread>

using namespace steptest;
using namespace editortest;

// The start note is held to 0..127 before 32 is added, and the end is held to 127. So 36 gives 36
// to 68, C1 ~ G#3; 100 would end at 132 and stops at 127, G8; 400 collapses to G8 ~ G8. For -9 the
// order matters: it becomes 0 first and the range ends at 32, G#0, not at 23.
TEST (PatternStripTexts, TriggerRangeEndsThirtyTwoNotesUp)
{
    struct Case { int note; const char* expected; };
    const Case cases[] = { { 36, "C1 ~ G#3" }, { 100, "E6 ~ G8" }, { 0, "-C2 ~ G#0" }, { 127, "G8 ~ G8" },
                           { 400, "G8 ~ G8" }, { -9, "-C2 ~ G#0" } };

    for (auto c : cases)
        EXPECT_EQ (triggerRangeText (c.note, MidiOctaveNumbering::middleC3), c.expected) << c.note;

    // The numbering changes the octave in the text and leaves the notes alone: 36 and 68 read two
    // octaves higher when note 60 is C5.
    EXPECT_EQ (triggerRangeText (36, MidiOctaveNumbering::middleC5), "C3 ~ G#5");
}

// A triggered index of 0 or more wins over the selected one, and a negative one means nothing was
// triggered. The result is held to 0..31, then split into a bank letter (index / 8) and a slot
// counted from 1 (index % 8 + 1). So 2 * 8 + 5 = 21 gives C-6, 44 and 77 both give D-8, and -5
// gives A-1. The case { 0, 17 } shows that pattern 0 counts as triggered.
TEST (PatternStripTexts, PlayingPatternNames)
{
    struct Case { int triggered, selected; const char* expected; };
    const Case cases[] = { { -1, 2 * 8 + 5, "C-6" }, { 31, 0, "D-8" }, { 0, 17, "A-1" }, { -1, 0, "A-1" },
                           { 44, 3, "D-8" }, { -1, 77, "D-8" }, { -1, -5, "A-1" } };

    for (auto c : cases)
        EXPECT_EQ (stepPatternName (playingPatternIndex (c.triggered, c.selected)), c.expected)
            << c.triggered << " " << c.selected;
}

//==============================================================================
namespace
{
// The member order matters. The panel is built from the processor's masterData, so it is declared
// after the processor and destroyed before it, and the look outlives every component that draws
// with it.
struct PatternStrip : ::testing::Test
{
    // Parameters are attached here but no tree is bound. Each test calls setModelTree itself, so
    // it can check the unbound strip or write flags into the tree first.
    PatternStrip()
    {
        panel.attachParameters (processor.valueTreeState);
        panel.setBounds (0, 0, 1256, 24);
    }

    juce::ValueTree stepTree() { return processor.modelTree.getChildWithName ("stepmodetree"); }

    // setValueNotifyingHost takes 0..1, so the plain value is converted first. It runs on the
    // calling thread, which is how the automation test uses it from a thread of its own.
    void setParameter (const char* id, float plain)
    {
        auto* p = processor.valueTreeState.getParameter (id);
        p->setValueNotifyingHost (p->convertTo0to1 (plain));
    }

    KelEditorLook look;
    CleanSettings cleanSettings;
    TembrixAudioProcessor processor;
    GridPatternPanel panel { *processor.masterData };
};

// The first two fields are the state to set up, the other three the visibility expected from it.
struct SectionCase
{
    bool trig, mode2;
    bool chainer, midi, stopNote;
};

// isVisible() reads a component's own flag, whether or not its parents are on screen, so these
// checks need no window. The stop note is checked apart from the other MIDI controls because mode
// 2 hides it while they stay.
void expectSection (GridPatternPanel& panel, const SectionCase& c)
{
    const auto where = juce::String ("trig ") + (c.trig ? "on" : "off") + ", mode " + (c.mode2 ? "2" : "1");

    for (auto* control : std::initializer_list<juce::Component*> { &panel.chainerSwitch, &panel.stepIncrementCombo,
                                                                   &panel.chainerPanel, &panel.chainLengthKnob })
        EXPECT_EQ (control->isVisible(), c.chainer) << where;

    for (auto* control : std::initializer_list<juce::Component*> { &panel.playingPatternLabel, &panel.midiMapButton,
                                                                   &panel.dispSyncButton, &panel.manualStartButton,
                                                                   &panel.triggerRangePath, &panel.triggerModeButton })
        EXPECT_EQ (control->isVisible(), c.midi) << where;

    EXPECT_EQ (panel.stopNotePath.isVisible(), c.stopNote) << where;

    // These belong to neither section and must stay visible in every combination.
    for (auto* always : std::initializer_list<juce::Component*> { &panel.bankButtons, &panel.patternButtons,
                                                                  &panel.midiTrigSwitch, &panel.titlePath })
        EXPECT_TRUE (always->isVisible()) << where;
}
} // namespace

// With no tree to read, the strip falls back to the MIDI section in mode 1, stop note included.
TEST_F (PatternStrip, BeforeAnyTreeTheMidiSectionShows)
{
    EXPECT_TRUE (panel.isMidiTriggerSectionShown());
    expectSection (panel, { true, false, false, true, true });
}

// Visible and enabled are separate here: the chainer section is shown, yet its controls are greyed
// until the chainer is switched on.
TEST_F (PatternStrip, AFreshStateShowsTheChainerSwitchedOff)
{
    panel.setModelTree (processor.modelTree);

    expectSection (panel, { false, false, true, false, false });
    EXPECT_FALSE (panel.chainerSwitch.getToggleState());
    EXPECT_FALSE (panel.stepIncrementCombo.isEnabled());
    EXPECT_FALSE (panel.chainLengthKnob.isEnabled());
    EXPECT_FALSE (panel.chainerPanel.isEnabled());
    EXPECT_FALSE (panel.chainerPanel.highlightPath.isVisible());

    // The four flags are in the state once bound.
    EXPECT_FALSE ((bool) stepTree()["Z_o"]);
    EXPECT_FALSE ((bool) stepTree()["Z_p"]);
    // A missing property also converts to false, so of these four checks this is the one that
    // fails if the flags were not written on binding.
    EXPECT_TRUE ((bool) stepTree()["Z_q"]);
    EXPECT_FALSE ((bool) stepTree()["Z_x"]);
}

// Trigger off shows the chainer in either mode; the mode matters once the trigger is on.
TEST_F (PatternStrip, TheSectionFollowsTheTriggerSwitchAndMode)
{
    panel.setModelTree (processor.modelTree);

    const SectionCase cases[] = {
        { false, false, true, false, false },
        { false, true, true, false, false },
        { true, false, false, true, true },
        { true, true, false, true, false },   // mode 2: only the stop note's value hides
    };

    for (const auto& c : cases)
    {
        // Both states are set silently and the handler is then run by hand, so it runs once per
        // case. The mode has to be set first, because the handler chooses the section from it.
        panel.triggerModeButton.setToggleState (c.mode2, juce::dontSendNotification);
        panel.midiTrigSwitch.setToggleState (c.trig, juce::dontSendNotification);
        panel.midiTrigSwitch.onClick();
        expectSection (panel, c);
    }

    // A real click stores the flag and lays the row out again.
    panel.midiTrigSwitch.setToggleState (false, juce::sendNotification);
    // The last case left the switch on, so turning it off was a real change. Setting a button to
    // the state it already has sends no notification, and the flag would not be stored.
    EXPECT_FALSE ((bool) stepTree()["Z_o"]);
    // The steps fill what is left of the row: 1256 - 643 = 613.
    EXPECT_EQ (panel.chainerPanel.getBounds(), juce::Rectangle<int> (643, 0, 613, 22));
}

// The flags are written before binding, and setModelTree must read them. Binding the same tree a
// second time has to read them again: Z_o is now false while Z_x is still true, so the chainer
// shows and the stop note stays hidden.
TEST_F (PatternStrip, ARestoredTreeChoosesTheSection)
{
    stepTree().setProperty ("Z_o", true, nullptr);
    stepTree().setProperty ("Z_x", true, nullptr);
    panel.setModelTree (processor.modelTree);
    expectSection (panel, { true, true, false, true, false });

    stepTree().setProperty ("Z_o", false, nullptr);
    panel.setModelTree (processor.modelTree);
    expectSection (panel, { false, true, true, false, false });
}

TEST_F (PatternStrip, WorkedLayoutOfTheChainerSection)
{
    panel.setModelTree (processor.modelTree);

    // 1256 × 24: ht 22, rest 1254; the title takes 62, banks 101, patterns
    // 206, the switch 22, then the chainer section from x 404.
    struct Case { const char* name; juce::Component* component; juce::Rectangle<int> bounds; };
    // Neighbours leave small gaps: the banks start at 62 + 2 = 64 and end at 165, the patterns run
    // from 166 to 372, and the trigger switch from 374 to 396. The combo box is inset by one pixel
    // above and below, hence y 1 and height 20. The steps end at 643 + 613 = 1256, the full width.
    const Case cases[] = {
        { "banks", &panel.bankButtons, { 64, 0, 101, 22 } },
        { "patterns", &panel.patternButtons, { 166, 0, 206, 22 } },
        { "MIDI trigger switch", &panel.midiTrigSwitch, { 374, 0, 22, 22 } },
        { "chainer switch", &panel.chainerSwitch, { 467, 0, 19, 22 } },
        { "step increment", &panel.stepIncrementCombo, { 492, 1, 110, 20 } },
        { "chain length", &panel.chainLengthKnob, { 610, 0, 25, 22 } },
        { "chain steps", &panel.chainerPanel, { 643, 0, 613, 22 } },
    };

    for (const auto& c : cases)
        EXPECT_EQ (c.component->getBounds(), c.bounds) << c.name;
}

TEST_F (PatternStrip, WorkedLayoutOfTheMidiTriggerSection)
{
    // The flag goes in before binding so that the one setModelTree call lays out this section.
    stepTree().setProperty ("Z_o", true, nullptr);
    panel.setModelTree (processor.modelTree);

    struct Case { const char* name; juce::Component* component; juce::Rectangle<int> bounds; };
    // The three buttons on the right are six pixels apart: 943 + 103 + 6 = 1052 and 1052 + 82 + 6
    // = 1140. The last one ends at 1255.
    const Case cases[] = {
        { "trigger mode", &panel.triggerModeButton, { 406, 8, 89, 18 } },
        { "playing pattern", &panel.playingPatternLabel, { 615, 0, 59, 22 } },
        { "MIDI MAP", &panel.midiMapButton, { 943, 0, 103, 22 } },
        { "Disp Sync", &panel.dispSyncButton, { 1052, 0, 82, 22 } },
        { "Manual Start", &panel.manualStartButton, { 1140, 0, 115, 22 } },
    };

    for (const auto& c : cases)
        EXPECT_EQ (c.component->getBounds(), c.bounds) << c.name;

    EXPECT_EQ (panel.getTriggerRangeBox(), juce::Rectangle<float> (751.0f, 0.0f, 57.0f, 22.0f));
    EXPECT_EQ (panel.getStopNoteBox(), juce::Rectangle<float> (892.0f, 0.0f, 37.0f, 22.0f));
    EXPECT_FALSE (panel.titlePath.getPath().isEmpty());
}

TEST_F (PatternStrip, ChainerAutomationEnablesItsControlsOneMessageLater)
{
    panel.setModelTree (processor.modelTree);
    // Without this precondition the wait below could pass at once and prove nothing.
    ASSERT_FALSE (panel.chainerPanel.isEnabled());

    // The write comes from a second thread, as a host's automation may. Joining it first means the
    // parameter has already changed when the next check finds the controls untouched: components
    // may be changed on the message thread only, so the update has to wait for the message loop.
    std::thread host ([this] { setParameter ("W_p", 1.0f); });
    host.join();
    EXPECT_FALSE (panel.chainerPanel.isEnabled()) << "nothing changes on the host's thread";

    ASSERT_TRUE (testhelpers::runMessageLoopUntil ([&] { return panel.chainerPanel.isEnabled(); }, 2000));
    EXPECT_TRUE (panel.chainerSwitch.getToggleState());
    EXPECT_TRUE (panel.stepIncrementCombo.isEnabled());
    EXPECT_TRUE (panel.chainLengthKnob.isEnabled());
    EXPECT_TRUE (panel.chainerPanel.highlightPath.isVisible());
    // isEnabled() also asks the parents, so a cell answers for the panel that holds it as well as
    // for itself.
    EXPECT_TRUE (panel.chainerPanel.getCell (3).isEnabled());

    // The way back takes the same route: a write from another thread, then a wait for the message
    // loop.
    std::thread hostAgain ([this] { setParameter ("W_p", 0.0f); });
    hostAgain.join();
    ASSERT_TRUE (testhelpers::runMessageLoopUntil ([&] { return ! panel.chainerPanel.isEnabled(); }, 2000));
    EXPECT_FALSE (panel.chainLengthKnob.isEnabled());
}

// The switch both writes the parameter and follows it, so a click could echo back as a second
// write. Counting the listener calls shows that it does not.
TEST_F (PatternStrip, ASwitchClickWritesTheChainerParameterOnce)
{
    panel.setModelTree (processor.modelTree);
    auto* parameter = processor.valueTreeState.getParameter ("W_p");

    struct Counter : juce::AudioProcessorParameter::Listener
    {
        void parameterValueChanged (int, float) override { ++writes; }
        void parameterGestureChanged (int, bool) override {}
        int writes = 0;
    } counter;
    // The listener is added after binding, so writes made while binding are not counted. It is
    // taken off again before the checks because the counter is a local and the parameter outlives
    // it.
    parameter->addListener (&counter);

    panel.chainerSwitch.setToggleState (true, juce::sendNotification);
    parameter->removeListener (&counter);

    EXPECT_EQ (counter.writes, 1);
    EXPECT_EQ (processor.valueTreeState.getRawParameterValue ("W_p")->load(), 1.0f);
    // A click already runs on the message thread, so the controls are enabled without running the
    // message loop, unlike after a write from the host.
    EXPECT_TRUE (panel.chainerPanel.isEnabled());
}

// Bank 2 and slot 5 make index 2 * 8 + 5 = 21, which reads C-6. The label holds its placeholder
// until the first label tick, run here by hand.
TEST_F (PatternStrip, TheLabelNamesThePlayingPattern)
{
    auto& model = *processor.masterData;
    model.stepMode.setCurrentBank (2);
    model.stepMode.setCurrentSlot (5);
    model.midiSelectedPattern = -1;

    EXPECT_EQ (panel.playingPatternLabel.getText(), "---");
    panel.timerCallback (GridPatternPanel::labelTimer);
    EXPECT_EQ (panel.playingPatternLabel.getText(), "C-6");

    // A triggered pattern outranks the bank and slot, which still say 21.
    model.midiSelectedPattern = 31;
    panel.timerCallback (GridPatternPanel::labelTimer);
    EXPECT_EQ (panel.playingPatternLabel.getText(), "D-8");
}

// The watchdog tick starts or stops the label timer according to two conditions, the trigger flag
// in the model and the strip being on screen. The test changes one at a time, so each is seen to
// matter.
TEST_F (PatternStrip, TheLabelIsPolledOnlyWhileTriggeringIsOnAndTheStripShows)
{
    processor.masterData->midiPatternTriggerOn = true;
    panel.timerCallback (GridPatternPanel::watchdogTimer);
    EXPECT_FALSE (panel.isTimerRunning (GridPatternPanel::labelTimer)) << "not on screen";

    looktest::tolerateXErrors();
    // A component counts as showing only if its top-level parent has a native window, so the panel
    // is put into one on the desktop.
    juce::Component window;
    window.setBounds (0, 0, 1256, 24);
    window.addAndMakeVisible (panel);
    window.setVisible (true);
    window.addToDesktop (0);

    panel.timerCallback (GridPatternPanel::watchdogTimer);
    EXPECT_TRUE (panel.isTimerRunning (GridPatternPanel::labelTimer));

    processor.masterData->midiPatternTriggerOn = false;
    panel.timerCallback (GridPatternPanel::watchdogTimer);
    EXPECT_FALSE (panel.isTimerRunning (GridPatternPanel::labelTimer));

    // The panel is a fixture member and outlives this local window, so it is taken out first.
    window.removeChildComponent (&panel);
    window.removeFromDesktop();
}

//==============================================================================
namespace
{
// The same command is sent again by a test that edits the tree, so that the strip takes up the new
// flags.
struct PatternStripInTheEditor : EditorFixture
{
    void SetUp() override
    {
        EditorFixture::SetUp();
        editor->handleCommandMessage (4000);
    }

    StepMode_MainPanel& stepPanel() { return mainPanel().centerMainPanel.stepModePanel; }
    GridPatternPanel& strip() { return stepPanel().patternPanel; }

    // Finds the map among the box's children by its type. The result is null for a null box or one
    // without a map, so callers must check it before use.
    static KelMidiMapPanel* mapIn (juce::CallOutBox* box)
    {
        if (box != nullptr)
            for (auto* child : box->getChildren())
                if (auto* map = dynamic_cast<KelMidiMapPanel*> (child))
                    return map;

        return nullptr;
    }
};
} // namespace

TEST_F (PatternStripInTheEditor, NoteTextsNameTheSettingsNotes)
{
    // The test program is a host of its own: C3 is note 60.
    EXPECT_EQ (strip().getTriggerRangeText(), "C1 ~ G#3");
    EXPECT_EQ (strip().getStopNoteText(), "B0");

    // Plain fields announce nothing when written, so the strip keeps its old texts until the
    // refresh command is posted and handled. 100 + 32 is cut to 127, G8, and -3 is raised to 0,
    // -C2.
    processor.midiPatternNote = 100;
    processor.midiPatternStopNote = -3;
    strip().postCommandMessage (GridPatternPanel::refreshNotesCommand);
    ASSERT_TRUE (testhelpers::runMessageLoopUntil ([&] { return strip().getTriggerRangeText() == "E6 ~ G8"; }, 2000));
    EXPECT_EQ (strip().getStopNoteText(), "-C2") << "held to 0..127";
}

TEST_F (PatternStripInTheEditor, TheMapOpenedHereRenamesTheNotes)
{
    processor.modelTree.getChildWithName ("stepmodetree").setProperty ("Z_o", true, nullptr);
    editor->handleCommandMessage (4000);

    // A null box passes through mapIn as null, so the next check covers both a box that did not
    // open and one without a map.
    auto* map = mapIn (strip().openMidiMapPanel());
    ASSERT_NE (map, nullptr);

    // Checked at once: the box closes itself when no window is active.
    map->getSelector (KelMidiMapPanel::patternSelector).setSelectedId (49, juce::sendNotificationSync);
    // The selector's ids are one above the notes, since a combo box keeps id 0 for no selection:
    // id 49 is note 48. Running the timer callback by hand applies the choice without waiting. The
    // range becomes 48 to 80, C2 ~ G#4.
    map->timerCallback (KelMidiMapPanel::applyTimer);
    ASSERT_TRUE (testhelpers::runMessageLoopUntil ([&] { return strip().getTriggerRangeText() == "C2 ~ G#4"; }, 2000));
    EXPECT_EQ (processor.midiPatternNote, 48);
}

// The pictures are for looking at; the test itself checks that they could be written and what the
// label says.
TEST_F (PatternStripInTheEditor, StripsPicture)
{
    // The chainer on, a few chain steps, the clock on the third; the key of
    // the step-effect block on.
    auto& model = *processor.masterData;
    for (auto [id, value] : { std::pair<const char*, float> { "W_p", 1.0f }, { "W_s10", 10.0f }, { "W_t10", 1.0f },
                              { "W_s11", 3.0f }, { "W_s12", 32.0f }, { "W_t12", 3.0f }, { "W_r", 5.0f } })
    {
        auto* p = processor.valueTreeState.getParameter (id);
        p->setValueNotifyingHost (p->convertTo0to1 (value));
    }
    // The chainer state is set in the model directly and the panel's update tick is run by hand.
    // Steps count from 0, so 2 is the third.
    model.stepMode.chainerOn = true;
    model.stepMode.chainerCurrentStep = 2;
    strip().chainerPanel.timerCallback (ChainerStepPanel::updateTimer);

    stepPanel().selectEditTrack (-1, false);
    stepPanel().ctrlPanel.keyButton.setToggleState (true, juce::sendNotification);
    // Gives updates that wait for the message loop time to arrive before the first picture is
    // taken.
    testhelpers::runMessageLoopFor (50);

    // Takes the step panel's picture cut to the component's area, not the component alone, so
    // whatever the panel paints behind it is in the picture too. The scale is 2.
    const auto stripImage = [&] (juce::Component& c)
    {
        return stepPanel().createComponentSnapshot (stepPanel().getLocalArea (&c, c.getLocalBounds()), true, 2.0f);
    };

    // Must be taken before the trigger switch goes on below, because both sections share this one
    // strip.
    const auto chainer = stripImage (strip());

    // The first chain steps, close up.
    auto& cells = strip().chainerPanel;
    const auto firstCells = stepPanel().getLocalArea (&cells, juce::Rectangle<int> (0, 0, cells.getWidth() / 4, cells.getHeight()));
    ASSERT_TRUE (writePng (stepPanel().createComponentSnapshot (firstCells, true, 4.0f), besideTheTests ("step-chain-steps-x4.png")));
    const auto clock = stripImage (stepPanel().ctrlPanel);

    // The MIDI-trigger section, mode 1, with a pattern chosen.
    strip().midiTrigSwitch.setToggleState (true, juce::sendNotification);
    model.midiPatternTriggerOn = true;
    model.midiSelectedPattern = 13;
    strip().timerCallback (GridPatternPanel::labelTimer);
    const auto midi = stripImage (strip());

    // Two strips and the clock row are stacked with two gaps of 20, which is the extra 40. The
    // clock row therefore starts at twice the strip height plus 40.
    juce::Image sheet (juce::Image::RGB, chainer.getWidth(), chainer.getHeight() * 2 + clock.getHeight() + 40, true);
    {
        // The inner block ends the Graphics object before the sheet is written to a file, so the
        // drawing is complete by then.
        juce::Graphics g (sheet);
        g.fillAll (juce::Colour (0xff121212));
        g.drawImageAt (chainer, 0, 0);
        g.drawImageAt (midi, 0, chainer.getHeight() + 20);
        g.drawImageAt (clock, 0, 2 * chainer.getHeight() + 40);
    }

    const auto file = besideTheTests ("step-strips-x2.png");
    ASSERT_TRUE (writePng (sheet, file)) << file.getFullPathName();
    // 13 = 1 * 8 + 5, bank B, slot 6.
    EXPECT_EQ (strip().playingPatternLabel.getText(), "B-6");
}
