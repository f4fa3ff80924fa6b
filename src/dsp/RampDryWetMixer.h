#pragma once

#include <juce_dsp/juce_dsp.h>

// Blends a processed (wet) signal with the unprocessed (dry) one. The dry
// samples wait in a FIFO, delayed by the wet path's latency so both line up;
// the FIFO is a block the owner lends (setDryStorage), so mixers that run
// one after another can share one. Gains follow a mixing rule and glide over
// a settable ramp. Audio thread only.
class RampDryWetMixer
{
public:
    enum Rule
    {
        linear = 0,
        balanced,
        sin3dB,
        sin4p5dB,
        sin6dB,
        squareRoot3dB,
        squareRoot4p5dB
    };

    explicit RampDryWetMixer (int maximumWetLatencyInSamples = 0);

    // Allocates the latency line (when there is a latency to follow); call
    // off the audio thread.
    void prepare (const juce::dsp::ProcessSpec& spec);

    // Snaps the gains, clears the latency line and empties the FIFO.
    void reset() noexcept;

    // Any block of at least the maximum block size per channel that stays
    // valid while the mixer processes.
    void setDryStorage (juce::dsp::AudioBlock<float> storage) noexcept;

    void setMix (float wetProportion) noexcept;   // 0 dry .. 1 wet
    void setRule (int newRule) noexcept;
    void setRampSeconds (double seconds) noexcept;
    void setWetLatency (float samples) noexcept;

    float getMix() const noexcept { return mix; }
    int getRule() const noexcept { return rule; }

    // Push the dry block before processing and mix the wet block after it,
    // in the same call.
    void pushDrySamples (const juce::dsp::AudioBlock<const float>& block) noexcept;
    void mixWetSamples (juce::dsp::AudioBlock<float> block) noexcept;

    // (dry gain, wet gain) of a rule at wet proportion x.
    static std::pair<float, float> gainsFor (int rule, float x) noexcept;

private:
    // Delays the dry samples by the wet latency. Whole-sample latencies are
    // exact; a fractional part goes through a first-order Thiran allpass (flat
    // magnitude, as the framework's delay line does it). Sized in prepare.
    class LatencyLine
    {
    public:
        void prepare (int numChannels, int maximumDelay);
        void reset() noexcept;
        void setDelay (float samples) noexcept;
        void process (int channel, const float* source, float* destination, size_t numSamples) noexcept;

        // Channels 0 and 1 in one pass: the same samples as two process
        // calls, with the two allpass recursions overlapping.
        void processPair (const float* const* sources, float* const* destinations, size_t numSamples) noexcept;
        int getNumChannels() const noexcept { return buffer.getNumChannels(); }

    private:
        juce::AudioBuffer<float> buffer;
        std::vector<size_t> writePos;
        std::vector<float> allpassState;
        size_t mask = 0;
        size_t delayInt = 0;
        float delayFrac = 0.0f, alpha = 1.0f, requestedDelay = 0.0f;
        int maxDelay = 0;
    };

    void update() noexcept;
    void writeDry (const juce::dsp::AudioBlock<const float>& source, size_t fifoStart) noexcept;
    void addDry (juce::dsp::AudioBlock<float> target, size_t fifoStart) noexcept;

    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> dryGain, wetGain;
    LatencyLine dryDelay;
    juce::dsp::AudioBlock<float> dryView;
    float mix = 1.0f;
    int rule = linear;
    double sampleRate = 44100.0;
    double rampSeconds = 0.05;
    size_t readPos = 0, fillCount = 0;
    int maxWetLatency = 0;
};
