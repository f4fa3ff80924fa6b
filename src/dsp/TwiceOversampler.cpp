#include "dsp/TwiceOversampler.h"

#include "dsp/DspHelpers.h"

namespace
{
    using Oversampling = juce::dsp::Oversampling<float>;

    // The framework's one-stage, normal-quality transition widths and
    // stopband levels.
    constexpr float upWidth = 0.06f, upStopband = -70.0f, downWidth = 0.075f, downStopband = -60.0f;

    using Lanes = juce::dsp::SIMDRegister<float>;

    // One allpass section per lane, in the framework's order of operations:
    // y = a x + s, s' = x - a y.
    template <size_t numStages>
    inline Lanes runChain (const std::array<float, numStages>& alpha, std::array<Lanes, numStages>& state, Lanes x) noexcept
    {
        for (size_t n = 0; n < numStages; ++n)
        {
            const auto y = x * alpha[n] + state[n];
            state[n] = x - y * alpha[n];
            x = y;
        }

        return x;
    }

    template <typename Array, typename Design>
    void copyAlphas (Array& target, const Design& path, int first)
    {
        jassert ((size_t) (path.size() - first) == target.size());

        for (size_t n = 0; n < target.size(); ++n)
            target[n] = path.getObjectPointer (first + (int) n)->coefficients[0];
    }

    // The framework flushes tiny allpass states after every block; doing the
    // same keeps the samples identical and the states out of denormals.
    template <size_t numStages>
    void snapToZero (std::array<Lanes, numStages>& states) noexcept
    {
        for (auto& lanes : states)
            DspHelpers::snapToZero (lanes);
    }
}

TwiceOversampler::TwiceOversampler (bool useIntegerLatency)
{
    // The direct path's sections come first, then the delayed path's after
    // its leading pure delay, as the framework lists them.
    const auto up = juce::dsp::FilterDesign<float>::designIIRLowpassHalfBandPolyphaseAllpassMethod (upWidth, upStopband);
    const auto down = juce::dsp::FilterDesign<float>::designIIRLowpassHalfBandPolyphaseAllpassMethod (downWidth, downStopband);
    copyAlphas (upA.alpha, up.directPath, 0);
    copyAlphas (upB.alpha, up.delayedPath, 1);
    copyAlphas (downA.alpha, down.directPath, 0);
    copyAlphas (downB.alpha, down.delayedPath, 1);

    // The delay as the framework measures it for the same stage, so the dry
    // paths that are aligned to it stay where they were.
    Oversampling reference (maxChannels);
    reference.addOversamplingStage (Oversampling::filterHalfBandPolyphaseIIR, upWidth, upStopband, downWidth, downStopband);
    latency = reference.getLatencyInSamples();

    if (useIntegerLatency)
    {
        // The framework's rounding up to whole samples: the missing fraction,
        // moved into the allpass's best range (0.618 .. 1.618) by a sample.
        auto fraction = 1.0f - (latency - std::floor (latency));

        if (fraction == 1.0f)
            fraction = 0.0f;
        else if (fraction < 0.618f)
            fraction += 1.0f;

        latency += fraction;
        thiranOn = fraction > 0.0f;
        jassert (fraction < 1.0f);   // one-sample Thiran delay: the read is of this and the previous sample
        thiranAlpha = (1.0f - fraction) / (1.0f + fraction);
    }
}

void TwiceOversampler::prepare (size_t maximumBlockSize)
{
    buffer.setSize ((int) maxChannels, (int) maximumBlockSize * 2, false, true, false);
    reset();
}

void TwiceOversampler::reset() noexcept
{
    upA.state = {};
    upB.state = {};
    downA.state = {};
    downB.state = {};
    downDelay = thiranPrevious = thiranState = Lanes::expand (0.0f);
    buffer.clear();
}

juce::dsp::AudioBlock<float> TwiceOversampler::processSamplesUp (const juce::dsp::AudioBlock<const float>& input) noexcept
{
    const auto numSamples = juce::jmin (input.getNumSamples(), (size_t) buffer.getNumSamples() / 2);
    const auto numChannels = juce::jmin (input.getNumChannels(), maxChannels);
    jassert (numSamples == input.getNumSamples());

    if (numChannels == 0)
        return {};

    const auto* left = input.getChannelPointer (0);
    const auto* right = input.getChannelPointer (numChannels - 1);
    auto* upLeft = buffer.getWritePointer (0);
    auto* upRight = buffer.getWritePointer (1);

    // Local copies: the output pointers could alias the members, which would
    // keep the states in memory.
    auto stateA = upA.state;
    auto stateB = upB.state;

    for (size_t i = 0; i < numSamples; ++i)
    {
        const auto x = DspHelpers::stereoLanes (left[i], right[i]);
        const auto even = runChain (upA.alpha, stateA, x);
        const auto odd = runChain (upB.alpha, stateB, x);
        upLeft[2 * i] = even.get (0);
        upLeft[2 * i + 1] = odd.get (0);
        upRight[2 * i] = even.get (1);
        upRight[2 * i + 1] = odd.get (1);
    }

    upA.state = stateA;
    upB.state = stateB;
    snapToZero (upA.state);
    snapToZero (upB.state);

    return juce::dsp::AudioBlock<float> (buffer).getSubsetChannelBlock (0, numChannels).getSubBlock (0, numSamples * 2);
}

void TwiceOversampler::processSamplesDown (juce::dsp::AudioBlock<float>& output) noexcept
{
    const auto numSamples = juce::jmin (output.getNumSamples(), (size_t) buffer.getNumSamples() / 2);
    const auto numChannels = juce::jmin (output.getNumChannels(), maxChannels);

    if (numChannels == 0)
        return;

    const auto* upLeft = buffer.getReadPointer (0);
    const auto* upRight = buffer.getReadPointer (numChannels - 1);
    auto* left = output.getChannelPointer (0);
    auto* right = output.getChannelPointer (numChannels - 1);
    auto delayed = downDelay, previous = thiranPrevious, thiran = thiranState;
    auto stateA = downA.state;
    auto stateB = downB.state;
    const auto half = Lanes::expand (0.5f);

    for (size_t i = 0; i < numSamples; ++i)
    {
        const auto direct = runChain (downA.alpha, stateA, DspHelpers::stereoLanes (upLeft[2 * i], upRight[2 * i]));
        auto y = (delayed + direct) * half;
        delayed = runChain (downB.alpha, stateB, DspHelpers::stereoLanes (upLeft[2 * i + 1], upRight[2 * i + 1]));

        if (thiranOn)
        {
            // The framework's delay line: older + alpha (newer - last output).
            thiran = previous + (y - thiran) * thiranAlpha;
            previous = y;
            y = thiran;
        }

        // Mono writes lane 0 last, so its sample is the one that stays.
        right[i] = y.get (1);
        left[i] = y.get (0);
    }

    downDelay = delayed;
    thiranPrevious = previous;
    thiranState = thiran;
    downA.state = stateA;
    downB.state = stateB;
    snapToZero (downA.state);
    snapToZero (downB.state);
}
