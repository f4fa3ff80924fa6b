/*
 * Copies one of the 32 grid patterns onto another inside the model tree, then has the in-memory
 * grid data rebuilt and requests a notice from the owner. The tree edits come first because the
 * rebuild reads its values from the tree. They bypass the undo history.
 */
#include "model/PatternActions.h"

namespace
{
// Makes the node `type` + (destination + 1) under `parent` equal to the node
// `type` + (source + 1): same properties, or absent when the source is.
void copyPatternNode (juce::ValueTree parent, const juce::String& type, int source, int destination)
{
    // Patterns count from 0 and node names from 1, so source 4 with type "ptrntree" reads
    // "ptrntree5".
    const auto from = parent.getChildWithName (type + juce::String (source + 1));
    auto to = parent.getChildWithName (type + juce::String (destination + 1));

    if (! to.isValid())
    {
        to = juce::ValueTree (type + juce::String (destination + 1));
        parent.appendChild (to, nullptr);
    }

    // The two handles compare equal when source and destination are the same node, and then there
    // is nothing to copy.
    if (! from.isValid())
        parent.removeChild (to, nullptr);
    else if (from != to)
        to.copyPropertiesFrom (from, nullptr);
}
} // namespace

void PatternActions::copyGridPattern (int source, int destination)
{
    constexpr int numPatterns = 32;
    if (! juce::isPositiveAndBelow (source, numPatterns) || ! juce::isPositiveAndBelow (destination, numPatterns))
        return;

    const auto gridTree = modelTree().getChildWithName ("gridtree");
    const auto stepTree = gridTree.getChildWithName ("gridsteptree");
    const auto blockTree = gridTree.getChildWithName ("gridptrnmaintree");

    const auto forEachTrack = [&] (const char* type)
    {
        for (int n = 1; n <= ModelLimits::numGridTracks; ++n)
            if (const auto track = stepTree.getChildWithName ("trktree" + juce::String (n)); track.isValid())
                copyPatternNode (track, type, source, destination);
    };

    forEachTrack ("dirsizetree");
    if (blockTree.isValid())
        copyPatternNode (blockTree, "gridptrn", source, destination);
    forEachTrack ("ptrntree");

    model.gridSeqData.rebuildGridSteps();
    model.rebuildGridTracks();
    owner.request (ModelOwner::Request::gridCopyNotice);
}
