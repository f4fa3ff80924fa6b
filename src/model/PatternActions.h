#pragma once

#include "model/MasterData.h"
#include "model/ModelOwner.h"

// The step and grid pattern operations: switch, clear, copy and paste,
// rotate and reset. Message thread only. They write the state tree without
// the undo manager, so they cannot be undone and leave the undo history alone,
// and they end with the current pattern's records equal to the tree.
class PatternActions
{
public:
    PatternActions (MasterData& model, ModelOwner& owner);

    // Stores the live values into `oldPattern` and loads `newPattern`, which
    // must be the current pattern.
    void switchStepPattern (int newPattern, int oldPattern);
    void clearStepPattern (int pattern);
    void copyStepPattern (int source, int destination);
    void rotateTrackSteps (int track, int direction);     // 0 left, 1 right
    void resetTrackSteps (int track, const bool keep[16]);
    void copyGridPattern (int source, int destination);

    // The step track whose steps were rotated last; the editor refreshes its row.
    int lastEditedTrack = 0;

private:
    juce::ValueTree modelTree() const { return model.getModelTree(); }

    MasterData& model;
    ModelOwner& owner;

    JUCE_DECLARE_NON_COPYABLE (PatternActions)
};
