/*
 * Runs the mono and stereo phase generators into buffers and checks the ramps sample by sample.
 * The mono tests cover the period length, a fixed phase offset, extreme settings and the tempo
 * floor; the stereo tests compare the two channels' phases. Call order matters for the stereo
 * offset: set before resetPhase it applies from the first sample, set afterwards it glides.
 */
#include "effects/FxEngineTestHelpers.h"

#include "dsp/Phasor.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
std::vector<float> runPhasor (Phasor& phasor, int numSamples)
{
    juce::AudioBuffer<float> buffer (1, numSamples);
    phasor.process (juce::dsp::AudioBlock<float> (buffer));
    return { buffer.getReadPointer (0), buffer.getReadPointer (0) + numSamples };
}

// Returns the index of the first sample after each wrap, found as a fall in a rising phase: 0.6,
// 0.9, 0.2 gives 2. A constant phase gives none.
std::vector<int> wrapPositions (const std::vector<float>& phases)
{
    std::vector<int> wraps;

    for (size_t i = 1; i < phases.size(); ++i)
        if (phases[i] < phases[i - 1])
            wraps.push_back ((int) i);

    return wraps;
}
} // namespace

TEST (Phasor, WrapsOncePerPeriod)
{
    struct Case { double rate; float hz; int periods; };
    const Case cases[] = { { 48000.0, 1.0f, 4 }, { 44100.0, 2.0f, 6 }, { 96000.0, 5.0f, 10 } };

    for (auto c : cases)
    {
        Phasor phasor;
        phasor.prepare ({ c.rate, 512, 1 });
        phasor.setFrequency (c.hz);
        phasor.reset();

        const auto period = (int) (c.rate / c.hz);
        // Half a period of margin past the last wrap.
        const auto wraps = wrapPositions (runPhasor (phasor, period * c.periods + period / 2));
        ASSERT_EQ ((int) wraps.size(), c.periods) << c.rate;

        // Measures wrap to wrap, so the starting phase does not matter; one sample of slack allows
        // for rounding.
        for (size_t k = 1; k < wraps.size(); ++k)
            EXPECT_NEAR (wraps[k] - wraps[k - 1], period, 1) << c.rate;
    }
}

TEST (Phasor, PhaseOffsetShiftsByThatFractionOfAPeriod)
{
    Phasor plain, shifted;

    for (auto* p : { &plain, &shifted })
    {
        p->prepare ({ 48000.0, 512, 1 });
        p->setFrequency (100.0f);
        p->reset();
    }

    shifted.setPhaseOffset (0.25f);
    // At 100 Hz a period is 480 samples, so 1000 samples cover two full cycles and both branches
    // of the expectation below.
    const auto a = runPhasor (plain, 1000);
    const auto b = runPhasor (shifted, 1000);

    for (size_t i = 0; i < a.size(); ++i)
    {
        // Adds the quarter modulo 1: 0.3 becomes 0.55, while 0.8 would reach 1.05 and becomes
        // 0.05.
        const auto expected = a[i] + 0.25f >= 1.0f ? a[i] - 0.75f : a[i] + 0.25f;
        ASSERT_NEAR (b[i], expected, 1.0e-6f) << i;
    }
}

TEST (Phasor, StaysInsideTheCycleForAnyFrequencyAndRate)
{
    // Covers rates that cannot be divided by sensibly, and 30000 Hz at 22050, where the phase
    // advances more than a whole cycle per sample and subtracting 1 once may not be enough. NaN
    // also fails the range check.
    for (auto rate : { 0.0, -5.0, 22050.0 })
        for (auto hz : { 0.0f, 3.0f, 30000.0f, -200.0f, std::numeric_limits<float>::infinity() })
        {
            Phasor phasor;
            phasor.prepare ({ rate, 512, 1 });
            phasor.setFrequency (hz);
            phasor.setPhaseOffset (5.0f);

            for (auto v : runPhasor (phasor, 2000))
                ASSERT_TRUE (v >= 0.0f && v < 1.0f) << "rate " << rate << " hz " << hz << " value " << v;
        }
}

TEST (Phasor, TempoHasAFloor)
{
    Phasor phasor;
    phasor.prepare ({ 48000.0, 512, 1 });
    phasor.setTempo (120.0f);
    // One beat at 120 BPM lasts half a second, which is 24000 samples at 48 kHz.
    EXPECT_FLOAT_EQ (phasor.getSamplesPerBeat(), 24000.0f);
    phasor.setTempo (2.0f);
    EXPECT_FLOAT_EQ (phasor.getTempo(), 10.0f);
}

TEST (StereoPhasor, StereoOffsetSetsTheRightChannelsPhase)
{
    struct Case { float offset; float expectedDifference; };
    const Case cases[] = { { 0.0f, 0.0f }, { 0.5f, 0.5f }, { 0.25f, 0.25f } };

    for (auto c : cases)
    {
        StereoPhasor phasor;
        phasor.prepare (fxtest::stereoSpec (48000.0, 1024));
        phasor.setFrequency (50.0f);
        phasor.setStereoOffset (c.offset);
        phasor.resetPhase();

        juce::AudioBuffer<float> buffer (2, 1024);
        phasor.process (juce::dsp::AudioBlock<float> (buffer));

        for (int i = 0; i < 1024; ++i)
        {
            auto difference = buffer.getSample (1, i) - buffer.getSample (0, i);
            // Brings the difference into 0..1 when only one channel has wrapped: 0.2 - 0.7 = -0.5
            // becomes 0.5.
            difference -= std::floor (difference);
            // Compares distances around the circle, so a rounding result of 0.99999 counts as
            // close to 0. The direction is lost: 0.25 and 0.75 look alike.
            ASSERT_NEAR (std::min (difference, 1.0f - difference), std::min (c.expectedDifference, 1.0f - c.expectedDifference), 1.0e-5f)
                << "offset " << c.offset << " sample " << i;
        }
    }
}

TEST (StereoPhasor, OffsetsGlideOverTenMilliseconds)
{
    StereoPhasor phasor;
    phasor.prepare (fxtest::stereoSpec (48000.0, 1024));
    // With the frequency at 0 the base phase stands still, so the right channel shows the offset
    // itself.
    phasor.setFrequency (0.0f);
    phasor.resetPhase();
    phasor.setStereoOffset (0.5f);

    juce::AudioBuffer<float> buffer (2, 1024);
    phasor.process (juce::dsp::AudioBlock<float> (buffer));

    // The glide takes 480 samples and its first step falls on sample 0, so sample 239 has made 240
    // steps (0.25) and sample 479 is the first at the full 0.5.
    EXPECT_NEAR (buffer.getSample (1, 239), 0.25f, 1.0e-3f);
    EXPECT_NEAR (buffer.getSample (1, 479), 0.5f, 1.0e-6f);
    EXPECT_NEAR (buffer.getSample (1, 1000), 0.5f, 1.0e-6f);
}
