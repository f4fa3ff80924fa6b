/*
 * Holds the rules for a track's step data in one pattern: how slices, lane cells and track values
 * are limited on the way in, and what a fresh or cleared record contains. Keyed lane writes pass
 * through the clamp functions before they reach a cell. Fresh lanes get their cells from
 * laneDefault, and clearing a track assigns a newly built StepTrackValues, so both end up with the
 * same defaults.
 */
#include "model/StepTrackData.h"

#include "model/ModelValues.h"

void StepSliceEntry::setEmpty() noexcept
{
    // Goes through set, so the -1 markers for slice and unit have to come out of its range limits
    // unchanged.
    set (1.0f, 0.0f, ModelValues::noSlice, ModelValues::noSlice, ModelValues::noUnit);
}

void StepSliceEntry::setCleared() noexcept
{
    // Unlike an emptied step, a cleared one has its end at 0 and its slice bounds at 0 instead of
    // -1.
    end = 0.0f;
    start = 0.0f;
    sliceEnd = 0.0f;
    sliceStart = 0.0f;
    unit = ModelValues::noUnit;
}

void StepSliceEntry::set (float newEnd, float newStart, float newSliceEnd, float newSliceStart, int newUnit) noexcept
{
    setEnd (newEnd);
    setStart (newStart);
    sliceEnd = ModelValues::sliceFraction (newSliceEnd);
    sliceStart = ModelValues::sliceFraction (newSliceStart);
    unit = ModelValues::stepUnit (newUnit);
}

void StepSliceEntry::setStart (float value) noexcept
{
    start = ModelValues::unitFraction (value, 0.0f);
}

void StepSliceEntry::setEnd (float value) noexcept
{
    end = ModelValues::unitFraction (value, 1.0f);
}

//==============================================================================
void StepLane::fill (float value, int value2) noexcept
{
    // The on-flag is left as it was; filling a lane only changes its cells.
    for (auto& v : values)
        v = value;
    for (auto& v : values2)
        v = value2;
}

float StepLane::clampValue (int laneIndex, float value) noexcept
{
    using namespace ModelValues;

    switch (laneIndex)
    {
        // Roll and tune cells are limited as whole numbers and kept as floats; cells of the other
        // lanes pass through unchanged.
        case StepTrackValues::laneRoll: return (float) clampInt (value, 0, maxRolls);
        case StepTrackValues::laneTune: return (float) clampInt (value, -maxTranspose, maxTranspose);
        default:                        return value;
    }
}

int StepLane::clampValue2 (int laneIndex, int value) noexcept
{
    using namespace ModelValues;

    switch (laneIndex)
    {
        case StepTrackValues::laneReverse: return juce::jlimit (0, maxReverseMode, value);
        case StepTrackValues::lanePlayFx:  return juce::jlimit (0, maxPlayEffect, value);
        case StepTrackValues::laneRoll:    return juce::jlimit (0, maxRollMode, value);
        // The three lanes above take a choice counted from 0, so negatives become 0; the remaining
        // lanes accept both signs.
        default:                           return juce::jlimit (-maxPlayEffect, maxPlayEffect, value);
    }
}

void StepLane::setFromId (const ModelKey& key, float value, int laneIndex) noexcept
{
    switch (key.at (8))
    {
        case 'a':
            // Step numbers in keys run from 10 to 25 for cells 0 to 15, so a key ending in "a12"
            // writes cell 2. A negative step means the key names no cell, and the check keeps it
            // from being used as an index.
            if (const int step = key.trailingStep(); step >= 0)
                values[(size_t) step] = clampValue (laneIndex, value);
            break;

        case 'b':
            if (const int step = key.trailingStep(); step >= 0)
                values2[(size_t) step] = clampValue2 (laneIndex, ModelValues::toInt (value));
            break;

        case 'z':
            on = ModelValues::toFlag (value);
            break;

        default:
            break;
    }
}

//==============================================================================
std::array<Relaxed<bool>, 16> StepTrackValues::allSteps (bool on) noexcept
{
    std::array<Relaxed<bool>, 16> result {};
    for (auto& s : result)
        s = on;
    return result;
}

float StepTrackValues::clampTrackValue (int laneIndex, char field, float value) noexcept
{
    // In the tune lane field 'h' has the semitone range and the other fields have the cent range.
    // Neither is rounded here.
    if (laneIndex == laneTune)
        return field == 'h' ? juce::jlimit (-(float) ModelValues::maxTranspose, (float) ModelValues::maxTranspose, value)
                            : juce::jlimit (-ModelValues::maxDetuneCents, ModelValues::maxDetuneCents, value);

    return juce::jlimit (0.0f, 1.0f, value);
}

float StepTrackValues::laneDefault (int laneIndex) noexcept
{
    // What a step plays when nobody drew its cell: the value the lane cells,
    // a pattern switch and a clear write for it and a restore reads for a
    // missing one. A level of 0.6667 plays at unity (the cells show it as
    // 100); a hold of 1 holds as long as the track's own hold.
    switch (laneIndex)
    {
        case laneAmp:  return 0.6667f;
        case laneChance: case laneReverse: case lanePlayFx: case laneCutoff: case laneHold: return 1.0f;
        default:       return 0.0f;
    }
}

std::array<StepLane, 12> StepTrackValues::defaultLanes() noexcept
{
    std::array<StepLane, 12> result {};
    // Lane 0 is filled too, with 0, so lane numbers can index the array directly. The lanes stay
    // switched off, because fill does not touch the flag.
    for (int i = 0; i < (int) result.size(); ++i)
        result[(size_t) i].fill (laneDefault (i), 0);
    return result;
}

//==============================================================================
void StepTrackData::clear() noexcept
{
    // A cleared pattern is a fresh one except for the voice mode and which
    // lanes are switched on, which describe the track rather than its steps.
    const bool keptMono = mono;
    // Copied out first, since the assignment below overwrites the flags along with the cells.
    std::array<bool, 12> keptLaneFlags {};
    for (size_t i = 0; i < lanes.size(); ++i)
        keptLaneFlags[i] = lanes[i].on;

    // Assigning through the base type replaces only the StepTrackValues part, which is why fxData
    // survives. Mute, solo and volume do go back to their defaults.
    static_cast<StepTrackValues&> (*this) = StepTrackValues();

    mono = keptMono;
    for (size_t i = 0; i < lanes.size(); ++i)
        lanes[i].on = keptLaneFlags[i];
}
