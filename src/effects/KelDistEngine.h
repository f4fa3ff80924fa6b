#pragma once

#include "effects/KelMixedFxEngine.h"
#include "dsp/OnePoleTpt.h"
#include "dsp/TiltEq.h"

// Arctangent shaper with a fixed, very high drive: y = m * atan (b x) with
// b = 1256 and the make-up m about 0.18, so its output never exceeds about
// 0.283 however hard it is driven.
class KelDist : public juce::dsp::ProcessorBase
{
public:
    static constexpr float drive = 1256.0f;

    // 1 - (atan (b) - 0.785) * 0.82 / 0.785
    static float makeUp() noexcept;

    static float shape (float x) noexcept;

    void prepare (const juce::dsp::ProcessSpec&) override {}
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    void reset() override {}
};

// "Distortion": a fixed-character fuzz. The signal is narrowed to the
// 126..340 Hz band, driven into the arctangent shaper, coloured by a fixed
// three-band EQ (low shelf near 100 Hz -3.6 dB, peak near 1500 Hz -9 dB, high
// shelf near 3274 Hz -3.65 dB) and set to the "Vol" level. Only the fourth
// knob acts; the slot's mix blends it with the dry signal.
class KelDistEngine final : public KelMixedFxEngine
{
public:
    static constexpr int paramGroupNumber = 42;
    static constexpr float highPassHz = 126.0f;
    static constexpr float lowPassHz = 340.0f;

    // The EQ colour, as control positions.
    static EQ3::Parameters colour() noexcept { return { 0.738f, 0.348f, 0.625f, 0.125f, 0.233f, 0.35f }; }

    explicit KelDistEngine (int slotIndexToUse);

    void prepare (const juce::dsp::ProcessSpec& newSpec) override;
    void reset() override;

private:
    void updateParameters() noexcept override;
    void processWet (juce::dsp::AudioBlock<float> io) noexcept override;

    // The wet path, in processing order.
    OnePoleTpt highPass { OnePoleTpt::Type::highPass }, lowPass { OnePoleTpt::Type::lowPass };
    KelDist shaper;
    EQ3 eq;
    juce::dsp::Gain<float> outputGain;
};
