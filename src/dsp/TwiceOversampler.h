#pragma once

#include <juce_dsp/juce_dsp.h>

#include <array>

// Two-times oversampling for up to two channels with the framework's
// half-band polyphase IIR design (the one juce::dsp::Oversampling builds for
// one stage at normal quality): same coefficients, same structure, same
// arithmetic in the same order, so it produces the framework's samples.
//
// What differs is the loop. The framework runs each channel on its own with
// the filter states in memory, so every allpass waits on a store and a
// reload; here both channels share one SIMD register and the states stay in
// registers across the block, which makes the pair cost about what one
// channel did. With integer latency, the fractional delay that rounds the
// latency up to whole samples (a first-order Thiran allpass, as the
// framework's delay line runs it) rides along in the downsampling loop.
class TwiceOversampler
{
public:
    static constexpr size_t maxChannels = 2;

    explicit TwiceOversampler (bool useIntegerLatency);

    // Sizes the oversampled buffer (allocates) and clears the state.
    void prepare (size_t maximumBlockSize);
    void reset() noexcept;

    // Fills the oversampled buffer from the first (up to two) channels of
    // input and returns it, twice as long.
    juce::dsp::AudioBlock<float> processSamplesUp (const juce::dsp::AudioBlock<const float>& input) noexcept;

    // Filters the oversampled buffer back down into output's channels.
    void processSamplesDown (juce::dsp::AudioBlock<float>& output) noexcept;

    // Delay in samples at the base rate: fractional, or whole with integer
    // latency.
    float getLatencyInSamples() const noexcept { return latency; }

private:
    using Lanes = juce::dsp::SIMDRegister<float>;

    // Stage counts of the design (checked against it on construction):
    // upsampling 3 direct + 2 delayed allpasses, downsampling 2 + 2.
    static constexpr size_t upDirect = 3, upDelayed = 2, downDirect = 2, downDelayed = 2;

    template <size_t numStages>
    struct Chain
    {
        std::array<float, numStages> alpha {};
        std::array<Lanes, numStages> state {};
    };

    Chain<upDirect> upA;
    Chain<upDelayed> upB;
    Chain<downDirect> downA;
    Chain<downDelayed> downB;
    Lanes downDelay {}, thiranPrevious {}, thiranState {};

    juce::AudioBuffer<float> buffer;
    float latency = 0.0f;
    float thiranAlpha = 0.0f;
    bool thiranOn = false;
};
