#pragma once

// Helpers for the lane tests: a processor for the data model, a state root of
// its own whose step tree starts empty (so every key a panel needs is written
// by the panel), and the key names of a track's lanes.

#include "gui/editor/EditorTestHelpers.h"
#include "gui/lanes/PrmLaneUnit.h"
#include "gui/lanes/PrmStepMenuPanel.h"
#include "gui/lanes/PrmStepPlyFxBtnPanel.h"
#include "gui/lanes/StepMode_StepPrmLane.h"
#include "gui/look/KelEditorLook.h"
#include "gui/step/StepTestHelpers.h"

#include <vector>

namespace lanetest
{
using steptest::deliverPendingMessages;

inline juce::String laneKey (int track, int lane, const juce::String& tail)
{
    return prmlane::keyPrefix (track, lane) + tail;
}

inline juce::String stepKey (int track, int lane, const char* suffix, int step)
{
    return laneKey (track, lane, suffix) + juce::String (10 + step);
}

// Counts the property writes that reach a tree's listeners.
struct LaneWriteCounter : juce::ValueTree::Listener
{
    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier& id) override { written.add (id.toString()); }
    juce::StringArray written;
};

struct LaneFixture : ::testing::Test
{
    LaneFixture() { root.appendChild (juce::ValueTree ("stepmodetree"), nullptr); }

    juce::ValueTree steps() { return root.getChildWithName ("stepmodetree"); }
    double number (const juce::String& key) { return (double) steps().getProperty (key); }
    MasterData& model() { return *processor.masterData; }

    void lockSteps (std::initializer_list<int> locked)
    {
        for (int i = 0; i < 16; ++i)
            model().stepMode.samplerData.stepLocks[(size_t) i] = false;
        for (int s : locked)
            model().stepMode.samplerData.stepLocks[(size_t) s] = true;
    }

    KelEditorLook look;
    editortest::CleanSettings cleanSettings;
    TembrixAudioProcessor processor;
    juce::ValueTree root { "mastertree" };
};

// A lane area that keeps every command it hears and then handles it.
struct RecordingLaneArea : StepMode_StepPrmLane
{
    using StepMode_StepPrmLane::StepMode_StepPrmLane;

    void handleCommandMessage (int commandId) override
    {
        heard.push_back (commandId);
        StepMode_StepPrmLane::handleCommandMessage (commandId);
    }

    std::vector<int> heard;
};
} // namespace lanetest
