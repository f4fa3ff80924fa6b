#pragma once

#include "EnvDetectorForLimiter.h"

#include <juce_dsp/juce_dsp.h>

// Look-ahead peak limiter of the master chain. The input is delayed by the
// look-ahead while the gain already reacts to a peak entering the delay, so
// the peak is attenuated by the time it leaves. A peak is held for the
// look-ahead before the release starts. No make-up gain: the owner adds it.
class KelLimiter : public juce::dsp::ProcessorBase
{
public:
    // Envelope follower whose coefficient falls to 1 % within its time.
    class FastEnvelope : public EnvDetectorForLimiter
    {
    public:
        using EnvDetectorForLimiter::EnvDetectorForLimiter;
        void updateCoefficient() override;
    };

    KelLimiter();

    void setThreshold (float dB) noexcept;
    // Also the attack time: the envelope reaches 99 % of a peak as it leaves the delay.
    void setLookAhead (float seconds) noexcept;
    void setRelease (float seconds) noexcept;

    int getLookAheadSamples() const noexcept { return lookAhead; }
    int getDelayCapacity() const noexcept { return bufferSize - 1; }

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    void reset() override;

private:
    void computeGains (const juce::dsp::AudioBlock<float>& block) noexcept;

    juce::dsp::ProcessSpec spec { 1000.0, 10, 2 };
    bool dirty = false;
    bool prepared = false;

    float thresholdDb = 0.0f;
    float threshold = 1.0f;

    int lookAhead = 1;
    float lookAheadSeconds = 0.001f;
    int holdCount = 0;
    float heldPeak = 1.0f;

    FastEnvelope attackEnv { 0.001f, 44100.0f };
    FastEnvelope releaseEnv { 0.001f, 44100.0f };
    float envelope = 1.0f;

    // The ring is a power of two sized from the sample rate alone, so the
    // look-ahead capacity does not depend on the host's block size.
    int bufferSize = 1024;
    int bufferMask = 1023;
    int writePos = 0;

    juce::AudioBuffer<float> delayBuffer;
    juce::HeapBlock<float> gainBuffer;
};
