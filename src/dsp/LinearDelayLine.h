#pragma once

#include <juce_dsp/juce_dsp.h>

#include <cmath>

// Multichannel delay memory read at fractional delays with linear
// interpolation, for the modulated and feedback delays whose read position
// moves every sample. The ring is a power of two long, so wrapping is a mask
// rather than a division; it is sized in setMaximumDelay (allocates) and
// never during processing.
//
// Per sample and channel: push the input, then read: a delay of d returns
// the input pushed d samples before the one just pushed (0 returns it).
class LinearDelayLine
{
public:
    // Room for delays up to maxDelaySamples on numChannels channels; clears.
    void setMaximumDelay (int numChannels, int maxDelaySamples)
    {
        const auto needed = juce::jmax (4, maxDelaySamples + 2);
        size = juce::nextPowerOfTwo (needed);
        mask = size - 1;
        maxDelay = (float) (size - 2);
        buffer.setSize (numChannels, size);
        writePos.assign ((size_t) numChannels, 0);
        reset();
    }

    void reset() noexcept
    {
        buffer.clear();
        std::fill (writePos.begin(), writePos.end(), 0);
    }

    float getMaximumDelay() const noexcept { return maxDelay; }

    // Clears only the newest `numSamples` on every channel: what reads up to
    // that delay can reach. A long line can then be silenced where it will be
    // heard without a clear of the whole memory in one block.
    void clearRecent (int numSamples) noexcept
    {
        const auto count = juce::jlimit (0, size, numSamples);

        for (size_t ch = 0; ch < writePos.size(); ++ch)
        {
            auto* data = buffer.getWritePointer ((int) ch);
            const auto newest = writePos[ch];
            const auto first = juce::jmin (count, newest + 1);
            std::fill (data + newest + 1 - first, data + newest + 1, 0.0f);
            std::fill (data + size - (count - first), data + size, 0.0f);
        }
    }

    void push (int channel, float x) noexcept
    {
        auto& pos = writePos[(size_t) channel];
        pos = (pos + 1) & mask;
        buffer.getWritePointer (channel)[pos] = x;
    }

    // `delay` in samples; limited to 0 .. getMaximumDelay() (NaN reads 0).
    float read (int channel, float delay) const noexcept
    {
        const auto d = delay > 0.0f ? (delay < maxDelay ? delay : maxDelay) : 0.0f;
        const auto whole = (int) d;
        const auto fraction = d - (float) whole;
        const auto* data = buffer.getReadPointer (channel);
        const auto newer = data[(writePos[(size_t) channel] - whole) & mask];
        const auto older = data[(writePos[(size_t) channel] - whole - 1) & mask];
        return newer + fraction * (older - newer);
    }

private:
    juce::AudioBuffer<float> buffer;
    std::vector<int> writePos;
    int size = 0, mask = 0;
    float maxDelay = 0.0f;
};
