#pragma once

#include "effects/DspHelpers.h"

#include <array>
#include <cmath>

// A stereo first-order TPT section whose coefficient the owner sets directly,
// for stages that retune it from their own cutoff curve every few samples
// without paying for a framework filter's per-call checks.
class TptOnePole
{
public:
    // G = g / (1 + g), g = tan (pi fc / fs), with the cutoff kept below
    // Nyquist so that the warped gain stays in its stable range.
    static float coefficientFor (double cutoffHz, double sampleRate) noexcept
    {
        const auto hz = DspHelpers::limitOnePoleCutoff (cutoffHz, sampleRate);
        const auto g = std::tan (juce::MathConstants<double>::pi * hz / sampleRate);
        return static_cast<float> (g / (1.0 + g));
    }

    void setCoefficient (float newCoefficient) noexcept { coefficient = newCoefficient; }
    float getCoefficient() const noexcept { return coefficient; }

    void reset() noexcept { state = { { 0.0f, 0.0f } }; }

    float lowPass (size_t channel, float x) noexcept
    {
        auto& z = state[channel];
        const auto v = (x - z) * coefficient;
        const auto lp = v + z;
        z = lp + v;
        return lp;
    }

    float highPass (size_t channel, float x) noexcept { return x - lowPass (channel, x); }

    // Whole blocks, the first two channels.
    void processLowPass (juce::dsp::AudioBlock<float> block) noexcept { processBlock<false> (block); }
    void processHighPass (juce::dsp::AudioBlock<float> block) noexcept { processBlock<true> (block); }

    // States that have decayed to nothing go to zero rather than into denormals.
    void snapToZero() noexcept
    {
        for (auto& z : state)
            if (std::abs (z) < 1.0e-8f)
                z = 0.0f;
    }

private:
    template <bool highPassOutput>
    void processBlock (juce::dsp::AudioBlock<float> block) noexcept
    {
        const auto numChannels = juce::jmin (block.getNumChannels(), state.size());

        for (size_t ch = 0; ch < numChannels; ++ch)
        {
            auto* data = block.getChannelPointer (ch);

            for (size_t i = 0; i < block.getNumSamples(); ++i)
                data[i] = highPassOutput ? highPass (ch, data[i]) : lowPass (ch, data[i]);
        }

        snapToZero();
    }

    std::array<float, 2> state { { 0.0f, 0.0f } };
    float coefficient = 0.0f;
};
