#pragma once

#include "dsp/DattoroReverb.h"
#include "dsp/KelChorus.h"
#include "dsp/OnePoleTpt.h"
#include "engine/KelDucker_Engine.h"
#include "model/EffectSettings.h"

#include <juce_dsp/juce_dsp.h>

class MasterData;

// The send reverb: the tracks' reverb sends in, the plate's sound only out.
// Band-limited and pre-delayed, diffused, lightly chorused, recirculated in
// the plate's tank, then an output gain and a ducker keyed by the main pair.
//
// When no track sends and the tail has died away, a block costs little more
// than clearing it.
class SendFX_Reverb : public juce::dsp::ProcessorBase
{
public:
    // The step instance reads the step mode's send values, the other the grid's.
    SendFX_Reverb (MasterData& model, bool isStep);
    explicit SendFX_Reverb (const SendFxSettings& settings);
    ~SendFX_Reverb() override;

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void reset() override;

    // The form without a ducking key, faded by its own output fade.
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;

    // The step engine's call, once per block: `send` is the sum of the reverb
    // sends and holds the reverb afterwards; `key` is the finished main pair.
    void processBlock (juce::dsp::AudioBlock<float> send, const juce::dsp::AudioBlock<const float>& key) noexcept;

    // Transport start: the chorus restarts from its first phase.
    void resetLfoPhase() noexcept { chorus.resetLfoPhase(); }

    // Knob mappings.
    static float modRateHz (float knob) noexcept;          // 0.05 .. 5 Hz
    static float chorusMixFor (float depthKnob) noexcept;   // 0 .. 0.05, before the chorus halves it
    static float outputGainDecibels (float knob) noexcept;  // -12 .. +12 dB

    const KelChorus& getChorus() const noexcept { return chorus; }
    double getHighPassHz() const noexcept { return highPass.getCutoff(); }
    double getLowPassHz() const noexcept { return lowPass.getCutoff(); }
    bool isIdle() const noexcept { return idle; }

private:
    using Ramp = juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>;

    void updateParameters() noexcept;
    bool isToneGliding() const noexcept { return highPassPosition.isSmoothing() || lowPassPosition.isSmoothing(); }
    void snapTone() noexcept;
    void applyToneCutoffs (float highPassAt, float lowPassAt) noexcept;
    void runTonesAndDiffuser (juce::dsp::AudioBlock<float> io) noexcept;
    void runChain (juce::dsp::AudioBlock<float> io) noexcept;
    int idleReachSamples() const noexcept;

    const SendFxSettings& settings;

    OnePoleTpt highPass { OnePoleTpt::Type::highPass }, lowPass { OnePoleTpt::Type::lowPass };
    DattoroDiffuser diffuser;
    KelChorus chorus;
    DattoroTank tank;
    juce::dsp::Gain<float> outputGain;
    KelDucker_Engine ducker;

    Ramp highPassPosition { 0.1f }, lowPassPosition { 0.99f }, outputFade { 1.0f };
    double sampleRate = 44100.0;
    float lowPassTop = 20000.0f;
    int maxBlock = 0;
    bool duckActive = false;
    bool idle = false;
    int quietSamples = 0;

    JUCE_DECLARE_NON_COPYABLE (SendFX_Reverb)
};
