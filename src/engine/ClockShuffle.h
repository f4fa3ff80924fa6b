#pragma once

#include "core/SyncRateTable.h"

#include <juce_dsp/juce_dsp.h>

#include <array>

// A piecewise-linear time warp of the 0..1 phase of the 16-step cycle: inside
// every pair of steps the boundary between them moves from 1 step to `knee`
// steps, while the pair itself keeps its place and length.
class ShuffleWarpTable
{
public:
    static constexpr int numPoints = 512;
    static constexpr int numSteps = 16;

    // Knee 1.0 is straight; above it the first step of each pair lasts
    // longer, below it the second step comes early.
    void rebuild (float newKnee) noexcept;

    float getKnee() const noexcept { return knee; }

    // Warps every phase of the block in place.
    void apply (float* phases, int numSamples) const noexcept;
    float warp (float phase) const noexcept;

private:
    float knee = 1.0f;
    static constexpr float y0 = 0.0f, y1 = 1.0f, y2 = 2.0f;
    std::array<float, numPoints + 1> table {};
    static constexpr float indexScale = (float) (numPoints - 1);
};

// The clock shuffle: maps the shuffle amount -1..1 onto the knee of the warp
// table through the shared shuffle curve and rebuilds the table only when the
// knee moves.
class ClockShuffle
{
public:
    static constexpr float minimumKnee = 0.51f, maximumKnee = 1.49f;

    void setShuffle (float amount) noexcept;
    void apply (float* phases, int numSamples) const noexcept { warpTable.apply (phases, numSamples); }

    float getKnee() const noexcept { return warpTable.getKnee(); }
    const ShuffleWarpTable& getTable() const noexcept { return warpTable; }

private:
    juce::SharedResourcePointer<SyncRateTable> rates;
    ShuffleWarpTable warpTable;
    // 0 so that the first setShuffle always builds the table.
    float builtKnee = 0.0f;
};
