#pragma once

#include "dsp/KelClip.h"
#include "engine/ChainUnit.h"

#include <juce_dsp/juce_dsp.h>

// The clipper unit of the master chain: a drive of 0..+12 dB into the
// oversampled KelClip, a first-order "Color" low-pass (100 Hz up to 21 kHz)
// and a dry/wet blend whose dry path waits for the clip's latency.
class ClipperFx final : public BlendedChainUnit
{
public:
    // 0..1 positions and the curve type (0 "Hard", 1 "Soft", 2 "Cubic",
    // 3 "Sine"), in the order the master chain hands them over.
    struct Parameters
    {
        float mix = 1.0f, colour = 0.5f, drive = 0.0f;
        int type = KelClip::hard;
    };

    static constexpr float colourMinHz = 100.0f, colourCeilingHz = 21000.0f;

    ClipperFx();

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void reset() override;

    // Once per block, before process.
    void updateParameters (const Parameters& p) noexcept;

    // The low-pass cutoff of a colour position at a rate: an exponential
    // sweep from 100 Hz to min (0.49 * rate, 21 kHz).
    static float colourCutoffFor (float position, double sampleRate) noexcept;

    float getColourCutoff() const noexcept { return stages.get<colourIndex>().getCutoffFrequency(); }
    int getLatencyInSamples() const noexcept { return stages.get<clipIndex>().getLatencyInSamples(); }
    int getType() const noexcept { return stages.get<clipIndex>().getType(); }

private:
    using Ramp = juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>;
    enum { driveIndex, clipIndex, colourIndex };

    void processInPlace (juce::dsp::AudioBlock<float> block) noexcept override;
    void applyColour (float position) noexcept;

    juce::dsp::ProcessorChain<juce::dsp::Gain<float>, KelClip, juce::dsp::FirstOrderTPTFilter<float>> stages;
    Ramp colourPos { 0.99f };
};
