#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <vector>

// Every key that belongs to one step pattern, in the order the pattern
// operations write them, with the values an emptied pattern holds and the
// defaults a copy falls back to. Built once per process and shared.
struct StepPatternKey
{
    enum class Kind
    {
        ordinary,
        // Mute, solo, mono and volume: for the current pattern a host
        // parameter holds the live value, a stored pattern keeps it as a key.
        trackParameter,
        // A step-effect slot switch ("_c".."_f"), knob ("_g".."_j") or mix
        // ("_k"): a stored pattern that lacks it inherits the value it had
        // when it was left.
        slotFollowsLive,
        // The slot's effect type ("_b"): global, so only a clear writes it.
        slotType
    };

    juce::Identifier id;
    Kind kind = Kind::ordinary;
    juce::var emptyValue;       // what a clear writes (for a parameter: its plain value)
    juce::var copyDefault;      // what a copy or switch stores when the source lacks the key
    juce::var loadDefault;      // what a switch loads into a parameter when the new pattern lacks it
    int parameterIndex = -1;
    int track = -1;             // 0..4 for the effect-order key, else -1
    bool isFxOrder = false;
    bool isSlotSwitch = false;  // "_c".."_f": inherited as 0 or 1
};

class StepPatternKeys
{
public:
    StepPatternKeys();

    // Clear order: 2,012 tree keys, 20 parameters and the four slot types.
    const std::vector<StepPatternKey>& all() const noexcept { return keys; }

    static constexpr int numCopiedKeys = 2028;
    static constexpr int numClearedTreeKeys = 2012;

    // The values a step carries, rotated together: 19 per step.
    struct StepRow
    {
        juce::Identifier id;
        juce::var missingValue;
    };
    static constexpr int valuesPerStep = 19;
    // Row s of track t, in rotation order.
    const StepRow* stepRow (int track, int step) const noexcept;

private:
    std::vector<StepPatternKey> keys;
    std::vector<StepRow> stepRows;   // 5 tracks × 16 steps × 19 values
};
