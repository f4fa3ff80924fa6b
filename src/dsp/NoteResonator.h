#pragma once

#include "dsp/OnePoleTpt.h"

#include <juce_dsp/juce_dsp.h>

#include <array>

// A stereo feedback delay tuned to a note: the loop is one period of the
// note long, so it rings at that pitch, and its gain loses 60 dB over the
// decay time. A one-pole in the loop shapes the feedback (by default a
// high-pass that keeps DC from building up) and a damping one-pole softens
// it.
class NoteResonator
{
public:
    enum class LoopResponse { lowPass = 0, highPass = 1, allPass = 2 };

    static constexpr size_t maxChannels = 2;

    void prepare (const juce::dsp::ProcessSpec& spec);
    void reset() noexcept;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) noexcept;

    // Semitones above C3 (130.81 Hz); 21 is 440 Hz.
    void setNote (int note) noexcept;
    void setDecay (float seconds) noexcept;
    void setDamping (float amount) noexcept;   // 0 none .. just below 1 heavy
    void setLoopResponse (LoopResponse response) noexcept { loopResponse = response; }

    static float frequencyForNote (int note) noexcept;

    float getFrequency() const noexcept { return frequency; }
    float getPeriodSamples() const noexcept { return periodSamples; }
    float getFeedbackGain() const noexcept { return feedbackGain; }

private:
    void updateFeedback() noexcept;
    float loopFilter (size_t channel, float x) noexcept;

    juce::dsp::ProcessSpec spec { 44100.0, 0, 2 };
    juce::dsp::DelayLine<float, juce::dsp::DelayLineInterpolationTypes::Linear> delayLine;
    float maxDelay = 0.0f;

    // The delay length glides per channel through a 120 Hz one-pole, so a
    // note change bends rather than clicks.
    std::array<double, maxChannels> timeState {};
    double timeCoefficient = 0.0;

    OnePoleTpt loopLowPass;
    LoopResponse loopResponse = LoopResponse::highPass;

    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> feedbackRamp { 0.0f }, dampingRamp { 0.0f };

    bool noteStored = false;
    int note = 0;
    float frequency = 130.81f;
    float periodSamples = 0.0f;
    float decaySeconds = 1.0f;
    float feedbackGain = 0.0f;
    std::array<float, maxChannels> loopOut {};
};
