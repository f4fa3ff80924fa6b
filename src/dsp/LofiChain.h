#pragma once

#include "dsp/ParamCurveTables.h"
#include "dsp/ToneFilterPair.h"

#include <juce_dsp/juce_dsp.h>

#include <array>
#include <vector>

// Bit-depth reduction in three modes:
//  0  first-order error feedback with a little dither, quiet input gated;
//  1  second-order error feedback, no dither, quiet input gated;
//  2  plain rounding to a step with dither, no gate.
// "Bit" 0 quantises to steps of 1 (modes 0, 1) or 0.5 (mode 2), "Bit" 1 to
// 1/32768 or 2^-16. A pre-gain and its inverse post-gain set how hard the
// signal hits the steps. Handles up to two channels.
class KelBitCrusher : public juce::dsp::ProcessorBase
{
public:
    static constexpr size_t maxChannels = 2;
    static constexpr float noiseLevel = 1.526e-5f;

    KelBitCrusher();

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    void reset() override;

    void setBits (float x) noexcept { bits.setTargetValue (x); }
    void setMode (int newMode) noexcept { mode = juce::jlimit (0, 2, newMode); }
    void setDrive (float v) noexcept;

    int getMode() const noexcept { return mode; }

    // Quantisation levels per unit (modes 0, 1) and the step (mode 2) at a bit position.
    float levelsFor (float bitPosition) const noexcept { return tables->read (ParamCurveTables::halfQuantLevels, bitPosition); }
    float stepFor (float bitPosition) const noexcept { return tables->read (ParamCurveTables::quantStep, bitPosition); }

    // While the output rests at zero the integrators leak: the first-order
    // mode's error by firstOrderLeak, every other by secondOrderLeak, once
    // per leakIntervalSeconds (512 samples at 44.1 kHz), spread evenly over
    // the samples.
    static constexpr float firstOrderLeak = 0.98f, secondOrderLeak = 0.9f;
    static constexpr double leakIntervalSeconds = 512.0 / 44100.0;

private:
    void fillNoise (size_t numSamples) noexcept;
    void crush (juce::dsp::AudioBlock<float>& block, float bitPosition, const float* dither) noexcept;
    void crushErrorFed (juce::dsp::AudioBlock<float>& block, float levels, const float* dither) noexcept;
    void crushErrorFed2 (juce::dsp::AudioBlock<float>& block, float levels) noexcept;
    void crushRounded (juce::dsp::AudioBlock<float>& block, float step, const float* dither) noexcept;

    juce::SharedResourcePointer<ParamCurveTables> tables;
    double sampleRate = 44100.0;
    std::array<float, maxChannels> errorA {}, errorB {}, lastOut {};
    float firstOrderLeakPerSample = 1.0f, secondOrderLeakPerSample = 1.0f;
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> bits { 0.0f };
    juce::dsp::Gain<float> preGain, postGain;
    juce::Random noise;
    std::vector<float> noiseBlock;
    int mode = 0;
};

// Sample-and-hold rate reduction. One hold clock serves every channel, so
// the channels take new values at the same instants: the input is held for
// about 44100 / R samples whatever the actual rate, R being 100 .. 44054.
class KelSrr : public juce::dsp::ProcessorBase
{
public:
    static constexpr size_t maxChannels = 2;
    static constexpr int clockPeriod = 44100;

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    void reset() override;

    // x 0..1 -> hold rate trunc (expCurve20 (x) * 44000 + 100); returns it.
    int setRate (float x) noexcept;

    static int holdRateFor (float x) noexcept;
    int getRate() const noexcept { return rate.current; }

private:
    // A linear ramp of whole numbers; each step is the truncated share of
    // the distance and the last step lands on the target.
    struct IntRamp
    {
        int current = 2, target = 2, stepsLeft = 0, step = 0, length = 0;

        void setTarget (int newTarget) noexcept;
        int next() noexcept;
        void snap() noexcept { current = target; stepsLeft = 0; }
    };

    float sampleRate = 44100.0f;
    IntRamp rate;
    int clock = 0;
    std::array<float, maxChannels> held {};
};

// Rate reduction, bit reduction and the tone pair, in that order: the
// lo-fi unit of the step-effect slots and of every track chain. The owner
// sets each stage's values.
class LofiChain
{
public:
    explicit LofiChain (double lowPassCeilingHz);

    void prepare (const juce::dsp::ProcessSpec& spec);
    void process (const juce::dsp::ProcessContextReplacing<float>& context) noexcept;
    void reset() noexcept;

    KelSrr& rateReducer() noexcept { return srr; }
    KelBitCrusher& crusher() noexcept { return bitCrusher; }
    ToneFilterPair& tone() noexcept { return toneFilters; }

private:
    KelSrr srr;
    KelBitCrusher bitCrusher;
    ToneFilterPair toneFilters;
};
