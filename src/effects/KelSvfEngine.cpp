/*
 * Filters the gated signal and then overdrives it, with the dry share added back at the end.
 * process() turns the slot values into targets, and processChunks() moves towards them once per
 * chunk before running the filter and the overdrive on that chunk. The two curve tables replace
 * per-chunk exponentials and powers with lookups, and the cutoff table depends on the sample rate,
 * so prepare() rebuilds it.
 */
#include "effects/KelSvfEngine.h"

#include <cmath>

namespace
{
// Time constant of the cutoff smoother, about 0.13 ms: a 78 us glide summed
// over twelve stages, each 0.4 of the one before, plus 2 us.
constexpr double cutoffGlideSeconds = 7.8e-5 * (1.0 - 0.000016777216) / 0.6 + 2.0e-6;

void buildCutoffMap (CurveTable& map, double sampleRate)
{
    const auto logLow = std::log (20.0);
    const auto logHigh = std::log (KelSvfEngine::topCutoffHz (sampleRate));
    map.build ([=] (float x) { return (float) std::exp (logLow + (double) x * (logHigh - logLow)); }, 0.0f, 1.0f, 256);
}
}

KelSvfEngine::KelSvfEngine (int slotIndexToUse)
    : KelFxEngineBase (slotIndexToUse, paramGroupNumber)
{
    // The limit below 1 keeps qForResonance() finite: 0.99998 gives a Q of about 158, and 0 gives
    // about 0.71.
    resonanceCurve.build ([] (float x)
    {
        return juce::jlimit (0.0f, 0.99998f, 3.0f * std::pow (x, 1.27f) - 2.0f * std::pow (x, 1.98f));
    }, 0.0f, 1.0f, 128);

    buildCutoffMap (cutoffMap, spec.sampleRate);
}

// At 44.1 kHz the top is 21609 Hz; at 48 kHz 0.49 of the rate is 23520 Hz, so the 22 kHz cap
// applies.
double KelSvfEngine::topCutoffHz (double sampleRate) noexcept
{
    return juce::jmin (22000.0, juce::jmax (8000.0, 0.49 * sampleRate));
}

void KelSvfEngine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    KelFxEngineBase::prepare (newSpec);
    filter.prepare (newSpec);

    buildCutoffMap (cutoffMap, newSpec.sampleRate);

    // At 48 kHz this is about 0.693 / 6.34 = 0.11, the part of the remaining distance covered at
    // each chunk.
    cutoffCoefficient = (float) (0.693147 / juce::jmax (cutoffGlideSeconds * newSpec.sampleRate, 0.1));
    reset();
}

void KelSvfEngine::reset()
{
    KelFxEngineBase::reset();
    const auto rate = spec.sampleRate;
    morph.reset (DspHelpers::secondsToSamples (0.0005, rate));
    resonance.reset (DspHelpers::secondsToSamples (0.0001, rate));
    drive.reset (DspHelpers::secondsToSamples (0.0005, rate));
}

void KelSvfEngine::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    auto io = context.getOutputBlock();

    if (io.getNumSamples() == 0)
        return;

    // A switch may land on the block's very last sample here.
    auto dry = copyDryInput (io);
    applyGateGains (io, dry, (int) io.getNumSamples() - 1);

    updateParameters();
    processChunks (io);
    addDry (io, dry);
}

void KelSvfEngine::updateParameters() noexcept
{
    const auto& values = inputs().values;
    cutoffTarget = DspHelpers::clampUnit (values.p0);
    resonance.setTargetValue (resonanceCurve (values.p1));
    morph.setTargetValue (DspHelpers::clampUnit (values.p2));
    drive.setTargetValue (DspHelpers::clampUnit (values.p3));
}

void KelSvfEngine::processChunks (juce::dsp::AudioBlock<float> block) noexcept
{
    const auto numSamples = block.getNumSamples();

    // The last chunk may be short, as 150 samples split into 64, 64 and 22, yet it still takes a
    // full smoothing step.
    for (size_t start = 0; start < numSamples; start += chunkSize)
    {
        auto chunk = block.getSubBlock (start, juce::jmin ((size_t) chunkSize, numSamples - start));

        smoothedCutoff += (cutoffTarget - smoothedCutoff) * cutoffCoefficient;
        const auto position = juce::jlimit (1.0e-5f, 1.0f, smoothedCutoff);
        const auto q = (float) qForResonance (resonance.getNextValue());

        filter.setParameters (cutoffMap (position), q, 0.0f);
        filter.setMorph (morph.getNextValue());
        overdrive.setDrive (drive.getNextValue());

        filter.process (juce::dsp::ProcessContextReplacing<float> (chunk));
        overdrive.processBlock (chunk);
    }
}
