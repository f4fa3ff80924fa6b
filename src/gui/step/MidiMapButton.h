#pragma once

#include "gui/widgets/AniControls.h"

#include <functional>

// The "MIDI MAP" buttons of the step-mode strips. The MIDI map opens in a
// call-out pointing at the button that opened it and tells that button
// (command 1000) each time it has stored changed notes; the button passes
// the news on to whoever shows note names.
class MidiMapButton : public AniButton
{
public:
    static constexpr int notesChangedCommand = 1000;

    MidiMapButton() = default;

    void handleCommandMessage (int commandId) override;

    // Opens the MIDI map pointing at this button; null outside an editor.
    juce::CallOutBox* openMidiMap();
    juce::CallOutBox* getMapBox() const noexcept { return mapBox.getComponent(); }

    std::function<void()> onNotesChanged;

private:
    juce::Component::SafePointer<juce::CallOutBox> mapBox;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MidiMapButton)
};
