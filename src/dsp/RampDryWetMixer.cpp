/*
 * Crossfades a processed block with a stored, time-aligned copy of its input. pushDrySamples sends
 * the input through writeDry and the latency line into dryView, used as a ring described by
 * readPos and fillCount. mixWetSamples then scales the wet block in place and lets addDry add the
 * oldest stored samples to it. setMix and setRule move the gain targets through update(), and the
 * ramps advance while samples are mixed. Calling reset(), setRampSeconds or setDryStorage between
 * a push and its mix empties the ring, so that block loses its dry part.
 */
#include "dsp/RampDryWetMixer.h"

#include "dsp/DspHelpers.h"

#include <cmath>

void RampDryWetMixer::LatencyLine::prepare (int numChannels, int maximumDelay)
{
    maxDelay = maximumDelay;
    // A power-of-two size lets a bitwise AND wrap the indices: a maximum delay of 100 needs 102
    // slots, gets 128, and the mask is 127. The extra room covers the current sample and the
    // additional older one the allpass reads.
    const auto size = (size_t) juce::nextPowerOfTwo (maximumDelay + 2);
    mask = size - 1;
    buffer.setSize (numChannels, (int) size);
    writePos.assign ((size_t) numChannels, 0);
    allpassState.assign ((size_t) numChannels, 0.0f);
    // A delay set before this point was clamped to the old maxDelay, which starts at 0. Applying
    // the remembered request again clamps it to the new range.
    setDelay (requestedDelay);
    reset();
}

void RampDryWetMixer::LatencyLine::reset() noexcept
{
    buffer.clear();
    std::fill (writePos.begin(), writePos.end(), (size_t) 0);
    std::fill (allpassState.begin(), allpassState.end(), 0.0f);
}

void RampDryWetMixer::LatencyLine::setDelay (float samples) noexcept
{
    // Kept unclamped, so that prepare can recover the full request once the line is larger.
    requestedDelay = samples;
    const auto delay = DspHelpers::clampFinite (samples, 0.0f, (float) maxDelay);
    auto whole = (int) std::floor (delay);
    delayFrac = delay - (float) whole;

    // The allpass behaves best with its fraction between 0.618 and 1.618, so
    // a whole sample of the delay moves into it where there is one to spare.
    if (delayFrac < 0.618f && whole >= 1)
    {
        delayFrac += 1.0f;
        --whole;
    }

    // A fraction of exactly one is a whole-sample delay with a zero allpass
    // coefficient; the plain read gives the same samples for less work.
    if (delayFrac == 1.0f)
    {
        delayFrac = 0.0f;
        ++whole;
    }

    delayInt = (size_t) whole;
    alpha = (1.0f - delayFrac) / (1.0f + delayFrac);
}

void RampDryWetMixer::LatencyLine::process (int channel, const float* source, float* destination, size_t numSamples) noexcept
{
    auto* line = buffer.getWritePointer (channel);
    auto& pos = writePos[(size_t) channel];
    auto& state = allpassState[(size_t) channel];

    if (delayFrac == 0.0f)
    {
        // The position counts up without wrapping and is masked at each access. The unsigned
        // subtraction may pass below zero, which is harmless because the buffer size is a power of
        // two. Writing before reading makes a delay of 0 return the current sample.
        for (size_t i = 0; i < numSamples; ++i, ++pos)
        {
            line[pos & mask] = source[i];
            destination[i] = line[(pos - delayInt) & mask];
        }

        return;
    }

    for (size_t i = 0; i < numSamples; ++i, ++pos)
    {
        line[pos & mask] = source[i];
        const auto newer = line[(pos - delayInt) & mask];
        const auto older = line[(pos - delayInt - 1) & mask];
        // state holds the previous output, so this is y[n] = x[n-D-1] + alpha * (x[n-D] - y[n-1]),
        // with D the whole part of the delay.
        state = older + alpha * (newer - state);
        destination[i] = state;
    }
}

void RampDryWetMixer::LatencyLine::processPair (const float* const* sources, float* const* destinations, size_t numSamples) noexcept
{
    if (delayFrac == 0.0f || buffer.getNumChannels() < 2)
    {
        for (int ch = 0; ch < juce::jmin (2, buffer.getNumChannels()); ++ch)
            process (ch, sources[ch], destinations[ch], numSamples);

        return;
    }

    auto* line0 = buffer.getWritePointer (0);
    auto* line1 = buffer.getWritePointer (1);
    auto pos0 = writePos[0], pos1 = writePos[1];
    auto state0 = allpassState[0], state1 = allpassState[1];

    for (size_t i = 0; i < numSamples; ++i, ++pos0, ++pos1)
    {
        line0[pos0 & mask] = sources[0][i];
        line1[pos1 & mask] = sources[1][i];
        const auto newer0 = line0[(pos0 - delayInt) & mask], older0 = line0[(pos0 - delayInt - 1) & mask];
        const auto newer1 = line1[(pos1 - delayInt) & mask], older1 = line1[(pos1 - delayInt - 1) & mask];
        state0 = older0 + alpha * (newer0 - state0);
        state1 = older1 + alpha * (newer1 - state1);
        destinations[0][i] = state0;
        destinations[1][i] = state1;
    }

    // The locals must go back to the members, or the next block, through either process or
    // processPair, would resume from old positions and allpass states.
    writePos[0] = pos0;
    writePos[1] = pos1;
    allpassState[0] = state0;
    allpassState[1] = state1;
}

//==============================================================================
RampDryWetMixer::RampDryWetMixer (int maximumWetLatencyInSamples)
    : maxWetLatency (juce::jmax (0, maximumWetLatencyInSamples))
{
    update();
    reset();
}

void RampDryWetMixer::prepare (const juce::dsp::ProcessSpec& spec)
{
    sampleRate = spec.sampleRate;

    // Without a latency to follow, the line keeps zero channels, and writeDry recognises that and
    // copies the samples straight through.
    if (maxWetLatency > 0)
        dryDelay.prepare ((int) spec.numChannels, maxWetLatency);

    // The targets must be set before reset(), which snaps each gain to its target; in the other
    // order the mixer would start with a ramp.
    update();
    reset();
}

void RampDryWetMixer::reset() noexcept
{
    const auto steps = DspHelpers::secondsToSamples (rampSeconds, sampleRate);
    dryGain.reset (steps);
    wetGain.reset (steps);
    dryDelay.reset();
    readPos = 0;
    fillCount = 0;
}

void RampDryWetMixer::setDryStorage (juce::dsp::AudioBlock<float> storage) noexcept
{
    dryView = storage;
    readPos = 0;
    fillCount = 0;
}

void RampDryWetMixer::setMix (float wetProportion) noexcept
{
    mix = DspHelpers::clampUnit (wetProportion);
    update();
}

void RampDryWetMixer::setRule (int newRule) noexcept
{
    rule = newRule;
    update();
}

void RampDryWetMixer::setRampSeconds (double seconds) noexcept
{
    rampSeconds = DspHelpers::clampFinite (seconds, 0.0, 60.0);
    // The new ramp length only takes effect through reset(), which also clears the latency line
    // and the FIFO and ends any glide in progress.
    reset();
}

void RampDryWetMixer::setWetLatency (float samples) noexcept
{
    dryDelay.setDelay (samples);
}

std::pair<float, float> RampDryWetMixer::gainsFor (int mixRule, float x) noexcept
{
    const auto wet = DspHelpers::clampUnit (x);
    const auto dry = 1.0f - wet;
    constexpr auto halfPi = juce::MathConstants<float>::halfPi;

    // At x = 0.5 both gains are 0.5 for linear and sin6dB, 1 for balanced, about 0.707 for the 3
    // dB rules and about 0.595 for the 4.5 dB rules. An unknown rule gives half the balanced
    // gains, so neither side exceeds 0.5.
    switch (mixRule)
    {
        case linear:          return { dry, wet };
        case balanced:        return { 2.0f * juce::jmin (0.5f, dry), 2.0f * juce::jmin (0.5f, wet) };
        case sin3dB:          return { std::sin (halfPi * dry), std::sin (halfPi * wet) };
        case sin4p5dB:        return { std::pow (std::sin (halfPi * dry), 1.5f), std::pow (std::sin (halfPi * wet), 1.5f) };
        case sin6dB:          return { std::pow (std::sin (halfPi * dry), 2.0f), std::pow (std::sin (halfPi * wet), 2.0f) };
        case squareRoot3dB:   return { std::sqrt (dry), std::sqrt (wet) };
        case squareRoot4p5dB: return { std::pow (std::sqrt (dry), 1.5f), std::pow (std::sqrt (wet), 1.5f) };
        default:              return { juce::jmin (0.5f, dry), juce::jmin (0.5f, wet) };
    }
}

void RampDryWetMixer::update() noexcept
{
    const auto [dry, wet] = gainsFor (rule, mix);
    dryGain.setTargetValue (dry);
    wetGain.setTargetValue (wet);
}

void RampDryWetMixer::writeDry (const juce::dsp::AudioBlock<const float>& source, size_t fifoStart) noexcept
{
    // The caller splits at the end of the ring, so fifoStart plus the source length stays inside
    // dryView. Source channels that dryView lacks are not stored.
    const auto numChannels = juce::jmin (dryView.getNumChannels(), source.getNumChannels());
    const auto numSamples = source.getNumSamples();

    if (numChannels == 2 && dryDelay.getNumChannels() >= 2)
    {
        const float* sources[] = { source.getChannelPointer (0), source.getChannelPointer (1) };
        float* destinations[] = { dryView.getChannelPointer (0) + fifoStart, dryView.getChannelPointer (1) + fifoStart };
        dryDelay.processPair (sources, destinations, numSamples);
        return;
    }

    for (size_t ch = 0; ch < numChannels; ++ch)
    {
        const auto* src = source.getChannelPointer (ch);
        auto* dst = dryView.getChannelPointer (ch) + fifoStart;

        if ((int) ch < dryDelay.getNumChannels())
            dryDelay.process ((int) ch, src, dst, numSamples);
        else
            std::copy (src, src + numSamples, dst);
    }
}

void RampDryWetMixer::pushDrySamples (const juce::dsp::AudioBlock<const float>& block) noexcept
{
    const auto capacity = dryView.getNumSamples();

    // Without storage there is nowhere to keep the dry signal; the mix then
    // carries the wet part only.
    if (capacity == 0 || dryView.getNumChannels() == 0)
        return;

    const auto writePos = (readPos + fillCount) % capacity;
    // Samples beyond the free space are dropped and do not enter the latency line either. With
    // capacity 8, readPos 6 and an empty FIFO, a block of 5 writes 2 samples at index 6 and the
    // other 3 at index 0.
    const auto toWrite = juce::jmin (block.getNumSamples(), capacity - fillCount);
    const auto first = juce::jmin (toWrite, capacity - writePos);

    if (first > 0)
        writeDry (block.getSubBlock (0, first), writePos);

    if (toWrite > first)
        writeDry (block.getSubBlock (first, toWrite - first), 0);

    fillCount += toWrite;
}

void RampDryWetMixer::addDry (juce::dsp::AudioBlock<float> target, size_t fifoStart) noexcept
{
    const auto numChannels = juce::jmin (dryView.getNumChannels(), target.getNumChannels());
    const auto numSamples = target.getNumSamples();

    if (! dryGain.isSmoothing())
    {
        const auto gain = dryGain.getTargetValue();

        if (gain != 0.0f)
            for (size_t ch = 0; ch < numChannels; ++ch)
                juce::FloatVectorOperations::addWithMultiply (target.getChannelPointer (ch),
                                                              dryView.getChannelPointer (ch) + fifoStart,
                                                              gain, (int) numSamples);
        return;
    }

    for (size_t i = 0; i < numSamples; ++i)
    {
        // getNextValue advances the ramp, so it is drawn once per sample frame, outside the
        // channel loop; drawing it per channel would shorten the glide and give the channels
        // different gains.
        const auto gain = dryGain.getNextValue();

        for (size_t ch = 0; ch < numChannels; ++ch)
            target.getChannelPointer (ch)[i] += gain * dryView.getChannelPointer (ch)[fifoStart + i];
    }
}

void RampDryWetMixer::mixWetSamples (juce::dsp::AudioBlock<float> block) noexcept
{
    // The wet gain goes on before the dry signal is added, since both share this block and the dry
    // part would otherwise be scaled by it too.
    DspHelpers::applyGainRamp (block, wetGain);

    const auto capacity = dryView.getNumSamples();
    const auto toMix = juce::jmin (fillCount, block.getNumSamples());

    // This also covers missing storage: fillCount is then 0, so the modulo by a zero capacity
    // below is not reached.
    if (toMix == 0)
        return;

    const auto first = juce::jmin (toMix, capacity - readPos);
    addDry (block.getSubBlock (0, first), readPos);

    if (toMix > first)
        addDry (block.getSubBlock (first, toMix - first), 0);


    // The samples are consumed even when the dry gain is zero, which keeps the FIFO in step with
    // the wet signal. Reading 5 samples from position 6 of 8 leaves readPos at 3.
    fillCount -= toMix;
    readPos = (readPos + toMix) % capacity;
}
