#include "engine/ClipperFx.h"
#include "engine/ChainTestHelpers.h"

#include <cmath>

namespace
{
using chaintest::blockSize;

using ClipRig = chaintest::UnitRig<ClipperFx>;

// Gain of a first-order low-pass designed by the bilinear transform with a
// prewarped corner, as the colour filter is.
double onePoleGainDb (double hz, double cornerHz, double rate)
{
    const double ratio = std::tan (juce::MathConstants<double>::pi * hz / rate)
                         / std::tan (juce::MathConstants<double>::pi * cornerHz / rate);
    return -10.0 * std::log10 (1.0 + ratio * ratio);
}
} // namespace

TEST (ClipperFx, ColourSweepsFromOneHundredHertzToTheRatesCeiling)
{
    struct Case { double rate; float colour; float expectedHz; };
    const Case cases[] = {
        { 44100.0, 1.0f, 21000.0f },
        { 44100.0, 0.0f, 100.0f },
        { 44100.0, 0.5f, std::sqrt (100.0f * 21000.0f) },
        { 96000.0, 1.0f, 21000.0f },
        { 32000.0, 1.0f, 15680.0f },    // 0.49 of the rate, below Nyquist
        { 22050.0, 1.0f, 10804.5f },
    };

    for (const auto& c : cases)
    {
        ClipperFx clipper;
        clipper.prepare ({ c.rate, (juce::uint32) blockSize, 2 });

        // The colour glides one step per block.
        for (int i = 0; i < 200; ++i)
            clipper.updateParameters ({ 1.0f, c.colour, 0.0f, KelClip::soft });

        EXPECT_NEAR (clipper.getColourCutoff(), c.expectedHz, c.expectedHz * 1.0e-4f) << c.rate << " Hz, colour " << c.colour;
    }
}

// A quiet tone keeps the soft curve in its linear part, so what is heard is
// the drive and the colour filter.
TEST (ClipperFx, DriveAndColourShapeTheWetSignal)
{
    struct Case { float drive, colour; double hz, expectedDb; };
    const Case cases[] = {
        { 0.0f, 1.0f, 500.0,  0.0 },
        { 1.0f, 1.0f, 500.0,  12.0 },
        { 0.5f, 1.0f, 500.0,  6.0 },
        { 0.0f, 0.0f, 2000.0, onePoleGainDb (2000.0, 100.0, 44100.0) },
        { 0.0f, 0.0f, 100.0,  onePoleGainDb (100.0, 100.0, 44100.0) },
    };

    for (const auto& c : cases)
    {
        ClipRig rig ({ 1.0f, c.colour, c.drive, KelClip::soft });
        const auto input = signaltest::sine (22050, c.hz, 44100.0, 0.005f);
        auto buffer = chaintest::copyOf (input);
        rig.run (buffer);

        // Full mix still keeps sqrt (1 - 0.9999999) of dry: negligible.
        EXPECT_NEAR (chaintest::gainDbAt (input, buffer, c.hz, 44100.0, 8192), c.expectedDb, 0.1)
            << "drive " << c.drive << " colour " << c.colour << " at " << c.hz << " Hz";
    }
}

TEST (ClipperFx, TypeSelectsTheCurve)
{
    // A full-scale low tone (drive 0 dB) peaks where each curve puts 1.0.
    struct Case { int type; float expectedPeak; };
    const Case cases[] = {
        { KelClip::hard,  0.99f },
        { KelClip::soft,  0.70710678f },
        { KelClip::cubic, 0.99f - 0.99f * 0.99f * 0.99f / 3.0f },
        { KelClip::sine,  0.85f },
    };

    for (const auto& c : cases)
    {
        ClipRig rig ({ 1.0f, 1.0f, 0.0f, c.type });
        auto buffer = signaltest::sine (22050, 50.0, 44100.0, 1.0f);
        rig.run (buffer);

        EXPECT_EQ (rig.unit.getType(), c.type);
        EXPECT_NEAR (buffer.getMagnitude (0, 11025, 11025), c.expectedPeak, 0.02f) << "type " << c.type;
    }
}

// At mix 0 only the dry path sounds, and it arrives with the oversampler's
// delay, so dry and clipped signal line up at every other mix.
TEST (ClipperFx, DryPathWaitsForTheClipsLatency)
{
    for (double rate : { 44100.0, 96000.0 })
    {
        ClipRig rig ({ 0.0f, 1.0f, 1.0f, KelClip::hard }, rate);
        const int latency = rig.unit.getLatencyInSamples();
        ASSERT_GT (latency, 0);

        auto buffer = fxtest::impulse (512, 20);
        rig.run (buffer);

        EXPECT_EQ (fxtest::onsetIndex (buffer, 0, 0, 1.0e-6f), 20 + latency) << rate;
        EXPECT_FLOAT_EQ (buffer.getSample (0, 20 + latency), 1.0f) << rate;
        EXPECT_FLOAT_EQ (buffer.getSample (1, 20 + latency), 1.0f) << rate;
    }
}
