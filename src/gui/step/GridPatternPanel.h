#pragma once

#include "gui/widgets/KelGuiBase.h"

#include <juce_audio_processors/juce_audio_processors.h>

class MasterData;

// The strip at the top of the step-mode panel: pattern banks and patterns,
// the pattern chainer and the MIDI pattern-trigger settings.
class GridPatternPanel : public KelGuiBase
{
public:
    // modeFlag 1: the step-mode form, the only one this program shows.
    explicit GridPatternPanel (MasterData& model, int modeFlag = 1);
    ~GridPatternPanel() override;

    // Attaches the controls to their host parameters; called once, right
    // after construction.
    void attachParameters (juce::AudioProcessorValueTreeState& parameters);

    // Binds the panel to a (new) model root.
    void setModelTree (juce::ValueTree model);

private:
    juce::ValueTree modelTree;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GridPatternPanel)
};
