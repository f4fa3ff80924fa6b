#include "gui/lanes/QuickPanel.h"

QuickPanel::QuickPanel (int trackIndex, MasterData&) : track (juce::jlimit (0, 4, trackIndex)) {}

QuickPanel::~QuickPanel() = default;

void QuickPanel::setTree (juce::ValueTree root)
{
    tree = root;
}

void QuickPanel::handleCommandMessage (int) {}
