#pragma once

#include "dsp/DspHelpers.h"
#include "dsp/LinearDelayLine.h"
#include "dsp/OnePoleTpt.h"
#include "dsp/ParamCurveTables.h"
#include "dsp/Phasor.h"

// Chorus and flanger: a free-running stereo LFO sweeps the read position of a
// two-channel delay around a centre time, per-channel feedback returns to the
// delay's input, and the framework's dry/wet mixer (square-root 3 dB rule)
// blends the result. The setters only store values; process applies them at
// its start, so a block's parameters all change together.
class KelModDelayBlock : public juce::dsp::ProcessorBase
{
public:
    void setRate (float hz) noexcept { rateHz = hz; }
    void setDepth (float x) noexcept { depth = DspHelpers::clampUnit (x) * 0.98f + 0.01f; }

    float getRateHz() const noexcept { return rateHz; }
    float getDepth() const noexcept { return depth; }
    float getFeedback() const noexcept { return feedback; }
    float getWetProportion() const noexcept { return mix; }

    // Restarts the LFO at phase 0 in both channels (the stereo offset stays).
    void resetLfoPhase() noexcept { phasor.resetPhase(); }

protected:
    using Ramp = juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>;
    using OnePole = OnePoleTpt;

    KelModDelayBlock (float defaultFeedback, double centreRampSeconds);

    void prepareShared (const juce::dsp::ProcessSpec& spec, int maxDelaySamples);
    void resetShared() noexcept;

    // Phasor and ramp targets from the stored values.
    void updateShared (float depthScale) noexcept;

    // One LFO value per sample and channel, shaped and scaled by the depth
    // ramp, into lfoBuffer.
    juce::dsp::AudioBlock<float> renderLfo (const CurveTable& shape, size_t numSamples) noexcept;

    void setCutoff (OnePole& filter, float hz) noexcept;

    // The first block after a reset starts at the values set for it instead
    // of gliding in from the previous ones: every ramp jumps to its target.
    bool takeSnapRequest() noexcept { return std::exchange (snapPending, false); }
    void snapToTargets() noexcept;

    juce::SharedResourcePointer<ParamCurveTables> shapes;
    LinearDelayLine delayLine;
    std::array<Ramp, 2> centre;
    Ramp depthRamp;
    std::array<Ramp, 2> feedbackRamps;
    juce::dsp::DryWetMixer<float> mixer;
    std::array<float, 2> feedbackState {};
    juce::AudioBuffer<float> lfoBuffer;
    OnePole filterA, filterB;
    StereoPhasor phasor;
    double sampleRate = 44100.0;
    float samplesPerMs = 44.1f;

    float rateHz = 1.0f;
    float depth = 0.25f;
    float feedback;
    float mix = 0.5f;
    float centreMs = 7.0f;
    bool invertFeedback = false;

private:
    double centreRampSeconds;
    bool snapPending = true;
};

// Type code 3's block, also the send reverb's: a triangle-swept delay of
// 7 +- 5 ms between a high-pass and a low-pass, blended 1.15 : 0.15 with its
// own input.
class KelChorus final : public KelModDelayBlock
{
public:
    KelChorus();

    void setFeedback (float x) noexcept { feedback = x * x * 0.9f; }

    // Wet proportion of a 0..1 knob: at most half wet, so the chorus always
    // keeps its direct sound.
    static float wetProportionFor (float x) noexcept { return DspHelpers::clampFinite (x * 0.5f, 0.0f, 0.5f); }
    void setMix (float x) noexcept { mix = wetProportionFor (x); }

    // Right channel up to half a cycle behind the left.
    void setStereo (float x) noexcept { phasor.setStereoOffset (DspHelpers::clampUnit (x) * 0.5f); }

    // Low-pass 800 Hz .. the top of the band; high-pass 20 .. 1000 Hz.
    void setToneLow (float x) noexcept;
    void setToneHigh (float x) noexcept;

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void reset() override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;

private:
    float lowPassTop = 20000.0f;
    float lowPassHz = 20000.0f, highPassHz = 20.0f;
    static constexpr float depthMs = 5.0f;
};

// Type code 4's block: a raised-cosine sweep of 7 .. 12.5 ms (plus 31
// samples) with tanh-limited feedback through a 100 Hz high-pass and a
// 14 kHz low-pass.
class KelFlanger final : public KelModDelayBlock
{
public:
    KelFlanger();

    // Feedback gain of a 0..1 knob: 0.15 .. 0.93, never off.
    static float feedbackGainFor (float x) noexcept { return std::pow (DspHelpers::clampUnit (x), 0.7f) * 0.78f + 0.15f; }
    void setFeedback (float x) noexcept { feedback = feedbackGainFor (x); }

    void setMix (float x) noexcept { mix = DspHelpers::clampUnit (x); }

    // The right channel's offset is the square of the knob, up to a whole
    // cycle (which lines the channels up again).
    void setStereo (float x) noexcept { stereoRamp.setTargetValue (DspHelpers::clampUnit (x) * DspHelpers::clampUnit (x)); }
    void selectFirstShape() noexcept { shapeIndex = 0; }

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void reset() override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;

private:
    Ramp stereoRamp;
    int shapeIndex = 0;
    static constexpr float sweepMs = 5.5f;
    static constexpr float extraDelaySamples = 31.0f;
};
