#pragma once

#include "effects/KelMixedFxEngine.h"
#include "dsp/OnePoleTpt.h"
#include "dsp/ParamCurveTables.h"
#include "dsp/TwiceOversampler.h"


// Chops the signal with a repeating staircase of gains: seven steps, 4.1
// times apart, climbing at the period of the "PW" pitch, the top one held
// for the period of the "Train" pitch. The loud steps drive the signal into
// a hard clip at +-1, so the stage runs at twice the sample rate.
class KelPulseMod
{
public:
    static constexpr int numSteps = 7;

    KelPulseMod();

    void prepare (const juce::dsp::ProcessSpec& spec);
    void reset() noexcept;

    void setPulseWidth (float knob) noexcept { pulseWidth = knob; }
    void setTrain (float knob) noexcept { train = knob; }
    void setAmp (float knob) noexcept { amp = knob; }

    void process (const juce::dsp::ProcessContextReplacing<float>& context) noexcept;

    // Oversampler delay in samples at the base rate, fractional.
    float getLatencyInSamples() const noexcept;

    // Cycle rate in Hz of the phase (counted at the base rate, so a cycle of
    // the oversampled stream lasts half as long) and the cycle length in
    // pulse-width periods.
    float cycleRateHz() const noexcept;
    float cycleLengthInSteps() const noexcept;
    float periodMs (float knob) const noexcept { return tables->read (ParamCurveTables::notePeriod, knob); }

    static float stepGain (int step, float ampKnob) noexcept;

private:
    juce::SharedResourcePointer<ParamCurveTables> tables;
    TwiceOversampler oversampler { false };
    bool prepared = false;
    OnePoleTpt dcFilter { OnePoleTpt::Type::highPass };
    juce::AudioBuffer<float> sampleGains;   // the staircase gain of each oversampled sample
    float sampleRate = 44100.0f, reciprocal = 1.0f / 44100.0f;
    float pulseWidth = 0.5f, train = 0.5f, amp = 0.5f;
    float phase = 0.0f;
};

// Type code 11, "Pulse Mod": knobs "PW", "Train", "Amp" and "Gain", mix.
class KelPulseModEngine final : public KelMixedFxEngine
{
public:
    static constexpr int paramGroupNumber = 25;

    explicit KelPulseModEngine (int slotIndexToUse);

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void reset() override;

    int getLatency() const override { return (int) mod.getLatencyInSamples(); }

private:
    void updateParameters() noexcept override;
    void processWet (juce::dsp::AudioBlock<float> io) noexcept override;

    // Delays the slot's dry copy by the whole samples of the oversampler's
    // latency, through a short history.
    void alignDry (juce::dsp::AudioBlock<float>& dry) noexcept override;

    OnePoleTpt lowPass { OnePoleTpt::Type::lowPass }, highPass { OnePoleTpt::Type::highPass };
    juce::dsp::Gain<float> outputGain;
    KelPulseMod mod;
    juce::AudioBuffer<float> bypassHistory;
    int bypassDelaySamples = 0;
};
