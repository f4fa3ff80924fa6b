#pragma once

#include "gui/editor/KelMidiMapPanel.h"
#include "gui/look/KelCLAF_StpFxLooks.h"
#include "gui/widgets/KelGuiBase.h"

#include <array>

class MasterData;

// The four step-effect trigger pads that stand in for the step-effect rows
// while MIDI notes switch the slots: each names its slot's note and lights
// while the host holds it. The pads only display; clicks pass through them.
// The held notes are polled only while the strip is on screen and the MIDI
// control is on.
class StpFxTrigPanel : public KelGuiBase,
                       public juce::MultiTimer
{
public:
    static constexpr int numPads = 4;

    enum TimerId
    {
        pollTimer = 0,
        watchTimer = 1
    };

    static constexpr int pollIntervalMs = 45;
    static constexpr int watchIntervalMs = 500;
    static constexpr int notesFromProcessorDelayMs = 300;

    explicit StpFxTrigPanel (MasterData& model);
    ~StpFxTrigPanel() override;

    // The pads name these notes, each held to 0..127, in the host's octave
    // numbering.
    void setTriggerNotes (const std::array<int, numPads>& notes);
    const std::array<int, numPads>& getTriggerNotes() const noexcept { return triggerNotes; }

    // Which octave numbering the pad texts follow; inside an editor it is
    // taken from the host the processor runs in.
    void setOctaveNumbering (MidiOctaveNumbering);

    // One poll: each pad follows its slot's held note.
    void followHeldNotes();

    void resized() override;
    void visibilityChanged() override;
    void timerCallback (int timerId) override;

    juce::TextButton& getPad (int i) { return pads[(size_t) juce::jlimit (0, numPads - 1, i)]; }

private:
    void watchPolling();
    void takeNotesFromProcessor();

    juce::SharedResourcePointer<KelCLAF_StpFxTrigButton> look;
    std::array<juce::TextButton, numPads> pads;
    std::array<int, numPads> triggerNotes { { -1, -1, -1, -1 } };
    MidiOctaveNumbering numbering = octaveNumberingForThisHost();
    MasterData& model;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StpFxTrigPanel)
};
