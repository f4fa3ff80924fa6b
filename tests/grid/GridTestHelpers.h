/*
 * Sets up a MasterData on its own for tests, with a stub owner and an undo manager, and gives them
 * short ways to fill in modulation fields and source settings.
 */
#pragma once

#include "model/StubModelOwner.h"

#include "model/MasterData.h"
#include "model/ModelOwner.h"

#include <juce_data_structures/juce_data_structures.h>

namespace gridtest
{
using StubOwner = testhelpers::StubModelOwner;

struct Model
{
    StubOwner owner;
    juce::UndoManager undo;
    // Built from owner and undo, so it must stay declared after them.
    MasterData md { owner, undo };
};

// Sets a field's modulation the way the data model does.
inline void modulate (ModulatedValue& field, int source1, float depth1, int source2 = 0, float depth2 = 0.0f)
{
    field.source1 = source1;
    field.amount1 = depth1;
    field.source2 = source2;
    field.amount2 = depth2;
    field.updateModulated();
}

inline void setSource (GridModSource& source, std::initializer_list<std::pair<char, float>> items)
{
    for (const auto& [item, value] : items)
        source.set (item, value);
}
} // namespace gridtest
