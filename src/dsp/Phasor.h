#pragma once

#include <juce_dsp/juce_dsp.h>

#include <cmath>

// Phase generators of the modulation sources: a running phase 0 <= phase < 1
// advanced by a smoothed increment, written out one value per sample.

// One channel. The increment glides over 5 ms so that a rate change never
// jumps the phase velocity.
class Phasor
{
public:
    void prepare (const juce::dsp::ProcessSpec& spec) noexcept;
    void reset() noexcept;

    void setFrequency (float hz) noexcept;
    void setPhaseOffset (float offset) noexcept;   // added to the output, 0 .. 0.9999
    void setTempo (float bpm) noexcept;
    void setSync (float choice) noexcept { sync = choice > 0.5f; }

    bool isSynced() const noexcept { return sync; }
    bool isPrepared() const noexcept { return prepared; }
    float getSampleRate() const noexcept { return sampleRate; }
    float getTempo() const noexcept { return tempo; }
    float getSamplesPerBeat() const noexcept { return samplesPerBeat; }
    float getPhase() const noexcept { return (float) phase; }
    float getPhaseOffset() const noexcept { return phaseOffset; }
    // Phase per sample that the increment glides to.
    float getTargetIncrement() const noexcept { return increment.getTargetValue(); }

    // Jumps the running phase (wrapped into 0..1), for a clock locked to the
    // song position; a non-finite phase is ignored.
    void setPhase (double newPhase) noexcept
    {
        if (std::isfinite (newPhase))
            phase = newPhase - std::floor (newPhase);
    }

    // Writes one phase per sample into the block's first channel.
    void process (juce::dsp::AudioBlock<float> block) noexcept;

private:
    bool sync = false;
    bool prepared = false;
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> increment { 0.0f };
    float sampleRate = 48000.0f;
    float invSampleRate = 1.0f / 48000.0f;
    float samplesPerBeat = 24000.0f;
    float tempo = 120.0f;
    double phase = 0.0;   // a float phase drifts by a few hundredths of a percent per cycle
    float phaseOffset = 0.0f;
};

// Two channels: the right channel runs at a settable offset from the left,
// and both can be shifted together; both offsets glide over 10 ms.
class StereoPhasor
{
public:
    void prepare (const juce::dsp::ProcessSpec& spec) noexcept;
    void resetPhase() noexcept;

    void setFrequency (float hz) noexcept;
    void setStereoOffset (float offset) noexcept { stereoOffset.setTargetValue (wrapOffset (offset)); }
    void setPhaseOffset (float offset) noexcept { phaseOffset.setTargetValue (wrapOffset (offset)); }
    void setTempo (float bpm) noexcept;
    void setSync (float choice) noexcept { sync = choice > 0.5f; }
    void setRateRampSeconds (float seconds) noexcept;

    // Jumps the running phase (wrapped into 0..1), for an LFO locked to the
    // song position; a non-finite phase is ignored.
    void setPhase (double newPhase) noexcept
    {
        if (std::isfinite (newPhase))
            phase = newPhase - std::floor (newPhase);
    }

    bool isSynced() const noexcept { return sync; }
    bool isPrepared() const noexcept { return prepared; }
    float getSampleRate() const noexcept { return sampleRate; }
    float getTempo() const noexcept { return tempo; }
    float getSamplesPerBeat() const noexcept { return samplesPerBeat; }

    // Writes one phase per sample into the block's first one or two channels.
    void process (juce::dsp::AudioBlock<float> block) noexcept;

private:
    static float wrapOffset (float offset) noexcept;

    bool sync = false;
    bool prepared = false;
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> increment { 0.1f };
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> stereoOffset { 0.0f };
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> phaseOffset { 0.0f };
    float sampleRate = 48000.0f;
    float invSampleRate = 1.0f / 48000.0f;
    float samplesPerBeat = 24000.0f;
    float tempo = 120.0f;
    double phase = 0.0;
    float rateRampSeconds = 0.0003f;
};
