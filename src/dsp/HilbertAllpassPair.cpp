/*
 * Filters each channel through cascades of two second-order allpass sections, either both paths at
 * once from one input or a single path in place. Both ways advance the same state array, indexed
 * by section and then by channel, so a block must go through a given path once. The filter memory
 * carries over from block to block until reset clears it, and tiny leftovers are zeroed at the end
 * of each block.
 */
#include "dsp/HilbertAllpassPair.h"

#include <cmath>

namespace
{
    // Two numbers are enough because an allpass numerator is its denominator in reverse order.
    struct SectionCoefficients
    {
        float a1, a2;
    };

    // Transposed direct form II allpass: b0 = a2, b1 = a1, b2 = 1.
    template <typename State>
    inline float tick (float x, SectionCoefficients k, State& s) noexcept
    {
        // The order matters: y needs the old s1, and the new s1 needs the old s2. An impulse of 1
        // into a cleared section with a2 = 0.94657 gives y = 0.94657 and leaves s2 = 1 - 0.94657 *
        // 0.94657, about 0.104.
        const auto y = k.a2 * x + s.s1;
        s.s1 = k.a1 * x - k.a1 * y + s.s2;
        s.s2 = x - k.a2 * y;
        return y;
    }
}

void HilbertAllpassPair::reset() noexcept
{
    states = {};
}

void HilbertAllpassPair::flushStates() noexcept
{
    for (auto& section : states)
        for (auto& s : section)
        {
            if (std::abs (s.s1) < 1.0e-8f) s.s1 = 0.0f;
            if (std::abs (s.s2) < 1.0e-8f) s.s2 = 0.0f;
        }
}

void HilbertAllpassPair::process (juce::dsp::AudioBlock<float> io,
                                  juce::dsp::AudioBlock<float> pathA,
                                  juce::dsp::AudioBlock<float> pathB) noexcept
{
    // The states hold two channels, so further ones stay untouched. The length comes from io
    // alone; the two path blocks must be at least as long.
    const auto numChannels = juce::jmin (io.getNumChannels(), pathA.getNumChannels(), pathB.getNumChannels(), (size_t) 2);
    const auto numSamples = io.getNumSamples();
    const SectionCoefficients k[numSections] = { { a1Coefficients[0], a2Coefficients[0] }, { a1Coefficients[1], a2Coefficients[1] },
                                                 { a1Coefficients[2], a2Coefficients[2] }, { a1Coefficients[3], a2Coefficients[3] } };

    // Both paths of every channel in one pass: four independent recursions
    // that the processor can overlap.
    for (size_t ch = 0; ch < numChannels; ++ch)
    {
        auto* in = io.getChannelPointer (ch);
        auto* a = pathA.getChannelPointer (ch);
        auto* b = pathB.getChannelPointer (ch);
        auto s0 = states[0][ch], s1 = states[1][ch], s2 = states[2][ch], s3 = states[3][ch];

        for (size_t i = 0; i < numSamples; ++i)
        {
            // Kept in a local because both cascades need the input and in[i] is overwritten below.
            const auto x = in[i];
            a[i] = tick (tick (x, k[0], s0), k[1], s1);
            const auto y = tick (tick (x, k[2], s2), k[3], s3);
            b[i] = y;
            in[i] = y;
        }

        states[0][ch] = s0;
        states[1][ch] = s1;
        states[2][ch] = s2;
        states[3][ch] = s3;
    }

    flushStates();
}

void HilbertAllpassPair::processPath (int first, juce::dsp::AudioBlock<float> block) noexcept
{
    const auto numChannels = juce::jmin (block.getNumChannels(), (size_t) 2);
    const auto numSamples = block.getNumSamples();
    // The path's first section is 0 or 2; with 2, the pair is sections 2 and 3.
    const SectionCoefficients one { a1Coefficients[(size_t) first], a2Coefficients[(size_t) first] };
    const SectionCoefficients two { a1Coefficients[(size_t) first + 1], a2Coefficients[(size_t) first + 1] };

    if (numChannels == 2)
    {
        auto* left = block.getChannelPointer (0);
        auto* right = block.getChannelPointer (1);
        auto l1 = states[(size_t) first][0], l2 = states[(size_t) first + 1][0];
        auto r1 = states[(size_t) first][1], r2 = states[(size_t) first + 1][1];

        for (size_t i = 0; i < numSamples; ++i)
        {
            left[i] = tick (tick (left[i], one, l1), two, l2);
            right[i] = tick (tick (right[i], one, r1), two, r2);
        }

        states[(size_t) first][0] = l1;
        states[(size_t) first + 1][0] = l2;
        states[(size_t) first][1] = r1;
        states[(size_t) first + 1][1] = r2;
    }
    else if (numChannels == 1)
    {
        auto* data = block.getChannelPointer (0);

        for (size_t i = 0; i < numSamples; ++i)
            data[i] = tick (tick (data[i], one, states[(size_t) first][0]), two, states[(size_t) first + 1][0]);
    }

    // This also visits the other path's sections, where it changes nothing but values already
    // below the threshold.
    flushStates();
}
