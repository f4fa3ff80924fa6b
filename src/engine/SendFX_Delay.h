#pragma once

#include "dsp/CurveTable.h"
#include "dsp/KelOverDrive.h"
#include "dsp/LinearDelayLine.h"
#include "dsp/OnePoleTpt.h"
#include "dsp/Phasor.h"
#include "engine/KelDucker_Engine.h"
#include "model/EffectSettings.h"

#include <juce_dsp/juce_dsp.h>

class MasterData;

// The send delay: the tracks' delay sends in, echoes only out. A synced or
// free time with a right-channel offset, a feedback loop with a soft limit
// and two tone filters, optional ping-pong, a slow wobble of the delay time,
// a drive on the output and a ducker keyed by the main pair.
//
// The delay memory is sized once in prepare, for the longest synced time at
// floorTempo; slower tempos stop at that length. Nothing is resized when the
// transport starts or the tempo changes.
//
// When no track sends and the echoes have died away, a block costs little
// more than clearing it.
class SendFX_Delay : public juce::dsp::ProcessorBase
{
public:
    static constexpr float floorTempo = 30.0f;
    static constexpr float minSeconds = 0.03f;
    // A dotted whole note at the floor tempo, then the widest right offset.
    static constexpr float maxSeconds = 360.0f * 1.5f / floorTempo;
    static constexpr float modRangeMs = 7.5f;

    // The step instance reads the step mode's send values, the other the grid's.
    SendFX_Delay (MasterData& model, bool isStep);
    // `minutesPerBeat` is 1 / max (tempo, 5), as the host clock writes it.
    SendFX_Delay (const SendFxSettings& settings, const Relaxed<float>& minutesPerBeat);
    ~SendFX_Delay() override;

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void reset() override;

    // The form without a ducking key.
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;

    // The step engine's call, once per block: `send` is the sum of the delay
    // sends and holds the echoes afterwards; `key` is the finished main pair.
    void processBlock (juce::dsp::AudioBlock<float> send, const juce::dsp::AudioBlock<const float>& key) noexcept;

    // Transport start: the time wobble restarts from its first phase.
    void resetLfoPhase() noexcept { phasor.resetPhase(); }

    // Knob mappings. `index` 0..7 is "1/128".."1/1"; `type` 0 straight,
    // 1 triplet, 2 dotted.
    static float syncedSeconds (int index, int type, float minutesPerBeat) noexcept;
    static float freeSeconds (float knob) noexcept;          // 0.03 .. 1 s
    static float offsetFactor (float knob) noexcept;         // right / left: 0.67 .. 1.3333
    static float modRateHz (float knob) noexcept;            // 0.05 .. 20 Hz

    float getLeftSeconds() const noexcept { return leftSeconds; }
    float getRightSeconds() const noexcept { return rightSeconds; }
    bool isIdle() const noexcept { return idle; }

private:
    using Ramp = juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>;

    void updateParameters (size_t numSamples) noexcept;
    void updateDelayTimes (size_t numSamples) noexcept;
    void updateToneCutoffs (bool snap) noexcept;
    void updateDucking() noexcept;
    void renderDelays (size_t numSamples) noexcept;
    void processStraight (juce::dsp::AudioBlock<float> send, float feedbackGain) noexcept;
    void processPingPong (juce::dsp::AudioBlock<float> send, float feedbackGain) noexcept;
    void processIdle (juce::dsp::AudioBlock<float> send, const juce::dsp::AudioBlock<const float>& key, bool ducking) noexcept;
    float readTone (size_t channel, float delayed) noexcept;

    // Samples of quiet it takes before nothing audible can still come out
    // of the line at the current times.
    int longestReachSamples() const noexcept;

    const SendFxSettings& settings;
    const Relaxed<float>& minutesPerBeat;

    struct Tables
    {
        Tables();
        CurveTable wobble;   // 1 - 2 |sin pi x|: 1 at 0, -1 at 0.5
    };
    juce::SharedResourcePointer<Tables> tables;

    double sampleRate = 44100.0;
    float samplesPerMs = 44.1f;
    int maxBlock = 0;
    float maxDelaySamples = 0.0f;
    float lowPassTop = 20000.0f;

    bool refresh = true;
    bool pingPong = false;
    bool duckActive = false;
    bool idle = false;
    int quietSamples = 0;
    float leftSeconds = 0.5f, rightSeconds = 0.5f;
    std::array<float, 2> lastSmoothedMs {};

    LinearDelayLine delayLine;
    KelOverDrive drive;
    OnePoleTpt highPass { OnePoleTpt::Type::highPass }, lowPass { OnePoleTpt::Type::lowPass };
    OnePoleTpt timeSmoother { OnePoleTpt::Type::lowPass };
    Ramp feedback { 0.5f }, highPassPosition { 0.0f }, lowPassPosition { 1.0f }, depth { 0.0f }, inputFade { 0.0f };
    KelDucker_Engine ducker;
    StereoPhasor phasor;
    juce::AudioBuffer<float> timeBuffer, modBuffer;
    std::array<float, 2> feedbackState {};

    JUCE_DECLARE_NON_COPYABLE (SendFX_Delay)
};
