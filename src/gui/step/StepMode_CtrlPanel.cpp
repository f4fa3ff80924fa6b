#include "gui/step/StepMode_CtrlPanel.h"

StepMode_CtrlPanel::StepMode_CtrlPanel (juce::AudioProcessorValueTreeState&, MasterData&) {}

StepMode_CtrlPanel::~StepMode_CtrlPanel() = default;

void StepMode_CtrlPanel::setModelTree (juce::ValueTree root)
{
    modelTree = root;
}

void StepMode_CtrlPanel::showStepFxMidiBlock (bool) {}
