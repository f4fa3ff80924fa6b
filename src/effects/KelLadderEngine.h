#pragma once

#include "effects/KelFxEngineBase.h"
#include "dsp/LinearDelayLine.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <memory>

// A four-stage transistor-ladder low-pass (24 dB per octave) with a
// saturating input and feedback, states for two channels.
class StereoLadderFilter
{
public:
    // `runRate` is the rate at which samples pass through the filter (the
    // oversampled rate); `baseRate` times the resonance glide, 50 ms of
    // base-rate samples.
    void prepare (double baseRate, double runRate) noexcept;
    void reset() noexcept;

    // Cutoff in Hz, taken at once. With a stereo offset of d octaves the
    // second channel runs at cutoff x 2^d, held within the minimum and
    // maximum cutoff; without one both channels share the first channel's
    // coefficient, whatever the cutoff.
    void setCutoff (float hz) noexcept;
    void setStereoOffset (float octaves) noexcept;
    void setCutoffRange (float minimumHz, float maximumHz) noexcept;
    float getCoefficient (int channel) const noexcept { return a1[(size_t) juce::jlimit (0, 1, channel)]; }
    float getCutoff() const noexcept { return cutoffHz; }
    bool isResonanceGliding() const noexcept { return scaledResonance.isSmoothing(); }
    void setResonance (float r) noexcept;
    void setDrive (float u) noexcept;

    float getDrive() const noexcept { return drive; }
    float getGain() const noexcept { return gain; }
    float getDrive2() const noexcept { return drive2; }
    float getGain2() const noexcept { return gain2; }
    float getScaledResonanceTarget() const noexcept { return scaledResonance.getTargetValue(); }
    int getResonanceGlideSamples() const noexcept { return resonanceGlideSamples; }

    static constexpr size_t maxChunk = 64;

    // Filters up to maxChunk samples of one or two channels in place; the
    // resonance glide advances one step per sample.
    void processChunk (juce::dsp::AudioBlock<float> chunk) noexcept;

    // States that have decayed to nothing go to zero rather than into denormals.
    void snapToZero() noexcept;

    // The ladder's makeup gain of the drive u, the same curve as its second stage.
    static float gainForDrive (float u) noexcept { return std::pow (u, -2.642f) * 0.6103f + 0.3903f; }

private:
    float drive = 1.0f, drive2 = 1.0f, gain = 1.0f, gain2 = 1.0f;
    static constexpr float compensation = 0.5f;
    static constexpr float outputWeight = 1.2f;   // on the fourth stage only: the 24 dB low-pass
    void updateCutoff() noexcept;

    std::array<std::array<float, 5>, 2> state {};
    std::array<float, 2> a1 {};
    float cutoffHz = 1000.0f, stereoOffset = 0.0f;
    float minimumCutoff = 20.0f, maximumCutoff = 22000.0f;
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> scaledResonance { 0.1f };
    float cutoffScaler = -juce::MathConstants<float>::twoPi / 88200.0f;
    int resonanceGlideSamples = 0;
};

// A resonant ladder low-pass with input drive, run at twice the sample rate:
// p0 cutoff, p1 resonance, p2 drive. It has no mix of its own; its output is
// the filtered signal plus the slot's gated dry path, delayed to match.
//
// What it plays is reported for a display: the audio thread stores the
// cutoff, resonance and drive and raises a flag, which a message-thread
// timer, running from construction on the message thread, takes over.
class KelLadderEngine final : public KelFxEngineBase,
                              private juce::Timer
{
public:
    static constexpr int paramGroupNumber = 0;
    static constexpr int displayPollMs = 5;

    explicit KelLadderEngine (int slotIndexToUse);
    ~KelLadderEngine() override;

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    void reset() override;

    int getLatency() const override;

    // Cutoff in Hz of a 0..1 knob: 20 Hz to 20 kHz, exponential.
    static float cutoffHzFor (float knob) noexcept;

    const StereoLadderFilter& getFilter() const noexcept { return filter; }

    // The values last reported to the message thread.
    struct DisplayValues
    {
        float cutoff = 0.0f, resonance = 0.0f, drive = 1.0f;
        int reports = 0;
    };
    const DisplayValues& getDisplayValues() const noexcept { return display; }
    bool isReportPending() const noexcept { return reportPending.load (std::memory_order_acquire); }

    // Message thread: takes over a raised report (the timer's work).
    void pollDisplay() noexcept;

private:
    void updateParameters() noexcept;
    void reportDisplay() noexcept;
    void timerCallback() override { pollDisplay(); }

    using Ramp = juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>;

    float cutoffTarget = 0.5f;
    float cutoffSmoothing = 1.0f;
    float smoothedCutoff = 0.0f;
    Ramp resonanceRamp { 0.0f };
    Ramp driveRamp { 1.0f };


    StereoLadderFilter filter;
    std::unique_ptr<juce::dsp::Oversampling<float>> oversampler;
    LinearDelayLine dryDelay;
    float dryDelaySamples = 0.0f;
    float topCutoffHz = 20000.0f;

    // Audio thread: what was reported last, and the report to take over.
    float reportedCutoff = -1.0f, reportedResonance = -1.0f, reportedDrive = -1.0f;
    bool reportDue = true;
    std::atomic<float> sharedCutoff { 0.0f }, sharedResonance { 0.0f }, sharedDrive { 1.0f };
    std::atomic<bool> reportPending { false };
    DisplayValues display;
};
