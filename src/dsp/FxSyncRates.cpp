/*
 * Turns a tempo into a modulation rate or a note length by looking up an index in one of two
 * constant tables, which also hold the display labels. The rates start at the longest note and the
 * delays at the shortest, so an index into one list does not fit the other. Each lookup tests its
 * index before it touches the array and falls back to 0 or an empty label.
 */
#include "dsp/FxSyncRates.h"

#include <cmath>

namespace FxSyncRates
{
namespace
{
    // Triplet and dotted lengths as the rest of the program writes them.
    constexpr float triplet = 0.666667f;
    constexpr float dotted = 1.5f;

    struct SyncRate
    {
        const char* label;
        float bars;
    };

    // Lengths do not fall steadily down the list: 4/1T is about 2.67 bars and the 2/1D after it is
    // 3, so a higher index can give a slower rate.
    constexpr SyncRate syncRates[numSyncRates] = {
        { "4/1", 4.0f },                 { "4/1T", 4.0f * triplet },      { "2/1D", 2.0f * dotted },
        { "2/1", 2.0f },                 { "2/1T", 2.0f * triplet },      { "1/1D", dotted },
        { "1/1", 1.0f },                 { "1/1T", triplet },             { "1/2D", dotted / 2.0f },
        { "1/2", 1.0f / 2.0f },          { "1/2T", triplet / 2.0f },      { "1/4D", dotted / 4.0f },
        { "1/4", 1.0f / 4.0f },          { "1/4T", triplet / 4.0f },      { "1/8D", dotted / 8.0f },
        { "1/8", 1.0f / 8.0f },          { "1/8T", triplet / 8.0f },      { "1/16D", dotted / 16.0f },
        { "1/16", 1.0f / 16.0f },        { "1/16T", triplet / 16.0f },    { "1/32D", dotted / 32.0f },
        { "1/32", 1.0f / 32.0f },        { "1/32T", triplet / 32.0f },    { "1/64D", dotted / 64.0f },
        { "1/64", 1.0f / 64.0f },        { "1/64T", triplet / 64.0f },
    };

    struct NoteDelay
    {
        const char* label;
        float multiplier;   // seconds per minute-per-beat: a quarter note is 60
    };

    constexpr NoteDelay noteDelays[numNoteDelays] = {
        { "1/64T", 2.5000012f }, { "1/64", 3.75f },     { "1/64D", 5.625f },
        { "1/32T", 5.0000024f }, { "1/32", 7.5f },      { "1/32D", 11.25f },
        { "1/16T", 10.000005f }, { "1/16", 15.0f },     { "1/16D", 22.5f },
        { "1/8T", 20.00001f },   { "1/8", 30.0f },      { "1/8D", 45.0f },
        { "1/4T", 40.00002f },   { "1/4", 60.0f },      { "1/4D", 90.0f },
        { "1/2T", 80.00004f },   { "1/2", 120.0f },     { "1/2D", 180.0f },
        { "1/1T", 160.00008f },  { "1/1", 240.0f },
    };

    constexpr bool inRange (int index, int size) noexcept { return index >= 0 && index < size; }
}

float fxSyncRateHz (int index, float bpm) noexcept
{
    // A host that reports no tempo (or a broken one) stops the modulation
    // instead of producing an infinite or negative rate.
    if (! inRange (index, numSyncRates) || ! (bpm > 0.0f) || ! std::isfinite (bpm))
        return 0.0f;

    // A bar counts as four beats whatever the metre: at 120 bpm it lasts 2 s, so the 1/4 entry
    // takes 0.5 s and the rate is 2 Hz.
    const auto barSeconds = 60.0f / bpm * 4.0f;
    return 1.0f / (barSeconds * syncRates[index].bars);
}

const char* fxSyncRateLabel (int index) noexcept
{
    return inRange (index, numSyncRates) ? syncRates[index].label : "";
}

float noteDelaySeconds (int index, float minutesPerBeat) noexcept
{
    // With 1/120 passed in for 120 bpm, the 1/8 entry gives 30 / 120 = 0.25 s.
    return inRange (index, numNoteDelays) ? noteDelays[index].multiplier * minutesPerBeat : 0.0f;
}

const char* noteDelayLabel (int index) noexcept
{
    return inRange (index, numNoteDelays) ? noteDelays[index].label : "";
}
}
