#include "gui/step/GridPatternPanel.h"

GridPatternPanel::GridPatternPanel (MasterData&, int) {}

GridPatternPanel::~GridPatternPanel() = default;

void GridPatternPanel::attachParameters (juce::AudioProcessorValueTreeState&) {}

void GridPatternPanel::setModelTree (juce::ValueTree root)
{
    modelTree = root;
}
