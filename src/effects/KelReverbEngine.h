#pragma once

#include "effects/DattoroReverb.h"
#include "effects/KelFxEngineBase.h"
#include "effects/OnePoleTpt.h"
#include "effects/RampDryWetMixer.h"

// Type code 14 on the step-effect slots: the plate reverb behind a 100 Hz
// high-pass and a 12 kHz low-pass, with an output gain and its own dry/wet
// mix. When the slot turns off, the input fades out of the plate while its
// tail keeps sounding.
class KelReverbEngine final : public KelFxEngineBase
{
public:
    static constexpr int paramGroupNumber = 32;

    explicit KelReverbEngine (int slotIndexToUse);

    // Wet proportion of the mix knob: x^2.1, kept just inside 0..1.
    static float wetProportionFor (float mixKnob) noexcept;

    void prepare (const juce::dsp::ProcessSpec& newSpec) override;
    void reset() override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;

private:
    void updateParameters() noexcept;

    juce::dsp::Gain<float> outputGain;
    DattoroTank tank;
    DattoroDiffuser diffuser;
    OnePoleTpt lowPass { OnePoleTpt::Type::lowPass }, highPass { OnePoleTpt::Type::highPass };

    // The plate adds no latency, so the dry samples need no delay line.
    RampDryWetMixer mixer;
    bool snapPending = true;
};
