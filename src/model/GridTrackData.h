#pragma once

#include "model/SamplerFxData.h"

// The engine-side mirror of one grid track, as far as the model's routing
// writes it: its timeline range and its effect chain.
struct GridTrackData
{
    Relaxed<float> rangeLow { 0.0f };
    Relaxed<float> rangeHigh { 1.0f };   // never below rangeLow
    SamplerFxData fxData;

    // A new low end drags the high end up with it, a new high end drags the
    // low end down, so the range never inverts.
    void setRangeLow (float value) noexcept;
    void setRangeHigh (float value) noexcept;
};

inline void GridTrackData::setRangeLow (float value) noexcept
{
    rangeLow = value;
    if (rangeHigh < value)
        rangeHigh = value;
}

inline void GridTrackData::setRangeHigh (float value) noexcept
{
    rangeHigh = value;
    if (rangeLow > value)
        rangeLow = value;
}
