#pragma once

// Helpers for the step-mode panel tests: a processor with a step-mode panel
// built on it, and a component that records the commands posted to it.

#include "gui/editor/EditorTestHelpers.h"
#include "gui/step/StepMode_MainPanel.h"

#include <vector>

namespace steptest
{
using testhelpers::deliverPendingMessages;

// Stands in for a tab content and keeps every command it hears.
struct CommandRecorder : juce::Component
{
    void handleCommandMessage (int commandId) override { heard.push_back (commandId); }

    std::vector<int> heard;
};

// A step-mode panel over a processor, not yet bound to a tree.
struct StepPanelFixture : ::testing::Test
{
    juce::ValueTree stepTree() { return processor.modelTree.getChildWithName ("stepmodetree"); }

    // The six contents replaced by recorders (owned here); the first
    // setModelTree then adds no tab of its own.
    void installRecorders()
    {
        for (auto& r : recorders)
            panel.tabs.addTab (juce::String (panel.tabs.getNumTabs() + 1), juce::Colours::transparentBlack, &r, false);
    }

    KelEditorLook look;
    editortest::CleanSettings cleanSettings;
    TembrixAudioProcessor processor;
    std::array<CommandRecorder, StepMode_MainPanel::numTabs> recorders;
    StepMode_MainPanel panel { processor.valueTreeState, {}, *processor.masterData };
};
} // namespace steptest
