#pragma once

#include "dsp/DspHelpers.h"
#include "dsp/OnePoleTpt.h"

// A resonator of two fractional delays per channel: the first closes a
// feedback loop through a tanh, a high-pass and a low-pass and the second
// delay, which works as a Schroeder allpass. Delay times glide through a
// smoother that speeds up on large jumps. In cross-feedback mode each
// channel's loop is fed from the other channel and the right channel is
// detuned.
class KelDualComb : public juce::dsp::ProcessorBase
{
public:
    // Delay time in seconds of a 0..1 knob: 1..35 ms, or 1..300 ms long.
    static float timeSecondsFor (float knob, bool longRange) noexcept;

    // Loop gain of the feedback knob: 0.3 .. 0.999, so the loop always rings.
    static float loopGainFor (float knob) noexcept;

    // Allpass coefficient of the tone knob: 0.9 (diffuse) .. 0.01 (plain).
    static float allpassCoefficientFor (float knob) noexcept;

    void setTimes (float knob1, bool long1, float knob2, bool long2) noexcept;
    void setFeedback (float knob, bool crossFeedback) noexcept;
    void setTone (float knob) noexcept { allpassRamp.setTargetValue (allpassCoefficientFor (knob)); }
    void setMix (float wetProportion) noexcept { mixer.setWetMixProportion (DspHelpers::clampUnit (wetProportion)); }

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void reset() override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;

private:
    using Ramp = juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>;

    // Two channels of delay read at fractional delays through a first-order
    // allpass interpolator, written after each read.
    class AllpassDelay
    {
    public:
        void prepare (double rate, float longestSeconds);
        void reset() noexcept;
        float read (int channel, float seconds) noexcept;
        void write (int channel, float value) noexcept;
        void snapStatesToZero() noexcept;

    private:
        juce::AudioBuffer<float> lanes;
        int mask = 0;
        float rate = 44100.0f, longest = 1.0f;
        std::array<int, 2> writePos {};
        std::array<float, 2> state {}, lastSeconds { { -1.0f, -1.0f } }, coefficient {};
        std::array<int, 2> whole {};
    };

    void smoothTimes (size_t numSamples) noexcept;

    double sampleRate = 44100.0;
    std::array<float, 2> loopState {}, allpassState {};
    float knob1 = 0.0f, knob2 = 0.0f;
    bool long1 = false, long2 = false, crossFeedback = false;
    Ramp feedbackRamp, allpassRamp;
    AllpassDelay combs[2];
    OnePoleTpt lowPass { OnePoleTpt::Type::lowPass }, highPass { OnePoleTpt::Type::highPass };
    juce::dsp::DryWetMixer<float> mixer;

    // Smoother of the delay times: glides at 9 Hz, faster the further the
    // two stages are apart.
    float smootherBase = 0.0f;
    std::array<std::array<float, 2>, 2> smootherState {};
    juce::AudioBuffer<float> timeBuffer;
    bool snapPending = true;
};
