#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <array>

// The grid step editor's vocabulary: its eleven value lanes, the state keys
// of one track's pattern ("Y_<lane>_<track>_<step + 10>" and friends in
// "gridtree" / "gridsteptree" / "trktree<t + 1>" / "ptrntree<p + 1>") and the
// texts the step sliders show.
namespace gridstep
{
inline constexpr int numTracks = 16;
inline constexpr int numPatterns = 32;
inline constexpr int numSteps = 32;
inline constexpr int numLanes = 11;

inline constexpr int velocityLane = 0;
inline constexpr int reverseLane = 2;
inline constexpr int rollLane = 3;
inline constexpr int tuneLane = 4;
inline constexpr int panLane = 5;
inline constexpr int startLane = 7;
inline constexpr int delayLane = 8;

struct Lane
{
    const char* selectorText;   // the lane button's text
    const char* tabName;        // the lane editor's tab
    char letter;                // "M".."W" in the value keys
    double minimum, maximum, interval;
    float defaultValue;
    bool bipolar;               // "isbi": drawn up and down from the middle
    bool snaps;                 // "issnap"
};

// Lanes by index 0..10 (an index outside reads lane 0).
const Lane& lane (int index) noexcept;

juce::NormalisableRange<double> laneRange (int index);

// "A".."P"; a track outside 0..15 reads its nearest track.
juce::String trackLetter (int track);

// The value of lane `laneIndex` at `step` (0..31).
juce::Identifier valueKey (int laneIndex, int track, int step);
// The roll shape (1 "Flat", 2 "Up", 3 "Down") and reverse switch of a step.
juce::Identifier rollKey (int track, int step);
juce::Identifier reverseKey (int track, int step);
// The power switch of a lane.
juce::Identifier laneSwitchKey (int track, int laneIndex);
// The lane the editor shows for the track and pattern (0..10).
inline const juce::Identifier shownLaneKey { "z_z_z" };

inline constexpr int flatRoll = 1;

// What a step slider of the lane shows for a value: the velocity as 0..127,
// the tune in semitones and the pan as -100..100 with "+" before positive
// values, the roll as its repeat count ("-" for none, else value + 1), the
// other lanes as 0..100. Values are truncated towards minus infinity.
juce::String valueText (int laneIndex, double value);

// The track's pattern tree, created with every missing node on the way
// (without undo) so that bound controls always edit the state; an invalid
// root gives a detached tree whose edits go nowhere. Track and pattern are
// clamped to their ranges.
juce::ValueTree patternTree (juce::ValueTree modelRoot, int track, int pattern);

// The track's name as the grid keeps it ("trkname" of the track's settings
// node), "TRK n" when there is none.
juce::String trackName (const juce::ValueTree& modelRoot, int track);
juce::String defaultTrackName (int track);

// The track's settings node ("gridtree" / "gridtrksettingtree" / "trktree<t + 1>"),
// invalid when any of it is missing; nothing is created.
juce::ValueTree trackSettingsNode (const juce::ValueTree& modelRoot, int track);

// bank × 8 + pattern clamped to 0..31 (exact for any ints).
int patternIndex (int bank, int pattern) noexcept;
} // namespace gridstep
