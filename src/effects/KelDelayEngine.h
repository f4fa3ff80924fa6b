#pragma once

#include "effects/KelFxEngineBase.h"
#include "dsp/LinearDelayLine.h"
#include "dsp/OnePoleTpt.h"
#include "dsp/RampDryWetMixer.h"

// The stereo feedback delay of the step-effect slots: a free or tempo-synced
// time with a right-channel offset, ping-pong routing, one tone control
// (low-pass below the middle, high-pass above it) and tanh-saturated feedback,
// mixed by its own dry/wet mixer.
//
// KelDlEngineBase holds the delay machinery and the knob mapping;
// KelSmpDlEngine is the engine a slot builds (type code 2).
class KelDlEngineBase : public KelFxEngineBase
{
public:
    // Slowest tempo whose synced times the delay memory holds in full; synced
    // times at slower tempos stop at the longest delay.
    static constexpr float floorTempo = 30.0f;

    // Right time / left time at the "Offset" knob's ends.
    static constexpr float minOffsetFactor = 0.67f;
    static constexpr float maxOffsetFactor = 0.67f + 0.66333336f;

    static constexpr float minFreeSeconds = 0.03f;

    KelDlEngineBase (int slotIndex, int paramGroup);

    // Longest delay time of either channel, fixed by prepare.
    float getMaxDelaySeconds() const noexcept { return maxDelaySeconds; }

    // Delay time in seconds of the "Time" knob: 0.03 .. 1 s on an exponential
    // sweep, or one of the twenty note lengths at the given minutes per beat.
    static float timeSecondsFor (float knob, bool synced, float minutesPerBeat) noexcept;

    // Right time / left time of the "Offset" knob: exactly 1 at the middle.
    static float offsetFactorFor (float knob) noexcept;

protected:
    void prepareDelay (const juce::dsp::ProcessSpec& newSpec);
    void resetDelay() noexcept;

    // Per-sample target times (in samples) of both channels into the scratch
    // block, for the first `numSamples` samples.
    void updateTimes (const KelFxSlotValues& values, size_t numSamples) noexcept;
    void updateParameters (const KelFxSlotValues& values) noexcept;
    void processDelay (juce::dsp::AudioBlock<float> io) noexcept;

    // The wet path adds no latency, so the dry samples need no delay line.
    RampDryWetMixer mixer;
    bool pingPong = false;

private:
    using Ramp = juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>;

    void setToneCutoffs() noexcept;
    float readTone (int channel, float delayed) noexcept;
    float limitDelay (float samples) const noexcept;

    void processStraight (juce::dsp::AudioBlock<float> io, float feedbackGain) noexcept;
    void processPingPong (juce::dsp::AudioBlock<float> io, float feedbackGain) noexcept;

    bool timeJump = false;
    float maxDelaySeconds = 1.5f;
    float delayLimitSamples = 44100.0f;
    float leftSeconds = 0.0f, rightSeconds = 0.0f;

    // After a reset each channel's smoother starts from its own channel's
    // time, so neither side's first repeats bend.
    OnePoleTpt timeSmoother { OnePoleTpt::Type::lowPass };

    LinearDelayLine delayLine;
    OnePoleTpt highPass { OnePoleTpt::Type::highPass }, lowPass { OnePoleTpt::Type::lowPass };
    Ramp feedbackRamp, highPassRamp, lowPassRamp;
    std::array<float, 2> feedbackState {};

    static constexpr float lowPassLow = 200.0f, lowPassHigh = 13000.0f;
    static constexpr float highPassLow = 20.0f, highPassHigh = 1500.0f;
};

class KelSmpDlEngine final : public KelDlEngineBase
{
public:
    static constexpr int paramGroupNumber = 2;

    explicit KelSmpDlEngine (int slotIndexToUse) : KelDlEngineBase (slotIndexToUse, paramGroupNumber) {}

    void prepare (const juce::dsp::ProcessSpec& newSpec) override;
    void reset() override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
};
