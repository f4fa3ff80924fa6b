#include "gui/lanes/FxPanel.h"

namespace
{
constexpr int fxPanelStepAreaWidth = 928;
} // namespace

FxPanel::FxPanel (MasterData&)
{
    addAndMakeVisible (centreTabs);
}

FxPanel::~FxPanel() = default;

void FxPanel::setTree (juce::ValueTree state)
{
    tree = state;
    centreTabs.setModelTree (state);
}

void FxPanel::setTriggerNotes (const std::array<int, 4>& notes)
{
    triggerNotes = notes;
}

void FxPanel::setStepFxMidiMode (bool on)
{
    stepFxMidiMode = on;
}

void FxPanel::handleCommandMessage (int commandId)
{
    if (commandId == 5000)
        centreTabs.setSelectedTab (0);
}

void FxPanel::resized()
{
    const int W = getWidth(), H = getHeight();
    const int L = W - juce::jmin (W, fxPanelStepAreaWidth);

    centreTabs.setBounds (0, 1, juce::jmax (0, L - 3), juce::jmax (0, juce::jmin (H - 2, 20)));
}
