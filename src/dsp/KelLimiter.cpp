#include "KelLimiter.h"

#include <cmath>
#include <limits>

namespace
{
constexpr double logOfOnePercent = -4.605170185988091;
constexpr float fastFallback = 0.009f;

// Room for a look-ahead well beyond the master chain's 2 ms at any rate.
constexpr double longestLookAheadSeconds = 0.01;
constexpr int smallestRing = 1024;

// A negative or NaN time would give a coefficient above 1 and a diverging
// envelope; the shortest usable time is an immediate response.
float usableTime (float seconds) noexcept
{
    return seconds > 0.0f ? seconds : 0.0f;
}
}

void KelLimiter::FastEnvelope::updateCoefficient()
{
    coefficient = coefficientFor (time, sampleRate, logOfOnePercent, fastFallback);
}

KelLimiter::KelLimiter()
{
    attackEnv.setSampleRate ((float) spec.sampleRate);
    attackEnv.setTime (0.001f);
    releaseEnv.setSampleRate ((float) spec.sampleRate);
    releaseEnv.setTime (0.01f);
}

void KelLimiter::setThreshold (float dB) noexcept
{
    thresholdDb = dB;
    threshold = juce::Decibels::decibelsToGain (dB, -100.0f);
}

void KelLimiter::setLookAhead (float seconds) noexcept
{
    lookAheadSeconds = usableTime (seconds);
    const auto wanted = (double) lookAheadSeconds * spec.sampleRate;
    lookAhead = (int) juce::jmin (wanted, (double) getDelayCapacity());

    // A clamped look-ahead gets the attack that matches it, so peaks are still
    // caught before they leave the delay.
    const bool clamped = (double) lookAhead < std::floor (wanted);
    attackEnv.setTime (clamped ? (float) (lookAhead / spec.sampleRate) : lookAheadSeconds);
}

void KelLimiter::setRelease (float seconds) noexcept
{
    releaseEnv.setTime (usableTime (seconds));
}

void KelLimiter::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    spec = newSpec;
    attackEnv.setSampleRate ((float) spec.sampleRate);
    releaseEnv.setSampleRate ((float) spec.sampleRate);

    const auto longest = (int) std::ceil (spec.sampleRate * longestLookAheadSeconds) + 1;
    bufferSize = juce::nextPowerOfTwo (juce::jmax (smallestRing, longest));
    bufferMask = bufferSize - 1;

    delayBuffer.setSize ((int) spec.numChannels, bufferSize);
    gainBuffer.allocate (spec.maximumBlockSize, true);

    // The look-ahead was given in seconds; keep it in seconds across a new rate.
    setLookAhead (lookAheadSeconds);

    prepared = true;
    dirty = true;
    reset();
}

void KelLimiter::reset()
{
    if (! dirty)
        return;

    delayBuffer.clear();
    juce::FloatVectorOperations::clear (gainBuffer.get(), (int) spec.maximumBlockSize);
    holdCount = 0;
    writePos = 0;
    heldPeak = threshold;
    envelope = threshold;
    dirty = false;
}

void KelLimiter::computeGains (const juce::dsp::AudioBlock<float>& block) noexcept
{
    const auto numSamples = (int) block.getNumSamples();
    const auto numChannels = block.getNumChannels();
    const float c = threshold;
    const float attackCoef = attackEnv.getCoefficient();
    const float releaseCoef = releaseEnv.getCoefficient();
    constexpr float largest = std::numeric_limits<float>::max();

    for (int i = 0; i < numSamples; ++i)
    {
        // Non-finite samples are left out of the peak: one of them would
        // otherwise hold the envelope at infinity for good.
        float p = c;

        for (size_t ch = 0; ch < numChannels; ++ch)
        {
            const float a = std::abs (block.getSample ((int) ch, i));

            if (a > p && a <= largest)
                p = a;
        }

        if (++holdCount >= lookAhead || p > heldPeak)
        {
            heldPeak = p;
            holdCount = 0;
        }

        envelope = heldPeak + (envelope - heldPeak) * (heldPeak > envelope ? attackCoef : releaseCoef);
        gainBuffer[i] = envelope == c ? 1.0f : c / juce::jmax (c, envelope);
    }
}

void KelLimiter::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    auto& output = context.getOutputBlock();

    if (context.usesSeparateInputAndOutputBlocks())
        output.copyFrom (context.getInputBlock());

    if (context.isBypassed)
        return;

    jassert (prepared);
    jassert (output.getNumSamples() <= spec.maximumBlockSize);
    jassert (output.getNumChannels() <= (size_t) delayBuffer.getNumChannels());

    dirty = true;
    computeGains (output);

    const auto numSamples = (int) output.getNumSamples();
    const auto numChannels = juce::jmin ((int) output.getNumChannels(), delayBuffer.getNumChannels());

    for (int ch = 0; ch < numChannels; ++ch)
    {
        auto* io = output.getChannelPointer ((size_t) ch);
        auto* ring = delayBuffer.getWritePointer (ch);
        int pos = writePos;

        // Writing before reading lets a look-ahead of 0 pass the sample
        // straight through instead of one from a full ring ago.
        for (int i = 0; i < numSamples; ++i)
        {
            ring[pos] = io[i];
            io[i] = ring[(pos - lookAhead) & bufferMask] * gainBuffer[i];
            pos = (pos + 1) & bufferMask;
        }
    }

    writePos = (writePos + numSamples) & bufferMask;

    if (std::abs (envelope) < 1.0e-8f)
        envelope = 0.0f;
}
