/*
 * Feeds impulses and noise through the parts of a reverb, from a single allpass to the diffuser
 * and the tank, and checks delays in samples, gains, decay and state handling. Impulses give exact
 * echo positions and levels, while noise loads the delay lines for the tail and reset tests. Knobs
 * may be set before prepare, or after it and followed by reset; in both cases the new values must
 * hold from the first sample. Processing happens in place, so a test that needs its input again
 * copies it first.
 */
#include "effects/FxEngineTestHelpers.h"

#include "dsp/DattoroReverb.h"

namespace
{
// A new AudioBuffer holds undefined samples, so it is cleared before the single 1.0 is written to
// the left channel. The right channel stays silent, which lets a test see when the signal crosses
// over.
juce::AudioBuffer<float> leftImpulse (int numSamples)
{
    juce::AudioBuffer<float> buffer (2, numSamples);
    buffer.clear();
    buffer.setSample (0, 0, 1.0f);
    return buffer;
}

// Returns -1 for a silent channel. The comparison is exact, so it finds an echo's position only if
// the processor puts out true zeros ahead of it.
int firstNonZero (const juce::AudioBuffer<float>& buffer, int channel)
{
    for (int i = 0; i < buffer.getNumSamples(); ++i)
        if (buffer.getSample (channel, i) != 0.0f)
            return i;

    return -1;
}

// Averages the two channels' squared levels before taking the root, so a tail that moves from one
// side to the other keeps its level.
float rms (const juce::AudioBuffer<float>& buffer, int start, int length)
{
    return std::sqrt ((buffer.getRMSLevel (0, start, length) * buffer.getRMSLevel (0, start, length)
                       + buffer.getRMSLevel (1, start, length) * buffer.getRMSLevel (1, start, length)) / 2.0f);
}
} // namespace

TEST (APF_For_Reverb, EchoesAfterExactlyItsSampleCount)
{
    // 379 samples stays 379: the delay is a whole count, not a time.
    APF_For_Reverb apf;
    apf.setup (379, 0.625f);

    std::vector<float> data (800, 0.0f);
    data[0] = 1.0f;
    apf.process (data.data(), data.size());

    // With a gain g of 0.625 the impulse comes straight through as g, and the first echo is 1 - g
    // * g = 0.609375. The zero at 378 shows that the echo is not one sample early.
    EXPECT_FLOAT_EQ (data[0], 0.625f);
    EXPECT_EQ (data[378], 0.0f);
    EXPECT_FLOAT_EQ (data[379], 1.0f - 0.625f * 0.625f);
}

TEST (DattoroTank, LeftImpulseReachesTheRightAt353AndTheLeftAt1987)
{
    // The same sample counts at every rate.
    for (auto rate : { 44100.0, 48000.0, 96000.0 })
    {
        DattoroTank tank;
        tank.prepare (fxtest::stereoSpec (rate));

        auto buffer = leftImpulse (4096);
        fxtest::runBlock (tank, buffer);

        EXPECT_EQ (firstNonZero (buffer, 1), 353) << rate;
        EXPECT_NEAR (buffer.getSample (1, 353), -0.42f, 1.0e-6f) << rate;
        EXPECT_EQ (firstNonZero (buffer, 0), 1987) << rate;
        EXPECT_NEAR (buffer.getSample (0, 1987), 0.42f, 1.0e-6f) << rate;
    }
}

TEST (DattoroTank, KnobMaps)
{
    EXPECT_NEAR (DattoroTank::decayFor (0.0f), 0.11f, 1.0e-6f);
    EXPECT_NEAR (DattoroTank::decayFor (1.0f), 0.9995f, 1.0e-6f);
    EXPECT_NEAR (DattoroTank::dampingFor (0.0f), 1.0f, 1.0e-4f);
    EXPECT_NEAR (DattoroTank::dampingFor (1.0f), 0.0f, 1.0e-6f);

    struct Case { float damping; double rate; float hz; };
    // At 22050 Hz the 14000 Hz end of the range lies above Nyquist, so the cutoff is held at 0.49
    // * 22050 = 10804.5 Hz.
    const Case cases[] = { { 0.0f, 48000.0, 2000.0f }, { 1.0f, 48000.0, 14000.0f }, { 1.0f, 22050.0, 10804.5f } };

    for (auto c : cases)
        EXPECT_NEAR (DattoroTank::dampingCutoffFor (c.damping, c.rate), c.hz, 0.01f) << c.rate;
}

TEST (DattoroTank, TailStaysBoundedAndDecays)
{
    // Tail level three seconds after the input stops, against the level
    // just after it stopped.
    struct Case { float decayKnob; float dampingKnob; float minRatio, maxRatio; };
    // The first row is the longest decay and must keep more than 0.3 of its level, while the
    // middle knob setting must drop below 0.01. The upper limit of 1.01 leaves a little room for
    // fluctuation but none for a growing tail. A minimum of 0 still demands some sound, because
    // the comparison is strict.
    const Case cases[] = { { 1.0f, 0.0f, 0.3f, 1.01f }, { 0.999999f, 0.5f, 0.0f, 1.01f }, { 0.5f, 0.5f, 0.0f, 0.01f } };

    for (auto rate : { 44100.0, 96000.0 })
        for (auto c : cases)
        {
            DattoroTank tank;
            tank.setDecay (c.decayKnob);
            tank.setDamping (c.dampingKnob);
            tank.prepare (fxtest::stereoSpec (rate));

            // Half a second is the unit: one unit of noise, then seven of silence, four seconds in
            // all. At 44100 Hz that is 22050 samples of noise in a buffer of 176400.
            const auto half = (int) rate / 2;
            auto buffer = fxtest::noise (8 * half, 11);
            buffer.clear (half, 7 * half);
            fxtest::runBlock (tank, buffer);

            EXPECT_TRUE (fxtest::allFinite (buffer));
            EXPECT_LT (fxtest::peak (buffer), 10.0f) << rate << " decay " << c.decayKnob;
            // Compares the last unit, 3.5 to 4 s, with the first one after the noise ends, 0.5 to
            // 1 s.
            const auto ratio = rms (buffer, 7 * half, half) / rms (buffer, half, half);
            EXPECT_LT (ratio, c.maxRatio) << rate << " decay " << c.decayKnob;
            EXPECT_GT (ratio, c.minRatio) << rate << " decay " << c.decayKnob;
        }
}

TEST (DattoroTank, AfterPrepareAndResetRunsAtTheSetDampingAndDecay)
{
    // One tank is prepared after its knobs were set, the other gets them
    // just before a reset: both must answer at once with the new values.
    // (Without the swept delays, whose oscillators run on through a reset.)
    DattoroTank fresh;
    fresh.setDamping (1.0f);
    fresh.setDecay (0.2f);
    fresh.setModulation (0.5f, 0.0f);
    fresh.prepare (fxtest::stereoSpec (48000.0));

    DattoroTank retuned;
    retuned.prepare (fxtest::stereoSpec (48000.0));
    // A second of noise fills the delay lines and filters, so that reset has something to clear.
    // Any remainder would show up as a difference from the fresh tank.
    auto noise = fxtest::noise (48000, 3);
    fxtest::runBlock (retuned, noise);
    retuned.setDamping (1.0f);
    retuned.setDecay (0.2f);
    retuned.setModulation (0.5f, 0.0f);
    retuned.reset();

    auto a = leftImpulse (20000), b = leftImpulse (20000);
    fxtest::runBlock (fresh, a);
    fxtest::runBlock (retuned, b);

    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < a.getNumSamples(); ++i)
            ASSERT_NEAR (a.getSample (ch, i), b.getSample (ch, i), 1.0e-6f) << "channel " << ch << " sample " << i;
}

TEST (DattoroDiffuser, BothChannelsCarryTheDiffusedSum)
{
    for (auto rate : { 44100.0, 48000.0 })
    {
        // The stereo diffuser is expected to add its channels and scale by 0.707, while the mono
        // one takes its input unscaled. Giving the mono one that ready-made sum must therefore
        // produce the same output.
        DattoroDiffuser stereo, mono;
        stereo.prepare (fxtest::stereoSpec (rate));
        mono.prepare ({ rate, 256, 1 });

        auto buffer = fxtest::noise (4096, 5);
        juce::AudioBuffer<float> sum (1, 4096);
        // The sum has to be taken before runBlock, which overwrites the buffer.
        sum.copyFrom (0, 0, buffer, 0, 0, 4096);
        sum.addFrom (0, 0, buffer, 1, 0, 4096);
        sum.applyGain (0.707f);

        fxtest::runBlock (stereo, buffer);
        fxtest::runBlock (mono, sum);

        for (int i = 0; i < 4096; ++i)
        {
            // Left and right must be identical to the bit; the mono run is allowed a rounding
            // difference, as its sum was formed outside the diffuser.
            ASSERT_EQ (buffer.getSample (0, i), buffer.getSample (1, i)) << i;
            ASSERT_NEAR (buffer.getSample (0, i), sum.getSample (0, i), 1.0e-6f) << i;
        }
    }
}

TEST (DattoroDiffuser, PreDelayFollowsTheKnobFromTheFirstBlock)
{
    // (20^x - 1) / 19 x 0.5 s; the curve ends at 0.99896 of its range.
    struct Case { float knob; double rate; double seconds; };
    // At knob 0.5 and 48000 Hz the delay is 0.0913745 * 48000 = 4385.98 samples, and at 96000 Hz
    // twice as many for the same time.
    const Case cases[] = { { 0.5f, 48000.0, 0.0913745 }, { 0.5f, 96000.0, 0.0913745 }, { 1.0f, 44100.0, 0.49948 } };

    for (auto c : cases)
    {
        // The knob is set before prepare (the rate is then known) and again
        // after a reset: both times the delay is there at once.
        DattoroDiffuser diffuser;
        diffuser.setPreDelay (c.knob);
        diffuser.prepare ({ c.rate, 256, 1 });
        const auto expected = DattoroDiffuser::preDelaySamplesFor (c.knob, c.rate);
        EXPECT_NEAR (expected, c.seconds * c.rate, 1.0e-4 * c.seconds * c.rate);

        for (int pass = 0; pass < 2; ++pass)
        {
            // The extra 1000 samples leave room for the delayed impulse to appear inside the
            // buffer.
            juce::AudioBuffer<float> buffer (1, (int) expected + 1000);
            buffer.clear();
            buffer.setSample (0, 0, 1.0f);
            fxtest::runBlock (diffuser, buffer);

            // The delay need not be a whole number of samples, so its first trace may fall one
            // sample either side of the rounded-down value. On the second pass, anything left
            // ringing from the first would show up too early.
            EXPECT_NEAR (firstNonZero (buffer, 0), std::floor (expected), 1.0) << c.rate << " pass " << pass;

            diffuser.setPreDelay (c.knob);
            diffuser.reset();
        }
    }
}

TEST (DattoroTank, BlockSizeDoesNotChangeTheTail)
{
    // Long blocks run in shorter runs inside the tank; how the input is cut
    // into blocks must not show in the output.
    juce::Random random (11);
    juce::AudioBuffer<float> input (2, 6000);

    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 3000; ++i)
            input.setSample (ch, i, random.nextFloat() - 0.5f);

    // The second half is silent, so the comparison covers the free-running tail as well as the
    // driven part.
    for (int i = 3000; i < 6000; ++i)
        for (int ch = 0; ch < 2; ++ch)
            input.setSample (ch, i, 0.0f);

    auto render = [&input] (int blockSize)
    {
        DattoroTank tank;
        tank.setDecay (0.8f);
        tank.setDamping (0.3f);
        // The tank is prepared for 1000 samples, the largest block that render is called with.
        tank.prepare (fxtest::stereoSpec (48000.0, 1000));
        juce::AudioBuffer<float> output (input);

        for (int start = 0; start < output.getNumSamples(); start += blockSize)
        {
            // The last block is cut to what remains: blocks of 37 end with one of 6 samples.
            auto block = juce::dsp::AudioBlock<float> (output).getSubBlock ((size_t) start,
                (size_t) juce::jmin (blockSize, output.getNumSamples() - start));
            tank.process (juce::dsp::ProcessContextReplacing<float> (block));
        }

        return output;
    };

    const auto reference = render (1000);

    for (int blockSize : { 37, 256, 300 })
    {
        const auto other = render (blockSize);
        float difference = 0.0f;

        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < reference.getNumSamples(); ++i)
                difference = juce::jmax (difference, std::abs (reference.getSample (ch, i) - other.getSample (ch, i)));

        // Equality is exact, so even a rounding difference caused by where a block ends fails the
        // test.
        EXPECT_EQ (difference, 0.0f) << "blocks of " << blockSize;
        // Guards against a hollow pass, in which two silent outputs would match.
        EXPECT_GT (reference.getRMSLevel (0, 5000, 1000), 0.0f);
    }
}
