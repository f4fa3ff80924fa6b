#pragma once

#include <juce_data_structures/juce_data_structures.h>

// The skeleton of the model tree as a fresh instance holds it: the slicer
// units, the grid-mode trees (kept and saved, not run), and the empty
// step-mode trees that the controls and pattern operations fill.
namespace ModelTreeLayout
{
    juce::ValueTree createModelTree();
}
