#pragma once

#include "dsp/RampDryWetMixer.h"

#include <juce_dsp/juce_dsp.h>

// Drive stage of each track's effect chain: one stereo waveshaper with three
// characters, a drive that glides per sample over 8 ms, an output gain of
// -12..+12 dB gliding over 40 ms, and a dry/wet mix.
//   overdrive:  a normalised sine shaper that folds back at high drive;
//   distortion: a high-passed, hard-then-cubic clipped copy mixed with the
//               clean signal and darkened by a one-pole low-pass;
//   saturation: a soft knee that drops as the drive rises.
class KelOdDist : public juce::dsp::ProcessorBase
{
public:
    enum Mode { overdrive = 0, distortion, saturation };

    struct Parameters
    {
        float mix, gainKnob, drive;
        int mode;   // any other value leaves the signal unshaped
    };

    KelOdDist();

    void setParameters (const Parameters& p) noexcept;

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    void reset() override;

    static constexpr float highPassHz = 720.484f;
    static constexpr float lowPassHz = 723.431f;

private:
    using Ramp = juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>;

    void processOverdrive (juce::dsp::AudioBlock<float>& block) noexcept;
    void processDistortion (juce::dsp::AudioBlock<float>& block) noexcept;
    void processSaturation (juce::dsp::AudioBlock<float>& block) noexcept;

    float sampleRate = 44100.0f;
    int mode = overdrive;
    size_t maximumBlockSize = 0;
    Ramp driveRamp[2];

    juce::AudioBuffer<float> dryStore;   // the mixer's dry FIFO
    juce::AudioBuffer<float> scratch;    // clean copy, then the high-passed copy
    juce::dsp::FirstOrderTPTFilter<float> highPass, lowPass;
    juce::dsp::Gain<float> outputGain;
    RampDryWetMixer mixer { 64 };
};
