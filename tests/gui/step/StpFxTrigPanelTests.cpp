/*
 * Checks the four trigger pads of the step effects panel: the note names they show, how they
 * divide the width, when they light and when they poll. Most tests put a panel straight on a
 * processor's master data, change that data by hand and call the panel's own update or timer
 * method, so they need no message loop. The last test goes through a whole editor: notes and host
 * kind are set on the processor first, and the pads pick them up while the loop runs.
 */
#include "gui/step/StpFxTrigPanel.h"

#include "gui/look/LookTestHelpers.h"
#include "gui/step/StepTestHelpers.h"
#include "model/MasterData.h"

#include <gtest/gtest.h>

namespace
{
// The declaration order matters: md refers into the processor and pads is built from md, so both
// must come after the processor and are destroyed before it.
struct TrigPadsOnAProcessor : ::testing::Test
{
    KelEditorLook look;
    editortest::CleanSettings cleanSettings;
    TembrixAudioProcessor processor;
    MasterData& md = *processor.masterData;
    StpFxTrigPanel pads { md };
};

struct PadNoteCase
{
    MidiOctaveNumbering numbering;
    std::array<int, 4> notes;
    std::array<const char*, 4> texts;
};
} // namespace

TEST_F (TrigPadsOnAProcessor, NameTheirNotesHeldToTheKeyboardInTheHostsNumbering)
{
    // The text names the note held to 0..127. With middle C as C3, 200 becomes 127 = 10 × 12 + 7,
    // which is a G in octave 10 - 2 = 8.
    const PadNoteCase cases[] = {
        { MidiOctaveNumbering::middleC3, { 60, 0, 127, 36 }, { "C3", "-C2", "G8", "C1" } },
        { MidiOctaveNumbering::middleC3, { -5, 200, -1, 61 }, { "-C2", "G8", "-C2", "C#3" } },
        { MidiOctaveNumbering::middleC4, { 60, 0, 127, 200 }, { "C4", "-C1", "G9", "G9" } },
        { MidiOctaveNumbering::middleC5, { 60, 0, 127, -5 }, { "C5", "C0", "G10", "C0" } },
    };

    for (const auto& c : cases)
    {
        pads.setOctaveNumbering (c.numbering);
        pads.setTriggerNotes (c.notes);

        EXPECT_EQ (pads.getTriggerNotes(), c.notes) << "the notes themselves are kept";
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ (pads.getPad (i).getButtonText(), c.texts[(size_t) i]) << "note " << c.notes[(size_t) i];
    }
}

TEST_F (TrigPadsOnAProcessor, FourPadsShareTheWidthAndTakeNoClicks)
{
    pads.setSize (400, 102);

    for (int i = 0; i < 4; ++i)
    {
        // A quarter of 400 is 100. Each pad starts 2 into its quarter and is 97 wide, so pad 3
        // covers 302 to 399.
        EXPECT_EQ (pads.getPad (i).getBounds(), juce::Rectangle<int> (2 + 100 * i, 0, 97, 101)) << "pad " << i;
        bool self = true, children = true;
        pads.getPad (i).getInterceptsMouseClicks (self, children);
        EXPECT_FALSE (self);
        EXPECT_FALSE (children);
    }

    pads.setSize (2, 10);
    EXPECT_EQ (pads.getPad (3).getWidth(), 0) << "sizes never go negative";
}

TEST_F (TrigPadsOnAProcessor, LightWhileTheirSlotsNoteIsHeld)
{
    md.stepFxNoteStates[1].held = true;
    md.stepFxNoteStates[3].held = true;
    pads.followHeldNotes();

    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (pads.getPad (i).getToggleState(), i == 1 || i == 3) << "pad " << i;

    md.stepFxNoteStates[1].held = false;
    pads.followHeldNotes();
    EXPECT_FALSE (pads.getPad (1).getToggleState());
    EXPECT_TRUE (pads.getPad (3).getToggleState());
}

TEST_F (TrigPadsOnAProcessor, PollOnlyWhileTheMidiControlIsOnAndTheyShow)
{
    pads.setSize (400, 102);
    looktest::tolerateXErrors();
    // A component only counts as showing once it has a window, so the polling half of this test
    // needs one.
    pads.addToDesktop (0);
    pads.setVisible (true);

    md.stepFxMidiOn = false;
    pads.timerCallback (StpFxTrigPanel::watchTimer);
    EXPECT_FALSE (pads.isTimerRunning (StpFxTrigPanel::pollTimer));

    md.stepFxMidiOn = true;
    pads.timerCallback (StpFxTrigPanel::watchTimer);
    EXPECT_TRUE (pads.isTimerRunning (StpFxTrigPanel::pollTimer));

    // Hiding must stop the poll by itself, since no watch tick is run in between.
    pads.setVisible (false);
    EXPECT_FALSE (pads.isTimerRunning (StpFxTrigPanel::pollTimer));

    pads.removeFromDesktop();
}

TEST (TrigPadsInTheEditor, TakeTheProcessorsNotesInItsHostsNumbering)
{
    editortest::CleanSettings cleanSettings;
    editortest::EditorHarness harness;
    harness.processor.hostInfo.kind = PluginHostInfo::Kind::reaper;
    // The last two lie outside 0..127 and are named as 0 and 127.
    harness.processor.midiStepFxNotes = { 60, 62, -3, 300 };

    auto& stepPanel = harness.editor.getMainPanel()->centerMainPanel.stepModePanel;
    ASSERT_TRUE (testhelpers::runMessageLoopUntil ([&]
    {
        auto* shown = stepPanel.getFxPanel();
        return shown != nullptr && shown->triggerPads.getPad (0).getButtonText() == "C4";
    }, 5000)) << "the processor binds its editor a second after it is made";

    auto* fx = stepPanel.getFxPanel();
    EXPECT_EQ (fx->triggerPads.getPad (1).getButtonText(), "D4");
    EXPECT_EQ (fx->triggerPads.getPad (2).getButtonText(), "-C1");
    EXPECT_EQ (fx->triggerPads.getPad (3).getButtonText(), "G9");
}
