/*
 * Shapes the input into a vowel with three band-pass filters running side by side on the same
 * input copy. Choosing a vowel sets frequency and level targets, which the bands approach while
 * processing: the centre and Q move once per chunk, the level once per sample. Each band writes to
 * its own channel pair of a scratch buffer, and the sum replaces the block. Prepare sizes the
 * buffers and sets the sample rate that the glide is worked out from, so call it before setGlide
 * and setResonance.
 */
#include "dsp/KelVowelFilter2.h"

#include "dsp/DspHelpers.h"

#include <cmath>

// Near 0 both polynomials approach -135135, so the ratio tends to w itself. At w = 1 it is 118187
// / 75887 = 1.5574, which matches tan 1 to four decimals.
double FormantBand::tanApprox (double w) noexcept
{
    const auto w2 = w * w;
    return w * (((w2 - 378.0) * w2 + 17325.0) * w2 - 135135.0) / (((28.0 * w2 - 3150.0) * w2 + 62370.0) * w2 - 135135.0);
}

void FormantBand::prepare (double rate)
{
    sampleRate = (float) juce::jmax (rate, 1000.0);
    gainRamp.reset (DspHelpers::secondsToSamples (0.05, sampleRate));
    // One step is taken per chunk, not per sample: at 48 kHz, 0.0009 s gives about 43 steps, which
    // last some 1380 samples.
    qRamp.reset (DspHelpers::secondsToSamples (0.0009, sampleRate));
    s1.fill (0.0f);
    s2.fill (0.0f);
}

void FormantBand::reset() noexcept
{
    // Ramps land on their targets and the filter memory empties, but the smoothed centre stays, so
    // a glide carries on from where it was.
    gainRamp.setCurrentAndTargetValue (gainRamp.getTargetValue());
    qRamp.setCurrentAndTargetValue (qRamp.getTargetValue());
    s1.fill (0.0f);
    s2.fill (0.0f);
}

void FormantBand::updateCoefficients() noexcept
{
    smoothedFrequency += (targetFrequency - smoothedFrequency) * glide;
    // R is the damping, 1 / Q; the floor keeps the division finite if Q reaches 0.
    R = 1.0f / juce::jmax (qRamp.getNextValue(), 1.0e-3f);

    // The centre stays below Nyquist whatever the table asks at low rates.
    const auto w = juce::MathConstants<double>::pi * DspHelpers::limitOnePoleCutoff ((double) smoothedFrequency, sampleRate) / sampleRate;
    const auto g = tanApprox (w);
    G = (float) g;
    // Solves the filter's feedback loop in advance, so tick gets the high-pass without a delayed
    // sample in the loop. It depends on both G and R and must be renewed whenever either changes.
    h = (float) (1.0 / ((double) R * g + 1.0 + g * g));
}

void FormantBand::process (const juce::dsp::AudioBlock<const float>& input, juce::dsp::AudioBlock<float>& output) noexcept
{
    const auto numChannels = juce::jmin (input.getNumChannels(), output.getNumChannels(), maxChannels);
    const auto numSamples = juce::jmin (input.getNumSamples(), output.getNumSamples());

    // Chunks start afresh with each block: 40 samples make one of 32 and one of 8, and both take a
    // full glide step.
    for (size_t start = 0; start < numSamples; start += chunkSize)
    {
        const auto end = juce::jmin (numSamples, start + (size_t) chunkSize);
        updateCoefficients();

        const auto gr = G + R, twoG = 2.0f * G;

        // One sample of the band for one channel; returns the band-pass.
        auto tick = [this, gr, twoG] (float x, float& a, float& b) noexcept
        {
            // The high-pass comes first, from the input and the two integrator states. Each state
            // then grows by twice its integrator's increment (trapezoidal rule), and the low-pass
            // output is not formed because nothing reads it. At the centre frequency the band-pass
            // gain equals Q, so a higher resonance is also louder.
            const auto hp = (x - gr * a - b) * h;
            const auto v = hp * G;
            const auto bp = v + a;
            a = v + bp;
            b = b + twoG * bp;
            return bp;
        };

        if (numChannels == 2)
        {
            // Both channels in one pass, so their recursions overlap.
            const auto* inL = input.getChannelPointer (0);
            const auto* inR = input.getChannelPointer (1);
            auto* outL = output.getChannelPointer (0);
            auto* outR = output.getChannelPointer (1);

            auto aL = s1[0], bL = s2[0], aR = s1[1], bR = s2[1];

            for (size_t i = start; i < end; ++i)
            {
                outL[i] = tick (inL[i], aL, bL);
                outR[i] = tick (inR[i], aR, bR);
            }

            s1 = { aL, aR };
            s2 = { bL, bR };
        }
        else if (numChannels == 1)
        {
            const auto* in = input.getChannelPointer (0);
            auto* out = output.getChannelPointer (0);

            auto a = s1[0], b = s2[0];

            for (size_t i = start; i < end; ++i)
                out[i] = tick (in[i], a, b);

            s1[0] = a;
            s2[0] = b;
        }
    }

    auto used = output.getSubsetChannelBlock (0, numChannels).getSubBlock (0, numSamples);
    // The level is applied after the filter, so a change of vowel gain leaves the filter states
    // alone. Both channels share one ramp step per sample.
    used.multiplyBy (gainRamp);

    // A decaying state would otherwise sink into denormals.
    for (auto* s : { &s1, &s2 })
        for (auto& v : *s)
            if (std::abs (v) <= 1.0e-8f)
                v = 0.0f;
}

//==============================================================================
const std::array<KelVowelFilter2::Vowel, KelVowelFilter2::numVowels>& KelVowelFilter2::formantTable() noexcept
{
    //                     men                   women                 children              gains
    static const std::array<Vowel, numVowels> table { {
        { { { { 730, 1090, 2440 }, { 850, 1220, 2810 }, { 1030, 1370, 3170 } } }, { 0.891251f, 0.562341f, 0.039811f } },   // A
        { { { { 530, 1840, 2480 }, { 610, 2330, 2990 }, { 690, 2610, 3570 } } },  { 0.841395f, 0.149624f, 0.066834f } },   // E
        { { { { 390, 1990, 2550 }, { 430, 2480, 3070 }, { 530, 2730, 3600 } } },  { 0.841395f, 0.08414f, 0.053088f } },    // I
        { { { { 570, 840, 2410 },  { 590, 920, 2710 },  { 680, 1060, 3180 } } },  { 1.0f, 0.446684f, 0.019953f } },         // O
        { { { { 440, 1020, 2240 }, { 470, 1160, 2680 }, { 560, 1410, 3310 } } },  { 0.891251f, 0.251189f, 0.019953f } },   // U
    } };

    return table;
}

void KelVowelFilter2::prepare (const juce::dsp::ProcessSpec& spec)
{
    sampleRate = (float) juce::jmax (spec.sampleRate, 8000.0);
    // Band k owns channels 2k and 2k + 1; a mono block leaves the odd ones unused.
    bandBlock.setSize (2 * numFormants, (int) spec.maximumBlockSize);
    inputCopy.setSize (2, (int) spec.maximumBlockSize);
    bandBlock.clear();
    inputCopy.clear();

    for (auto& band : bands)
    {
        band.prepare (sampleRate);
        // A starting value well below the 1 to 12 that setResonance gives. It replaces a resonance
        // set before prepare.
        band.setQTarget (0.08f);
    }
}

void KelVowelFilter2::reset()
{
    for (auto& band : bands)
        band.reset();
}

// Sets targets without jumping. Out-of-range indices go to the nearest valid one, so vowel 7
// selects the last row.
void KelVowelFilter2::selectVowel (int vowel, int set) noexcept
{
    formantSet = juce::jlimit (0, numSets - 1, set);
    const auto& row = formantTable()[(size_t) juce::jlimit (0, numVowels - 1, vowel)];

    for (size_t k = 0; k < bands.size(); ++k)
    {
        bands[k].setTargetFrequency (row.frequencies[(size_t) formantSet][k]);
        bands[k].setGainTarget (row.gains[k]);
    }
}

float KelVowelFilter2::glideSecondsFor (float x) noexcept
{
    const auto v = juce::jlimit (0.00001f, 1.0f, DspHelpers::clampUnit (x));

    // Two power curves meet at 0.03 s in the middle: 0.25 gives about 0.013 s, 0.75 about 0.18 s,
    // and 1 gives 0.6 s.
    if (v < 0.5f)
        return std::pow (2.0f * v, 1.3f) * 0.0291f + 0.0009f;

    if (v == 0.5f)
        return 0.03f;

    return std::pow (2.0f * (v - 0.5f), 1.9f) * 0.57f + 0.03f;
}

void KelVowelFilter2::setGlide (float x) noexcept
{
    const auto chunks = glideSecondsFor (x) * sampleRate / (float) FormantBand::chunkSize;
    // Uses ln 2 over the number of chunks, so the distance roughly halves in the given time. For x
    // = 0.5 at 48 kHz that is 45 chunks and a coefficient of 0.0154. Counting at least one chunk
    // keeps it at or below 0.693, so the centre can't overshoot.
    const auto coefficient = 0.693147f / juce::jmax (chunks, 1.0f);

    for (auto& band : bands)
        band.setGlideCoefficient (coefficient);
}

void KelVowelFilter2::setResonance (float x) noexcept
{
    const auto q = 11.0f * std::pow (DspHelpers::clampUnit (x), 0.9f) + 1.0f;

    for (auto& band : bands)
        band.setQTarget (q);
}

void KelVowelFilter2::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    auto& output = context.getOutputBlock();

    // The caller splits host blocks to the prepared maximum.
    jassert (output.getNumSamples() <= (size_t) inputCopy.getNumSamples());
    const auto numChannels = juce::jmin (output.getNumChannels(), (size_t) 2);
    // Where the assertion is compiled out, samples past the prepared size stay unfiltered.
    const auto numSamples = juce::jmin (output.getNumSamples(), (size_t) inputCopy.getNumSamples());

    if (context.isBypassed || numSamples == 0 || numChannels == 0)
        return;

    auto block = output.getSubsetChannelBlock (0, numChannels).getSubBlock (0, numSamples);
    auto copy = juce::dsp::AudioBlock<float> (inputCopy).getSubsetChannelBlock (0, numChannels).getSubBlock (0, numSamples);
    copy.copyFrom (block);

    juce::dsp::AudioBlock<float> all (bandBlock);

    for (size_t k = 0; k < bands.size(); ++k)
    {
        auto bandOut = all.getSubsetChannelBlock (2 * k, numChannels).getSubBlock (0, numSamples);
        bands[k].process (copy, bandOut);
    }

    // Overwrites the block, so no dry signal remains under the vowel.
    block.replaceWithSumOf (all.getSubsetChannelBlock (0, numChannels).getSubBlock (0, numSamples),
                            all.getSubsetChannelBlock (2, numChannels).getSubBlock (0, numSamples));
    block.add (all.getSubsetChannelBlock (4, numChannels).getSubBlock (0, numSamples));
    block.multiplyBy (0.6f);
}
