#include "gui/lanes/StepMode_StepPrmLane.h"

namespace
{
constexpr int prmLanePageWidth = 928;
} // namespace

StepMode_StepPrmLane::StepMode_StepPrmLane (int trackIndex, MasterData&) : track (juce::jlimit (0, 4, trackIndex))
{
    addAndMakeVisible (tabRow);
}

StepMode_StepPrmLane::~StepMode_StepPrmLane() = default;

void StepMode_StepPrmLane::setTree (juce::ValueTree root)
{
    tree = root;
    tabRow.setModelTree (root);
}

void StepMode_StepPrmLane::handleCommandMessage (int commandId)
{
    if (commandId == 3001)
        tabRow.setSelectedTab (track + 1);
    else if (commandId == 5000)
        tabRow.setSelectedTab (0);
}

void StepMode_StepPrmLane::resized()
{
    const int w = getWidth(), h = getHeight();
    const int L = w - juce::jmin (prmLanePageWidth, w);
    const int r = juce::jmax (h - 2, 0);

    tabRow.setBounds (0, 1, juce::jmax (L - 3, 0), juce::jmin (20, r));
}
