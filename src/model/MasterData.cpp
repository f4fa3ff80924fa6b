#include "model/MasterData.h"

MasterData::MasterData (TembrixAudioProcessor& p, juce::UndoManager& um)
    : processor (p), undoManager (um)
{
}

MasterData::~MasterData() = default;

void MasterData::parameterChanged (const juce::String&, float) {}

void MasterData::setModelTree (juce::ValueTree root)
{
    modelTree = root;
}
