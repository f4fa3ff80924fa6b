#pragma once

#include <juce_dsp/juce_dsp.h>

// The carrier phase of the frequency shifter and the ring modulators: a phase
// 0..1 advanced at a signed rate in Hz. A negative rate runs the phase
// backwards, which is what a negative frequency shift is. Rate changes glide
// over 10 ms in magnitude, so a sweep never jumps the phase velocity.
class PhaseRamp
{
public:
    void prepare (double sampleRate) noexcept;
    void reset() noexcept;

    void setRate (float hz) noexcept;

    float getRate() const noexcept { return rate; }
    float getPhase() const noexcept { return phase; }

    // One phase per sample into `dest`.
    void render (float* dest, size_t numSamples) noexcept;

    // Phases into channel 0; a two-channel block gets the same phases in channel 1.
    void process (juce::dsp::AudioBlock<float> block) noexcept;

private:
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> glide { 0.0f };
    float sampleRate = 44100.0f;
    float reciprocal = 1.0f / 44100.0f;
    float phase = 0.0f;
    float rate = 0.0f;
    float increment = 0.0f;
    bool reversed = false;
};
