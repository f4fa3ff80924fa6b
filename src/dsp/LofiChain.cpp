/*
 * Degrades a signal in three stages, in place: a sample-and-hold lowers the rate, a crusher lowers
 * the bit depth, and tone filters follow. The crusher scales the input down, quantises it in one
 * of three modes and scales it back up. Two modes feed the quantising error into later samples,
 * with state kept per channel between calls; the third rounds each sample by itself. The
 * sample-and-hold runs on an integer clock that its gliding rate counts down.
 */
#include "dsp/LofiChain.h"

#include "dsp/DspHelpers.h"
#include "dsp/ExpTaper.h"

#include <cmath>

namespace
{
// The noise is seeded, so a crusher started from reset always dithers alike.
constexpr juce::int64 noiseSeed = 0x6c6f6669;

void copyIfSeparate (const juce::dsp::ProcessContextReplacing<float>& context) noexcept
{
    if (context.usesSeparateInputAndOutputBlocks())
        context.getOutputBlock().copyFrom (context.getInputBlock());
}
}

//==============================================================================
KelBitCrusher::KelBitCrusher()
{
    noise.setSeed (noiseSeed);
}

void KelBitCrusher::prepare (const juce::dsp::ProcessSpec& spec)
{
    sampleRate = spec.sampleRate;
    noiseBlock.assign (spec.maximumBlockSize, 0.0f);

    // Spreads a leak meant for one interval over its samples, so the product over the interval is
    // the same. A leak of 0.5 over 100 samples would be 0.5^0.01, about 0.9931 per sample. The
    // minimum of one sample keeps the exponent from exceeding 1.
    const auto samplesPerLeak = juce::jmax (1.0, leakIntervalSeconds * sampleRate);
    firstOrderLeakPerSample = (float) std::pow ((double) firstOrderLeak, 1.0 / samplesPerLeak);
    secondOrderLeakPerSample = (float) std::pow ((double) secondOrderLeak, 1.0 / samplesPerLeak);

    for (auto* gain : { &preGain, &postGain })
    {
        gain->prepare (spec);
        gain->setRampDurationSeconds (0.01);
    }

    reset();
}

void KelBitCrusher::reset()
{
    bits.reset (DspHelpers::secondsToSamples (0.0001, sampleRate));
    // Puts the gains back to unity, so setDrive has to be called again after a reset.
    preGain.setGainLinear (1.0f);
    postGain.setGainLinear (1.0f);
    preGain.reset();
    postGain.reset();
    errorA.fill (0.0f);
    errorB.fill (0.0f);
    lastOut.fill (0.0f);
    noise.setSeed (noiseSeed);
}

void KelBitCrusher::setDrive (float v) noexcept
{
    const auto d = std::pow (juce::jlimit (0.000001f, 1.0f, DspHelpers::clampUnit (v)), 1.5f);
    const auto base = mode == 2 ? 0.85f : 0.33f;
    // Runs from base at no drive to 1 at full drive, and the post-gain undoes it. Less drive means
    // a quieter signal meets the same steps and is crushed harder. In modes 0 and 1, v = 0.25
    // gives d = 0.125, g = 0.414 and a post-gain of about 2.42. The base follows the mode at the
    // time of the call.
    const auto g = juce::jmax (d * (1.0f - base) + base, 0.2f);
    preGain.setGainLinear (g);
    postGain.setGainLinear (1.0f / g);
}

void KelBitCrusher::fillNoise (size_t numSamples) noexcept
{
    for (size_t i = 0; i < numSamples; ++i)
    {
        const auto r = juce::jmin (noise.nextFloat(), 0.9999999f);
        // Spreads the noise evenly between -noiseLevel and +noiseLevel. One value serves both
        // channels of a sample.
        noiseBlock[i] = (r - 0.5f) * 2.0f * noiseLevel;
    }
}

void KelBitCrusher::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    copyIfSeparate (context);

    if (context.isBypassed)
        return;

    // The caller splits host blocks to the prepared maximum.
    jassert (context.getOutputBlock().getNumSamples() <= noiseBlock.size());
    auto block = context.getOutputBlock().getSubsetChannelBlock (0, juce::jmin (context.getOutputBlock().getNumChannels(), maxChannels));
    const auto numSamples = juce::jmin (block.getNumSamples(), noiseBlock.size());
    block = block.getSubBlock (0, numSamples);

    if (numSamples == 0)
        return;

    if (mode != 1)
        fillNoise (numSamples);

    const juce::dsp::ProcessContextReplacing<float> inPlace (block);
    preGain.process (inPlace);

    // The bit depth glides one step per sample, so the few samples of a
    // glide go one by one and the rest in one pass.
    size_t done = 0;

    // Cutting the block here doesn't alter the error feedback, because the crush methods load
    // their state from the members and store it back. The dither pointer moves along by the same
    // count, so each sample keeps its own noise value.
    for (; done < numSamples && bits.isSmoothing(); ++done)
    {
        auto sample = block.getSubBlock (done, 1);
        crush (sample, bits.getNextValue(), noiseBlock.data() + done);
    }

    if (done < numSamples)
    {
        auto rest = block.getSubBlock (done);
        crush (rest, bits.getCurrentValue(), noiseBlock.data() + done);
    }

    postGain.process (inPlace);

    // Rounding keeps no state; a later switch to an error-fed mode starts clean.
    if (mode == 2)
    {
        errorA.fill (0.0f);
        errorB.fill (0.0f);
        lastOut.fill (0.0f);
    }
}

void KelBitCrusher::crush (juce::dsp::AudioBlock<float>& block, float bitPosition, const float* dither) noexcept
{
    const auto b = DspHelpers::clampUnit (bitPosition);

    if (mode == 0)
        crushErrorFed (block, levelsFor (b), dither);
    else if (mode == 1)
        crushErrorFed2 (block, levelsFor (b));
    else
        crushRounded (block, stepFor (b), dither);
}

namespace
{
// Runs `tick (channel, x)` over every sample of up to two channels; a stereo
// block goes through in one pass, so the two channels' feedback loops overlap.
template <typename Tick>
void forEachSample (juce::dsp::AudioBlock<float>& block, Tick&& tick) noexcept
{
    const auto numSamples = block.getNumSamples();

    if (block.getNumChannels() == 2)
    {
        auto* left = block.getChannelPointer (0);
        auto* right = block.getChannelPointer (1);

        for (size_t i = 0; i < numSamples; ++i)
        {
            left[i] = tick (0, left[i], i);
            right[i] = tick (1, right[i], i);
        }

        return;
    }

    for (size_t ch = 0; ch < block.getNumChannels(); ++ch)
    {
        auto* data = block.getChannelPointer (ch);

        for (size_t i = 0; i < numSamples; ++i)
            data[i] = tick (ch, data[i], i);
    }
}

// While the output rests at zero the integrators leak away, so a silent
// input never leaves a remembered error to burst out later. Leaking sample
// by sample rather than once a block keeps the sound the same however the
// host cuts its blocks. Values too small to matter become 0.
inline void leakWhileResting (float out, float& a, float aLeak, float& b, float bLeak) noexcept
{
    // The limit is on the output's size, not on exact zero: with steps of 1/256, outputs one or
    // two steps from zero leak as well. The flush of tiny values below runs whether or not the
    // output rests.
    if (std::abs (out) < 0.01f)
    {
        a *= aLeak;
        b *= bLeak;
    }

    if (std::abs (a) <= 1.0e-8f) a = 0.0f;
    if (std::abs (b) <= 1.0e-8f) b = 0.0f;
}
}

void KelBitCrusher::crushErrorFed (juce::dsp::AudioBlock<float>& block, float levels, const float* dither) noexcept
{
    const auto step = 1.0f / levels;
    const auto aLeak = firstOrderLeakPerSample, bLeak = secondOrderLeakPerSample;
    auto a = errorA, b = errorB, c = lastOut;

    forEachSample (block, [&] (size_t ch, float in, size_t i) noexcept
    {
        // Quiet input counts as silence, so tails gate to zero instead of
        // toggling between the two smallest steps.
        const bool quiet = std::abs (in) < 0.005f;
        const auto x = quiet ? 0.0f : in;
        const auto w = quiet ? 0.0f : dither[i];
        // Adds up what the output still owes the input, so the average survives the coarse steps.
        // With 4 levels, input 0.1 and no dither or leak, the sum runs 0.1, 0.2, 0.05, 0.15, 0 and
        // the output 0, 0.25, 0, 0.25, 0, which averages 0.1.
        a[ch] = x - c[ch] + a[ch];
        c[ch] = std::floor ((a[ch] + w) * levels + 0.5f) * step;
        const auto out = c[ch];
        // The second integrator has no part in this mode's sum; it just fades while the output
        // rests.
        leakWhileResting (out, a[ch], aLeak, b[ch], bLeak);
        return out;
    });

    // The loop worked on copies, so without this write-back the next call would start from old
    // errors.
    errorA = a;
    errorB = b;
    lastOut = c;
}

void KelBitCrusher::crushErrorFed2 (juce::dsp::AudioBlock<float>& block, float levels) noexcept
{
    const auto step = 1.0f / levels;
    const auto leak = secondOrderLeakPerSample;
    auto a = errorA, b = errorB, c = lastOut;

    forEachSample (block, [&] (size_t ch, float in, size_t) noexcept
    {
        const auto x = std::abs (in) < 0.009f ? 0.0f : in;
        a[ch] = x - c[ch] + a[ch];
        // Integrates the error a second time, which pushes more of the quantising noise towards
        // high frequencies than one integrator does. Both lines must see the previous output, so
        // the quantiser comes after them.
        b[ch] = a[ch] - c[ch] + b[ch];
        c[ch] = std::floor (b[ch] * levels + 0.5f) * step;
        const auto out = c[ch];
        leakWhileResting (out, a[ch], leak, b[ch], leak);
        return out;
    });

    errorA = a;
    errorB = b;
    lastOut = c;
}

void KelBitCrusher::crushRounded (juce::dsp::AudioBlock<float>& block, float step, const float* dither) noexcept
{
    const auto levels = 1.0f / step;

    for (size_t ch = 0; ch < block.getNumChannels(); ++ch)
    {
        auto* data = block.getChannelPointer (ch);

        // The dither is added after scaling, so here it is measured in steps, while crushErrorFed
        // adds it in signal units. Without dither, 0.4 at a step of 0.25 gives floor (2.1) = 2 and
        // comes out as 0.5.
        for (size_t i = 0; i < block.getNumSamples(); ++i)
            data[i] = std::floor (data[i] * levels + 0.5f + dither[i]) * step;
    }
}

//==============================================================================
void KelSrr::IntRamp::setTarget (int newTarget) noexcept
{
    // Setting the same target again must not restart a ramp that is under way.
    if (newTarget == target)
        return;

    target = newTarget;

    if (length <= 0)
    {
        snap();
        return;
    }

    stepsLeft = length;
    // Integer division drops the remainder, and next() makes up for it by landing on the target in
    // the last step. From 100 to 44100 in 2400 steps, the step is 18 and the last move is 818. A
    // distance shorter than the length gives a step of 0, so the value waits and then jumps.
    step = (target - current) / length;
}

int KelSrr::IntRamp::next() noexcept
{
    if (stepsLeft > 0)
        current = --stepsLeft == 0 ? target : current + step;

    return current;
}

void KelSrr::prepare (const juce::dsp::ProcessSpec& spec)
{
    sampleRate = (float) juce::jmax (spec.sampleRate, 8000.0);
    reset();
}

void KelSrr::reset()
{
    rate.length = DspHelpers::secondsToSamples (0.05, sampleRate);
    rate.snap();
    held.fill (0.0f);
}

int KelSrr::holdRateFor (float x) noexcept
{
    // A curve value of 0 gives 100, 0.5 gives 22100 and 1 gives 44100.
    return (int) (expCurve20 (x) * 44000.0f + 100.0f);
}

int KelSrr::setRate (float x) noexcept
{
    const auto r = holdRateFor (x);
    rate.setTarget (r);
    return r;
}

void KelSrr::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    copyIfSeparate (context);

    if (context.isBypassed)
        return;

    auto& block = context.getOutputBlock();
    const auto numChannels = juce::jmin (block.getNumChannels(), maxChannels);
    const auto numSamples = block.getNumSamples();

    if (numSamples == 0)
        return;

    // At a settled full rate the loop below would take every sample, so the block can stay as it
    // is. The last sample and a zero clock are still stored, so a later, lower rate starts from
    // current audio.
    if (rate.stepsLeft == 0 && rate.current == clockPeriod)
    {
        for (size_t ch = 0; ch < numChannels; ++ch)
            held[ch] = block.getSample ((int) ch, (int) numSamples - 1);

        clock = 0;
        return;
    }

    for (size_t i = 0; i < numSamples; ++i)
    {
        // A new sample is taken when the clock runs out: at a rate of a quarter of clockPeriod,
        // every fourth one once under way. The spacing is counted in samples, not seconds.
        clock -= rate.next();

        if (clock > 0)
        {
            for (size_t ch = 0; ch < numChannels; ++ch)
                block.getChannelPointer (ch)[i] = held[ch];
        }
        else
        {
            // Adding the period rather than setting it keeps the remainder, so uneven ratios
            // average out: a rate of 0.4 periods takes a sample every 2.5 on average.
            clock += clockPeriod;

            for (size_t ch = 0; ch < numChannels; ++ch)
                held[ch] = block.getChannelPointer (ch)[i];
        }
    }
}

//==============================================================================
LofiChain::LofiChain (double lowPassCeilingHz)
    : toneFilters ({ lowPassCeilingHz, true })
{
}

void LofiChain::prepare (const juce::dsp::ProcessSpec& spec)
{
    srr.prepare (spec);
    bitCrusher.prepare (spec);
    toneFilters.prepare (spec);
}

void LofiChain::reset() noexcept
{
    srr.reset();
    bitCrusher.reset();
    toneFilters.reset();
}

void LofiChain::process (const juce::dsp::ProcessContextReplacing<float>& context) noexcept
{
    copyIfSeparate (context);

    if (context.isBypassed)
        return;

    const juce::dsp::ProcessContextReplacing<float> inPlace (context.getOutputBlock());
    // The order matters: the crusher works on the held samples, and the filters come last so they
    // act on the steps of both stages.
    srr.process (inPlace);
    bitCrusher.process (inPlace);
    toneFilters.process (context.getOutputBlock());
}
