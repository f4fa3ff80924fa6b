/*
 * Checks that a pair of allpass paths keeps a quarter cycle between its outputs, and that a phase
 * ramp covers the right distance in both directions. The phase of each path is measured by
 * correlating a steady sine with a cosine and a sine of the same frequency, once the filters have
 * settled. The ramp is judged by adding up its unwrapped steps.
 */
#include "dsp/SignalTestHelpers.h"

#include "dsp/HilbertAllpassPair.h"
#include "dsp/PhaseRamp.h"

#include <gtest/gtest.h>

namespace
{
// Phase in degrees of a sine component of a steady signal.
double phaseOf (const float* data, int numSamples, double hz, double sampleRate)
{
    double re = 0.0, im = 0.0;

    for (int i = 0; i < numSamples; ++i)
    {
        const auto angle = juce::MathConstants<double>::twoPi * hz * i / sampleRate;
        re += data[i] * std::cos (angle);
        im += data[i] * std::sin (angle);
    }

    // For sin (wt + p) the cosine sum follows sin p and the sine sum follows cos p, so this order
    // of arguments returns p and a plain sine reads 0. The callers measure one second at whole
    // frequencies, which makes the cycles complete and cancels the other terms.
    return std::atan2 (re, im) * 180.0 / juce::MathConstants<double>::pi;
}

// Subtracting two phases can leave the half-turn range: 270 becomes -90, which is still a quarter
// cycle.
double wrapDegrees (double d)
{
    while (d > 180.0) d -= 360.0;
    while (d < -180.0) d += 360.0;
    return d;
}
} // namespace

TEST (HilbertAllpassPair, PathsStayAQuarterCycleApartAcrossTheBand)
{
    struct Case { double rate; double hz; };
    const Case cases[] = { { 44100.0, 100.0 }, { 44100.0, 1000.0 }, { 44100.0, 5000.0 },
                           { 44100.0, 12000.0 }, { 48000.0, 1000.0 }, { 48000.0, 8000.0 } };

    for (auto c : cases)
    {
        const int settle = (int) c.rate / 2;
        const int measure = (int) c.rate;
        auto io = signaltest::sine (settle + measure, c.hz, c.rate);
        juce::AudioBuffer<float> a (2, io.getNumSamples()), b (2, io.getNumSamples());
        HilbertAllpassPair pair;
        pair.process (juce::dsp::AudioBlock<float> (io), juce::dsp::AudioBlock<float> (a), juce::dsp::AudioBlock<float> (b));

        const auto difference = wrapDegrees (phaseOf (a.getReadPointer (0, settle), measure, c.hz, c.rate)
                                             - phaseOf (b.getReadPointer (0, settle), measure, c.hz, c.rate));
        // The absolute value accepts either path as the leading one.
        EXPECT_NEAR (std::abs (difference), 90.0, 3.0) << c.hz << " Hz at " << c.rate;

        // Both paths are allpass: unit gain.
        for (const auto* path : { &a, &b })
            EXPECT_NEAR (signaltest::levelAt (*path, 1, c.hz, c.rate, settle, measure), 0.5, 0.01) << c.hz;

        // io leaves as path B.
        for (int i = settle; i < settle + 100; ++i)
            EXPECT_EQ (io.getSample (0, i), b.getSample (0, i));
    }
}

TEST (PhaseRamp, RunsAtItsRateForwardsAndBackwards)
{
    struct Case { float hz; };

    for (auto c : { Case { 100.0f }, Case { -250.0f }, Case { 1000.0f } })
    {
        PhaseRamp ramp;
        // The rate is set after the reset, so the ramp has to glide up from rest; the expected
        // distance below counts on that.
        ramp.prepare (48000.0);
        ramp.reset();
        ramp.setRate (c.hz);

        std::vector<float> phases (48000);
        ramp.render (phases.data(), phases.size());

        double travelled = 0.0;

        for (size_t i = 1; i < phases.size(); ++i)
        {
            ASSERT_GE (phases[i], 0.0f);
            ASSERT_LE (phases[i], 1.0f);
            auto step = (double) phases[i] - phases[i - 1];
            // Removes the wrap: from 0.999 to 0.001 the raw step is -0.998, and taking away its
            // rounded value -1 leaves 0.002. This works while a true step is below half a cycle,
            // and at 1000 Hz it is only 0.021.
            step -= std::round (step);
            travelled += step;
        }

        // The 10 ms glide from rest costs half of its own length in travel.
        const auto expected = c.hz * (47999.0 / 48000.0 - 0.005);
        EXPECT_NEAR (travelled, expected, std::abs (c.hz) * 0.002) << c.hz;
    }
}
