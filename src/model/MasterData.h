#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <array>
#include <atomic>

class TembrixAudioProcessor;

// The data model: the one writer of the flat per-pattern, per-track and
// per-step records that the engines read.
class MasterData
{
public:
    MasterData (TembrixAudioProcessor& processor, juce::UndoManager& undoManager);
    ~MasterData();

    // Runs on whatever thread changes the parameter, the audio thread among them.
    void parameterChanged (const juce::String& parameterId, float newValue);

    void setModelTree (juce::ValueTree root);

    TembrixAudioProcessor& processor;
    juce::UndoManager& undoManager;
    juce::ValueTree modelTree;

    // MIDI trigger notes: the pattern window is [first, end).
    std::atomic<int> midiPatternFirstNote { 36 };
    std::atomic<int> midiPatternEndNote { 68 };
    std::atomic<int> midiStopNote { 35 };
    std::array<std::atomic<int>, 4> stepFxNotes { { { 72 }, { 73 }, { 74 }, { 75 } } };
    std::atomic<int> midiSelectedPattern { -1 };

private:
    JUCE_DECLARE_NON_COPYABLE (MasterData)
};
