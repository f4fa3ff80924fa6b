#pragma once

#include <juce_dsp/juce_dsp.h>

#include <array>

// One formant: a resonant band-pass (TPT state-variable form) whose centre
// glides towards its target once per 32-sample chunk and whose level follows
// a 50 ms ramp.
class FormantBand
{
public:
    static constexpr size_t maxChannels = 2;
    static constexpr int chunkSize = 32;

    void prepare (double sampleRate);
    void reset() noexcept;

    void setTargetFrequency (float hz) noexcept { targetFrequency = hz; }
    void setGainTarget (float gain) noexcept { gainRamp.setTargetValue (gain); }
    void setQTarget (float q) noexcept { qRamp.setTargetValue (q); }
    void setGlideCoefficient (float c) noexcept { glide = c; }

    // Band-passes `input` into `output` (same size), both up to two channels.
    void process (const juce::dsp::AudioBlock<const float>& input, juce::dsp::AudioBlock<float>& output) noexcept;

    float getSmoothedFrequency() const noexcept { return smoothedFrequency; }
    float getQ() const noexcept { return qRamp.getCurrentValue(); }
    float getGain() const noexcept { return gainRamp.getCurrentValue(); }

    // tan w by a rational approximation, exact enough below pi / 2.
    static double tanApprox (double w) noexcept;

private:
    void updateCoefficients() noexcept;

    float sampleRate = 44100.0f;
    float targetFrequency = 500.0f;
    float G = 0.0f, R = 1.0f, h = 1.0f;
    std::array<float, maxChannels> s1 {}, s2 {};
    float smoothedFrequency = 0.0f;
    float glide = 0.0001f;
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> gainRamp { 1.0f }, qRamp { 1.0f };
};

// Three formant bands tuned to a vowel ("A", "E", "I", "O", "U") of one of
// three voice characters (men, women, children); their outputs are summed
// and scaled by 0.6.
class KelVowelFilter2 : public juce::dsp::ProcessorBase
{
public:
    static constexpr int numVowels = 5, numSets = 3, numFormants = 3;

    struct Vowel
    {
        std::array<std::array<float, numFormants>, numSets> frequencies;   // Hz per set
        std::array<float, numFormants> gains;                             // linear, shared by the sets
    };

    static const std::array<Vowel, numVowels>& formantTable() noexcept;

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    void reset() override;

    void selectVowel (int vowel, int set) noexcept;

    // "Smooth" 0..1 -> how fast the formants glide: 0.9 ms .. 0.6 s per halving.
    void setGlide (float x) noexcept;
    static float glideSecondsFor (float x) noexcept;

    // Every band's Q heads to 11 x^0.9 + 1.
    void setResonance (float x) noexcept;

    const FormantBand& getBand (int index) const noexcept { return bands[(size_t) index]; }
    int getFormantSet() const noexcept { return formantSet; }

private:
    float sampleRate = 44100.0f;
    int formantSet = 0;
    std::array<FormantBand, numFormants> bands;
    juce::AudioBuffer<float> bandBlock, inputCopy;
};
