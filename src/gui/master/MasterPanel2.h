#pragma once

#include "gui/widgets/KelGuiBase.h"

#include <juce_audio_processors/juce_audio_processors.h>

class MasterData;

// The mixer of the step-mode panel: one strip per track and the send and
// master sections.
class MasterPanel2 : public KelGuiBase
{
public:
    MasterPanel2 (juce::AudioProcessorValueTreeState& parameters, MasterData& model);
    ~MasterPanel2() override;

    // Binds the mixer to a (new) model root.
    void setTree (juce::ValueTree model);

private:
    juce::ValueTree modelTree;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MasterPanel2)
};
