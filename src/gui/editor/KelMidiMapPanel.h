#pragma once

#include "core/PluginHostInfo.h"
#include "gui/look/KelCLAF_FlatMenu.h"
#include "gui/look/KelCLAF_TextLabelLooks.h"
#include "gui/widgets/KelGuiBase.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_audio_utils/juce_audio_utils.h>

#include <array>

//==============================================================================
// Hosts number their octaves differently; the names the user reads follow the
// host's own keyboard.
enum class MidiOctaveNumbering
{
    middleC5,   // note 60 is "C5", note 0 "C0"
    middleC4,   // note 60 is "C4", note 0 "-C1"
    middleC3    // note 60 is "C3", note 0 "-C2"
};

MidiOctaveNumbering octaveNumberingFor (const PluginHostInfo& host) noexcept;
// The numbering of the host this plug-in runs in.
MidiOctaveNumbering octaveNumberingForThisHost();

// "C3", "-C#1": a minus sign for a negative octave goes before the letter.
juce::String midiNoteName (int note, MidiOctaveNumbering numbering);

// The notes from the host that trigger patterns, stop them and hold the step
// effects; -1 leaves a step-effect key unassigned.
struct MidiTriggerNotes
{
    int patternNote = 36;
    int stopNote = 35;
    std::array<int, 4> stepFxNotes { -1, -1, -1, -1 };
};

//==============================================================================
// Lets the user choose the MIDI trigger notes: a 128-key keyboard with the
// current assignments drawn under it and six note selectors.
//
// The panel keeps the notes that are in force and changes only the one the
// user picks (plus the stop key when the pattern window would cover it), so a
// stored note that no selector can show is kept rather than lost. A change
// takes effect 100 ms after the last pick: the notes go into the settings
// file and the data model, and the opener receives command 1000. Closing the
// panel before then drops the change.
class KelMidiMapPanel : public KelGuiBase,
                        public juce::MultiTimer
{
public:
    enum Selector { patternSelector = 0, stopSelector = 1, firstStepFxSelector = 2, numSelectors = 6 };

    static constexpr int applyTimer = 0;
    static constexpr int applyDelayMs = 100;
    static constexpr int openerCommand = 1000;
    static constexpr int highestStopNote = 120;

    KelMidiMapPanel (int patternNote, int stopNote, const int stepFxNotes[4], juce::Component* opener,
                     MidiOctaveNumbering numbering = octaveNumberingForThisHost());
    ~KelMidiMapPanel() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void timerCallback (int timerId) override;

    const MidiTriggerNotes& getNotes() const noexcept { return notes; }

    juce::ComboBox& getSelector (int index) noexcept { return noteSelectors[(size_t) index]; }
    juce::Label& getCaption (int index) noexcept { return captions[(size_t) index]; }
    juce::MidiKeyboardComponent& getKeyboard() noexcept { return keyboard; }
    juce::Rectangle<int> getSelectorArea() const noexcept { return selectorArea; }
    juce::Rectangle<float> getNoteNameCell() const noexcept { return noteNameCell; }

private:
    void fillSelectors();
    void showNotes();
    void selectorChanged (int index);
    void apply();
    // Left edge of a key, relative to the first key, at the current key width.
    float keyStart (int note) const;
    float keyCentre (int note) const;
    void drawMarker (juce::Graphics&, int note, float legLength, const juce::String& text,
                     juce::Justification justification, float fontHeight);

    juce::MidiKeyboardState keyboardState;
    juce::MidiKeyboardComponent keyboard { keyboardState, juce::MidiKeyboardComponent::horizontalKeyboard };

    juce::SharedResourcePointer<KelCLAF_Label> captionLook;
    juce::SharedResourcePointer<KelCLAF_FlatMenu> menuLook;

    juce::Rectangle<int> selectorArea;
    juce::Rectangle<float> noteNameCell, patternBracket, markerRect;

    std::array<juce::Label, 3> captions;
    std::array<juce::ComboBox, numSelectors> noteSelectors;
    const juce::Colour backgroundColour { 0xff222433 };
    juce::Component::SafePointer<juce::Component> opener;

    MidiOctaveNumbering numbering;
    MidiTriggerNotes notes;
    // One bit per note the user changed since the last apply.
    juce::uint32 changedNotes = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KelMidiMapPanel)
};
