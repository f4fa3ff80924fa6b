/*
 * Runs one input through two separate chains, each made of two second-order allpass sections in
 * series. The first chain's result goes to pathA; the second is computed in place, so io ends up
 * holding the same samples as pathB. Filter states persist between blocks until reset clears them.
 */
#include "effects/HilbertAllpassPair.h"

#include <cmath>

void HilbertAllpassPair::reset() noexcept
{
    states = {};
}

void HilbertAllpassPair::process (juce::dsp::AudioBlock<float> io,
                                  juce::dsp::AudioBlock<float> pathA,
                                  juce::dsp::AudioBlock<float> pathB) noexcept
{
    const auto numChannels = juce::jmin (io.getNumChannels(), pathA.getNumChannels(), pathB.getNumChannels());
    const auto numSamples = io.getNumSamples();
    auto in = io.getSubsetChannelBlock (0, numChannels);
    auto a = pathA.getSubsetChannelBlock (0, numChannels).getSubBlock (0, numSamples);
    auto b = pathB.getSubsetChannelBlock (0, numChannels).getSubBlock (0, numSamples);

    // This copy has to precede the in-place pass over io, or the first chain would filter the
    // second chain's output.
    a.copyFrom (in);
    processPath (0, a);
    // The argument is the chain's first section: 0 uses sections 0 and 1, 2 uses sections 2 and 3.
    processPath (2, in);
    b.copyFrom (in);
}

void HilbertAllpassPair::processPath (int first, juce::dsp::AudioBlock<float> block) noexcept
{
    const auto numChannels = juce::jmin (block.getNumChannels(), (size_t) 2);
    const auto numSamples = block.getNumSamples();
    const auto a1First = a1Coefficients[(size_t) first], a2First = a2Coefficients[(size_t) first];
    const auto a1Second = a1Coefficients[(size_t) first + 1], a2Second = a2Coefficients[(size_t) first + 1];

    for (size_t ch = 0; ch < numChannels; ++ch)
    {
        auto* data = block.getChannelPointer (ch);
        auto& one = states[(size_t) first][ch];
        auto& two = states[(size_t) first + 1][ch];

        for (size_t i = 0; i < numSamples; ++i)
        {
            const auto x = data[i];
            const auto y = a2First * x + one.s1;
            // s1 must take the old s2 before the next line replaces it, otherwise the section
            // loses its two-sample delay.
            one.s1 = a1First * x - a1First * y + one.s2;
            one.s2 = x - a2First * y;

            const auto z = a2Second * y + two.s1;
            two.s1 = a1Second * y - a1Second * z + two.s2;
            two.s2 = y - a2Second * z;

            data[i] = z;
        }

        // Decaying states are cut to zero once per block, before they can linger as slow denormal
        // numbers.
        for (auto* section : { &one, &two })
        {
            if (std::abs (section->s1) < 1.0e-8f) section->s1 = 0.0f;
            if (std::abs (section->s2) < 1.0e-8f) section->s2 = 0.0f;
        }
    }
}
