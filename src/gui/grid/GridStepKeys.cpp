/*
 * Turns lane, track, step and pattern numbers into the property names, tree nodes and display
 * texts of the step editor. A fixed table gives each lane its letter, range and captions, and the
 * key, range and text functions look their lane up there. The names address saved state, so
 * changing a letter or an offset would leave stored values unfound.
 */
#include "gui/grid/GridStepKeys.h"

#include <cmath>

namespace
{
// Velocity, chance, reverse, roll, tune, pan, cutoff, start, trigger delay, sends.
const std::array<gridstep::Lane, gridstep::numLanes> gridStepLanes { {
    { "Velocity",    "Velocity",   'M', 0.0, 1.0, 0.0, 0.79f, false, false },
    { "Chance",      "Chance",     'N', 0.0, 1.0, 0.0, 1.0f,  false, false },
    { "Reverse",     "Reverse",    'O', 0.0, 1.0, 0.0, 1.0f,  false, true },
    { "Roll",        "Roll",       'P', 0.0, 3.0, 1.0, 0.0f,  false, false },
    { "Tune",        "Tune",       'Q', -24.0, 24.0, 1.0, 0.0f, true, false },
    { "Pan",         "Pan",        'R', -1.0, 1.0, 0.0, 0.0f, true, false },
    { "Cutoff",      "Cutoff",     'S', 0.0, 1.0, 0.0, 1.0f,  false, false },
    { "Start Pos",   "Start Pos",  'T', 0.0, 1.0, 0.0, 0.0f,  false, false },
    { "Trig Delay",  "Delay",      'U', 0.0, 1.0, 0.0, 0.0f,  false, false },
    { "Send Delay",  "SendDelay",  'V', 0.0, 1.0, 0.0, 0.0f,  false, false },
    { "Send Reverb", "SendReverb", 'W', 0.0, 1.0, 0.0, 0.0f,  false, false },
} };

// Track 2 and letter Q give "Y_Q_C_"; valueKey adds the step plus 10, so step 5 of lane 4 is
// stored as "Y_Q_C_15".
juce::String gridStepKeyStem (char laneLetter, int track)
{
    return juce::String ("Y_") + juce::String::charToString ((juce::juce_wchar) laneLetter) + "_" + gridstep::trackLetter (track) + "_";
}

juce::String gridStepSignedWhole (double v)
{
    // Rounds down, not towards zero, so -25.5 reads "-26". Zero gets no sign, and negative numbers
    // bring their own.
    const auto n = (juce::int64) std::floor (v);
    return (v > 0.0 ? "+" : "") + juce::String (n);
}
} // namespace

namespace gridstep
{
const Lane& lane (int index) noexcept
{
    // An index out of range falls back to the first lane, so the reference is valid for any input.
    return gridStepLanes[(size_t) (juce::isPositiveAndBelow (index, numLanes) ? index : 0)];
}

juce::NormalisableRange<double> laneRange (int index)
{
    const auto& l = lane (index);
    return { l.minimum, l.maximum, l.interval };
}

juce::String trackLetter (int track)
{
    return juce::String::charToString ((juce::juce_wchar) ('A' + juce::jlimit (0, numTracks - 1, track)));
}

juce::Identifier valueKey (int laneIndex, int track, int step)
{
    return gridStepKeyStem (lane (laneIndex).letter, track) + juce::String (step + 10);
}

// X, Y and Z follow the table's letters M to W, so these keys cannot collide with a lane's step
// values. The switch of lane 4 on track 2 is "Y_Z_C_14".
juce::Identifier rollKey (int track, int step)    { return gridStepKeyStem ('X', track) + juce::String (step + 10); }
juce::Identifier reverseKey (int track, int step) { return gridStepKeyStem ('Y', track) + juce::String (step + 10); }
juce::Identifier laneSwitchKey (int track, int laneIndex) { return gridStepKeyStem ('Z', track) + juce::String (laneIndex + 10); }

juce::String valueText (int laneIndex, double value)
{
    const auto& l = lane (laneIndex);

    // A value from a damaged state is shown inside the lane's range.
    const auto v = std::isfinite (value) ? juce::jlimit (l.minimum, l.maximum, value) : l.minimum;

    switch (laneIndex)
    {
        // A velocity of 0.79 shows as 100, since 100.33 is rounded down. A roll of 0 shows a dash
        // and 1 to 3 show as 2 to 4.
        case velocityLane: return juce::String ((int) std::floor (v * 127.0));
        case rollLane:     { const int n = juce::roundToInt (v); return n == 0 ? juce::String ("-") : juce::String (n + 1); }
        case tuneLane:     return gridStepSignedWhole (v);
        case panLane:      return gridStepSignedWhole (v * 100.0);
        default:           return juce::String ((int) std::floor (v * 100.0));
    }
}

juce::ValueTree patternTree (juce::ValueTree modelRoot, int track, int pattern)
{
    const auto patternName = "ptrntree" + juce::String (juce::jlimit (0, numPatterns - 1, pattern) + 1);

    // Without a valid root the result is a new detached node on every call, so edits to it reach
    // no shared state.
    if (! modelRoot.isValid())
        return juce::ValueTree (patternName);

    auto trackTree = modelRoot.getOrCreateChildWithName ("gridtree", nullptr)
                         .getOrCreateChildWithName ("gridsteptree", nullptr)
                         .getOrCreateChildWithName ("trktree" + juce::String (juce::jlimit (0, numTracks - 1, track) + 1), nullptr);

    return trackTree.getOrCreateChildWithName (patternName, nullptr);
}

juce::ValueTree trackSettingsNode (const juce::ValueTree& modelRoot, int track)
{
    // Unlike patternTree this creates nothing: a missing child yields an invalid tree, on which
    // further lookups are harmless, and trackName then falls back to the default name.
    return modelRoot.getChildWithName ("gridtree")
        .getChildWithName ("gridtrksettingtree")
        .getChildWithName ("trktree" + juce::String (juce::jlimit (0, numTracks - 1, track) + 1));
}

juce::String defaultTrackName (int track)
{
    return "TRK " + juce::String (juce::jlimit (0, numTracks - 1, track) + 1);
}

juce::String trackName (const juce::ValueTree& modelRoot, int track)
{
    const auto node = trackSettingsNode (modelRoot, track);
    return node.hasProperty ("trkname") ? node["trkname"].toString() : defaultTrackName (track);
}

int patternIndex (int bank, int pattern) noexcept
{
    // Bank 2 with pattern 3 gives 19. The sum is made in 64 bits so that a huge bank cannot
    // overflow before it is limited.
    return (int) juce::jlimit<juce::int64> (0, numPatterns - 1, (juce::int64) bank * 8 + pattern);
}
} // namespace gridstep
