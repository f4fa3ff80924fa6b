#pragma once

#include "gui/editor/KelMidiMapPanel.h"
#include "gui/look/KelCLAF_ConnectButton.h"
#include "gui/look/KelCLAF_FlatButton.h"
#include "gui/look/KelCLAF_FlatMenu.h"
#include "gui/look/KelCLAF_MidiMapLooks.h"
#include "gui/look/KelCLAF_SizeBox.h"
#include "gui/look/KelCLAF_TextLabelLooks.h"
#include "gui/step/ChainerStepPanel.h"
#include "gui/step/MidiMapButton.h"
#include "gui/step/PatternBankButton.h"
#include "gui/widgets/KelGuiBase.h"
#include "gui/widgets/KelTreeBinder.h"
#include "gui/widgets/SnapButtonBase.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

class MasterData;

// "A-1" to "D-8" for the pattern indices 0 to 31 (bank × 8 + pattern);
// other indices are held to that range.
juce::String stepPatternName (int patternIndex);

// The pattern the step sequencer plays as the strip names it: the pattern
// MIDI triggered when there is one (0 or more), else the selected one; held
// to 0..31 either way.
int playingPatternIndex (int midiTriggeredPattern, int selectedPattern) noexcept;

// The 32 pattern-trigger notes from `firstNote`: its name, " ~ " and the name
// of the note 32 semitones up (the first one outside the window), at most
// 127. The note is held to 0..127.
juce::String triggerRangeText (int firstNote, MidiOctaveNumbering numbering);

//==============================================================================
// The strip at the top of the step-mode panel: the title, the bank and
// pattern buttons and the MIDI-trigger switch, then one of two sections:
// - MIDI triggering off: the pattern chainer (switch, step increment, chain
//   length and the sixteen chain steps);
// - MIDI triggering on: the trigger mode, the pattern playing, the trigger
//   and stop notes, "MIDI MAP", "Disp Sync" and "Manual Start".
// Host parameters are written through attachments; the four switches of the
// MIDI section are "stepmodetree" flags, written without undo.
class GridPatternPanel : public KelGuiBase,
                         public PatternBankSource,
                         public juce::MultiTimer
{
public:
    enum TimerId { labelTimer = 0, watchdogTimer = 1 };
    static constexpr int labelIntervalMs = 50, watchdogIntervalMs = 500;
    static constexpr int refreshNotesCommand = 1000;

    // modeFlag 1: the step-mode form, the only one this program shows.
    explicit GridPatternPanel (MasterData& model, int modeFlag = 1);
    ~GridPatternPanel() override;

    // Attaches the controls to their host parameters; called once, right
    // after construction.
    void attachParameters (juce::AudioProcessorValueTreeState& parameters);

    // Binds the four switches to a (new) model root and shows the section
    // its stored MIDI-trigger flags choose.
    void setModelTree (juce::ValueTree model);

    void resized() override;
    // 1000: the MIDI trigger notes changed; the note texts follow.
    void handleCommandMessage (int commandId) override;
    void timerCallback (int timerId) override;

    // PatternBankSource: the bank the pattern buttons' edit menu acts in.
    int getCurrentBank() const override { return bankButtons.getCurrentIndex(); }

    // The chainer's controls follow its switch.
    void updateChainerControls();
    // The section follows the MIDI-trigger switch and the trigger mode.
    void updateMidiTrigControls();
    // Re-reads the trigger and stop notes from the settings (needs an editor
    // above the panel).
    void refreshMidiNoteTexts();
    // Opens the MIDI map at the "MIDI MAP" button; null outside an editor.
    juce::CallOutBox* openMidiMapPanel();

    bool isMidiTriggerSectionShown() const noexcept { return midiTrigSwitch.getToggleState(); }
    const juce::String& getTriggerRangeText() const noexcept { return triggerRangeCaption; }
    const juce::String& getStopNoteText() const noexcept { return stopNoteCaption; }
    juce::Rectangle<float> getTriggerRangeBox() const noexcept { return triggerRangeBox; }
    juce::Rectangle<float> getStopNoteBox() const noexcept { return stopNoteBox; }

    const int mode;

private:
    juce::SharedResourcePointer<KelCLAF_FlatButton> flatButtonLook;
    juce::SharedResourcePointer<KelCLAF_FlatMenu> flatMenuLook;
    juce::SharedResourcePointer<KelCLAF_SizeBox> sizeBoxLook;
    juce::SharedResourcePointer<KelCLAF_TrigPtrnLabel> trigLabelLook;
    juce::SharedResourcePointer<KelCLAF_PopButton> popButtonLook;
    juce::SharedResourcePointer<KelCLAF_ChoiseButton3> choiceLook;
    juce::SharedResourcePointer<KelTreeBinder> binder;

    juce::Rectangle<float> triggerRangeBox, stopNoteBox;
    juce::String triggerRangeCaption, stopNoteCaption;

public:
    juce::DrawablePath titlePath, triggerRangePath, stopNotePath;
    PatternBankButton bankButtons;
    PatternButton patternButtons;
    AniButton chainerSwitch, midiTrigSwitch, dispSyncButton, manualStartButton;
    AniCombo stepIncrementCombo;
    ChainerStepPanel chainerPanel;
    AniSlider chainLengthKnob;
    juce::Label playingPatternLabel;
    MidiMapButton midiMapButton;
    juce::TextButton triggerModeButton;

private:
    void layOutChainerSection (int x, int& rest, int ht, juce::GlyphArrangement& titles);
    void layOutMidiTriggerSection (int x, int& rest, int ht, juce::GlyphArrangement& titles);

    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> chainLengthAttachment;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment> chainerAttachment;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ComboBoxAttachment> stepIncrementAttachment;

    MasterData& model;
    juce::ValueTree modelTree;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GridPatternPanel)
};
