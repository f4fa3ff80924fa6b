#pragma once

#include <juce_data_structures/juce_data_structures.h>

// Base of the data-model blocks: each hears the state tree and, through
// parameterChanged, the host parameters and the tree keys routed to it.
class KelDataModelBase : public juce::ValueTree::Listener
{
public:
    explicit KelDataModelBase (juce::UndoManager* um) : undoManager (um) {}
    ~KelDataModelBase() override = default;

    virtual void parameterChanged (const juce::String& id, float value) { juce::ignoreUnused (id, value); }

protected:
    juce::CriticalSection lock;
    juce::UndoManager* undoManager = nullptr;

    JUCE_DECLARE_NON_COPYABLE (KelDataModelBase)
};
