#pragma once

#include "dsp/LinearDelayLine.h"
#include "dsp/OnePoleTpt.h"
#include "dsp/ParamCurveTables.h"
#include "dsp/Phasor.h"

#include <juce_dsp/juce_dsp.h>

#include <vector>

// The plate reverb shared by the reverb step effect and the send reverb: a
// diffuser that turns stereo into one pre-delayed, band-limited and diffused
// signal, and a figure-of-eight tank that recirculates it.
//
// Every delay here is a whole number of samples, the same at every sample
// rate: the plate's size and colour follow the rate, but its structure (and
// so its echo pattern) never loses or gains a sample to rounding.

// Schroeder allpass of a fixed delay: v = x - g d, y = g v + d.
class APF_For_Reverb
{
public:
    void setup (int delaySamples, float gain);   // allocates
    void reset() noexcept { std::fill (ring.begin(), ring.end(), 0.0f); }

    int getDelay() const noexcept { return (int) ring.size(); }

    float processSample (float x) noexcept
    {
        auto& cell = ring[(size_t) pos];
        const auto d = cell;
        const auto v = x - g * d;
        cell = v;
        pos = pos + 1 < (int) ring.size() ? pos + 1 : 0;
        return g * v + d;
    }

    // A block in runs up to the ring's end: within a run every cell is read
    // and written once, so the loop has no carried dependency.
    void process (float* data, size_t numSamples) noexcept
    {
        const auto size = ring.size();

        while (numSamples > 0)
        {
            const auto run = juce::jmin (numSamples, size - (size_t) pos);
            processRun (data, ring.data() + pos, run, g);
            data += run;
            numSamples -= run;
            pos = (size_t) pos + run < size ? pos + (int) run : 0;
        }
    }

private:
    static void processRun (float* __restrict data, float* __restrict cells, size_t numSamples, float gain) noexcept
    {
        for (size_t i = 0; i < numSamples; ++i)
        {
            const auto d = cells[i];
            const auto v = data[i] - gain * d;
            cells[i] = v;
            data[i] = gain * v + d;
        }
    }

    std::vector<float> ring;   // the cell under pos was written delay samples ago
    int pos = 0;
    float g = 0.5f;
};

// Allpass whose delay a slow (0.1 Hz) window-shaped oscillator sweeps between
// 16 samples below its nominal length and the nominal length, read with
// linear interpolation: v = x + g d, y = d - g v.
class ModulatedAPF_For_Reverb
{
public:
    static constexpr int sweepSamples = 16;

    void setup (int nominalSamples, float gain);   // allocates
    void prepare (double sampleRate) noexcept;
    void reset() noexcept;

    float processSample (float x) noexcept
    {
        phase += phaseIncrement;
        phase -= phase >= 1.0f ? 1.0f : 0.0f;

        // The oscillator moves so slowly that reading it every 64 samples
        // is indistinguishable from every sample.
        if (--updateCounter <= 0)
        {
            updateCounter = 64;
            const auto delay = window (phase) * (float) sweepSamples + (float) (nominal - sweepSamples);
            wholeDelay = (int) delay;
            fraction = juce::jmin (delay - (float) wholeDelay, 1.0f);
        }

        const auto r0 = ring[(size_t) ((pos - wholeDelay) & mask)];
        const auto d = r0 + (ring[(size_t) ((pos - wholeDelay - 1) & mask)] - r0) * fraction;
        const auto v = x + g * d;
        ring[(size_t) pos] = v;
        pos = (pos + 1) & mask;
        return d - g * v;
    }

private:
    juce::SharedResourcePointer<ParamCurveTables> tables;
    const CurveTable& window = tables->get (ParamCurveTables::sweepWindow);
    std::vector<float> ring;   // a power of two long: wrapping is a mask
    int pos = 0, mask = 0, nominal = 1, wholeDelay = 1, updateCounter = 0;
    float g = 0.5f, fraction = 0.0f, phase = 0.0f, phaseIncrement = 0.1f / 1000.0f;
};

// A delay line read at whole-sample taps (the reads of a sample come before
// its write).
class KelNoFbMtapDelay
{
public:
    void setup (int length, int endTap, int tap1, int tap2, int tap3);   // allocates
    void reset() noexcept { std::fill (ring.begin(), ring.end(), 0.0f); }

    // The value written `samplesAgo` (1 .. length + 1) samples ago.
    float read (int samplesAgo) const noexcept
    {
        return ring[(size_t) ((pos - samplesAgo) & mask)];
    }

    void write (float x) noexcept
    {
        ring[(size_t) pos] = x;
        pos = (pos + 1) & mask;
    }

    // The reads at `samplesAgo` of the next n samples, for runs no longer
    // than samplesAgo: then none of them reaches a value the run writes.
    void readRun (int samplesAgo, float* destination, size_t n) const noexcept
    {
        jassert (n <= (size_t) samplesAgo);
        const auto start = (size_t) ((pos - samplesAgo) & mask);
        const auto first = juce::jmin (n, ring.size() - start);
        std::copy_n (ring.data() + start, first, destination);
        std::copy_n (ring.data(), n - first, destination + first);
    }

    // n writes in a row.
    void writeRun (const float* source, size_t n) noexcept
    {
        const auto first = juce::jmin (n, ring.size() - (size_t) pos);
        std::copy_n (source, first, ring.data() + pos);
        std::copy_n (source + first, n - first, ring.data());
        pos = (int) (((size_t) pos + n) & (size_t) mask);
    }

    int endTap = 0, tap1 = 0, tap2 = 0, tap3 = 0;

private:
    std::vector<float> ring;   // a power of two long: wrapping is a mask
    int pos = 0, mask = 0;
};

// A delay line read at fractional taps that the tank's oscillators sweep.
class KelModMtapDelay
{
public:
    void setup (int length, int endTap, int tap1, int tap2, float depthFraction);   // allocates
    void reset() noexcept { lines.reset(); }

    // The value written wholeSamplesAgo + fraction (1 .. length) samples
    // ago, linearly interpolated between whole samples.
    float readBetween (int wholeSamplesAgo, float fraction) const noexcept
    {
        const auto newer = lines.read (wholeSamplesAgo);
        return newer + (lines.read (wholeSamplesAgo + 1) - newer) * fraction;
    }

    struct Taps { float end, first, second; };

    // The three taps, each `sweep` (>= 0) samples nearer. Every tap is a
    // whole number of samples minus the same sweep, so all three share one
    // split into whole samples and fraction.
    Taps readSwept (float sweep) const noexcept
    {
        // Without SSE4.1, std::ceil is a library call.
        const auto truncated = (int) sweep;
        const auto ceiling = (float) truncated < sweep ? truncated + 1 : truncated;
        const auto fraction = (float) ceiling - sweep;
        return { readBetween (endTap - ceiling, fraction),
                 readBetween (tap1 - ceiling, fraction),
                 readBetween (tap2 - ceiling, fraction) };
    }

    void write (float x) noexcept { lines.write (x); }

    int endTap = 0, tap1 = 0, tap2 = 0;
    float sweepDepth = 0.0f;   // samples, for every tap of this line

private:
    KelNoFbMtapDelay lines;
};

// Sums a stereo input to mono, pre-delays it (0 .. 0.5 s, gliding over
// 30 ms), low-passes it at 12 kHz and diffuses it through four allpasses;
// a stereo block comes out with the same signal on both channels.
class DattoroDiffuser : public juce::dsp::ProcessorBase
{
public:
    DattoroDiffuser();

    // Pre-delay in samples of a 0..1 knob at a rate: (20^x - 1) / 19 x 0.5 s.
    static float preDelaySamplesFor (float knob, double sampleRate) noexcept;

    void setPreDelay (float knob) noexcept;

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void reset() override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;

    // As process, with two more filters run on the mono sum ahead of the
    // pre-delay (first, then second; their states are snapped afterwards).
    // They share the pre-delay's loop, so their recursions overlap the
    // diffuser's own low-pass instead of costing a pass of their own.
    void process (const juce::dsp::ProcessContextReplacing<float>& context, OnePoleTpt& first, OnePoleTpt& second) noexcept;

private:
    using Ramp = juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>;

    template <typename Prefilter>
    void run (const juce::dsp::ProcessContextReplacing<float>& context, Prefilter&& prefilter) noexcept;

    APF_For_Reverb apfA, apfB, apfC, apfD;
    OnePoleTpt inputLowPass { OnePoleTpt::Type::lowPass };
    LinearDelayLine preDelayLine;
    double sampleRate = 44100.0;
    float lastKnob = 0.01f;
    Ramp preDelay { 0.0f };
    bool snapPending = true;
};

// The figure-of-eight tank: each half runs a modulated allpass, a tapped
// delay, damping, decay, an allpass and a swept tapped delay, and feeds the
// other half; the stereo output is built from taps of both halves.
class DattoroTank : public juce::dsp::ProcessorBase
{
public:
    DattoroTank();

    static float decayFor (float knob) noexcept;     // 0.11 .. 0.9995
    static float dampingFor (float knob) noexcept;   // 1 (bright) .. 0 (dark)

    // Damping cutoff in Hz of a damping value at a rate: 2 kHz .. 14 kHz.
    static float dampingCutoffFor (float damping, double sampleRate) noexcept;

    void setModulation (float rateHz, float depth) noexcept;
    void setDamping (float knob) noexcept { damping.setTargetValue (dampingFor (knob)); }
    void setDecay (float knob) noexcept { decay.setTargetValue (decayFor (knob)); }

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void reset() override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;

private:
    using Ramp = juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>;

    void updateDampingCutoff (float value) noexcept;
    void renderOscillators (size_t numSamples) noexcept;
    void processRun (float* left, float* right, const float* oscL, const float* oscR, size_t numSamples, float k) noexcept;

    // The fixed taps of the plain delays are at least this many samples
    // long, so a run of this many samples reads none of its own writes: the
    // taps are read and the writes made as whole runs, outside the
    // per-sample loop.
    static constexpr size_t maxRun = 256;
    enum RunLane { endL, tapL1, tapL2, tapL3, endR, tapR1, tapR2, tapR3, inL, inR, numRunLanes };

    juce::dsp::ProcessSpec spec { 44100.0, 10, 2 };
    APF_For_Reverb apfL, apfR;
    ModulatedAPF_For_Reverb modApfL, modApfR;
    KelNoFbMtapDelay delayL, delayR;
    KelModMtapDelay modDelayL, modDelayR;
    OnePoleTpt dampingFilter { OnePoleTpt::Type::lowPass };
    float feedbackL = 0.0f, feedbackR = 0.0f;
    juce::SharedResourcePointer<ParamCurveTables> tables;
    Phasor phasorL, phasorR;
    juce::AudioBuffer<float> oscillators;
    juce::AudioBuffer<float> runLanes { numRunLanes, (int) maxRun };
    Ramp decay { 0.742087f }, damping { 0.5f }, modRate { 0.5f }, modDepth { 0.1f };
    bool snapPending = true;
};
