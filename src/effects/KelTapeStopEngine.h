#pragma once

#include "effects/KelFxEngineBase.h"
#include "dsp/ParamCurveTables.h"
#include "dsp/RampDryWetMixer.h"
#include "dsp/LinearDelayLine.h"
#include "dsp/OnePoleTpt.h"

// Type code 15, "Tape Stop": when the slot switches on, the signal slows to
// a standstill over the "Time" knob's span like a tape machine losing power
// (a growing delay whose read speed falls linearly from 1 to 0, a low-pass
// closing as it slows, a fade over the last stretch); it stays silent while
// the slot stays on and the input returns when the slot switches off. It
// acts on the gate's on state at block boundaries and uses no slot mix.
class KelTapeStopEngine final : public KelFxEngineBase
{
public:
    static constexpr int paramGroupNumber = 39;

    // The longest stop a free knob gives, and the longest a line may ever need.
    static constexpr float longestFreeStopSeconds = 4.0f;
    static constexpr float longestLineSeconds = 5.0f;

    explicit KelTapeStopEngine (int slotIndexToUse);

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    void reset() override;

    bool isActive() const noexcept { return active; }
    float getStopTime() const noexcept { return stopTime; }
    float getMaxSeconds() const noexcept { return maxSeconds; }

    // Stop time in seconds of the knob and switch at a tempo (1 / max (bpm, 5)
    // minutes per beat) and a line limit.
    float stopTimeFor (const KelFxSlotValues& values, float tempoRecip5) const noexcept;

    // 720 / tempo seconds, 2..5: the line holds twice the longest synced stop
    // at tempos of 144 BPM and above.
    static float maxSecondsFor (float tempoRecip5) noexcept;

private:
    // Follows m with a lag of about 4000 samples: every sample starts a
    // 4000-step linear ramp from where it stands to the new stop position.
    // Both channels see the same positions, so one smoother serves both.
    struct SpeedSmoother
    {
        float current = 0.0f, target = -1.0f, step = 0.0f;
        int stepsLeft = 0, length = 0;

        float next (float goal) noexcept;
        void restart() noexcept { target = -1.0f; length = 0; stepsLeft = 0; }
    };

    void trigger (bool on) noexcept;
    void resizeDelay() noexcept;
    void setCutoffFromSpeed (float speed) noexcept;

    juce::SharedResourcePointer<ParamCurveTables> tables;
    LinearDelayLine delay;
    OnePoleTpt stopFilter { OnePoleTpt::Type::lowPass };
    RampDryWetMixer switchMixer { 0 };   // the wet path adds no delay
    SpeedSmoother speed;
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> stopRamp { 0.0f };
    juce::AudioBuffer<float> curve;   // per sample: the stop position m, the fade
    bool active = false;
    float stopTime = 0.1f;
    float stopExponent = 1.5f;
    float sampleRate = 44100.0f;
    float maxSeconds = longestLineSeconds;
    int lineCapacity = 0;
};
