/*
 * Runs a saturating two-integrator filter over up to two channels and mixes its low-, band- and
 * high-pass outputs by three gains. Setters work out the coefficients ahead of time, so the sample
 * loop uses no tan or division. A parameter change updates the right channel's cutoff first and
 * then both channels' coefficients, while the morph only touches the gains. The integrator states
 * carry over from block to block until a reset or a set state replaces them.
 */
#include "dsp/MorphingSvf.h"

#include "dsp/DspHelpers.h"
#include "dsp/FastShapers.h"

#include <cmath>

MorphingSvf::MorphingSvf()
{
    updateCoefficients();
}

// The rate fields come first because both updates read them: the spread clamp uses maxCutoff and
// the coefficients use invSampleRate. At 44.1 kHz maxCutoff is 22000, at 32 kHz it is 16000.
void MorphingSvf::prepare (const juce::dsp::ProcessSpec& spec)
{
    sampleRate = (float) spec.sampleRate;
    maxCutoff = juce::jmin (sampleRate * 0.5f, 22000.0f);
    invSampleRate = 1.0f / juce::jmax (sampleRate, 1000.0f);
    reset();
    updateSpreadCutoff();
    updateCoefficients();
}

void MorphingSvf::reset() noexcept
{
    setState (0.0f);
}

void MorphingSvf::setState (float value) noexcept
{
    s1.fill (value);
    s2.fill (value);
}

void MorphingSvf::setParameters (float cutoffHz, float newQ, float spreadOctaves) noexcept
{
    cutoff = cutoffHz;
    q = newQ;
    spread = spreadOctaves;
    updateSpreadCutoff();
    updateCoefficients();
}

void MorphingSvf::setMorph (float x) noexcept
{
    if (x <= 0.0f)
    {
        lpGain = 1.0f; bpGain = 0.0f; hpGain = 0.0f;
    }
    else if (x < 0.5f)
    {
        lpGain = DspHelpers::clampUnit (1.0f - 2.0f * x);
        bpGain = DspHelpers::clampUnit (2.0f * x);
        hpGain = 0.0f;
    }
    else if (x < 1.0f)
    {
        lpGain = 0.0f;
        bpGain = DspHelpers::clampUnit (2.0f - 2.0f * x);
        hpGain = DspHelpers::clampUnit (2.0f * x - 1.0f);
    }
    else
    {
        lpGain = 0.0f; bpGain = 0.0f; hpGain = 1.0f;
    }
}

void MorphingSvf::updateSpreadCutoff() noexcept
{
    if (spread == 0.0f)
    {
        cutoff2 = cutoff;
        return;
    }

    // Equals 2 to the power of the spread: -1 turns 1000 Hz into 500 Hz, +2 into 4000 Hz.
    const auto octaves = std::pow (spread > 0.0f ? 2.0f : 0.5f, std::abs (spread));
    cutoff2 = DspHelpers::clampFinite (cutoff * octaves, 20.0f, maxCutoff);
}

float MorphingSvf::limitCutoff (float hz) const noexcept
{
    // The integrators are one-pole stages: a cutoff at or past Nyquist would
    // warp through tan's pole and turn the filter unstable.
    return DspHelpers::limitOnePoleCutoff (hz, (double) juce::jmax (sampleRate, 1.0f));
}

void MorphingSvf::updateCoefficients() noexcept
{
    // This is 1 / Q, so a larger value damps more. The floor keeps a Q of zero from dividing by
    // zero and caps the result at 1000.
    const auto resonance = 1.0 / juce::jmax ((double) q, 1.0e-3);

    auto design = [this, resonance] (float hz, size_t ch)
    {
        const auto gain = std::tan (juce::MathConstants<double>::pi * (double) limitCutoff (hz) * (double) invSampleRate);
        g[ch] = (float) gain;
        // Solves the feedback loop without a unit delay. With g = 1 (a quarter of the sample rate)
        // and Q = 0.5, this is 1 / (2 + 1 + 1) = 0.25.
        h[ch] = (float) (1.0 / (gain * resonance + 1.0 + gain * gain));
        R[ch] = (float) resonance;
    };

    design (cutoff, 0);

    if (spread == 0.0f)
    {
        g[1] = g[0]; h[1] = h[0]; R[1] = R[0];
    }
    else
    {
        design (cutoff2, 1);
    }
}

void MorphingSvf::process (const juce::dsp::ProcessContextReplacing<float>& context) noexcept
{
    auto& output = context.getOutputBlock();

    if (context.isBypassed)
    {
        if (context.usesSeparateInputAndOutputBlocks())
            output.copyFrom (context.getInputBlock());
        return;
    }

    const auto& input = context.getInputBlock();
    const auto numChannels = juce::jmin (output.getNumChannels(), (size_t) maxChannels);
    const auto numSamples = (int) output.getNumSamples();

    struct Lane
    {
        const float* in;
        float* out;
        float g, h, gr, a, b;
    };

    auto laneFor = [&] (size_t ch)
    {
        return Lane { input.getChannelPointer (ch), output.getChannelPointer (ch), g[ch], h[ch], g[ch] + R[ch], s1[ch], s2[ch] };
    };

    // The order matters: hp needs both old states, bp needs hp, and lp needs the saturated bp.
    // State a adds the unsaturated g * hp to the limited bp, so the tanh acts inside the recursion
    // and not just on the output.
    auto tick = [this] (Lane& lane, int i) noexcept
    {
        const auto hp = (lane.in[i] - lane.gr * lane.a - lane.b) * lane.h;
        const auto bp = FastShapers::tanh (lane.g * hp + lane.a);
        lane.a = lane.g * hp + bp;
        const auto lp = lane.g * bp + lane.b;
        lane.b = lane.g * bp + lp;
        lane.out[i] = lp * lpGain + bp * bpGain + hp * hpGain;
    };

    // Flushing near-silent states keeps a decaying tail out of denormals.
    auto store = [this] (const Lane& lane, size_t ch)
    {
        s1[ch] = std::abs (lane.a) <= 1.0e-8f ? 0.0f : lane.a;
        s2[ch] = std::abs (lane.b) <= 1.0e-8f ? 0.0f : lane.b;
    };

    if (numChannels == 2)
    {
        // Both channels in one pass, so their independent recursions overlap.
        auto left = laneFor (0), right = laneFor (1);

        for (int i = 0; i < numSamples; ++i)
        {
            tick (left, i);
            tick (right, i);
        }

        store (left, 0);
        store (right, 1);
        return;
    }

    for (size_t ch = 0; ch < numChannels; ++ch)
    {
        auto lane = laneFor (ch);

        for (int i = 0; i < numSamples; ++i)
            tick (lane, i);

        store (lane, ch);
    }
}
