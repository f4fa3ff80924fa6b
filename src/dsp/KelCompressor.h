#pragma once

#include "dsp/ParamCurveTables.h"

#include <juce_dsp/juce_dsp.h>

// Feed-forward peak compressor of the track and master compressor stages.
// Its four controls are 0..1 positions, glided over 1 ms and mapped onto a
// threshold of -60..+6 dB, a ratio of 1..10, an attack of 1..500 ms and a
// release of 8.5..1200 ms. Above the threshold the static gain is
// (level / threshold)^(1/ratio - 1). No make-up gain and no mixing: the
// owning stage adds them.
class KelCompressor : public juce::dsp::ProcessorBase
{
public:
    KelCompressor();

    void setParameters (float thresholdPosition, float ratioPosition, float attackPosition, float releasePosition) noexcept;

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    void reset() override;

    // Meter values of the last block, read by the owner right after process:
    // the largest detector input (the louder channel's magnitude) and the
    // largest gain applied.
    float getBlockPeak() const noexcept     { return blockPeak; }
    float getBlockGainMax() const noexcept  { return blockGainMax; }

    // The last threshold (linear) and ratio, for the owner's make-up gain.
    float getThresholdLinear() const noexcept { return thresholdLinear2; }
    float getRatio() const noexcept           { return ratioValue; }

    // Times the positions map to, in milliseconds.
    float attackMsFor (float position) const noexcept;
    float releaseMsFor (float position) const noexcept;

private:
    using Ramp = juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>;

    void updateThreshold (float position) noexcept;
    void updateRatio (float position) noexcept;
    void updateAttack (float position) noexcept;
    void updateRelease (float position) noexcept;
    void computeGains (const juce::dsp::AudioBlock<float>& block) noexcept;

    // Time constants are the time to fall to 36.7 %.
    static constexpr float coefLog = -1.0023935f;

    juce::SharedResourcePointer<ParamCurveTables> curves;

    float sampleRate = 44100.0f;
    size_t maximumBlockSize = 0;
    Ramp thresholdPos { 1.0f }, attackPos { 0.0f }, releasePos { 0.0f }, ratioPos { 0.0f };

    float threshold = 1.0f, ratio = 3.0f, invRatio = 1.0f;
    float attackCoef = 0.0f, releaseCoef = 0.0f;
    float detector = 0.0f, detectorCoef = 0.0f;
    float exponent = 0.0f, scale = 0.0f;
    float gainState = 1.0f;

    float blockPeak = 0.0f, blockGainMax = 1.0f;
    float thresholdLinear2 = 1.0f, ratioValue = 1.0f;

    juce::HeapBlock<float> gains;
};
