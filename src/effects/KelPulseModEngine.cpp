/*
 * Multiplies the signal by a rising staircase of gains at twice the sample rate and clips the
 * result. The engine hands the knobs to KelPulseMod once per block, then sends its output through
 * a gain and two band filters. Oversampling makes the wet path late, so prepare sets two delays
 * from its latency: a fractional one in the mixer and a whole-sample one for the slot's dry copy.
 */
#include "effects/KelPulseModEngine.h"

#include <cmath>

namespace
{
    constexpr float stepRatio = 4.1f;
}

KelPulseMod::KelPulseMod() = default;

void KelPulseMod::prepare (const juce::dsp::ProcessSpec& spec)
{
    sampleRate = juce::jmax ((float) spec.sampleRate, 8000.0f);
    reciprocal = 1.0f / sampleRate;

    jassert (spec.numChannels <= TwiceOversampler::maxChannels);
    oversampler.prepare (spec.maximumBlockSize);
    prepared = true;
    sampleGains.setSize (1, (int) spec.maximumBlockSize * 2);

    // The DC filter runs on the oversampled stream, so it is tuned at that rate.
    dcFilter.setCutoff (20.0, spec.sampleRate * 2.0);
    reset();
}

void KelPulseMod::reset() noexcept
{
    oversampler.reset();

    dcFilter.reset();
    phase = 0.0f;
}

float KelPulseMod::getLatencyInSamples() const noexcept
{
    return prepared ? oversampler.getLatencyInSamples() : 0.0f;
}

float KelPulseMod::cycleRateHz() const noexcept
{
    // One cycle is six pulse-width periods plus one train period, in milliseconds: with 10 ms and
    // 40 ms it lasts 100 ms, so the rate is 10 Hz.
    return std::abs (1000.0f / (6.0f * periodMs (pulseWidth) + periodMs (train)));
}

float KelPulseMod::cycleLengthInSteps() const noexcept
{
    return periodMs (train) / periodMs (pulseWidth) + 6.0f;
}

float KelPulseMod::stepGain (int step, float ampKnob) noexcept
{
    // At an amp of 1 the gains run from 0.001 at step 0 through about 0.28 at step 4 to 4.75 at
    // step 6, so a full-scale signal clips on the top two steps only.
    return std::pow (stepRatio, (float) step) * ampKnob * 0.001f;
}

void KelPulseMod::process (const juce::dsp::ProcessContextReplacing<float>& context) noexcept
{
    if (DspHelpers::passIfBypassed (context))
        return;

    auto io = context.getOutputBlock();

    if (! prepared || io.getNumSamples() == 0)
        return;

    auto up = oversampler.processSamplesUp (io);
    dcFilter.process (up);

    std::array<float, numSteps> gains {};

    for (int step = 0; step < numSteps; ++step)
        gains[(size_t) step] = stepGain (step, amp);

    const auto increment = cycleRateHz() * reciprocal;
    const auto steps = cycleLengthInSteps();
    const auto numUp = juce::jmin (up.getNumSamples(), (size_t) sampleGains.getNumSamples());
    auto* sampleGain = sampleGains.getWritePointer (0);

    // The increment stays below one cycle per sample, so one subtraction
    // wraps as fmod would; steps round half up (all positive).
    auto p = phase;

    for (size_t i = 0; i < numUp; ++i)
    {
        p += increment;
        p = p >= 1.0f ? p - 1.0f : p;
        // With periods of 10 and 40 ms the cycle is 10 steps long: step 0 covers 0 to 0.5, steps 1
        // to 5 one unit each, and step 6 the rest from 5.5. The limit keeps the index inside the
        // seven gains.
        const auto step = (int) (juce::jlimit (0.0f, 6.0f, p * steps) + 0.5f);
        sampleGain[i] = gains[(size_t) step];
    }

    // Kept so the next block carries on the staircase where this one stopped.
    phase = p;

    for (size_t ch = 0; ch < up.getNumChannels(); ++ch)
    {
        auto* data = up.getChannelPointer (ch);

        for (size_t i = 0; i < numUp; ++i)
            data[i] = std::min (1.0f, std::max (-1.0f, sampleGain[i] * data[i]));
    }

    oversampler.processSamplesDown (io);
}

KelPulseModEngine::KelPulseModEngine (int slotIndexToUse)
    : KelMixedFxEngine (slotIndexToUse, paramGroupNumber, 64)
{
    // Replaces the mixRampSeconds ramp that the base constructor has already set.
    mixer.setRampSeconds (0.05);
}

void KelPulseModEngine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    KelMixedFxEngine::prepare (newSpec);
    bypassHistory.setSize ((int) spec.numChannels, 64);
    mod.prepare (spec);
    outputGain.setRampDurationSeconds (mixRampSeconds);
    outputGain.prepare (spec);

    // The slot's own dry path is late by the whole samples the host is told
    // about; the mixer's dry half lines up with the wet half exactly, or a
    // partial mix would comb.
    const auto latency = mod.getLatencyInSamples();
    bypassDelaySamples = juce::jlimit (0, 64, (int) latency);
    mixer.setWetLatency (latency);

    highPass.setCutoff (100.0, spec.sampleRate);
    lowPass.setCutoff (14000.0, spec.sampleRate);
    reset();
}

void KelPulseModEngine::reset()
{
    KelMixedFxEngine::reset();
    mod.reset();
    outputGain.reset();
    lowPass.reset();
    highPass.reset();
    bypassHistory.clear();
}

void KelPulseModEngine::updateParameters() noexcept
{
    const auto& values = inputs().values;
    mod.setPulseWidth (DspHelpers::clampFinite (values.p0, 0.000001f, 0.9999999f));
    mod.setTrain (DspHelpers::clampFinite (values.p1, 0.000001f, 0.9999999f));
    mod.setAmp (DspHelpers::clampFinite (values.p2, 0.000001f, 0.9999999f));
    // The knob spans -12 to +12 dB, with 0.5 at unity.
    outputGain.setGainDecibels (DspHelpers::clampFinite (values.p3, 0.00000001f, 1.0f) * 24.0f - 12.0f);
    mixer.setMix (curvedMix (values.mix));
}

void KelPulseModEngine::alignDry (juce::dsp::AudioBlock<float>& dry) noexcept
{
    const auto delay = (size_t) bypassDelaySamples;
    const auto numSamples = dry.getNumSamples();
    const auto numChannels = juce::jmin (dry.getNumChannels(), (size_t) bypassHistory.getNumChannels());

    if (delay == 0 || numSamples == 0)
        return;

    // blockA serves as scratch, as the delay overwrites dry samples it still has to read.
    auto held = blockA();

    for (size_t ch = 0; ch < numChannels; ++ch)
    {
        auto* data = dry.getChannelPointer (ch);
        auto* history = bypassHistory.getWritePointer ((int) ch);
        auto* input = held.getChannelPointer (ch);
        std::copy (data, data + numSamples, input);

        if (numSamples >= delay)
        {
            // With a delay of 4 and 6 samples, the 4 held samples come out first, then inputs 0
            // and 1; inputs 2 to 5 are held for the next block.
            std::copy (history, history + delay, data);
            std::copy (input, input + numSamples - delay, data + delay);
            std::copy (input + numSamples - delay, input + numSamples, history);
        }
        else
        {
            // With a delay of 4 and 3 samples, the 3 oldest held samples come out, the fourth
            // moves to the front and the 3 new ones follow it, so the history stays in time order.
            std::copy (history, history + numSamples, data);
            std::copy (history + numSamples, history + delay, history);
            std::copy (input, input + numSamples, history + delay - numSamples);
        }
    }
}

void KelPulseModEngine::processWet (juce::dsp::AudioBlock<float> io) noexcept
{
    juce::dsp::ProcessContextReplacing<float> wet (io);
    mod.process (wet);
    outputGain.process (wet);
    OnePoleTpt::processInSeries (highPass, lowPass, io);
}
