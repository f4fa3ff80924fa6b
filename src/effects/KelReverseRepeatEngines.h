#pragma once

#include "effects/KelFxEngineBase.h"
#include "dsp/ParamCurveTables.h"
#include "dsp/RampDryWetMixer.h"
#include "dsp/OnePoleTpt.h"

// The buffer-capture step effects. When the slot switches on they record a
// passage of the input ("Duration", free or synced); once it is complete
// they replace the signal with that passage in a loop, each pass shaped by a
// raised-cosine window, at the "Play Spd" speed, through "Tone" and "Vol",
// blended with the input by the slot's mix. KelReverseEngine stores the
// passage backwards, KelRepeatEngine as recorded; nothing else differs.
// Both act on the gate's on state at block boundaries.
class KelCaptureEngine : public KelFxEngineBase
{
public:
    enum class Order
    {
        reversed,
        forwards
    };

    // The longest passage a free knob gives, and the longest any tempo may ask for.
    static constexpr float longestFreeSeconds = 1.0f;
    static constexpr float longestBufferSeconds = 5.0f;

    // Every passage records at least this many samples; shorter durations
    // play those samples back within their own span, pitched up.
    static constexpr int shortestCapture = 1024;

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    void reset() override;

    // Passage length in seconds for the given knob values at a tempo
    // (1 / max (bpm, 5) minutes per beat).
    float durationFor (const KelFxSlotValues& values, float tempoRecip5) const noexcept;

    static float speedFor (float playSpeedKnob) noexcept;
    static float wetProportionFor (float mixKnob) noexcept;

    // Low-pass and high-pass cutoffs of the "Tone" knob: a 50 Hz low-pass at
    // 0, open at 0.5, a 5 kHz high-pass at 1.
    static std::pair<double, double> toneCutoffsFor (float tone) noexcept;

    float getMaxSeconds() const noexcept { return maxSeconds; }
    bool isCapturing (int voice) const noexcept { return voices[(size_t) voice].capturing; }
    bool isPlaying (int voice) const noexcept { return voices[(size_t) voice].playing; }
    int getPassageLength (int voice) const noexcept { return voices[(size_t) voice].length; }
    int getCurrentVoice() const noexcept { return currentVoice; }

protected:
    KelCaptureEngine (int slotIndexToUse, int paramGroupToUse, Order orderToUse);

private:
    using Ramp = juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>;

    struct CaptureVoice
    {
        Ramp increment { 0.0f };
        float sampleRate = 48000.0f, reciprocal = 1.0f / 48000.0f;
        float phase = 0.0f;
        juce::AudioBuffer<float> phases, buffer;
        bool capturing = false, playing = false;
        float reciprocalDuration = 0.0f;
        int length = 0, remaining = 0, capturedThisBlock = 0, writePosition = 0;
        Ramp gain { 0.0f };

        void renderPhases (size_t count) noexcept;
        void stop() noexcept { capturing = playing = false; }
    };

    void resizeBuffers() noexcept;
    void startCapture (CaptureVoice& voice) noexcept;
    void capture (CaptureVoice& voice, const juce::dsp::AudioBlock<float>& input, size_t numChannels) noexcept;
    void completeCapture (CaptureVoice& voice, size_t numSamples, size_t numChannels) noexcept;
    void play (CaptureVoice& voice, juce::dsp::AudioBlock<float>& io, size_t numChannels) noexcept;
    void updateParameters (bool on) noexcept;

    const Order order;
    juce::SharedResourcePointer<ParamCurveTables> tables;
    juce::dsp::Gain<float> outputGain;
    Ramp toneRamp { 0.5f };
    RampDryWetMixer switchMixer { 0 };   // the wet path adds no delay
    juce::dsp::DryWetMixer<float> mixMixer;
    bool swapPending = false, lastOn = false;
    int currentVoice = 0;
    int switchOffSamplesLeft = 0;
    float sampleRate = 44100.0f;
    float maxSeconds = longestBufferSeconds;
    std::array<float, 128> fadeIn {};
    std::array<CaptureVoice, 2> voices;
    OnePoleTpt toneLowPass { OnePoleTpt::Type::lowPass }, toneHighPass { OnePoleTpt::Type::highPass };
    juce::AudioBuffer<float> gainScratch;
};

// Type code 16, "Reverse": the captured passage loops backwards.
class KelReverseEngine final : public KelCaptureEngine
{
public:
    static constexpr int paramGroupNumber = 40;

    explicit KelReverseEngine (int slotIndexToUse)
        : KelCaptureEngine (slotIndexToUse, paramGroupNumber, Order::reversed) {}
};

// Type code 17, "Repeat": the captured passage loops as recorded.
class KelRepeatEngine final : public KelCaptureEngine
{
public:
    static constexpr int paramGroupNumber = 41;

    explicit KelRepeatEngine (int slotIndexToUse)
        : KelCaptureEngine (slotIndexToUse, paramGroupNumber, Order::forwards) {}
};
