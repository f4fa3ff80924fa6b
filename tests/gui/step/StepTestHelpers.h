#pragma once

// Helpers for the step-mode panel tests: a processor with a step-mode panel
// built on it, and a component that records the commands posted to it.

#include "gui/editor/EditorTestHelpers.h"
#include "gui/step/StepMode_MainPanel.h"

#include <functional>
#include <memory>
#include <vector>

namespace steptest
{
using testhelpers::deliverPendingMessages;
using testhelpers::runUntilEarlierTimersFired;

// Delivers every message posted before this call and, the moment the last of
// them has been heard, runs `atThatMoment`: before anything posted later,
// such as the first tick of a timer those messages started, which a busy
// machine may otherwise deliver before a check made after the loop returns.
// False when the messages were not delivered within five seconds.
inline bool deliverPendingMessagesThen (std::function<void()> atThatMoment)
{
    auto delivered = std::make_shared<bool> (false);
    juce::MessageManager::callAsync ([delivered, check = std::move (atThatMoment)]
    {
        check();
        *delivered = true;
    });
    return testhelpers::runMessageLoopUntil ([delivered] { return *delivered; }, 5000);
}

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
