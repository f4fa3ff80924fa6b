#pragma once

#include "model/ModelOwner.h"

#include <juce_core/juce_core.h>

namespace testhelpers
{
// An owner for a data model on its own: no parameters, no restore phase, and
// requests and editor commands go nowhere.
struct StubModelOwner : ModelOwner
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
} // namespace testhelpers
