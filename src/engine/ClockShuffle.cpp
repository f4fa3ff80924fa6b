#include "engine/ClockShuffle.h"

#include <cmath>

void ShuffleWarpTable::rebuild (float newKnee) noexcept
{
    knee = newKnee;

    for (int i = 0; i < numPoints; ++i)
    {
        const float u = (float) i / indexScale;
        const float f = u * (float) (numSteps / 2);     // position in step pairs
        const float e = f - std::floor (f);
        const float s = 2.0f * e;                       // position within the pair, in steps

        const float g = knee <= s ? y1 + (y2 - y1) * (s - knee) / (y2 - knee)
                                  : y0 + (y1 - y0) * (s - y0) / (knee - y0);

        table[(size_t) i] = (g + 2.0f * (f - e)) / (float) numSteps;
    }

    table[(size_t) numPoints] = table[0];
}

float ShuffleWarpTable::warp (float phase) const noexcept
{
    // Phases stay below 1, so the index stays below the last point; the
    // clamp only keeps a stray value inside the table.
    const float index = juce::jlimit (0.0f, (float) numPoints, phase * indexScale);
    const int i0 = juce::jmin ((int) index, numPoints - 1);
    const float t = index - (float) i0;
    return table[(size_t) i0] + t * (table[(size_t) i0 + 1] - table[(size_t) i0]);
}

void ShuffleWarpTable::apply (float* phases, int numSamples) const noexcept
{
    for (int i = 0; i < numSamples; ++i)
        phases[i] = warp (phases[i]);
}

void ClockShuffle::setShuffle (float amount) noexcept
{
    const float x = std::isfinite (amount) ? juce::jlimit (-1.0f, 1.0f, amount) : 0.0f;
    const float e = rates->read (SyncRateTable::shuffleCurve, x);
    const float newKnee = e == 0.5f ? 1.0f : minimumKnee + (maximumKnee - minimumKnee) * e;

    if (newKnee != builtKnee)
    {
        builtKnee = newKnee;
        warpTable.rebuild (newKnee);
    }
}
