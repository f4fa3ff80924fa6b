/*
 * Carries grid keys into the grid track records and the grid patterns, for single changes as well
 * as for a whole restored tree. The routing methods take the track from the key and drop the key
 * when it names none; direction, size, mute and solo go to the current pattern, the rest to the
 * track. After a restore, rebuildGridTrackSettings replays stored properties through
 * valueTreePropertyChanged, the path live changes take, and then rebuildGridTracks reads the
 * per-pattern values straight from their nodes.
 */
#include "model/MasterData.h"

#include "model/ModelValues.h"

using namespace ModelValues;

void MasterData::routeGridTrack (const ModelKey& key, float value)
{
    const int t = key.gridTrackAt (2);
    if (t < 0)
        return;

    auto& track = gridTracks[(size_t) t];
    auto& pattern = gridSeqData.patterns[(size_t) gridSeqData.currentPattern.load()];
    const char item = key.at (4);

    switch (item)
    {
        case 'a': pattern.dirSizeA[(size_t) t] = toInt (value); break;
        case 'b': pattern.dirSizeB[(size_t) t] = toInt (value); break;
        case 'c': pattern.trackMute[(size_t) t] = toFlag (value); break;

        case 'd':
            // A pattern has one solo track at most. Switching solo off counts only for the track
            // that holds it: after track 2 and then track 5 go on, an off for track 2 leaves 5 in
            // place.
            if (toFlag (value))
            {
                pattern.soloTrack = t;
                gridSoloChanged = true;
            }
            else if (pattern.soloTrack == t)
            {
                pattern.soloTrack = -1;
            }
            break;

        case 'j': track.paramJ = toInt (value); break;
        case 's': track.paramS = toInt (value); break;
        case 'v': track.flagV = toFlag (value); break;
        case 't': track.flagT = toFlag (value); break;
        case 'u': track.flagU = toFlag (value); break;

        default:
            if (auto* parameter = track.modulatedParameter (item))
                parameter->setFromId (key, value);
            break;
    }
}

void MasterData::routeGridModSource (const ModelKey& key, float value)
{
    const int t = key.gridTrackAt (2);
    if (t < 0)
        return;

    const char source = key.at (4);
    const char item = key.at (6);

    if (auto* record = gridTracks[(size_t) t].modSource (source))
    {
        record->set (item, value);

        // The LFOs' item "e" and the sample-and-holds' item "d" change where
        // the modulation goes.
        if (((source == 'B' || source == 'C') && item == 'e') || ((source == 'F' || source == 'G') && item == 'd'))
            modRoutingChanged = true;
    }
}

void MasterData::routeGridEffect (const ModelKey& key, float value)
{
    const int t = key.gridTrackAt (2);
    if (t < 0)
        return;

    auto& fx = gridTracks[(size_t) t].fxData;
    const char item = key.at (6);
    const bool flag = toFlag (value);

    // An item before the first letter or past the end of the array gives an index that is dropped
    // here, so callers can subtract without checking.
    const auto setModulated = [&] (auto& values, int index)
    {
        if (juce::isPositiveAndBelow (index, (int) values.size()))
            values[(size_t) index].setFromId (key, value);
    };

    switch (key.at (4))
    {
        case 'A':
            if (item == 'a') fx.tiltOn = flag;
            else setModulated (fx.tilt, item - 'b');
            break;

        case 'B':
            // The switch 'h' sits among the value letters and must be caught first, or it would
            // count as index 6.
            if (item == 'a') fx.compOn = flag;
            else if (item == 'h') fx.compMakeup = flag;
            else setModulated (fx.comp, item - 'b');
            break;

        // Items 'e' to 'h' map to indexes 0 to 3, and 'c' and 'd' to 4 and 5: 'g' gives 2, and 'd'
        // gives 4 + 1 = 5.
        case 'C':
            // The grid lofi stores its values in another order than its keys.
            if (item == 'a') fx.lofiOn = flag;
            else if (item == 'b') fx.lofiType = toInt (value);
            else if (item >= 'e' && item <= 'h') setModulated (fx.lofi, item - 'e');
            else if (item == 'c' || item == 'd') setModulated (fx.lofi, 4 + item - 'c');
            break;

        case 'D':
            if (item == 'a') fx.ringOn = flag;
            else setModulated (fx.ring, item - 'b');
            break;

        case 'E':
            setModulated (fx.sends, item - 'a');
            break;

        default:
            break;
    }
}

//==============================================================================
void MasterData::rebuildGridTracks()
{
    const auto stepTree = rootTree.getChildWithName ("gridtree").getChildWithName ("gridsteptree");
    auto& patterns = gridSeqData.patterns;

    for (int t = 0; t < ModelLimits::numGridTracks; ++t)
    {
        const auto trackTree = stepTree.getChildWithName ("trktree" + juce::String (t + 1));
        const juce::String letter = juce::String::charToString ((juce::juce_wchar) ('A' + t));
        const auto key = [&] (char item) { return juce::Identifier ("A_" + letter + "_" + juce::String::charToString (item)); };

        for (int p = 0; p < (int) patterns.size(); ++p)
        {
            // The solo is cleared on the first track's pass, before the node check, so a pattern
            // with no stored solo ends at -1. If several tracks are stored as solo, the last one
            // wins. Direction, size and mute keep their old values when the node is missing.
            auto& pattern = patterns[(size_t) p];
            if (t == 0)
                pattern.soloTrack = -1;

            const auto node = trackTree.getChildWithName ("dirsizetree" + juce::String (p + 1));
            if (! node.isValid())
                continue;

            pattern.dirSizeA[(size_t) t] = toInt (readReal (node, key ('a'), 15.0f));
            pattern.dirSizeB[(size_t) t] = toInt (readReal (node, key ('b'), 0.0f));
            pattern.trackMute[(size_t) t] = toInt (readReal (node, key ('c'), 0.0f)) != 0;
            if (toInt (readReal (node, key ('d'), 0.0f)) == 1)
                pattern.soloTrack = t;
        }
    }
}

void MasterData::replayProperties (juce::ValueTree tree)
{
    // An invalid tree has no properties, so a missing node replays nothing. The handler is called
    // directly: the tree itself does not change and its other listeners hear nothing.
    for (int i = 0; i < tree.getNumProperties(); ++i)
        valueTreePropertyChanged (tree, tree.getPropertyName (i));
}

void MasterData::rebuildGridTrackSettings()
{
    const auto gridTree = rootTree.getChildWithName ("gridtree");
    const auto settingTree = gridTree.getChildWithName ("gridtrksettingtree");
    const auto stepTree = gridTree.getChildWithName ("gridsteptree");

    for (int n = 1; n <= ModelLimits::numGridTracks; ++n)
    {
        const auto number = juce::String (n);
        const juce::String letter = juce::String::charToString ((juce::juce_wchar) ('A' + n - 1));

        if (const auto range = settingTree.getChildWithName ("trktree" + number); range.isValid())
        {
            const float low = readReal (range, juce::Identifier ("F_" + letter + "_a"), 0.0f);
            const float high = readReal (range, juce::Identifier ("F_" + letter + "_b"), 1.0f);
            // Both ends are written straight to the fields, because the setters let the later end
            // win: a stored 0.6 and 0.4 become 0.6 and 0.6 here, whereas setRangeHigh would pull
            // the low end down to 0.4.
            auto& track = gridTracks[(size_t) (n - 1)];
            track.rangeLow = low;
            track.rangeHigh = juce::jmax (low, high);
        }

        replayProperties (settingTree.getChildWithName ("modtree" + number));
        replayProperties (settingTree.getChildWithName ("prmtree" + number));

        const auto steps = stepTree.getChildWithName ("trktree" + number);
        replayProperties (steps);
        for (const auto& child : steps)
            replayProperties (child);
    }

    // This must come last. Routing writes direction, size, mute and solo to the current pattern
    // whichever node they came from, and this read gives each pattern the values of its own node.
    rebuildGridTracks();
}
