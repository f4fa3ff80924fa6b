#pragma once

#include "dsp/HilbertAllpassPair.h"
#include "effects/KelMixedFxEngine.h"
#include "dsp/ParamCurveTables.h"
#include "dsp/PhaseRamp.h"

// Ring modulator of the step effects: the signal times a sine carrier of
// about 1 Hz to 10 kHz, with a fine knob of +-100 Hz on top. The carrier
// multiplies the quadrature path of the allpass pair, which is the two
// sidebands' difference, halved.
class KelRingMod3
{
public:
    KelRingMod3() = default;

    void prepare (const juce::dsp::ProcessSpec& spec);
    void reset() noexcept;

    void setFrequency (float frequencyKnob, float fineKnob) noexcept;
    void setGain (float knob) noexcept { gain.setGainDecibels (knob * 24.0f - 12.0f); }

    void process (const juce::dsp::ProcessContextReplacing<float>& context) noexcept;

    // Carrier in Hz of the two knobs; negative below about 100 Hz of fine cut,
    // where the carrier phase runs backwards.
    float carrierHz (float frequencyKnob, float fineKnob) const noexcept
    {
        return tables->read (ParamCurveTables::ringFrequency, frequencyKnob) + 200.0f * fineKnob - 100.0f;
    }

private:
    using Ramp = juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>;

    juce::SharedResourcePointer<ParamCurveTables> tables;
    double sampleRate = 44100.0;
    Ramp frequencyKnob { 0.5f }, fineKnob { 0.5f };
    PhaseRamp carrier;
    HilbertAllpassPair hilbert;
    juce::dsp::Gain<float> gain;
    juce::AudioBuffer<float> phases;
};

// Type code 12, "Ring Mod": knobs "Freq", "Fine" and "Gain", linear mix.
class KelRingModEngine final : public KelMixedFxEngine
{
public:
    static constexpr int paramGroupNumber = 44;

    explicit KelRingModEngine (int slotIndexToUse);

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void reset() override;

private:
    void updateParameters() noexcept override;
    void processWet (juce::dsp::AudioBlock<float> io) noexcept override;

    KelRingMod3 ringMod;
};
