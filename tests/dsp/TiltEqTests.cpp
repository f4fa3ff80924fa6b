/*
 * Checks two equalisers by ear-level measures, and a three-section biquad chain sample by sample
 * against the framework's own filters. A test prepares a processor, gives it settings, then either
 * feeds it a sine and compares output energy with input energy, or feeds it noise and looks for
 * the largest sample that changed. The measuring helpers keep filter state between calls, so a
 * test can run one setting, switch to another, reset and measure again on the same object. Blocks
 * stay at the size given to prepare.
 */
#include "dsp/TiltEq.h"
#include "dsp/DynamicsTestHelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
// Shared by the helpers' buffers and by the spec passed to prepare, so a block is never longer
// than the processor was prepared for.
constexpr int tiltBlockSize = 256;

// Runs a sine through the processor in blocks and returns the output level
// relative to the input, in dB, measured from `skip` samples on.
template <typename Processor>
double levelDb (Processor& eq, double rate, double hz, int length, int skip)
{
    // Whole blocks are processed even when length is not a multiple of the block size: a length of
    // 64 still runs 256 samples, and 48000 runs 188 blocks. The skip must lie below the samples
    // run, or both energies stay zero and the ratio has no value.
    juce::AudioBuffer<float> buffer (2, tiltBlockSize);
    double inEnergy = 0.0, outEnergy = 0.0;

    for (int start = 0; start < length; start += tiltBlockSize)
    {
        for (int i = 0; i < tiltBlockSize; ++i)
        {
            // The phase follows start + i, so the sine continues without a jump across block
            // edges; a jump would spread energy to other frequencies and disturb the reading.
            const auto x = (float) std::sin (juce::MathConstants<double>::twoPi * hz * (start + i) / rate);
            buffer.setSample (0, i, x);
            buffer.setSample (1, i, x);

            if (start + i >= skip)
                inEnergy += (double) x * x;
        }

        juce::dsp::AudioBlock<float> block (buffer);
        eq.process (juce::dsp::ProcessContextReplacing<float> (block));

        // Input energy is taken from the sine itself before processing, since the buffer is
        // overwritten in place. Output is read on channel 1, so a processor that handled the first
        // channel alone would fail.
        for (int i = 0; i < tiltBlockSize; ++i)
            if (start + i >= skip)
                outEnergy += (double) buffer.getSample (1, i) * buffer.getSample (1, i);
    }

    return 10.0 * std::log10 (outEnergy / inEnergy);
}

// Compares samples rather than levels, so a delay or phase shift counts as a change even where the
// loudness is right. The fixed seed makes each run repeatable.
template <typename Processor>
float largestChangeOnNoise (Processor& eq)
{
    juce::Random random (7);
    juce::AudioBuffer<float> buffer (2, tiltBlockSize);
    float worst = 0.0f;

    for (int b = 0; b < 20; ++b)
    {
        // Kept apart from the buffer because processing replaces the buffer's contents.
        std::vector<float> input ((size_t) tiltBlockSize);
        for (auto& x : input)
            x = random.nextFloat() * 2.0f - 1.0f;

        for (int ch = 0; ch < 2; ++ch)
            buffer.copyFrom (ch, 0, input.data(), tiltBlockSize);

        juce::dsp::AudioBlock<float> block (buffer);
        eq.process (juce::dsp::ProcessContextReplacing<float> (block));

        for (int i = 0; i < tiltBlockSize; ++i)
            worst = std::max (worst, std::abs (buffer.getSample (0, i) - input[(size_t) i]));
    }

    return worst;
}

juce::dsp::ProcessSpec tiltSpecAt (double rate) { return { rate, (juce::uint32) tiltBlockSize, 2 }; }

//==============================================================================
TEST (TiltEq, CentreFrequencyRangeFollowsTheRate)
{
    // The middle position is the geometric mean of the range's ends: sqrt (50 * 12000) is about
    // 775 Hz before prepare, and sqrt (50 * 20000) is 1000 Hz once prepared at 44100.
    TiltEq eq;
    EXPECT_NEAR (eq.centreFrequencyFor (0.5f), std::sqrt (50.0f * 12000.0f), 0.5f);

    eq.prepare (tiltSpecAt (44100.0));
    EXPECT_NEAR (eq.centreFrequencyFor (0.5f), 1000.0f, 0.5f);
    EXPECT_NEAR (eq.centreFrequencyFor (1.0f), 20000.0f, 1.0f);

    // Preparing the same object again must recompute the upper end. 20000 Hz lies above half of
    // 22050, so the top becomes 0.499 * 22050, about 11003 Hz.
    eq.prepare (tiltSpecAt (22050.0));
    EXPECT_NEAR (eq.centreFrequencyFor (1.0f), 0.499f * 22050.0f, 1.0f);
}

TEST (TiltEq, TiltAtHalfIsFlat)
{
    for (double rate : { 44100.0, 96000.0 })
    {
        TiltEq eq;
        eq.prepare (tiltSpecAt (rate));
        // The first and third settings are off their middles, so flatness has to come from the
        // tilt alone.
        eq.setParameters (0.3f, 0.5f, 0.7f);
        EXPECT_LT (largestChangeOnNoise (eq), 1.0e-4f) << "rate " << rate;
    }
}

struct TiltCase
{
    float tilt;
    double hz, expectedDb;
};

TEST (TiltEq, FullTiltGivesTwelveDbEachWayAroundTheCentre)
{
    // Centre at 1000 Hz: far below it only the low shelf acts, far above only
    // the high shelf, and at the centre their half gains cancel.
    const TiltCase cases[] = {
        { 1.0f, 25.0, -12.0 }, { 1.0f, 1000.0, 0.0 }, { 1.0f, 19000.0, 12.0 },
        { 0.0f, 25.0, 12.0 },  { 0.0f, 1000.0, 0.0 }, { 0.0f, 19000.0, -12.0 },
    };

    for (double rate : { 44100.0, 48000.0 })
        for (auto c : cases)
        {
            // A fresh equaliser per case keeps filter memory and ramps of the previous case out of
            // the reading.
            TiltEq eq;
            eq.prepare (tiltSpecAt (rate));
            eq.setParameters (0.5f, c.tilt, 0.5f);
            // The first 16000 samples are left out so the start-up transient has died away. At 25
            // Hz and 48000 the rest still holds more than 16 cycles, so a partial cycle at the end
            // hardly moves the level.
            EXPECT_NEAR (levelDb (eq, rate, c.hz, 48000, 16000), c.expectedDb, 0.6)
                << "rate " << rate << " tilt " << c.tilt << " at " << c.hz << " Hz";
        }
}

TEST (TiltEq, ResetMidRampLeavesTheTargetResponse)
{
    TiltEq eq;
    eq.prepare (tiltSpecAt (44100.0));
    // Runs a block at the flat setting first, so the next setting is a change on a running filter
    // and not a first setting.
    eq.setParameters (0.5f, 0.5f, 0.5f);
    levelDb (eq, 44100.0, 1000.0, tiltBlockSize, 0);

    eq.setParameters (0.5f, 1.0f, 0.5f);
    levelDb (eq, 44100.0, 1000.0, 64, 0);
    eq.reset();

    // After the reset the full 12 dB must be there from sample 256 on; a response left between
    // flat and full tilt would read low.
    EXPECT_NEAR (levelDb (eq, 44100.0, 19000.0, 1024, 256), 12.0, 0.6);
}

//==============================================================================
EQ3::Parameters flatEq3()
{
    // Values go in by position, so reordering the fields would silently change the tests. 0.8 and
    // 0.25 are the high and low frequency positions, and the gains sit at 0.5, which is 0 dB.
    return { 0.8f, 0.5f, 0.5f, 0.5f, 0.25f, 0.5f };
}

TEST (EQ3, GainsAtHalfAreFlat)
{
    for (double rate : { 44100.0, 96000.0 })
    {
        EQ3 eq;
        eq.prepare (tiltSpecAt (rate));
        eq.setParameters (flatEq3());
        EXPECT_LT (largestChangeOnNoise (eq), 1.0e-4f) << "rate " << rate;
    }
}

TEST (EQ3, PreparedBeforeAnySettingIsFlat)
{
    EQ3 eq;
    eq.prepare (tiltSpecAt (48000.0));
    EXPECT_LT (largestChangeOnNoise (eq), 1.0e-4f);
}

struct BandCase
{
    const char* band;
    // A pointer to member lets one loop raise or lower a different band's gain in each row.
    float EQ3::Parameters::* gainField;
    float gainPosition;
    double hz, expectedDb;
};

TEST (EQ3, FullGainGivesTwelveDbAtTheBandCentre)
{
    // Frequency positions: low 0.25 (~112 Hz), mid 0.5 (~632 Hz), high 0.8 (~5 kHz).
    const double midCentre = 20.0 * std::pow (1000.0, 0.5);
    // The shelves are measured far out, at 20 and 19000 Hz, where they have reached their full
    // gain; the mid band is measured at its centre, 20 * sqrt (1000), about 632 Hz.
    const BandCase cases[] = {
        { "mid", &EQ3::Parameters::midGain, 1.0f, midCentre, 12.0 },
        { "mid", &EQ3::Parameters::midGain, 0.0f, midCentre, -12.0 },
        { "low", &EQ3::Parameters::lowGain, 1.0f, 20.0, 12.0 },
        { "low", &EQ3::Parameters::lowGain, 0.0f, 20.0, -12.0 },
        { "high", &EQ3::Parameters::highGain, 1.0f, 19000.0, 12.0 },
        { "high", &EQ3::Parameters::highGain, 0.0f, 19000.0, -12.0 },
    };

    for (double rate : { 44100.0, 96000.0 })
        for (auto c : cases)
        {
            // Starts from flat and changes one gain, so the other two bands add nothing to the
            // expected level.
            auto p = flatEq3();
            p.*c.gainField = c.gainPosition;

            EQ3 eq;
            eq.prepare (tiltSpecAt (rate));
            eq.setParameters (p);
            EXPECT_NEAR (levelDb (eq, rate, c.hz, 96000, 48000), c.expectedDb, 0.6)
                << c.band << " gain " << c.gainPosition << " rate " << rate;
        }
}

TEST (EQ3, CoefficientsAreRightStraightAfterPrepare)
{
    // Settings given before prepare must shape the very first block.
    auto p = flatEq3();
    p.midGain = 1.0f;
    const double midCentre = 20.0 * std::pow (1000.0, 0.5);

    for (double rate : { 44100.0, 96000.0 })
    {
        EQ3 eq;
        eq.setParameters (p);
        eq.prepare (tiltSpecAt (rate));
        // Repeats the same values after prepare, so this call brings no new target. The reading
        // starts after just 256 samples, leaving little time for a late design to catch up.
        eq.setParameters (p);
        EXPECT_NEAR (levelDb (eq, rate, midCentre, 1024, 256), 12.0, 0.6) << "rate " << rate;
    }
}

TEST (EQ3, ResetMidRampLeavesTheTargetResponse)
{
    const double midCentre = 20.0 * std::pow (1000.0, 0.5);
    EQ3 eq;
    eq.prepare (tiltSpecAt (44100.0));
    eq.setParameters (flatEq3());
    levelDb (eq, 44100.0, midCentre, tiltBlockSize, 0);

    auto p = flatEq3();
    p.midGain = 0.0f;
    eq.setParameters (p);
    levelDb (eq, 44100.0, midCentre, 64, 0);
    eq.reset();

    EXPECT_NEAR (levelDb (eq, 44100.0, midCentre, 1024, 256), -12.0, 0.6);
}

TEST (Equalisers, StayFiniteAtExtremeSettings)
{
    // One value drives all the settings together, so the gains are all at full cut in one pass and
    // all at full boost in the other.
    for (float x : { 0.0f, 1.0f })
    {
        dyntest::expectFiniteOnLoudNoise<TiltEq> ([&] (TiltEq& eq) { eq.setParameters (x, x, x); }, 200.0f, "tilt");
        dyntest::expectFiniteOnLoudNoise<EQ3> ([&] (EQ3& eq) { eq.setParameters ({ x, x, x, x, x, x }); }, 200.0f, "eq3");
    }
}
}

//==============================================================================
namespace
{
    // Largest difference between a BiquadChain and the framework's biquads
    // (one duplicator per section, run one after the other) over blocks of
    // noise with a quiet tail, with new designs between blocks.
    float largestChainDifference (int numChannels)
    {
        using Designs = juce::dsp::IIR::ArrayCoefficients<float>;
        using Duplicator = juce::dsp::ProcessorDuplicator<juce::dsp::IIR::Filter<float>, juce::dsp::IIR::Coefficients<float>>;
        const juce::dsp::ProcessSpec spec { 48000.0, 64, (juce::uint32) numChannels };

        BiquadChain<3> chain;
        chain.prepare (spec);
        std::array<Duplicator, 3> reference;

        for (auto& r : reference)
            r.prepare (spec);

        juce::Random random (0xb1c4);
        juce::AudioBuffer<float> a (numChannels, 64), b (numChannels, 64);
        float difference = 0.0f;

        for (int block = 0; block < 40; ++block)
        {
            // Moves the designs a little each block, from 1.0 up to 1.78 times the base
            // frequencies, so coefficients change while the filter states carry on.
            const auto shift = 1.0f + 0.02f * (float) block;
            const std::array<std::array<float, 6>, 3> designs { { Designs::makeLowShelf (48000.0, 120.0f * shift, 0.75f, 0.6f),
                                                                  Designs::makePeakFilter (48000.0, 1500.0f * shift, 0.71f, 0.35f),
                                                                  Designs::makeHighShelf (48000.0, 3300.0f * shift, 0.75f, 1.8f) } };

            for (size_t s = 0; s < 3; ++s)
            {
                // Both sides get the same six raw coefficients. The reference is written through
                // its state pointer because the channel filters made in prepare share that object;
                // swapping the pointer would leave them on the old design.
                chain.section (s) = designs[s];
                *reference[s].state = designs[s];
            }

            // The last 20 blocks are nearly silent, so the states decay to tiny values and their
            // treatment must match too.
            const auto level = block < 20 ? 1.0f : 1.0e-7f;

            for (int ch = 0; ch < numChannels; ++ch)
                for (int i = 0; i < 64; ++i)
                    a.setSample (ch, i, (random.nextFloat() * 2.0f - 1.0f) * level);

            b.makeCopyOf (a);
            juce::dsp::AudioBlock<float> blockA (a), blockB (b);

            for (auto& r : reference)
                r.process (juce::dsp::ProcessContextReplacing<float> (blockA));

            chain.process (juce::dsp::ProcessContextReplacing<float> (blockB));

            for (int ch = 0; ch < numChannels; ++ch)
                for (int i = 0; i < 64; ++i)
                    difference = juce::jmax (difference, std::abs (a.getSample (ch, i) - b.getSample (ch, i)));
        }

        return difference;
    }
}

TEST (BiquadChain, GivesTheFrameworkBiquadsSamples)
{
    // Exact equality is intended: a different order of arithmetic could already change the last
    // bit. Three channels cover a count beyond mono and stereo.
    for (int numChannels : { 1, 2, 3 })
        EXPECT_EQ (largestChainDifference (numChannels), 0.0f) << numChannels << " channels";
}
