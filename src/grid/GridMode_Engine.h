#pragma once

#include <juce_data_structures/juce_data_structures.h>

// The grid-mode engine. This version never renders the grid mode; the engine
// only keeps its handles on the model tree and its track sounds in step with
// the units.
class GridMode_Engine
{
public:
    void setModelTree (juce::ValueTree root);
    void loadTrackSample (int track);

private:
    juce::CachedValue<juce::String> gridTreeHandle;
    juce::CachedValue<juce::String> focusedTrackHandle;
};
