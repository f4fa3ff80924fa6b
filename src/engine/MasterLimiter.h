#pragma once

#include "dsp/KelLimiter.h"
#include "engine/ChainUnit.h"

#include <juce_dsp/juce_dsp.h>

// The limiter unit of the master chain: an input gain of -12..+12 dB into a
// look-ahead KelLimiter whose ceiling (-6..0 dB) and release (0.1 ms..3 s)
// glide from 0..1 positions.
class MasterLimiter final : public ChainUnit
{
public:
    // 0..1 positions, in the order the master chain hands them over.
    struct Parameters
    {
        float release = 0.7f, inputGain = 0.5f, threshold = 0.84f;
    };

    static constexpr double lookAheadSeconds = 0.002;

    MasterLimiter();

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void reset() override;

    // Once per block, before process.
    void updateParameters (const Parameters& p) noexcept;

    static float thresholdDbFor (float position) noexcept;
    static float releaseMsFor (float position) noexcept;

    int getLatencyInSamples() const noexcept { return limiter.getLookAheadSamples(); }

private:
    using Ramp = juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>;

    static float clampPosition (float x) noexcept;

    void processInPlace (juce::dsp::AudioBlock<float> block) noexcept override;

    KelLimiter limiter;
    juce::dsp::Gain<float> inputGain;
    Ramp thresholdPos { 0.961f }, releasePos { 0.5f };
};
