#pragma once

#include "dsp/DspHelpers.h"

#include <juce_dsp/juce_dsp.h>

#include <array>
#include <cmath>

// First-order low- or high-pass in TPT form for up to two channels, with the
// framework's FirstOrderTPTFilter structure and response. Its loop is inline
// and chooses the response once per block, so a tone stage costs a few
// multiply-adds per sample rather than a call per sample.
class OnePoleTpt
{
public:
    enum class Type { lowPass, highPass };

    static constexpr size_t maxChannels = 2;

    explicit OnePoleTpt (Type typeToUse = Type::lowPass) noexcept : type (typeToUse) { setCutoff (1000.0, 44100.0); }

    void setType (Type newType) noexcept { type = newType; }
    Type getType() const noexcept { return type; }

    // G = g / (1 + g), g = tan (pi fc / fs), with fc kept below Nyquist.
    void setCutoff (double hz, double sampleRate) noexcept
    {
        cutoff = DspHelpers::limitOnePoleCutoff (hz, sampleRate);
        const auto g = std::tan (juce::MathConstants<double>::pi * cutoff / sampleRate);
        G = (float) (g / (1.0 + g));
    }

    double getCutoff() const noexcept { return cutoff; }
    float getCoefficient() const noexcept { return G; }

    void reset() noexcept { state.fill (0.0f); }

    void process (juce::dsp::AudioBlock<float> block) noexcept
    {
        const auto numChannels = juce::jmin (block.getNumChannels(), maxChannels);

        if (type == Type::lowPass)
            run<false> (block, numChannels);
        else
            run<true> (block, numChannels);
    }

    // `first` then `second` over a block in one pass: the same samples as
    // two process calls, but the two recursions overlap instead of each
    // pass waiting on its own.
    static void processInSeries (OnePoleTpt& first, OnePoleTpt& second, juce::dsp::AudioBlock<float> block) noexcept
    {
        const auto hp1 = first.type == Type::highPass, hp2 = second.type == Type::highPass;

        if (hp1 && hp2)        runSeries<true, true> (first, second, block);
        else if (hp1)          runSeries<true, false> (first, second, block);
        else if (hp2)          runSeries<false, true> (first, second, block);
        else                   runSeries<false, false> (first, second, block);
    }

    // One sample of one channel, for stages inside a per-sample feedback
    // loop; call snapToZero once per block afterwards.
    float processSample (size_t channel, float x) noexcept
    {
        return type == Type::lowPass ? tick<false> (x, state[channel]) : tick<true> (x, state[channel]);
    }

    // Starts a channel settled on `value`: a low-pass then holds it.
    void settleAt (size_t channel, float value) noexcept { state[channel] = value; }

    void snapToZero() noexcept
    {
        for (auto& s : state)
            s = std::abs (s) < 1.0e-15f ? 0.0f : s;
    }

private:
    // One sample of the TPT integrator: v = G (x - s), y = v + s, s' = y + v.
    template <bool highPass>
    float tick (float x, float& s) const noexcept
    {
        const auto v = G * (x - s);
        const auto y = v + s;
        s = y + v;
        return highPass ? x - y : y;
    }

    template <bool highPass>
    void run (juce::dsp::AudioBlock<float>& block, size_t numChannels) noexcept
    {
        const auto numSamples = block.getNumSamples();

        if (numChannels == 2)
        {
            // Both channels in one pass, so their recursions overlap.
            auto* left = block.getChannelPointer (0);
            auto* right = block.getChannelPointer (1);
            auto sl = state[0], sr = state[1];

            for (size_t i = 0; i < numSamples; ++i)
            {
                left[i] = tick<highPass> (left[i], sl);
                right[i] = tick<highPass> (right[i], sr);
            }

            state[0] = sl;
            state[1] = sr;
        }
        else if (numChannels == 1)
        {
            auto* data = block.getChannelPointer (0);

            for (size_t i = 0; i < numSamples; ++i)
                data[i] = tick<highPass> (data[i], state[0]);
        }

        // A decaying state would otherwise sink into denormals.
        snapToZero();
    }

    template <bool highPass1, bool highPass2>
    static void runSeries (OnePoleTpt& first, OnePoleTpt& second, juce::dsp::AudioBlock<float>& block) noexcept
    {
        const auto numChannels = juce::jmin (block.getNumChannels(), maxChannels);
        const auto numSamples = block.getNumSamples();

        if (numChannels == 2)
        {
            // Both channels too: four recursions side by side.
            auto* left = block.getChannelPointer (0);
            auto* right = block.getChannelPointer (1);
            auto l1 = first.state[0], l2 = second.state[0], r1 = first.state[1], r2 = second.state[1];

            for (size_t i = 0; i < numSamples; ++i)
            {
                left[i] = second.tick<highPass2> (first.tick<highPass1> (left[i], l1), l2);
                right[i] = second.tick<highPass2> (first.tick<highPass1> (right[i], r1), r2);
            }

            first.state = { l1, r1 };
            second.state = { l2, r2 };
        }
        else if (numChannels == 1)
        {
            auto* data = block.getChannelPointer (0);
            auto s1 = first.state[0], s2 = second.state[0];

            for (size_t i = 0; i < numSamples; ++i)
                data[i] = second.tick<highPass2> (first.tick<highPass1> (data[i], s1), s2);

            first.state[0] = s1;
            second.state[0] = s2;
        }

        first.snapToZero();
        second.snapToZero();
    }

    Type type;
    float G = 0.0f;
    double cutoff = 1000.0;
    std::array<float, maxChannels> state {};
};
