/*
 * Tests the lo-fi effect by running noise, tones and silence through a rig that holds one unit and
 * its parameters. The tests set parameters, render a buffer in place, then read either the unit's
 * getters or the samples themselves. Because the tone filters and the crusher's gain glide, checks
 * on settled values first run silence or skip the start of the output.
 */
#include "engine/LofiFx.h"
#include "engine/ChainTestHelpers.h"

#include <cmath>

namespace
{
using chaintest::blockSize;

struct LofiRig : chaintest::UnitRig<LofiFx>
{
    using UnitRig::UnitRig;

    // The tone filters glide one step per sample.
    void settle()
    {
        auto silence = fxtest::constant (256, 0.0f);
        run (silence);
    }
};

// Divides the samples of both channels by the step and allows an error of a thousandth of a step
// for float rounding, 0.0005 at step 0.5. Callers choose from so that samples still under a gain
// glide are left out.
bool allMultiplesOf (const juce::AudioBuffer<float>& buffer, float step, int from)
{
    for (int ch = 0; ch < 2; ++ch)
        for (int i = from; i < buffer.getNumSamples(); ++i)
        {
            const auto steps = buffer.getSample (ch, i) / step;
            if (std::abs (steps - std::round (steps)) > 1.0e-3f)
                return false;
        }

    return true;
}
} // namespace

TEST (LofiFx, TheToneFiltersSwitchOffAtTheirEnds)
{
    struct Case { double rate; float highPass, lowPass; bool highOn; double highHz; bool lowOn; double lowHz; };
    // Both knobs are exponential, so the middle is the geometric mean of the ends: about 173 Hz
    // for the high-pass and 1414 Hz for the low-pass. At 32 kHz the low-pass tops out at 15680 Hz,
    // 0.49 of the sample rate, which moves its middle to about 1252 Hz.
    const Case cases[] = {
        { 44100.0, 0.0f, 1.0f,   false, 0.0,                          false, 0.0 },
        { 44100.0, 0.5f, 0.5f,   true,  std::sqrt (20.0 * 1500.0),    true,  std::sqrt (100.0 * 20000.0) },
        { 44100.0, 1.0f, 0.0f,   true,  1500.0,                       true,  100.0 },
        { 44100.0, 0.0f, 0.999f, false, 0.0,                          true,  100.0 * std::pow (200.0, 0.999) },
        { 32000.0, 0.0f, 0.5f,   false, 0.0,                          true,  std::sqrt (100.0 * 15680.0) },
    };

    for (const auto& c : cases)
    {
        LofiFx::Parameters p;
        p.highPass = c.highPass;
        p.lowPass = c.lowPass;
        // The rig is built with default parameters and gets the case's values afterwards, so the
        // filters have to travel to their new setting during settle.
        LofiRig rig (LofiFx::Parameters {}, c.rate);
        rig.params = p;
        rig.settle();

        const auto& tone = rig.unit.getTone();
        EXPECT_EQ (tone.isHighPassOn(), c.highOn) << c.rate << " hp " << c.highPass;
        EXPECT_EQ (tone.isLowPassOn(), c.lowOn) << c.rate << " lp " << c.lowPass;

        // The 0.0 in the table only fills the column for a filter that is off; no cutoff is
        // compared then.
        if (c.highOn)
        {
            EXPECT_NEAR (tone.getHighPassCutoff(), c.highHz, c.highHz * 1.0e-4) << c.rate << " hp " << c.highPass;
        }

        if (c.lowOn)
        {
            EXPECT_NEAR (tone.getLowPassCutoff(), c.lowHz, c.lowHz * 1.0e-4) << c.rate << " lp " << c.lowPass;
        }
    }
}

// Each field of the record reaches its own control: the record's order
// (low-pass first, mode last) is easy to get wrong.
TEST (LofiFx, EachValueReachesItsControl)
{
    const auto input = fxtest::noise (8192, 9);

    {
        // Bits and rate are at their lowest, so crushed signal leaking past mix 0 would break the
        // exact match.
        LofiFx::Parameters p;
        p.mix = 0.0f;
        p.bits = 0.0f;
        p.rate = 0.0f;
        LofiRig rig (p);
        auto buffer = chaintest::copyOf (input);
        rig.run (buffer);
        EXPECT_TRUE (chaintest::identical (buffer, input)) << "mix 0 is the dry signal, undelayed";
    }

    {
        LofiFx::Parameters p;
        p.rate = 0.0f;
        p.mode = 1;
        LofiRig rig (p);
        auto buffer = chaintest::copyOf (input);
        rig.run (buffer);
        EXPECT_EQ (rig.unit.getHoldRate(), 100);

        // The crusher's error feedback wobbles a held value by a few 1/32768.
        int changes = 0;
        // Counts jumps over 0.01, far above the wobble. 4096 / 441 is 9 in whole numbers, and one
        // either way allows for where the holds fall in the window.
        for (int i = 4096; i < 8192; ++i)
            changes += std::abs (buffer.getSample (0, i) - buffer.getSample (0, i - 1)) > 0.01f ? 1 : 0;
        EXPECT_NEAR (changes, 4096 / 441, 1) << "rate 0 holds each value for 441 samples";
    }

    // At quality 1 the steps stay at 0.5; at quality 0 a pre-gain of 0.85, undone after rounding,
    // widens them to about 0.588.
    for (const auto& [quality, step] : { std::pair { 1.0f, 0.5f }, std::pair { 0.0f, 0.5f / 0.85f } })
    {
        LofiFx::Parameters p;
        p.bits = 0.0f;
        p.mode = 2;
        p.quality = quality;
        LofiRig rig (p);
        EXPECT_EQ (rig.unit.getMode(), 2);

        auto buffer = chaintest::copyOf (input);
        rig.run (buffer);
        // After the crusher's 10 ms gain glide.
        EXPECT_TRUE (allMultiplesOf (buffer, step, 1024)) << "bit 0 in mode 2 rounds to 0.5 through the quality's pre-gain, quality " << quality;
    }

    {
        LofiFx::Parameters p;
        p.lowPass = 0.0f;
        LofiRig rig (p);
        const auto tone = signaltest::sine (8192, 5000.0, 44100.0, 0.5f);
        auto buffer = chaintest::copyOf (tone);
        rig.run (buffer);
        // 5000 Hz lies 50 times above the cutoff, where even a first-order slope would take off
        // about 34 dB.
        EXPECT_LT (chaintest::gainDbAt (tone, buffer, 5000.0, 44100.0, 4096), -30.0) << "low-pass 0: 100 Hz";
    }
}

// The track stage shares the crusher and the tone pair of the step effect,
// with the quality's gain glide in front: at "Bit" 0 a block size of the
// host's must not change a sample.
TEST (LofiFx, RendersAlikeAtEveryBlockSize)
{
    auto input = fxtest::noise (8192, 4);
    input.applyGain (0.1f);

    for (int mode : { 0, 1 })
    {
        LofiFx::Parameters p;
        p.bits = 0.0f;
        p.mode = mode;
        p.quality = 0.5f;
        p.lowPass = 0.7f;

        // Every render gets a new rig, since filter and hold state left from an earlier one would
        // show up as a difference. Parameters are handed over before each block, so at block size
        // 1 that happens on every sample and must not restart a glide.
        const auto render = [&] (int block)
        {
            LofiRig rig (p);
            auto buffer = chaintest::copyOf (input);
            chaintest::forEachBlock (buffer, [&] (juce::dsp::AudioBlock<float> part)
            {
                rig.unit.updateParameters (rig.params);
                chaintest::process (rig.unit, part);
            }, block);
            return buffer;
        };

        const auto reference = render (blockSize);
        // Two silent renders would also agree, so the reference has to carry real signal first.
        ASSERT_GT (fxtest::peak (reference), 0.3f) << "mode " << mode;

        // 17 does not divide 8192, so that run also ends on a short block, of 15 samples.
        for (int block : { 1, 17, 64 })
            EXPECT_LT (chaintest::largestDifference (render (block), reference), 1.0e-6f) << "mode " << mode << " block " << block;
    }
}
