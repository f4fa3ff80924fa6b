#pragma once

#include <juce_dsp/juce_dsp.h>

#include <array>

// Two allpass networks whose outputs stay about 90 degrees apart across the
// audio band: path A (sections 0 and 1) and path B (sections 2 and 3). The
// frequency shifter and the ring modulators weight the two paths by the
// cosine and sine of a carrier to pick one sideband or both. Each section is
// a second-order allpass in transposed direct form II with states for two
// channels; blocks have one or two channels.
class HilbertAllpassPair
{
public:
    static constexpr int numSections = 4;

    // b0 = a2 and b1 = a1 of each section (b2 = 1, a0 = 1).
    static constexpr std::array<float, numSections> a2Coefficients { { 0.94657f, 0.06338f, -0.260502f, 0.870686f } };
    static constexpr std::array<float, numSections> a1Coefficients { { -1.94632f, -0.83774f, 0.02569f, -1.8685f } };

    void reset() noexcept;

    // Path A = the input through sections 0 and 1; path B and io = the input
    // through sections 2 and 3. All three blocks have the same size.
    void process (juce::dsp::AudioBlock<float> io,
                  juce::dsp::AudioBlock<float> pathA,
                  juce::dsp::AudioBlock<float> pathB) noexcept;

    // One path in place, for owners that need only one of the two.
    void processPathA (juce::dsp::AudioBlock<float> block) noexcept { processPath (0, block); }
    void processPathB (juce::dsp::AudioBlock<float> block) noexcept { processPath (2, block); }

private:
    struct Section
    {
        float s1 = 0.0f, s2 = 0.0f;
    };

    // Runs sections first and first + 1 over the block.
    void processPath (int first, juce::dsp::AudioBlock<float> block) noexcept;

    // States that have decayed to nothing go to zero rather than into denormals.
    void flushStates() noexcept;

    std::array<std::array<Section, 2>, numSections> states {};
};
