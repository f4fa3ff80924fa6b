#pragma once

#include "core/ParamTable.h"

#include <juce_audio_processors/juce_audio_processors.h>

// The part of the processor the host sees as parameters: the parameter set,
// the framework's parameter state with its undo manager and the model tree.
class KelParamBase : public juce::MultiTimer,
                     public juce::AudioProcessorValueTreeState::Listener,
                     public juce::ValueTree::Listener
{
public:
    explicit KelParamBase (juce::AudioProcessor& owner);
    ~KelParamBase() override;

    void timerCallback (int) override {}

    // Sets a parameter by index in its plain range, notifying the host. The
    // value is clamped and snapped to the parameter's range; a non-finite value
    // is ignored.
    void setParameterValue (int index, float plainValue);
    float getParameterValue (int index) const;

    // Registers this object as listener of every parameter, hands each default
    // to parameterChanged once, in index order, and builds the model tree.
    void initModelTrees();

    juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout() const;

    // "a.b.c" → a + b/10 + c/10^(digits of c + 1); the state stores it as a
    // number so older versions can be told apart.
    static double parseVersionNumber (const juce::String& version);

    ParamTable paramTable;
    juce::UndoManager undoManager;
    juce::AudioProcessorValueTreeState valueTreeState;
    juce::ValueTree modelTree;
    juce::StringArray parameterIds;
    const juce::String stateTypeName { "TEMBRIX" };

private:
    juce::RangedAudioParameter* parameterAt (int index) const;

    JUCE_DECLARE_NON_COPYABLE (KelParamBase)
};
