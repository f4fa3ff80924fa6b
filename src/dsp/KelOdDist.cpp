/*
 * Shapes a block with one of three drive curves, then scales it and blends it with the untouched
 * input. process stores the dry signal first, lets the selected mode overwrite the block, and
 * applies output gain before the mixer adds the dry part back. The modes share one drive ramp per
 * channel, so a glide carries on when the mode changes between blocks. prepare has to run first to
 * size the dry and scratch buffers.
 */
#include "KelOdDist.h"

#include "dsp/DspHelpers.h"

#include <cmath>

namespace
{
constexpr float halfPi = juce::MathConstants<float>::halfPi;

// The sine shaper: y = sin (k x) / sin (k), with k = (12 d + 0.1) * 0.1 pi.
// Below k = pi/2 it maps +-1 onto +-1; above, loud input folds back.
struct SineShape
{
    float k, norm;

    // The limit on k freezes norm at 1 once k passes pi/2, at a drive of about 0.408, so the
    // sine's peak stays at 1. At drive 1, k is 3.80: the output peaks at an input of 0.41 and full
    // scale comes back as -0.61.
    explicit SineShape (float d) noexcept
        : k ((12.0f * d + 0.1f) * 0.1f * juce::MathConstants<float>::pi),
          norm (1.0f / std::sin (juce::jlimit (0.01f, halfPi, k))) {}

    float operator() (float x) const noexcept { return std::sin (k * x) * norm; }
};

// Soft knee at a = 1 - d: linear below, bending towards (a + 1) / 2 up to 1,
// held at (a + 1) / 2 beyond.
float saturate (float x, float d) noexcept
{
    const float a = juce::jmin (1.0f - d, 1.0f);
    const float e = std::abs (x);
    float s;

    if (e <= a)
        s = e;
    else if (e <= 1.0f)
    {
        // With a = 0.5 an input of 0.75 gives over = 0.5 and s = 0.5 + 0.25 / 1.25 = 0.7, and an
        // input of 1 gives 0.75, meeting the held level without a step. At zero drive a is 1, so
        // this branch is not reached and the division by zero cannot occur.
        const float over = (e - a) / (1.0f - a);
        s = a + (e - a) / (1.0f + over * over);
    }
    else
        s = (a + 1.0f) * 0.5f;

    return std::copysign (s, x);
}
}

KelOdDist::KelOdDist()
{
    highPass.setType (juce::dsp::FirstOrderTPTFilterType::highpass);
    lowPass.setType (juce::dsp::FirstOrderTPTFilterType::lowpass);
    mixer.setRule (RampDryWetMixer::squareRoot3dB);
}

void KelOdDist::setParameters (const Parameters& p) noexcept
{
    mode = p.mode;
    // The stored value is 0..1; a broken one must not reach the shapers.
    const float drive = DspHelpers::clampUnit (p.drive);

    // The channels are processed one after the other, so each needs its own ramp; a shared one
    // would be used up by the first channel.
    for (auto& r : driveRamp)
        r.setTargetValue (drive);

    outputGain.setGainDecibels (DspHelpers::clampUnit (p.gainKnob) * 24.0f - 12.0f);
    mixer.setMix (DspHelpers::clampUnit (p.mix));
}

void KelOdDist::prepare (const juce::dsp::ProcessSpec& spec)
{
    jassert (spec.numChannels <= 2);

    sampleRate = juce::jmax ((float) spec.sampleRate, 8000.0f);
    maximumBlockSize = spec.maximumBlockSize;

    const auto channels = (int) spec.numChannels;
    dryStore.setSize (channels, (int) maximumBlockSize);
    dryStore.clear();
    // Channels 0 and 1 take the clean copy, 2 and 3 the high-passed one. The length is rounded up
    // to a multiple of 4, so 510 becomes 512.
    scratch.setSize (4, (int) ((maximumBlockSize + 3) & ~(size_t) 3));
    scratch.clear();

    for (auto& r : driveRamp)
        r.reset ((int) std::floor (sampleRate * 0.008f));

    const juce::dsp::ProcessSpec filterSpec { spec.sampleRate, spec.maximumBlockSize, spec.numChannels };
    highPass.prepare (filterSpec);
    lowPass.prepare (filterSpec);
    highPass.setCutoffFrequency (DspHelpers::limitOnePoleCutoff (highPassHz, spec.sampleRate));
    lowPass.setCutoffFrequency (DspHelpers::limitOnePoleCutoff (lowPassHz, spec.sampleRate));

    mixer.prepare (spec);
    mixer.setDryStorage (juce::dsp::AudioBlock<float> (dryStore));

    outputGain.prepare (spec);
    outputGain.setRampDurationSeconds (0.04);

    reset();
}

void KelOdDist::reset()
{
    for (auto& r : driveRamp)
        r.setCurrentAndTargetValue (r.getTargetValue());

    highPass.reset();
    lowPass.reset();
    outputGain.reset();
    mixer.reset();
}

void KelOdDist::processOverdrive (juce::dsp::AudioBlock<float>& block) noexcept
{
    for (size_t ch = 0; ch < block.getNumChannels(); ++ch)
    {
        auto* data = block.getChannelPointer (ch);
        auto& ramp = driveRamp[ch];
        const auto n = block.getNumSamples();

        // A settled drive needs one normalising sine per block, not per sample.
        if (! ramp.isSmoothing())
        {
            const SineShape shape (ramp.getTargetValue());
            for (size_t i = 0; i < n; ++i)
                data[i] = shape (data[i]);
            continue;
        }

        for (size_t i = 0; i < n; ++i)
            data[i] = SineShape (ramp.getNextValue()) (data[i]);
    }
}

void KelOdDist::processDistortion (juce::dsp::AudioBlock<float>& block) noexcept
{
    const auto numChannels = block.getNumChannels();
    const auto n = block.getNumSamples();
    juce::dsp::AudioBlock<float> scratchBlock (scratch);
    auto clean = scratchBlock.getSubsetChannelBlock (0, numChannels).getSubBlock (0, n);
    auto driven = scratchBlock.getSubsetChannelBlock (2, numChannels).getSubBlock (0, n);

    clean.copyFrom (block);
    driven.copyFrom (block);
    highPass.process (juce::dsp::ProcessContextReplacing<float> (driven));

    for (size_t ch = 0; ch < numChannels; ++ch)
    {
        const auto* c = clean.getChannelPointer (ch);
        const auto* h = driven.getChannelPointer (ch);
        auto* out = block.getChannelPointer (ch);
        auto& ramp = driveRamp[ch];

        for (size_t i = 0; i < n; ++i)
        {
            // The gain runs from 11.85 at zero drive to about 118.2 at full drive, so even quiet
            // high-passed input reaches the clipper.
            const float g = 100.0f * ramp.getNextValue() * 1.06383f + 11.851f;
            const float v = 1.0416666f * juce::jlimit (-1.0f, 1.0f, g * h[i]);
            // The cubic peaks at 1 when v is 1, so the driven part stays within 0.96. Adding a
            // clean full-scale sample gives up to 1.96, which the next clip cuts to 1.4, or 0.35
            // after scaling.
            const float w = (1.5f * v - 0.5f * v * v * v) * 0.96f + c[i];
            // 0.5 from the clip stage and 0.5 ahead of the low-pass.
            out[i] = juce::jlimit (-1.4f, 1.4f, w) * 0.25f;
        }
    }

    lowPass.process (juce::dsp::ProcessContextReplacing<float> (block));
    block.multiplyBy (1.5f);

    highPass.snapToZero();
    lowPass.snapToZero();
}

void KelOdDist::processSaturation (juce::dsp::AudioBlock<float>& block) noexcept
{
    for (size_t ch = 0; ch < block.getNumChannels(); ++ch)
    {
        auto* data = block.getChannelPointer (ch);
        auto& ramp = driveRamp[ch];

        for (size_t i = 0; i < block.getNumSamples(); ++i)
            data[i] = saturate (data[i], ramp.getNextValue());
    }
}

void KelOdDist::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    auto& block = context.getOutputBlock();

    if (context.usesSeparateInputAndOutputBlocks())
        block.copyFrom (context.getInputBlock());

    if (context.isBypassed)
        return;

    jassert (block.getNumSamples() <= maximumBlockSize);
    // driveRamp has two entries and scratch two channels per copy, and both are indexed by
    // channel.
    jassert (block.getNumChannels() <= 2);

    mixer.pushDrySamples (block);

    switch (mode)
    {
        case overdrive:  processOverdrive (block); break;
        case distortion: processDistortion (block); break;
        case saturation: processSaturation (block); break;
        default:
            // Unshaped, but the drive still glides so a later mode starts where it should.
            for (size_t ch = 0; ch < block.getNumChannels(); ++ch)
                driveRamp[ch].skip ((int) block.getNumSamples());
            break;
    }

    // Applied before the mix, so the gain knob changes only the wet signal.
    outputGain.process (juce::dsp::ProcessContextReplacing<float> (block));
    mixer.mixWetSamples (block);
}
