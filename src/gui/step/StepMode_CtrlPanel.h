#pragma once

#include "gui/widgets/KelGuiBase.h"

#include <juce_audio_processors/juce_audio_processors.h>

class MasterData;

// The strip above the mixer: the step-effect MIDI block, the clock block and
// the track voice block.
class StepMode_CtrlPanel : public KelGuiBase
{
public:
    StepMode_CtrlPanel (juce::AudioProcessorValueTreeState& parameters, MasterData& model);
    ~StepMode_CtrlPanel() override;

    // Binds the panel to a (new) model root.
    void setModelTree (juce::ValueTree model);

    // The step-effect MIDI block shows only while the centre tabs show the
    // step-effect panel; the main panel tells it whenever the edit track
    // changes.
    void showStepFxMidiBlock (bool stepFxTabShown);

private:
    juce::ValueTree modelTree;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StepMode_CtrlPanel)
};
