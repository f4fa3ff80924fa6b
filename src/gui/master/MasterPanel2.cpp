#include "gui/master/MasterPanel2.h"

MasterPanel2::MasterPanel2 (juce::AudioProcessorValueTreeState&, MasterData&) {}

MasterPanel2::~MasterPanel2() = default;

void MasterPanel2::setTree (juce::ValueTree root)
{
    modelTree = root;
}
