#include "KelClip.h"

#include <cmath>

namespace
{
constexpr float clipLevel = 0.99f;

// Antiderivative of the hard clip. The outer pieces are offset so they meet
// the inner parabola at +-0.99: with the jump that plain u - 0.5 leaves there,
// two nearby samples either side of the knee divide a 5e-5 step by their tiny
// distance and the output spikes far outside the clip range.
float hardClipIntegral (float u) noexcept
{
    constexpr float outerOffset = clipLevel - 0.5f * clipLevel * clipLevel;

    if (u > clipLevel)
        return u - outerOffset;

    if (u < -clipLevel)
        return -u - outerOffset;

    return 0.5f * u * u;
}

// The running-difference form eases the corner of the hard limit; its memory
// is the previous output, which is what gives the curve its settling
// 0.75, 0.975, 0.9997, 1 on a step to 2.
float hardCurve (float x, float& previous) noexcept
{
    const float p = previous;
    const float d = x - p;
    const float y = std::abs (d) < 1.0e-7f ? juce::jlimit (-clipLevel, clipLevel, x)
                                             : (hardClipIntegral (x) - hardClipIntegral (p)) / d;
    previous = y;
    return y;
}

float softCurve (float x) noexcept   { return x / std::sqrt (x * x + 1.0f); }

float cubicCurve (float x) noexcept
{
    const float c = juce::jlimit (-clipLevel, clipLevel, x);
    return c - c * c * c * 0.33333334f;
}

// Rises to 0.85 at |x| = 1, folds back beyond it and holds from |x| ~ 2.06 on.
float sineCurve (float x) noexcept
{
    return 0.85f * std::sin (juce::jlimit (-3.236068f, 3.236068f, 1.570796f * x));
}
}

float KelClip::applyCurve (int curveType, float x, float& previousOut) noexcept
{
    switch (curveType)
    {
        case hard:  return hardCurve (x, previousOut);
        case soft:  return softCurve (x);
        case cubic: return cubicCurve (x);
        case sine:  return sineCurve (x);
        default:    return x;
    }
}

int KelClip::getLatencyInSamples() const noexcept
{
    return oversampler != nullptr ? (int) oversampler->getLatencyInSamples() : 0;
}

void KelClip::prepare (const juce::dsp::ProcessSpec& spec)
{
    numChannels = spec.numChannels;
    maximumBlockSize = spec.maximumBlockSize;

    oversampler = std::make_unique<juce::dsp::Oversampling<float>> (numChannels);
    oversampler->addOversamplingStage (juce::dsp::Oversampling<float>::filterHalfBandPolyphaseIIR,
                                       0.06f, -70.0f, 0.075f, -60.0f);
    // A whole-sample latency lets the owner line its dry path up exactly.
    oversampler->setUsingIntegerLatency (true);
    oversampler->initProcessing (maximumBlockSize);

    previous.allocate (numChannels, true);
    reset();
}

void KelClip::reset()
{
    if (previous != nullptr)
        juce::FloatVectorOperations::clear (previous.get(), (int) numChannels);

    if (oversampler != nullptr)
        oversampler->reset();
}

template <typename Curve>
void KelClip::shapeChannels (juce::dsp::AudioBlock<float>& block, Curve&& curve) noexcept
{
    for (size_t ch = 0; ch < block.getNumChannels(); ++ch)
    {
        auto* data = block.getChannelPointer (ch);
        float& memory = previous[ch];

        for (size_t i = 0; i < block.getNumSamples(); ++i)
            data[i] = curve (data[i], memory);

        if (std::abs (memory) < 1.0e-8f)
            memory = 0.0f;
    }
}

void KelClip::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    auto& output = context.getOutputBlock();

    if (context.isBypassed)
    {
        if (context.usesSeparateInputAndOutputBlocks())
            output.copyFrom (context.getInputBlock());

        return;
    }

    jassert (oversampler != nullptr);
    jassert (output.getNumSamples() <= maximumBlockSize);
    jassert (output.getNumChannels() <= numChannels);

    auto up = oversampler->processSamplesUp (context.getInputBlock());

    // The curve is chosen once per block so the inner loops stay branch-free.
    switch (type)
    {
        case hard:  shapeChannels (up, [] (float x, float& p) { return hardCurve (x, p); }); break;
        case soft:  shapeChannels (up, [] (float x, float&)   { return softCurve (x); }); break;
        case cubic: shapeChannels (up, [] (float x, float&)   { return cubicCurve (x); }); break;
        case sine:  shapeChannels (up, [] (float x, float&)   { return sineCurve (x); }); break;
        default:    break;
    }

    oversampler->processSamplesDown (output);
}
