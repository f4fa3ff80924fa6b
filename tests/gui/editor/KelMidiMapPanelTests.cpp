/*
 * Opens the MIDI map panel over a real processor's editor, picks notes in its selectors and
 * follows each choice to where it ends up. A choice first changes only the panel's own notes and
 * starts a delay timer. When the timer's callback runs, the changed notes go to the processor, its
 * master data and the settings file, and the opener gets a command through the message loop. The
 * fixture calls that callback by hand, so a test can look at the state before and after it. Two
 * tests need no fixture: one for note names, one for a panel without an editor.
 */
#include "gui/editor/KelMidiMapPanel.h"

#include "gui/editor/EditorTestHelpers.h"

#include <gtest/gtest.h>

#include <memory>

using namespace editortest;

namespace
{
// Stands in for the component that opened the panel. It keeps the command ids in order of arrival,
// so a test can check how many came as well as which.
struct CommandCounter : juce::Component
{
    void handleCommandMessage (int id) override { received.add (id); }
    juce::Array<int> received;
};

// A MIDI map opened over a processor's editor, as the step panels open it,
// with the stored notes it is given.
class MidiMapPanel : public ::testing::Test
{
protected:
    // Gives the panel and the processor the same notes, because applying writes only what the user
    // changed and the rest must already be there. Calling it again replaces the panel with a fresh
    // one.
    void open (int pattern, int stop, std::array<int, 4> stepFx)
    {
        panel = std::make_unique<KelMidiMapPanel> (pattern, stop, stepFx.data(), &opener, MidiOctaveNumbering::middleC3);
        panel->setBounds (0, 0, 1024, 294);
        harness.editor.addAndMakeVisible (*panel);

        auto& p = harness.processor;
        p.midiPatternNote = pattern;
        p.midiPatternStopNote = stop;
        p.midiStepFxNotes = stepFx;
        p.updateMidiTriggerNotes();
    }

    void choose (int selector, int note)
    {
        // Item ids are the note plus one, since a combo box uses id 0 for "nothing selected": note
        // 0 has id 1. The synchronous notification lets the panel react before this returns.
        panel->getSelector (selector).setSelectedId (note + 1, juce::sendNotificationSync);
    }

    void applyNow()
    {
        // A running timer shows that the choice was noticed. Calling the callback directly then
        // saves waiting out the delay.
        ASSERT_TRUE (panel->isTimerRunning (KelMidiMapPanel::applyTimer));
        panel->timerCallback (KelMidiMapPanel::applyTimer);
    }

    std::array<int, 3> stored() const
    {
        return { harness.processor.midiPatternNote, harness.processor.midiPatternStopNote, harness.processor.midiStepFxNotes[0] };
    }

    // Declaration order matters: members are destroyed in reverse, so the panel goes before the
    // opener it points to and the editor it is a child of.
    EditorHarness harness;
    CommandCounter opener;
    std::unique_ptr<KelMidiMapPanel> panel;
};
} // namespace

TEST (MidiNoteNames, FollowTheHostsOctaveNumbering)
{
    using Kind = PluginHostInfo::Kind;
    // The octave is the note divided by 12, less 0, 1 or 2 depending on the host. A minus sign
    // goes in front of the letter: for Kind::other, note 13 gives 1 - 2 = -1 and a remainder of 1,
    // hence "-C#1".
    struct Case { Kind host; int note; const char* name; };
    const Case cases[] = {
        { Kind::flStudio, 60, "C5" },
        { Kind::flStudio, 0, "C0" },
        { Kind::reaper, 60, "C4" },
        { Kind::reaper, 0, "-C1" },
        { Kind::proTools, 13, "C#0" },
        { Kind::sonar, 127, "G9" },
        { Kind::sonar, 24, "C1" },
        { Kind::sonar, 11, "-B1" },
        { Kind::steinberg, 60, "C3" },
        { Kind::logic, 60, "C3" },
        { Kind::other, 0, "-C2" },
        { Kind::other, 13, "-C#1" },
        { Kind::other, 24, "C0" },
        { Kind::other, 127, "G8" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (midiNoteName (c.note, octaveNumberingFor (PluginHostInfo { c.host })), c.name)
            << (int) c.host << " note " << c.note;

    // Numbers just outside the MIDI range of 0 to 127 have no name.
    EXPECT_EQ (midiNoteName (-1, MidiOctaveNumbering::middleC3), "");
    EXPECT_EQ (midiNoteName (128, MidiOctaveNumbering::middleC3), "");
}

TEST_F (MidiMapPanel, LaysOutTheKeyboardCaptionsAndSelectors)
{
    open (36, 35, { 72, 73, 74, 75 });

    EXPECT_EQ (panel->getSelectorArea(), juce::Rectangle<int> (0, 206, 1024, 88));
    // The 128 notes include 75 white keys, and 75 times 13.046 is about 978.5, which just fits the
    // keyboard's 979 pixels.
    EXPECT_NEAR (panel->getKeyboard().getKeyWidth(), 13.046f, 0.001f);
    EXPECT_EQ (panel->getKeyboard().getBounds(), juce::Rectangle<int> (22, 29, 979, 60));

    const juce::Rectangle<int> captions[] = { { 20, 223, 301, 21 }, { 361, 223, 301, 21 }, { 702, 223, 301, 21 } };
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ (panel->getCaption (i).getBounds(), captions[i]) << i;

    // The four step-effect selectors share their row equally.
    const juce::Rectangle<int> selectors[] = { { 119, 256, 103, 21 }, { 460, 256, 103, 21 }, { 707, 256, 69, 21 },
                                               { 780, 256, 69, 21 }, { 853, 256, 69, 21 }, { 926, 256, 69, 21 } };
    // The last four boxes start 73 pixels apart and are 69 wide, which leaves 4 between
    // neighbours.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ (panel->getSelector (i).getBounds(), selectors[i]) << i;

    EXPECT_FLOAT_EQ (panel->getNoteNameCell().getY(), 5.0f);
    EXPECT_NEAR (panel->getNoteNameCell().getHeight(), 19.8f, 0.001f);

    // Every key fits on the keyboard: the last one ends inside it.
    auto& keyboard = panel->getKeyboard();
    EXPECT_LE (keyboard.getKeyStartPosition (127) + keyboard.getKeyWidth(), (float) keyboard.getWidth());
}

TEST_F (MidiMapPanel, SelectorsOfferTheirNotesByName)
{
    open (36, 35, { 72, 73, 74, 75 });

    // The pattern selector lists only the C of each octave, notes 0, 12 and so on up to 96, which
    // makes 9 items. The stop selector ends at note 120, and the step-effect selectors cover all
    // 128 notes.
    struct Case { int selector; int items; int firstId; const char* firstText; int lastId; const char* lastText; };
    const Case cases[] = {
        { 0, 9, 1, "-C2", 97, "C6" },
        { 1, 121, 1, "-C2", 121, "C8" },
        { 2, 128, 1, "-C2", 128, "G8" },
        { 5, 128, 1, "-C2", 128, "G8" },
    };

    for (const auto& c : cases)
    {
        auto& box = panel->getSelector (c.selector);
        ASSERT_EQ (box.getNumItems(), c.items) << c.selector;
        EXPECT_EQ (box.getItemId (0), c.firstId);
        EXPECT_EQ (box.getItemText (0), c.firstText);
        EXPECT_EQ (box.getItemId (c.items - 1), c.lastId);
        EXPECT_EQ (box.getItemText (c.items - 1), c.lastText);
    }

    EXPECT_EQ (panel->getSelector (0).getText(), "C1");
    EXPECT_EQ (panel->getSelector (1).getText(), "B0");
    EXPECT_EQ (panel->getSelector (5).getText(), "D#4");
}

TEST_F (MidiMapPanel, TheStopKeyLeavesThePatternWindow)
{
    // The pattern window is 32 keys long from its start note, and the stop key must lie outside
    // it. With start 24 the window is 24 to 55, so a stop of 35 moves to 23. With start 0 there is
    // no key below, so the stop becomes 32.
    struct Case { int storedPattern; int storedStop; int selector; int chosen; int pattern; int stop; };
    const Case cases[] = {
        { 36, 35, 0, 24, 24, 23 },    // the new window covers 35: just below it
        { 36, 10, 0, 0, 0, 32 },      // nothing below note 0: just above the window
        { 36, 35, 0, 12, 12, 11 },    // 35 is the window's last key
        { 36, 35, 0, 48, 48, 35 },    // outside the window: unchanged
        { 36, 35, 1, 50, 36, 35 },    // a stop chosen inside the window moves out again
        { 40, 35, 1, 50, 40, 39 },    // a start off a C keeps its own window
    };

    for (const auto& c : cases)
    {
        open (c.storedPattern, c.storedStop, { 72, 73, 74, 75 });
        choose (c.selector, c.chosen);
        EXPECT_EQ (panel->getNotes().patternNote, c.pattern) << c.selector << " " << c.chosen;
        EXPECT_EQ (panel->getNotes().stopNote, c.stop) << c.selector << " " << c.chosen;
        // The stop selector has to show the moved note too, even when the user touched only the
        // pattern selector.
        EXPECT_EQ (panel->getSelector (1).getSelectedId(), c.stop + 1);

        applyNow();
        EXPECT_EQ (harness.processor.midiPatternNote, c.pattern);
        EXPECT_EQ (harness.processor.midiPatternStopNote, c.stop) << "the move is applied with the choice";
    }
}

TEST_F (MidiMapPanel, ApplyStoresTheNotesInTheSettingsAndTheModel)
{
    open (36, 35, { 72, 73, 74, 75 });
    choose (0, 96);
    choose (3, 100);
    EXPECT_TRUE (opener.received.isEmpty()) << "nothing before the delay";

    applyNow();
    auto& md = *harness.processor.masterData;
    // The window runs from the chosen 96 up to 128, so the stop note 35 lies outside it and stays.
    EXPECT_EQ (md.midiPatternWindow.load(), MasterData::NoteWindow::between (96, 128));
    EXPECT_EQ (md.midiStopNote.load(), 35);
    EXPECT_EQ (md.stepFxNotes[1].load(), 100);
    EXPECT_EQ (md.stepFxNotes[0].load(), 72);

    EXPECT_EQ (savedSetting ("midiptrnnote"), "96");
    EXPECT_EQ (savedSetting ("midiptrnstpnote"), "35");
    // The setting names count from 1: selector 3 is the second step-effect note, index 1 in the
    // arrays and "note2" in the file.
    EXPECT_EQ (savedSetting ("midistpfxnote2"), "100");
    EXPECT_EQ (savedSetting ("midistpfxnote1"), "72");

    // The opener's command arrives through the message loop. Two choices applied together send one
    // command, not two.
    ASSERT_TRUE (testhelpers::runMessageLoopUntil ([&] { return ! opener.received.isEmpty(); }, 5000));
    ASSERT_EQ (opener.received.size(), 1);
    EXPECT_EQ (opener.received[0], 1000);
}

TEST_F (MidiMapPanel, NotesNoSelectorCanShowAreKept)
{
    // A start off a C, a stop above the list and an unassigned step-effect key.
    open (40, 125, { -1, 73, 74, 75 });
    // Note 40 is not a C, 125 is above the stop list's last note 120, and -1 is no note, so these
    // boxes stay blank.
    for (int selector : { 0, 1, 2 })
        EXPECT_EQ (panel->getSelector (selector).getText(), "") << selector;

    choose (3, 90);
    applyNow();
    EXPECT_EQ (harness.processor.midiPatternNote, 40);
    EXPECT_EQ (harness.processor.midiPatternStopNote, 125);
    EXPECT_EQ (harness.processor.midiStepFxNotes, (std::array<int, 4> { -1, 90, 74, 75 }));
    EXPECT_EQ (harness.processor.masterData->midiPatternWindow.load().first, 40);
    EXPECT_EQ (harness.processor.masterData->midiStopNote.load(), 125);

    // Only what the user changed is written: a note changed elsewhere since
    // the panel opened stays as it is.
    harness.processor.midiStepFxNotes[3] = 60;
    // The panel opened with 75 for the last step-effect key, but the processor now holds 60.
    // Applying the choice of 80 must not bring 75 back.
    choose (2, 80);
    applyNow();
    EXPECT_EQ (harness.processor.midiStepFxNotes, (std::array<int, 4> { 80, 90, 74, 60 }));
}

TEST_F (MidiMapPanel, ChangesWithinTheDelayApplyOnceAndClosingDropsThem)
{
    open (36, 35, { 72, 73, 74, 75 });
    choose (2, 60);
    choose (2, 61);
    applyNow();
    EXPECT_EQ (harness.processor.midiStepFxNotes[0], 61);
    // The callback stops its own timer, so one round of choices is applied once, with the last
    // value picked.
    EXPECT_FALSE (panel->isTimerRunning (KelMidiMapPanel::applyTimer));

    choose (2, 62);
    panel.reset();
    // Waiting twice the delay gives a timer that outlived the panel time to fire and store 62.
    ASSERT_TRUE (testhelpers::runUntilEarlierTimersFired (2 * KelMidiMapPanel::applyDelayMs));
    EXPECT_EQ (harness.processor.midiStepFxNotes[0], 61);
    EXPECT_EQ (harness.processor.masterData->stepFxNotes[0].load(), 61);
}

TEST (MidiMapPanelAlone, AppliesNothingOutsideAnEditorButTellsTheOpener)
{
    CommandCounter opener;
    const int stepFx[] = { 72, 73, 74, 75 };
    KelMidiMapPanel panel (36, 35, stepFx, &opener, MidiOctaveNumbering::middleC3);
    panel.setBounds (0, 0, 1024, 294);

    const auto before = savedSetting ("midiptrnnote");
    // Id 49 is note 48. With no editor above it the panel has nowhere to store the note, yet it
    // must still report to its opener.
    panel.getSelector (0).setSelectedId (49, juce::sendNotificationSync);
    panel.timerCallback (KelMidiMapPanel::applyTimer);
    EXPECT_EQ (savedSetting ("midiptrnnote"), before);
    // If the file already held "48", the comparison above would pass even after a write.
    EXPECT_NE (before, "48");
    ASSERT_TRUE (testhelpers::runMessageLoopUntil ([&] { return ! opener.received.isEmpty(); }, 5000));
    EXPECT_EQ (opener.received[0], 1000);
}
