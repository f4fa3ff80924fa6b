#pragma once

#include "dsp/DattoroReverb.h"
#include "effects/KelMixedFxEngine.h"
#include "dsp/OnePoleTpt.h"

// Type code 14 on the step-effect slots: the plate reverb behind a 100 Hz
// high-pass and a 12 kHz low-pass, with an output gain and its own dry/wet
// mix. When the slot turns off, the input fades out of the plate while its
// tail keeps sounding.
class KelReverbEngine final : public KelMixedFxEngine
{
public:
    static constexpr int paramGroupNumber = 32;

    explicit KelReverbEngine (int slotIndexToUse) : KelMixedFxEngine (slotIndexToUse, paramGroupNumber) {}

    // Wet proportion of the mix knob: x^2.1, kept just inside 0..1.
    static float wetProportionFor (float mixKnob) noexcept;

    void prepare (const juce::dsp::ProcessSpec& newSpec) override;
    void reset() override;

private:
    void updateParameters() noexcept override;
    void processWet (juce::dsp::AudioBlock<float> io) noexcept override;

    juce::dsp::Gain<float> outputGain;
    DattoroTank tank;
    DattoroDiffuser diffuser;
    OnePoleTpt lowPass { OnePoleTpt::Type::lowPass }, highPass { OnePoleTpt::Type::highPass };
    bool snapPending = true;
};
