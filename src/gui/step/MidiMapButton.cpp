#include "gui/step/MidiMapButton.h"

#include "gui/editor/EditorAccess.h"

void MidiMapButton::handleCommandMessage (int commandId)
{
    if (commandId == notesChangedCommand && onNotesChanged != nullptr)
        onNotesChanged();
}

juce::CallOutBox* MidiMapButton::openMidiMap()
{
    auto* editor = findEditorAbove (*this);

    if (editor == nullptr)
        return nullptr;

    // The editor reads the notes from the settings and holds each to 0..127.
    mapBox = &editor->showMidiMapPanel (*this);
    return mapBox.getComponent();
}
