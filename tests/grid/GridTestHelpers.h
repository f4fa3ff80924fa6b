#pragma once

#include "model/MasterData.h"
#include "model/ModelOwner.h"

#include <juce_data_structures/juce_data_structures.h>

namespace gridtest
{
// The data model on its own, with an owner that has no parameters.
struct StubOwner : ModelOwner
{
    float getParameterValue (int) const override { return 0.0f; }
    void setParameterValue (int, float) override {}
    int numParameters() const noexcept override { return 0; }
    const juce::String& parameterId (int) const override { return id; }
    bool isRestorePhase() const noexcept override { return false; }
    void request (Request) noexcept override {}
    void postEditorCommand (int) override {}

    juce::String id;
};

struct Model
{
    StubOwner owner;
    juce::UndoManager undo;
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
