/*
 * Pushes dry blocks into the mixer, mixes them with wet blocks in place and checks the result. The
 * dry signal passes through a FIFO in storage the caller supplies and through a delay that matches
 * the wet path's latency, then both parts are scaled by the gains of the chosen rule. Most tests
 * set the mix and then call reset so that the gains start settled; a mix change after reset ramps.
 * Setting the mix fully dry or silencing the wet input isolates the dry path.
 */
#include "effects/FxEngineTestHelpers.h"

#include "dsp/RampDryWetMixer.h"

#include <gtest/gtest.h>

namespace
{
struct Pair { float first, second; };

// A mixer prepared at a rate with a dry FIFO of the block size.
struct MixerRig
{
    // The mixer is handed an AudioBlock, which points at the samples without owning them, so the
    // storage has to live as long as the mixer is in use. The block size is also the FIFO's
    // capacity.
    MixerRig (double rate, int maxLatency = 0, int blockSize = 256)
        : mixer (maxLatency), storage (2, blockSize)
    {
        mixer.prepare (fxtest::stereoSpec (rate, blockSize));
        mixer.setDryStorage (juce::dsp::AudioBlock<float> (storage));
    }

    // Mixes `wet` (in place) with `dry` in one push/mix round.
    void mix (const juce::AudioBuffer<float>& dry, juce::AudioBuffer<float>& wet)
    {
        // The push has to come first, because the mix takes its dry samples from the FIFO and then
        // overwrites the wet buffer.
        mixer.pushDrySamples (juce::dsp::AudioBlock<const float> (dry));
        mixer.mixWetSamples (juce::dsp::AudioBlock<float> (wet));
    }

    RampDryWetMixer mixer;
    juce::AudioBuffer<float> storage;
};
} // namespace

TEST (RampDryWetMixer, RuleGains)
{
    struct Case { int rule; float x; Pair expected; };
    // At x = 0.25, rule 2 gives the cosine and sine of 22.5 degrees and rule 5 the square roots of
    // 0.75 and 0.25; in both the squares add up to 1. Rules 0 and 4 add up to 1 directly, while
    // rule 1 holds one side at full gain up to the middle. The row with rule -1 pins down that an
    // unknown rule number still gives usable gains.
    const Case cases[] = {
        { 0, 0.25f, { 0.75f, 0.25f } },
        { 0, 1.0f, { 0.0f, 1.0f } },
        { 1, 0.25f, { 1.0f, 0.5f } },
        { 1, 0.5f, { 1.0f, 1.0f } },
        { 2, 0.5f, { 0.70711f, 0.70711f } },
        { 2, 0.25f, { 0.92388f, 0.38268f } },
        { 3, 0.5f, { 0.59460f, 0.59460f } },
        { 4, 0.5f, { 0.5f, 0.5f } },
        { 4, 0.25f, { 0.85355f, 0.14645f } },
        { 5, 0.5f, { 0.70711f, 0.70711f } },
        { 5, 0.25f, { 0.86603f, 0.5f } },
        { 6, 0.5f, { 0.59460f, 0.59460f } },
        { 6, 0.25f, { 0.80593f, 0.35355f } },
        { 7, 0.25f, { 0.5f, 0.25f } },
        { -1, 0.5f, { 0.5f, 0.5f } },
        { 5, 1.7f, { 0.0f, 1.0f } },   // a mix outside 0..1 counts as the nearest end
        { 5, -0.5f, { 1.0f, 0.0f } },
    };

    for (auto c : cases)
    {
        const auto [dry, wet] = RampDryWetMixer::gainsFor (c.rule, c.x);
        EXPECT_NEAR (dry, c.expected.first, 1.0e-4f) << "rule " << c.rule << " x " << c.x;
        EXPECT_NEAR (wet, c.expected.second, 1.0e-4f) << "rule " << c.rule << " x " << c.x;
    }
}

TEST (RampDryWetMixer, FullyWetGivesTheWetSignal)
{
    MixerRig rig (48000.0);
    rig.mixer.setRule (RampDryWetMixer::linear);
    rig.mixer.setMix (1.0f);
    // Without the reset the gains could still be ramping towards fully wet and let some dry signal
    // through.
    rig.mixer.reset();

    const auto dry = fxtest::noise (256, 1);
    auto wet = fxtest::noise (256, 2);
    // Copied before the mix, which overwrites the wet buffer.
    const auto expected = wet;
    rig.mix (dry, wet);

    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 256; ++i)
            ASSERT_FLOAT_EQ (wet.getSample (ch, i), expected.getSample (ch, i));
}

TEST (RampDryWetMixer, FullyDryGivesTheDrySignalDelayedByTheWetLatency)
{
    for (auto rate : { 44100.0, 48000.0 })
        for (auto latency : { 0, 1, 7, 16 })
        {
            // The largest latency tested equals the maximum given to the constructor, so the limit
            // itself has to work. The impulse then comes out at sample 26, still in the first
            // block; the second block shows that nothing repeats when the 64-sample FIFO is used
            // again.
            MixerRig rig (rate, 16, 64);
            rig.mixer.setRule (RampDryWetMixer::linear);
            rig.mixer.setMix (0.0f);
            rig.mixer.setWetLatency ((float) latency);
            rig.mixer.reset();

            // An impulse at sample 10 of the first of two blocks.
            std::vector<float> out;

            for (int block = 0; block < 2; ++block)
            {
                auto dry = fxtest::constant (64, 0.0f);

                if (block == 0)
                    dry.setSample (0, 10, 1.0f), dry.setSample (1, 10, 1.0f);

                // Noise rather than silence, so that any wet signal leaking into a fully dry mix
                // shows up.
                auto wet = fxtest::noise (64, 5);
                rig.mix (dry, wet);
                out.insert (out.end(), wet.getReadPointer (1), wet.getReadPointer (1) + 64);
            }

            for (int i = 0; i < (int) out.size(); ++i)
                ASSERT_NEAR (out[(size_t) i], i == 10 + latency ? 1.0f : 0.0f, 1.0e-6f)
                    << "rate " << rate << " latency " << latency << " sample " << i;
        }
}

TEST (RampDryWetMixer, MixChangesRampOverTheRampTimeAndJumpAfterReset)
{
    struct Case { double rate; double rampSeconds; int expectedSteps; };
    const Case cases[] = { { 44100.0, 0.05, 2205 }, { 48000.0, 0.05, 2400 }, { 48000.0, 0.01, 480 } };

    for (auto c : cases)
    {
        MixerRig rig (c.rate, 0, 4096);
        rig.mixer.setRampSeconds (c.rampSeconds);
        rig.mixer.setRule (RampDryWetMixer::linear);
        rig.mixer.setMix (0.0f);
        // Settles the gains at fully dry, so the next setMix starts a full-length ramp from 1 to
        // 0.
        rig.mixer.reset();
        rig.mixer.setMix (1.0f);

        // Dry DC, silent wet: the output is the dry gain.
        const auto dry = fxtest::constant (4096, 1.0f);
        auto wet = fxtest::constant (4096, 0.0f);
        rig.mix (dry, wet);

        // Stays -1 if the ramp does not end within the block, which turns the count below into 0
        // and fails.
        int firstSilent = -1;

        for (int i = 0; i < 4096 && firstSilent < 0; ++i)
            if (wet.getSample (0, i) <= 0.0f)
                firstSilent = i;

        // The first sample already carries one step, so a ramp of 0.05 s at 48 kHz, 2400 steps,
        // reaches 0 at index 2399; hence the + 1.
        EXPECT_EQ (firstSilent + 1, c.expectedSteps) << "rate " << c.rate;

        // Here the reset follows the change, so the dry gain is back at 1 on the very first sample
        // instead of climbing there.
        rig.mixer.setMix (0.0f);
        rig.mixer.reset();
        auto wet2 = fxtest::constant (16, 0.0f);
        rig.mix (fxtest::constant (16, 1.0f), wet2);
        EXPECT_FLOAT_EQ (wet2.getSample (0, 0), 1.0f) << "after reset the gains jump";
    }
}

TEST (RampDryWetMixer, FifoWrapsWhenPushAndMixCountsDiffer)
{
    MixerRig rig (48000.0, 0, 100);
    rig.mixer.setRule (RampDryWetMixer::linear);
    rig.mixer.setMix (0.0f);
    rig.mixer.reset();

    const auto dry = fxtest::noise (600, 9);
    juce::AudioBuffer<float> out (2, 600);
    out.clear();
    int pushed = 0, mixed = 0;

    // Push 60, mix 30 + 30: the FIFO's write and read positions wrap at 100.
    while (mixed < 600)
    {
        // The second push fills positions 60 to 99 and then 0 to 19, and the fourth read starts at
        // 90, so both sides split at the boundary. No more than 60 samples wait at once, which
        // keeps the FIFO within its 100.
        rig.mixer.pushDrySamples (juce::dsp::AudioBlock<const float> (dry).getSubBlock ((size_t) pushed, 60));
        pushed += 60;

        for (int half = 0; half < 2; ++half)
        {
            rig.mixer.mixWetSamples (juce::dsp::AudioBlock<float> (out).getSubBlock ((size_t) mixed, 30));
            mixed += 30;
        }
    }

    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 600; ++i)
            ASSERT_FLOAT_EQ (out.getSample (ch, i), dry.getSample (ch, i)) << i;
}

TEST (RampDryWetMixer, WithoutDryStorageItMixesTheWetPartOnly)
{
    RampDryWetMixer mixer;
    mixer.prepare (fxtest::stereoSpec (48000.0));
    mixer.setRule (RampDryWetMixer::linear);
    mixer.setMix (0.25f);
    mixer.reset();

    const auto dry = fxtest::constant (64, 1.0f);
    auto wet = fxtest::constant (64, 1.0f);
    mixer.pushDrySamples (juce::dsp::AudioBlock<const float> (dry));
    mixer.mixWetSamples (juce::dsp::AudioBlock<float> (wet));
    // With dry samples available the sum would be 0.75 + 0.25 = 1; 0.25 shows that the dry part is
    // left out while the wet gain still applies.
    EXPECT_FLOAT_EQ (wet.getSample (0, 63), 0.25f);
}

TEST (RampDryWetMixer, FractionalLatencyMatchesTheFrameworksThiranDelay)
{
    for (auto latency : { 0.5f, 3.4f, 7.9f, 12.0f })
    {
        MixerRig rig (48000.0, 16, 128);
        rig.mixer.setWetLatency (latency);   // before prepare's reset as well as after
        rig.mixer.setRule (RampDryWetMixer::linear);
        rig.mixer.setMix (0.0f);
        rig.mixer.reset();

        // Thiran interpolation is recursive, so its output depends on earlier samples. The
        // reference therefore runs on through the three blocks without a reset, and the mixer has
        // to carry its state across blocks in the same way.
        juce::dsp::DelayLine<float, juce::dsp::DelayLineInterpolationTypes::Thiran> reference (16);
        reference.prepare (fxtest::stereoSpec (48000.0, 128));
        reference.setDelay (latency);

        for (int block = 0; block < 3; ++block)
        {
            const auto dry = fxtest::noise (128, 20 + block);
            auto out = fxtest::constant (128, 0.0f);
            rig.mix (dry, out);

            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < 128; ++i)
                {
                    // Pushing before popping lets a delay of 0 return the current sample; swapping
                    // the two would shift the reference by one.
                    reference.pushSample (ch, dry.getSample (ch, i));
                    ASSERT_NEAR (out.getSample (ch, i), reference.popSample (ch), 1.0e-6f)
                        << "latency " << latency << " block " << block << " sample " << i;
                }
        }
    }
}

TEST (RampDryWetMixer, LatencySetBeforePrepareIsKept)
{
    RampDryWetMixer mixer (8);
    mixer.setWetLatency (5.0f);
    juce::AudioBuffer<float> storage (2, 64);
    // Prepare comes after the latency was set and must not clear it: the impulse at sample 0 has
    // to appear at sample 5.
    mixer.prepare (fxtest::stereoSpec (44100.0, 64));
    mixer.setDryStorage (juce::dsp::AudioBlock<float> (storage));
    mixer.setRule (RampDryWetMixer::linear);
    mixer.setMix (0.0f);
    mixer.reset();

    auto dry = fxtest::constant (64, 0.0f);
    dry.setSample (0, 0, 1.0f);
    auto out = fxtest::constant (64, 0.0f);
    mixer.pushDrySamples (juce::dsp::AudioBlock<const float> (dry));
    mixer.mixWetSamples (juce::dsp::AudioBlock<float> (out));
    EXPECT_FLOAT_EQ (out.getSample (0, 5), 1.0f);
}

TEST (RampDryWetMixer, StereoDryLatencyMatchesEachChannelOnItsOwn)
{
    // A stereo mixer runs both channels of its latency line in one pass; each
    // channel must come out as a mono mixer delays it.
    for (auto latency : { 2.34f, 3.0f, 0.7f })
    {
        MixerRig stereo (48000.0, 8, 64);
        std::array<RampDryWetMixer, 2> mono { RampDryWetMixer (8), RampDryWetMixer (8) };
        juce::AudioBuffer<float> monoStorage (2, 64);

        stereo.mixer.setWetLatency (latency);
        // Neither side sets a rule or calls reset, so both run on the same defaults and any gain
        // ramp is the same in both.
        stereo.mixer.setMix (0.5f);

        for (size_t ch = 0; ch < 2; ++ch)
        {
            mono[ch].prepare ({ 48000.0, 64, 1 });
            // Each mono mixer gets its own channel of the storage; sharing one would let their
            // FIFOs overwrite each other.
            mono[ch].setDryStorage (juce::dsp::AudioBlock<float> (monoStorage).getSingleChannelBlock (ch));
            mono[ch].setWetLatency (latency);
            mono[ch].setMix (0.5f);
        }

        // The fixed seed makes a failure repeatable, and the two channels get different samples,
        // so mixing them up would show.
        juce::Random random (3);
        juce::AudioBuffer<float> dry (2, 64), wet (2, 64);
        float difference = 0.0f;

        for (int block = 0; block < 4; ++block)
        {
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < 64; ++i)
                    dry.setSample (ch, i, random.nextFloat() - 0.5f);

            wet.clear();
            stereo.mix (dry, wet);

            for (size_t ch = 0; ch < 2; ++ch)
            {
                juce::AudioBuffer<float> monoWet (1, 64);
                monoWet.clear();
                mono[ch].pushDrySamples (juce::dsp::AudioBlock<const float> (dry).getSingleChannelBlock (ch));
                mono[ch].mixWetSamples (juce::dsp::AudioBlock<float> (monoWet));

                for (int i = 0; i < 64; ++i)
                    difference = juce::jmax (difference, std::abs (wet.getSample ((int) ch, i) - monoWet.getSample (0, i)));
            }
        }

        // Demands bit-identical results, so the stereo pass has to do the same arithmetic in the
        // same order as the mono one.
        EXPECT_EQ (difference, 0.0f) << "latency " << latency;
    }
}
