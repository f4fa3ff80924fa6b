/*
 * Takes changes of the state tree and sends each to its record. The first letter of a property
 * name is tried first: some keys are handled or dropped here, effect orders are read as text, and
 * the rest go on to route. Delayed work runs from one-shot timers. Attaching a tree reads none of
 * its values; the records follow when a load or a change comes.
 */
#include "model/MasterData.h"

#include "model/ModelValues.h"

MasterData::MasterData (ModelOwner& o, juce::UndoManager& um)
    : KelDataModelBase (&um), gridSeqData (&um), owner (o)
{
}

MasterData::~MasterData()
{
    if (rootTree.isValid())
        rootTree.removeListener (this);

    stopTimer (gridFocusTimer);
    stopTimer (fxOrderTimer);
    stopTimer (loadFromTreeTimer);
}

void MasterData::setModelTree (juce::ValueTree root)
{
    if (rootTree.isValid())
        rootTree.removeListener (this);

    rootTree = root;
    // JUCE ties a listener to the ValueTree object it was added to, so it goes on the member; the
    // parameter is gone on return.
    rootTree.addListener (this);
    stepMode.samplerData.setRootTree (root);
    gridSeqData.setRootTree (root);
}

void MasterData::scheduleLoadFromTree()
{
    startModelTimer (loadFromTreeTimer, 10);
}

void MasterData::loadScheduledNow()
{
    if (! isTimerRunning (loadFromTreeTimer))
        return;

    // Stopped first, so that the timer does not run the same load a second time.
    stopTimer (loadFromTreeTimer);
    loadModelFromTree();
}

void MasterData::startModelTimer (int timerId, int intervalMs)
{
    // Only tree keys start these timers, and only the message thread changes
    // the tree (the owner hands a host thread's restore over to it).
    startTimer (timerId, intervalMs);
}

void MasterData::valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property)
{
    const ModelKey key (property.toString());
    const float value = ModelValues::propertyAsFloat (tree[property]);

    switch (key.at (0))
    {
        case 'D':
            pendingGridTrack = juce::jlimit (0, ModelLimits::numGridTracks - 1, key.at (2) - 'A');
            startModelTimer (gridFocusTimer, 5);
            return;

        case 'E':
            return;

        case 'F':
            // NaN would defeat the comparisons that keep the range from inverting, so only finite
            // values get through.
            if (const int t = key.gridTrackAt (2); t >= 0 && std::isfinite (value))
            {
                if (key.at (4) == 'a')
                    gridTracks[(size_t) t].setRangeLow (value);
                else if (key.at (4) == 'b')
                    gridTracks[(size_t) t].setRangeHigh (value);
            }
            return;

        case 'Y':
            gridSeqData.parameterChanged (property.toString(), value);
            return;

        default:
            break;
    }

    if (key.at (4) == 'Z')
    {
        // An effect order is text, so it is read from the tree again instead of taken from value.
        if (const int t = key.gridTrackAt (2); t >= 0 && key.at (6) == 'a')
            gridTracks[(size_t) t].fxData.setFxOrder (tree[property].toString());
        return;
    }

    route (property.toString(), value, false);
}

void MasterData::timerCallback (int timerId)
{
    stopTimer (timerId);

    switch (timerId)
    {
        case gridFocusTimer:    focusedGridTrack = pendingGridTrack.load(); break;
        case fxOrderTimer:      applyPendingFxOrder(); break;
        case loadFromTreeTimer: loadModelFromTree(); break;
        default:                break;
    }
}

void MasterData::applyPendingFxOrder()
{
    const int tracks = pendingFxOrderTracks.load();
    pendingFxOrderTracks = 0;

    const auto live = rootTree.getChildWithName ("stepmodetree");

    for (int t = 0; t < ModelLimits::numTracks; ++t)
    {
        const juce::Identifier key (ModelKeys::fxOrderKey (t));
        // Bit t stands for track t, so changes on tracks 0 and 2 give 5. The order goes to the
        // pattern current now, and a track without the key keeps its order.
        if ((tracks & (1 << t)) != 0 && live.hasProperty (key))
            stepMode.samplerData.track (t, stepMode.currentPattern()).fxData.setFxOrder (live[key].toString());
    }
}
