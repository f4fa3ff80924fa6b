#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <array>
#include <vector>

// Positions in the parameter list of the live track values of the current
// pattern; track t adds t.
namespace TrackParameterIndex
{
    constexpr int firstVolume = 50;
    constexpr int firstMono = 92;
    constexpr int firstMute = 97;
    constexpr int firstSolo = 102;

    // The twenty as one list: volumes, then mono, mute and solo, which follow
    // each other in the parameter list.
    constexpr int count = 20;

    // The place 0..19 of parameter `index` in that list, or -1.
    constexpr int slotOf (int index) noexcept
    {
        if (index >= firstVolume && index < firstVolume + 5)
            return index - firstVolume;
        if (index >= firstMono && index < firstSolo + 5)
            return 5 + index - firstMono;
        return -1;
    }

    constexpr int parameterAt (int slot) noexcept
    {
        return slot < 5 ? firstVolume + slot : firstMono + slot - 5;
    }
}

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

    // The keys of one track and of the pattern-wide values, addressed by
    // lane, unit and step, so that reading a tree never composes a key.
    using Steps = std::array<juce::Identifier, 16>;

    struct LaneIds
    {
        juce::Identifier y, h, i, j, k;
        Steps a, b;
    };

    struct TrackIds
    {
        juce::Identifier volume;
        Steps stepOn;
        std::array<LaneIds, 12> lanes;                           // 1..11 are "A".."K"
        std::array<juce::Identifier, 6> settings;                // "Q_a".."Q_f"
        juce::Identifier fxOrder;
        std::array<std::array<juce::Identifier, 8>, 4> effects;  // "R_A_a".."R_D_h"
        juce::Identifier output;                                 // "Z_r".."Z_v"
    };

    struct SlotIds
    {
        juce::Identifier type, mix;
        std::array<juce::Identifier, 4> switches, knobs;         // "_c".."_f", "_g".."_j"
        Steps steps;
    };

    const TrackIds& track (int t) const noexcept { return tracks[(size_t) t]; }
    const SlotIds& slot (int s) const noexcept { return slots[(size_t) s]; }
    const juce::Identifier& patternType (int pattern) const noexcept { return patternTypes[(size_t) pattern]; }

    const juce::Identifier fxStepSize { "B_I_a" }, fxDirection { "B_I_b" }, fxDivide { "B_I_c" };
    std::array<juce::Identifier, 5> trackFxSwitches;

private:
    std::vector<StepPatternKey> keys;
    std::vector<StepRow> stepRows;   // 5 tracks × 16 steps × 19 values
    std::array<TrackIds, 5> tracks;
    std::array<SlotIds, 4> slots;
    std::array<juce::Identifier, 32> patternTypes;

    void buildIds();
};
