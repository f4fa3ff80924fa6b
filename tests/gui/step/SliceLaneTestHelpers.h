#pragma once

// Helpers for the track-row and step-slot tests: an editor bound to its
// processor's tree, with the rows and slots at hand, and a way to store and
// read a step's sample record.

#include "gui/step/StepTestHelpers.h"
#include "gui/widgets/WidgetTestHelpers.h"

namespace rowtest
{
inline const StepSampleClipboard unit4Record { 4, 0.9, 0.1, 0.2, 0.3 };   // unit, b, a, end, start
inline const StepSampleClipboard unit1Record { 1, 0.75, 0.25, 0.5, 0.0 };

struct RowsInEditor : editortest::EditorFixture
{
    void SetUp() override
    {
        EditorFixture::SetUp();

        // The processor binds its editor and ends its restore phase on timers
        // of its own, one and two seconds after it is made: on a busy machine
        // amid a test, rebinding the rows or switching a pattern under it.
        // Bound here instead, and past its start-up, as a user finds it.
        processor.stopTimer (TembrixAudioProcessor::editorBindingTimer);
        processor.stopTimer (TembrixAudioProcessor::restorePhaseTimer);
        processor.restorePhase = false;
        editor->handleCommandMessage (4000);
    }

    StepMode_MainPanel& stepPanel() { return editor->getMainPanel()->centerMainPanel.stepModePanel; }
    StepMode_SliceLane& lane() { return stepPanel().sliceLane; }
    SliceLaneUnit& row (int track) { return lane().getRow (track); }
    SliceLane_StepSamplePanel& slot (int track, int step) { return lane().getRow (track).getSlot (step); }
    juce::ValueTree steps() { return processor.modelTree.getChildWithName ("stepmodetree"); }

    // Stores a record for a step and lets its slot show it.
    void store (int track, int step, const StepSampleClipboard& record)
    {
        writeStepSample (steps(), StepSampleKeys (track, step), record);
        slot (track, step).refreshFromTree();
    }

    StepSampleClipboard stored (int track, int step) { return readStepSample (steps(), StepSampleKeys (track, step)); }

    // The six tab contents replaced by recorders, which keep every command.
    void installRecorders()
    {
        stepPanel().tabs.clearTabs();
        for (auto& r : recorders)
            stepPanel().tabs.addTab (juce::String (stepPanel().tabs.getNumTabs() + 1), juce::Colours::transparentBlack, &r, false);
    }

    std::array<steptest::CommandRecorder, StepMode_MainPanel::numTabs> recorders;
};
} // namespace rowtest
