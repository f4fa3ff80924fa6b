#include "KelCompressor.h"

#include <cmath>
#include <limits>

namespace
{
// [4/4] Pade approximant of e^y: close enough for the small negative
// arguments of the time coefficients and far cheaper than exp.
float padeExp (float y) noexcept
{
    const float numerator = 1680.0f + y * (840.0f + y * (180.0f + y * (20.0f + y)));
    const float denominator = 1680.0f + y * (-840.0f + y * (180.0f + y * (-20.0f + y)));
    return numerator / denominator;
}

constexpr float largestFinite = std::numeric_limits<float>::max();
}

KelCompressor::KelCompressor() = default;

float KelCompressor::attackMsFor (float position) const noexcept
{
    return curves->read (ParamCurveTables::expCurve20, position) * 499.0f + 1.0f;
}

float KelCompressor::releaseMsFor (float position) const noexcept
{
    return curves->read (ParamCurveTables::expCurve20, position) * 1191.5f + 8.5f;
}

void KelCompressor::updateThreshold (float p) noexcept
{
    const float dB = 66.0f * std::pow (p, 0.7f) - 60.0f;
    threshold = thresholdLinear2 = juce::Decibels::decibelsToGain (dB, -100.0f);
}

void KelCompressor::updateRatio (float q) noexcept
{
    ratio = ratioValue = curves->read (ParamCurveTables::expCurve20, q) * 9.0f + 1.0f;
    invRatio = 1.0f / juce::jmax (ratio, 1.0f);
    exponent = invRatio - 1.0f;
    scale = std::pow (threshold, 1.0f - invRatio);
}

void KelCompressor::updateAttack (float a) noexcept
{
    attackCoef = padeExp (coefLog / juce::jmax (attackMsFor (a) * 0.001f * sampleRate, 1.0f));
}

void KelCompressor::updateRelease (float l) noexcept
{
    const float samples = releaseMsFor (l) * 0.001f * sampleRate;
    releaseCoef = padeExp (coefLog / samples);
    // The detector falls four times faster than the gain recovers.
    detectorCoef = padeExp (coefLog / (samples * 0.25f));
}

void KelCompressor::setParameters (float t, float r, float a, float l) noexcept
{
    // Derived values move only while their control glides; a ramp of length
    // 0 (before prepare) jumps and leaves them for reset to compute.
    thresholdPos.setTargetValue (t);
    const bool thresholdMoved = thresholdPos.isSmoothing();

    if (thresholdMoved)
        updateThreshold (thresholdPos.getNextValue());

    ratioPos.setTargetValue (r);

    // The scale depends on the threshold too.
    if (ratioPos.isSmoothing() || thresholdMoved)
        updateRatio (ratioPos.getNextValue());

    attackPos.setTargetValue (a);

    if (attackPos.isSmoothing())
        updateAttack (attackPos.getNextValue());

    releasePos.setTargetValue (l);

    if (releasePos.isSmoothing())
        updateRelease (releasePos.getNextValue());
}

void KelCompressor::prepare (const juce::dsp::ProcessSpec& spec)
{
    sampleRate = juce::jmax ((float) spec.sampleRate, 8000.0f);
    maximumBlockSize = spec.maximumBlockSize;
    gains.allocate (maximumBlockSize, true);

    for (auto* r : { &thresholdPos, &attackPos, &releasePos, &ratioPos })
        r->reset ((int) (sampleRate * 0.001f));

    reset();
}

void KelCompressor::reset()
{
    for (auto* r : { &thresholdPos, &attackPos, &releasePos, &ratioPos })
        r->setCurrentAndTargetValue (r->getTargetValue());

    // Every derived value from the snapped positions, so nothing stale from
    // before the reset (or from a ramp cut short) stays in force.
    updateThreshold (thresholdPos.getTargetValue());
    updateRatio (ratioPos.getTargetValue());
    updateAttack (attackPos.getTargetValue());
    updateRelease (releasePos.getTargetValue());

    if (gains != nullptr)
        juce::FloatVectorOperations::clear (gains.get(), (int) maximumBlockSize);

    detector = 0.0f;
    gainState = 1.0f;
    blockPeak = 0.0f;
    blockGainMax = 1.0f;
}

void KelCompressor::computeGains (const juce::dsp::AudioBlock<float>& block) noexcept
{
    const auto numSamples = block.getNumSamples();
    const auto numChannels = block.getNumChannels();
    float peak = 0.0f;
    float largestGain = 0.0f;

    for (size_t i = 0; i < numSamples; ++i)
    {
        // The louder channel's magnitude, so a loud negative peak counts as
        // much as a positive one. NaN and infinity are left out: either would
        // stay in the detector for good.
        float s = 0.0f;

        for (size_t ch = 0; ch < numChannels; ++ch)
        {
            const float a = std::abs (block.getSample ((int) ch, (int) i));

            if (a > s && a <= largestFinite)
                s = a;
        }

        peak = juce::jmax (peak, s);

        detector = s >= detector ? s : s + (detector - s) * detectorCoef;
        const float g = detector > threshold ? std::pow (detector, exponent) * scale : 1.0f;
        gainState = g + (gainState - g) * (gainState > g ? attackCoef : releaseCoef);
        gains[i] = gainState;
        largestGain = juce::jmax (largestGain, gainState);
    }

    blockPeak = peak;
    blockGainMax = std::abs (largestGain);
}

void KelCompressor::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    auto& output = context.getOutputBlock();

    if (context.usesSeparateInputAndOutputBlocks())
        output.copyFrom (context.getInputBlock());

    if (context.isBypassed || output.getNumSamples() == 0)
        return;

    jassert (output.getNumSamples() <= maximumBlockSize);

    computeGains (output);

    for (size_t ch = 0; ch < output.getNumChannels(); ++ch)
        juce::FloatVectorOperations::multiply (output.getChannelPointer (ch), gains.get(), (int) output.getNumSamples());

    if (std::abs (detector) < 1.0e-8f)
        detector = 0.0f;
}
