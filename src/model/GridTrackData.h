#pragma once

#include "model/EffectSettings.h"
#include "model/SamplerFxData.h"

// One modulation source of a grid track (an LFO, a 2D LFO, a sample-and-hold
// or an envelope). Its fields are addressed by their item letter ("a".."n");
// each kind says which items are switches, whole numbers or values.
struct GridModSource
{
    enum class Kind { lfo, lfo2d, sampleHold, envelope };
    enum class FieldType : char { none, flag, whole, real };

    static constexpr int maxFields = 14;

    explicit GridModSource (Kind k) noexcept;

    // A key's item letter and value; an item the kind lacks is ignored.
    void set (char item, float value) noexcept;
    float get (char item) const noexcept;
    static FieldType fieldType (Kind kind, char item) noexcept;

    // A switch or a whole number of the record, as the engines read them.
    bool flag (char item) const noexcept { return get (item) > 0.5f; }
    int whole (char item) const noexcept;

    Kind kind;
    std::array<Relaxed<float>, maxFields> fields {};   // item "a" first; flags as 0 or 1

    // Live values that the playing engines write for the source panels
    // (plain numbers, no lock): an LFO's or a sample-and-hold's phase, a 2D
    // LFO's X and Y (-1..1), a sample-and-hold's value, and its spare value,
    // which it clears while it is off.
    Relaxed<float> displayPhase { 0.0f }, displayX { 0.0f }, displayY { 0.0f }, displayValue { 0.0f }, spareValue { 0.0f };
};

// The engine-side mirror of one grid track: its timeline range, its voice
// parameters with their modulation slots, its effect chain and its
// modulation sources.
struct GridTrackData
{
    GridTrackData() noexcept;

    Relaxed<float> rangeLow { 0.0f };
    Relaxed<float> rangeHigh { 1.0f };   // never below rangeLow
    ModulatedValue paramE, paramF, paramG, paramX;
    Relaxed<int> paramJ { 0 };
    Relaxed<int> paramS { 0 };
    std::array<Relaxed<float>, 5> displayFilter { { 0.4012064f, 0.8024128f, 0.4012064f, 0.78505343f, -0.18022783f } };
    ModulatedValue paramH, paramI, paramQ, paramR, paramO, paramP, paramK, paramL, paramM, paramN;
    Relaxed<bool> flagV { false }, flagT { false }, flagU { false };
    SamplerFxData fxData;
    std::array<GridModSource, 2> lfo { { GridModSource (GridModSource::Kind::lfo), GridModSource (GridModSource::Kind::lfo) } };
    std::array<GridModSource, 2> lfo2d { { GridModSource (GridModSource::Kind::lfo2d), GridModSource (GridModSource::Kind::lfo2d) } };
    std::array<GridModSource, 2> sampleHold { { GridModSource (GridModSource::Kind::sampleHold), GridModSource (GridModSource::Kind::sampleHold) } };
    std::array<GridModSource, 2> envelope { { GridModSource (GridModSource::Kind::envelope), GridModSource (GridModSource::Kind::envelope) } };

    // The track compressor's meters, for its display: block levels and the
    // published gain reduction.
    MeterQueue compMeterQueue;
    Relaxed<float> compGainReduction { 0.0f };

    // A new low end drags the high end up with it, a new high end drags the
    // low end down, so the range never inverts.
    void setRangeLow (float value) noexcept;
    void setRangeHigh (float value) noexcept;

    // The voice parameter of an "A_<T>_<item>…" key, nullptr for none.
    ModulatedValue* modulatedParameter (char item) noexcept;
    // Source "B".."I" of a "G_<T>_<source>_…" key, nullptr for none.
    GridModSource* modSource (char source) noexcept;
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
