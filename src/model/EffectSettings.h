#pragma once

#include "model/Relaxed.h"

#include <juce_data_structures/juce_data_structures.h>

#include <array>

// Compressor meter values on their way from the audio thread to a display.
// The buffer is fixed, so appending never allocates; a display that stops
// reading loses the oldest values rather than growing the list.
class MeterQueue
{
public:
    static constexpr int capacity = 513;

    // Never waits: a value pushed while a display is reading is dropped.
    void push (float value) noexcept;
    // Moves up to `maximum` queued values into `destination`; returns how many.
    int takeAll (float* destination, int maximum) noexcept;
    // Empties the queue without waiting: when a display holds the lock it is
    // emptying the queue itself.
    void clear() noexcept;
    int size() const noexcept;

private:
    mutable juce::SpinLock lock;
    std::array<float, capacity> values {};
    int count = 0;
};

// The send delay ("F_C_…") and send reverb ("F_D_…") of one pattern.
struct SendFxSettings
{
    Relaxed<bool> delayFlagA { false };
    Relaxed<bool> delaySync { true };
    Relaxed<int> delaySyncType { 0 };
    Relaxed<bool> delayPingPong { false };
    Relaxed<bool> delayReverse { false };
    Relaxed<float> delayFreeTime { 0.5f };
    Relaxed<int> delaySyncTime { 5 };
    Relaxed<float> delayTimeOffset { 0.5f };
    Relaxed<float> delayFeedback { 0.41666666f };
    Relaxed<float> delayHighPass { 0.0f };
    Relaxed<float> delayLowPass { 1.0f };
    Relaxed<float> delayModRate { 0.3f };
    Relaxed<float> delayModDepth { 0.0f };
    Relaxed<float> delayDrive { 0.0f };
    Relaxed<float> delayDuckSens { 0.0f };
    Relaxed<float> delayDuckRelease { 0.5f };
    Relaxed<bool> reverbFlagA { false };
    Relaxed<float> reverbPreDelay { 0.0f };
    Relaxed<float> reverbDamp { 0.5f };
    Relaxed<float> reverbDecay { 0.3f };
    Relaxed<float> reverbHighPass { 0.0f };
    Relaxed<float> reverbLowPass { 1.0f };
    Relaxed<float> reverbModRate { 0.3f };
    Relaxed<float> reverbModDepth { 0.0f };
    Relaxed<float> reverbGain { 0.5f };
    Relaxed<float> reverbDuckSens { 0.0f };
    Relaxed<float> reverbDuckRelease { 0.5f };

    // The values a cleared pattern holds: the construction values with both
    // unrouted flags set.
    void clear() noexcept;
};

// The master EQ, compressor, clipper and limiter.
struct MasterChainValues
{
    Relaxed<bool> eqOn { false };
    Relaxed<float> eqLoFreq { 0.5f }, eqLoGain { 0.5f }, eqMidFreq { 0.5f }, eqMidGain { 0.5f },
                   eqHiFreq { 0.5f }, eqHiGain { 0.5f };

    Relaxed<bool> compOn { false };
    Relaxed<bool> compMakeup { false };
    Relaxed<float> compThresh { 0.8728f }, compRatio { 0.552f }, compAttack { 0.15f }, compRelease { 0.43f },
                   compGain { 0.5f }, compMix { 1.0f };

    Relaxed<bool> clipOn { false };
    Relaxed<int> clipType { 0 };
    Relaxed<float> clipDrive { 0.0f }, clipColor { 0.5f }, clipMix { 1.0f };

    Relaxed<bool> limitOn { false };
    Relaxed<float> limitThresh { 0.84f }, limitInGain { 0.5f }, limitRelease { 0.7f };
};

struct MasterChainSettings : MasterChainValues
{
    MeterQueue compMeterQueue;
    Relaxed<float> compGainReduction { 0.0f };
};
