#pragma once

#include <juce_core/juce_core.h>

// The model's identifiers: host parameter IDs and state-tree keys, built from
// one-letter segments joined by underscores ("B_C_A_Q_c"), with a step either
// appended counted from 10 ("B_C_A_S_a10") or inserted counted from 100
// ("B_A_A_100_slp1").

namespace ModelLimits
{
    constexpr int numTracks = 5;       // step tracks "A".."E"
    constexpr int numGridTracks = 16;  // grid tracks "A".."P"
    constexpr int numPatterns = 32;    // bank × 8 + pattern in bank
    constexpr int numBanks = 4;
    constexpr int patternsPerBank = 8;
    constexpr int numSteps = 16;
    constexpr int numFxSlots = 4;      // step-effect slots "M".."P"
    constexpr int numLanes = 12;       // index 0 has no key; 1..11 are lanes "A".."K"
}

// An identifier decoded once, where it enters the model. It copies the
// characters into a small buffer without allocating, so host automation can
// route through it on the audio thread. Every accessor checks its position and
// range: a character past the end reads as 0, and a track, slot or step that
// lies outside the model's arrays reads as -1, which the routing ignores.
class ModelKey
{
public:
    static constexpr int maxLength = 24;

    explicit ModelKey (const juce::String& id) noexcept;
    explicit ModelKey (const char* id) noexcept;

    int length() const noexcept { return size; }
    char at (int position) const noexcept;
    char last() const noexcept { return at (size - 1); }

    // The letter at `position` as a step track 0..4 ("A".."E"), or -1.
    int stepTrackAt (int position) const noexcept { return letterIndex (position, 'A', ModelLimits::numTracks); }
    // The letter at `position` as a grid track 0..15 ("A".."P"), or -1.
    int gridTrackAt (int position) const noexcept { return letterIndex (position, 'A', ModelLimits::numGridTracks); }
    // The letter at `position` as a step-effect slot 0..3 ("M".."P"), or -1.
    int fxSlotAt (int position) const noexcept { return letterIndex (position, 'M', ModelLimits::numFxSlots); }
    int letterIndex (int position, char first, int count) const noexcept;

    // The step in the last two characters (10..25), 0..15, or -1.
    int trailingStep() const noexcept;
    // The step inserted at positions 6..8 (100..115), 0..15, or -1.
    int insertedStep() const noexcept;
    // The last character as a digit; anything else counts as 0.
    int lastDigit() const noexcept;

    bool operator== (const char* other) const noexcept;

private:
    void assign (juce::CharPointer_UTF8 text) noexcept;
    int numberAt (int position, int digits) const noexcept;

    char chars[maxLength] {};
    int size = 0;
};

// Builders for the keys that the model reads from the tree. They build text,
// so only message-thread code uses them.
namespace ModelKeys
{
    juce::String trackLetter (int track);                                   // "A".."E"
    juce::String trackKey (int track, const char* tail);                    // "B_C_A_" + tail
    juce::String laneKey (int track, int lane, const char* tail);           // "B_C_A_" + lane letter + tail
    juce::String stepNumber (int step);                                     // "10".."25"
    juce::String stepSampleKey (char group, int track, int step, const char* suffix); // "B_A_A_100_slp1"
    juce::String fxSlotKey (int slot, const char* tail);                    // "B_C_M_" + tail
    juce::String fxOrderKey (int track);                                    // "B_C_A_R_Z_a"
    juce::String trackVolumeKey (int track);                                // "J_A_a"
    juce::String trackOutputKey (int track);                                // "Z_r".."Z_v"
    juce::String trackFxSwitchKey (int track);                              // "B_H_A_v"
    juce::String patternTreeType (int pattern);                             // "ptrn0".."ptrn31"
    juce::String unitTreeType (int unit);                                   // "unit1tree".."unit8tree"
}
