#pragma once

#include "model/SamplerFxData.h"

// The slice a step plays: the part of a slicer unit dropped onto the step
// (sliceStart..sliceEnd, fractions of the unit) trimmed to start..end within
// that slice. Every setter keeps the fields in range.
struct StepSliceEntry
{
    Relaxed<float> end { 0.0f };
    Relaxed<float> start { 0.0f };
    Relaxed<float> sliceEnd { 0.0f };
    Relaxed<float> sliceStart { 0.0f };
    Relaxed<int> unit { -1 };

    // {1, 0, -1, -1, -1}: what an emptied step holds.
    void setEmpty() noexcept;
    // {0, 0, 0, 0, -1}: what a new or cleared record holds.
    void setCleared() noexcept;
    void set (float newEnd, float newStart, float newSliceEnd, float newSliceStart, int newUnit) noexcept;
    void setStart (float value) noexcept;
    void setEnd (float value) noexcept;
};

// One per-step parameter lane: its on-flag, a value per step (whole numbers
// in the roll and tune lanes) and a second whole number per step.
struct StepLane
{
    Relaxed<bool> on { false };
    std::array<Relaxed<float>, 16> values {};
    std::array<Relaxed<int>, 16> values2 {};

    void fill (float value, int value2) noexcept;
    // Step keys "…_a<n>" (value) and "…_b<n>" (second value), "…_z" the flag.
    // A key whose step lies outside 10..25 writes nothing.
    void setFromId (const ModelKey& key, float value, int laneIndex) noexcept;

    // The range each lane's values must keep for the engines that index
    // tables or count with them.
    static float clampValue (int laneIndex, float value) noexcept;
    static int clampValue2 (int laneIndex, int value) noexcept;
};

// Plain values of one track in one pattern.
struct StepTrackValues
{
    // Lane indices: 0 has no key, 1..11 are the lanes "A".."K".
    enum Lane { laneAmp = 1, laneChance, laneReverse, lanePlayFx, laneRoll, laneTune,
                lanePan, laneCutoff, laneHold, laneDelay, laneReverb };

    std::array<StepSliceEntry, 16> steps {};
    std::array<Relaxed<bool>, 16> stepOn = allSteps (true);
    Relaxed<bool> mute { false };
    Relaxed<bool> solo { false };
    Relaxed<bool> mono { true };
    Relaxed<int> settingD { 1 };      // running-direction choice, 1..6
    Relaxed<int> lastStep { 15 };     // 0..15
    Relaxed<int> settingE { 1 };      // clock-divide choice, 1..4
    Relaxed<float> ampLevel { 1.0f };
    Relaxed<float> triggerChance { 1.0f };
    Relaxed<bool> reverseFlag { false };
    Relaxed<float> reverseChance { 1.0f };
    Relaxed<float> transpose { 0.0f };
    Relaxed<float> detune { 0.0f };
    Relaxed<float> pan { 0.5f };
    Relaxed<int> filterSettingK { 0 }; // filter type, 0..2
    Relaxed<float> cutoff { 1.0f };
    Relaxed<float> resonance { 0.0f };
    Relaxed<float> drive { 0.0f };
    Relaxed<float> attack { 0.0f };
    Relaxed<float> hold { 1.0f };
    Relaxed<float> decay { 0.5f };
    Relaxed<float> sendDelay { 0.0f };
    Relaxed<float> sendReverb { 0.0f };
    // The single-precision track volume a fresh record starts from.
    static constexpr float defaultVolume = 0.69999897f;
    Relaxed<float> volume { defaultVolume };
    std::array<StepLane, 12> lanes = defaultLanes();

    // A track value ("…_h", "…_i", "…_j" of a lane) as the engines may use it:
    // tune in semitones and cents, everything else a knob position 0..1.
    static float clampTrackValue (int laneIndex, char field, float value) noexcept;

    static std::array<Relaxed<bool>, 16> allSteps (bool on) noexcept;
    static std::array<StepLane, 12> defaultLanes() noexcept;
    // The value every step of a lane holds in a fresh record.
    static float laneDefault (int laneIndex) noexcept;
};

// One track in one pattern: the step samples, settings, lanes and effects.
struct StepTrackData : StepTrackValues
{
    SamplerFxData fxData;

    // The settings, step samples and lane values of a cleared pattern; mono,
    // the lane on-flags and the effects stay.
    void clear() noexcept;
};
