#pragma once

#include "dsp/ParamCurveTables.h"

#include <juce_dsp/juce_dsp.h>

// Turns a key signal (the finished main pair) into a per-sample gain curve
// that lowers a send effect while the key is loud: the key's mono peak
// envelope, scaled by the sensitivity, pulls the gain from 1 towards 0.
class KelDucker_Engine : public juce::dsp::ProcessorBase
{
public:
    static constexpr float attackMs = 100.0f;
    static constexpr float preparedReleaseMs = 500.0f;

    KelDucker_Engine();

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void reset() override;

    // The key's first two channels (or its one channel) over its length.
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    void processKey (const juce::dsp::AudioBlock<const float>& key) noexcept;

    // 0..1: 0 never ducks, 1 reaches silence at a key envelope of 1/7.
    void setSensitivity (float x) noexcept;
    // 0..1: 20.1 ms .. 1500 ms on an exponential sweep.
    void setRelease (float x) noexcept;

    static float releaseMsFor (float x) noexcept;

    float getSensitivityGain() const noexcept { return sensitivityGain; }

    // The gain of each key sample of the last processKey, 0..1.
    const float* getGainCurve() const noexcept { return gainCurve.getReadPointer (0); }

    // Multiplies every channel of `block` by the gain curve.
    void applyGain (juce::dsp::AudioBlock<float> block) const noexcept;

private:
    // The framework's peak ballistics filter, one channel, with its
    // coefficients and arithmetic, run as one inline loop: a time of t ms
    // keeps exp (-2 pi 1000 / (rate t)) of the distance each sample.
    float coefficientFor (float timeMs) const noexcept;

    juce::SharedResourcePointer<ParamCurveTables> tables;
    juce::AudioBuffer<float> gainCurve;
    double expFactor = -2.0 * juce::MathConstants<double>::pi * 1000.0 / 44100.0;
    float attackTimeMs = 1.0f, releaseTimeMs = 100.0f;
    float attackCoefficient = 0.0f, releaseCoefficient = 0.0f;
    float envelope = 0.0f;
    float sensitivityGain = 0.0f;
};
