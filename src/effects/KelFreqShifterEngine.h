#pragma once

#include "dsp/HilbertAllpassPair.h"
#include "effects/KelMixedFxEngine.h"
#include "dsp/PhaseRamp.h"

// Single-sideband frequency shifter: every partial moves by the same number
// of hertz. The knobs are 0..1 with 0.5 meaning no shift; the right channel
// can run a stereo offset away from the left.
class KelFreqShifter2
{
public:
    KelFreqShifter2() = default;

    void prepare (const juce::dsp::ProcessSpec& spec);
    void reset() noexcept;

    void setShift (float coarseKnob, float fineKnob) noexcept;
    void setStereoOffset (float knob) noexcept { offsetKnob.setTargetValue (knob); }

    void process (const juce::dsp::ProcessContextReplacing<float>& context) noexcept;

    // Shift in Hz of a coarse and a fine knob position: coarse on the
    // exponential taper up to about +-1 kHz, fine in whole hertz up to +-100.
    static float shiftHz (float coarseKnob, float fineKnob) noexcept;

    // Extra shift of the left channel (the right gets the opposite), +-25 Hz.
    static float stereoOffsetHz (float knob) noexcept { return (2.0f * knob - 1.0f) * 25.0f; }

private:
    using Ramp = juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>;

    double sampleRate = 44100.0;
    Ramp coarseKnob { 0.5f }, fineKnob { 0.5f }, offsetKnob { 0.5f };
    PhaseRamp left, right;
    HilbertAllpassPair hilbert;
    juce::AudioBuffer<float> phases, pathA, pathB;
    juce::AudioBuffer<float> carriers;   // cosine and sine of the left phase, then of the right
};

// Type code 13, "Freq Shift": knobs "Freq", "Fine" and "LR Offset", mix.
class KelFreqShifterEngine final : public KelMixedFxEngine
{
public:
    static constexpr int paramGroupNumber = 27;

    explicit KelFreqShifterEngine (int slotIndexToUse);

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void reset() override;

private:
    void updateParameters() noexcept override;
    void processWet (juce::dsp::AudioBlock<float> io) noexcept override;

    KelFreqShifter2 shifter;
};
