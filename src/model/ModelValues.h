#pragma once

#include "model/ModelKey.h"

#include <juce_data_structures/juce_data_structures.h>

// Conversions of incoming values and the ranges of the model's fields. A
// restored state, a preset's tree and host automation are all outside input:
// each value is checked once here, where it enters the records, so the
// engines can index their tables with what they read.
namespace ModelValues
{
    // The current pattern of a bank and a pattern in the bank, always 0..31.
    int patternIndex (int bank, int slotInBank) noexcept;
    int clampBank (int bank) noexcept;
    int clampSlotInBank (int slot) noexcept;

    // Truncated toward zero; a non-finite value reads as 0 and a huge one
    // saturates instead of overflowing.
    int toInt (float value) noexcept;
    bool toFlag (float value) noexcept;                  // on above 0.5
    float finiteOr (float value, float fallback) noexcept;
    int clampInt (float value, int lowest, int highest) noexcept;

    // Step samples: a slicer unit 0..7 or -1 for an empty step; slice bounds
    // as fractions 0..1 of the unit, or -1 for none.
    constexpr int noUnit = -1;
    constexpr float noSlice = -1.0f;
    int stepUnit (int unit) noexcept;
    float sliceFraction (float value) noexcept;
    float unitFraction (float value, float fallback) noexcept;   // 0..1

    // A slot's dry/wet mix. Effect types without a mix control keep -1 in the
    // tree (the panel shows "-"); they run fully wet, so the record holds 1.
    float slotMix (float value) noexcept;

    // Ranges of the values that engines use as table indices or counts.
    constexpr int maxLastStep = 15;
    constexpr int minDirection = 1, maxDirection = 6;    // running-direction choices
    constexpr int minDivide = 1, maxDivide = 4;          // clock-divide choices
    constexpr int minSlotType = 1, maxSlotType = 18;     // step-effect type codes
    constexpr int maxFilterType = 2;                     // low-pass, band-pass, high-pass
    constexpr int maxLofiType = 2;
    constexpr int maxDriveType = 2;                      // overdrive, distortion, saturation
    constexpr int maxRolls = 16;
    constexpr int maxRollMode = 3;
    constexpr int maxPlayEffect = 101;                   // 1 = none, n selects warp table n - 1
    constexpr int maxReverseMode = 16;
    constexpr int maxTranspose = 48;                     // semitones either way
    constexpr float maxDetuneCents = 100.0f;
    constexpr int maxClockSpeed = 6, maxClockType = 2;
    constexpr int maxTrackOutput = 7;                    // "Main Out", "Bus1".."Bus7"
    constexpr int maxChainerIncrement = 3, maxChainerSize = 15, maxChainerRepeat = 7;
    constexpr int maxClipType = 3;

    // Reads of tree values through their text form, so that an int, a double
    // and the decimal text of a number are interchangeable. The default
    // applies when the tree (or the key) is missing.
    int readInteger (const juce::ValueTree& tree, const juce::Identifier& key, int fallback);
    float readReal (const juce::ValueTree& tree, const juce::Identifier& key, float fallback);
    int readWhole (const juce::ValueTree& tree, const juce::Identifier& key, float fallback);
    bool readFlag (const juce::ValueTree& tree, const juce::Identifier& key, float fallback);     // above 0.5
    bool readIntFlag (const juce::ValueTree& tree, const juce::Identifier& key, int fallback);    // above 0
    // A property read as a float, 0 when the text does not begin with a number.
    float propertyAsFloat (const juce::var& value) noexcept;
}
