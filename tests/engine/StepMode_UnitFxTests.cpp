/*
 * Checks a track's chain of tilt, compressor, lofi and drive against the same four stages built
 * and driven by hand. A test writes a track's record for one pattern, prepares a chain for that
 * track and sends noise or a tone through it block by block. The chain reads the record of the
 * playing pattern as it processes, so switches, values and order follow the model without another
 * prepare. Stages carry state from block to block, which is why comparisons use separate chains or
 * reference stages with equal histories.
 */
#include "engine/StepMode_UnitFx.h"
#include "engine/ChainTestHelpers.h"
#include "AllocationCounter.h"

#include <thread>

namespace
{
using chaintest::blockSize;

struct UnitFxFixture : chaintest::ModelFixture
{
    static constexpr double rate = 44100.0;
    juce::dsp::ProcessSpec spec { rate, (juce::uint32) blockSize, 2 };

    // Every stage on with values that change the sound audibly; lofi in its
    // mode without dither, so two runs give the same samples.
    void switchEverythingOn (SamplerFxData& fx)
    {
        // The values are far from neutral so that a stage left out, run twice or moved changes the
        // samples.
        fx.tiltOn = true;
        fx.tilt[0].value = 0.3f;   // centre
        fx.tilt[1].value = 0.9f;   // tilt
        fx.tilt[2].value = 0.7f;   // Q

        fx.compOn = true;
        fx.compMakeup = true;
        const float comp[] = { 0.6f, 0.8f, 0.1f, 0.3f, 0.6f, 0.7f };   // thresh, ratio, attack, release, gain, mix
        for (size_t i = 0; i < 6; ++i)
            fx.comp[i].value = comp[i];

        fx.lofiOn = true;
        fx.lofiType = 1;
        const float lofi[] = { 0.4f, 0.5f, 0.6f, 0.8f, 0.2f, 0.8f };   // rate, bits, quality, mix, high-pass, low-pass
        for (size_t i = 0; i < 6; ++i)
            fx.lofi[i].value = lofi[i];

        fx.driveOn = true;
        fx.driveType = 1;
        const float drive[] = { 0.7f, 0.4f, 0.9f };                  // drive, gain, mix
        for (size_t i = 0; i < 3; ++i)
            fx.drive[i].value = drive[i];
    }

    juce::AudioBuffer<float> runChain (StepMode_UnitFx& chain, const juce::AudioBuffer<float>& input)
    {
        // The input is copied because processing is in place and tests compare with it or send it
        // through a second chain. The chain itself keeps its state between calls.
        auto buffer = chaintest::copyOf (input);
        chaintest::forEachBlock (buffer, [&] (juce::dsp::AudioBlock<float> block) { chaintest::process (chain, block); });
        return buffer;
    }
};

// The four stages built and driven by hand, as an independent statement of
// what each stage receives from the track record.
struct ReferenceStages
{
    TiltEq tilt;
    CompressorFx comp;
    LofiFx lofi;
    KelOdDist drive;
    // The compressor and the lofi stage can share this one buffer for their dry signal because
    // they run one after the other on a block.
    juce::AudioBuffer<float> dry { 2, blockSize };

    ReferenceStages (MasterData& md, const juce::dsp::ProcessSpec& spec) : comp (md, 4)
    {
        // The stages get their dry storage before they are prepared, and the blocks only point
        // into dry, which must live as long as they do.
        comp.setDryStorage (juce::dsp::AudioBlock<float> (dry));
        lofi.setDryStorage (juce::dsp::AudioBlock<float> (dry));
        tilt.prepare (spec);
        comp.prepare (spec);
        lofi.prepare (spec);
        drive.prepare (spec);
    }

    void update (const SamplerFxData& fx)
    {
        // The arguments run against the record's index order: Q, tilt, centre here, and from the
        // last value down to the first for the other stages. They are all floats, so a swapped
        // pair would compile and only change the sound.
        tilt.setParameters (fx.tilt[2].value, fx.tilt[1].value, fx.tilt[0].value);
        comp.updateParameters ({ fx.compMakeup, fx.comp[5].value, fx.comp[4].value, fx.comp[3].value,
                                 fx.comp[2].value, fx.comp[1].value, fx.comp[0].value });
        lofi.updateParameters ({ fx.lofi[5].value, fx.lofi[4].value, fx.lofi[3].value, fx.lofi[2].value,
                                 fx.lofi[1].value, fx.lofi[0].value, fx.lofiType });
        drive.setParameters ({ fx.drive[2].value, fx.drive[1].value, fx.drive[0].value, fx.driveType });
    }

    juce::AudioBuffer<float> run (const SamplerFxData& fx, const juce::AudioBuffer<float>& input, std::array<int, 4> order)
    {
        auto buffer = chaintest::copyOf (input);
        // The positions are the stage numbers used in an order: 0 tilt, 1 compressor, 2 lofi, 3
        // drive.
        juce::dsp::ProcessorBase* stages[] = { &tilt, &comp, &lofi, &drive };

        chaintest::forEachBlock (buffer, [&] (juce::dsp::AudioBlock<float> block)
        {
            // Parameters are set again before each block, so any smoothing inside a stage sees the
            // same calls as in the chain.
            update (fx);
            for (int stage : order)
                chaintest::process (*stages[stage], block);
        });

        return buffer;
    }
};
} // namespace

TEST_F (UnitFxFixture, RunsTheStagesInTheTracksOrder)
{
    auto& fx = fxOf (0, 0);
    switchEverythingOn (fx);
    // The text counts stages from 1 and getOrder from 0, so "4 3 2 1" becomes 3, 2, 1, 0.
    fx.setFxOrder ("TB:4 3 2 1");

    StepMode_UnitFx chain (0, md);
    chain.prepare (spec);
    const auto input = fxtest::noise (4096, 11);
    const auto output = runChain (chain, input);

    EXPECT_EQ (chain.getOrder(), (StepMode_UnitFx::Order { { 3, 2, 1, 0 } })) << "drive, lofi, compressor, tilt";

    ReferenceStages reversed (md, spec);
    EXPECT_TRUE (chaintest::identical (output, reversed.run (fx, input, { { 3, 2, 1, 0 } })));

    // New stages are needed here, since the first set still holds filter and compressor state from
    // its run.
    ReferenceStages forward (md, spec);
    EXPECT_FALSE (chaintest::identical (output, forward.run (fx, input, { { 0, 1, 2, 3 } })))
        << "the order must make a difference for this check to mean anything";
}

TEST_F (UnitFxFixture, AllStagesOffPassTheTrackUntouched)
{
    // Values far from neutral, but every switch off.
    auto& fx = fxOf (2, 0);
    switchEverythingOn (fx);
    // Only the switches are cleared; the strong values stay, so a stage that ignored its switch
    // would be heard.
    fx.tiltOn = fx.compOn = fx.lofiOn = fx.driveOn = false;

    StepMode_UnitFx chain (2, md);
    chain.prepare (spec);
    const auto input = fxtest::noise (2048, 12);
    // Identity is checked on the samples, so even a stage running at neutral settings could fail
    // it by rounding.
    EXPECT_TRUE (chaintest::identical (runChain (chain, input), input));
}

TEST_F (UnitFxFixture, DriveOutputGainSpansTwelveDecibelsEitherWay)
{
    // The three points lie on 24 * gain - 12 dB: 0 gives -12, 0.5 gives 0 and 1 gives 12.
    for (const auto& [gain, expectedDb] : { std::pair { 0.0f, -12.0 }, std::pair { 0.5f, 0.0 }, std::pair { 1.0f, 12.0 } })
    {
        // Overdrive at drive 0 is all but linear for a quiet tone.
        auto& fx = fxOf (1, 0);
        fx.driveOn = true;
        fx.driveType = 0;
        fx.drive[0].value = 0.0f;
        fx.drive[1].value = gain;
        fx.drive[2].value = 1.0f;

        // Each gain gets a newly prepared chain, so nothing from the previous gain's run leaks
        // into the measurement.
        StepMode_UnitFx chain (1, md);
        chain.prepare (spec);
        const auto input = signaltest::sine (22050, 1000.0, rate, 0.1f);
        const auto output = runChain (chain, input);

        EXPECT_NEAR (chaintest::gainDbAt (input, output, 1000.0, rate, 8192), expectedDb, 0.05) << "gain " << gain;
    }
}

TEST_F (UnitFxFixture, ThePlayingPatternsSettingsApplyFromTheNextBlock)
{
    auto& later = fxOf (3, 5);
    later.driveOn = true;
    later.drive[1].value = 1.0f;
    later.setFxOrder ("TB:2 1 4 3");

    StepMode_UnitFx chain (3, md);
    chain.prepare (spec);
    // The input is a single block long, so a change of pattern has to be heard in the very first
    // block after it.
    auto input = fxtest::noise (blockSize, 13);

    stepMode.currentStepPattern = 0;
    auto buffer = runChain (chain, input);
    EXPECT_TRUE (chaintest::identical (buffer, input)) << "pattern 0 has every stage off";

    // Nothing but the pattern number changes; the chain must notice it by itself while processing.
    stepMode.currentStepPattern = 5;
    buffer = runChain (chain, input);
    EXPECT_FALSE (chaintest::identical (buffer, input));
    EXPECT_EQ (chain.getOrder(), (StepMode_UnitFx::Order { { 1, 0, 3, 2 } }));

    // A playing pattern outside 0..31 reads the nearest one.
    for (const auto& [playing, read] : { std::pair { 77, 31 }, std::pair { -4, 0 } })
    {
        // The order differs from the default and from pattern 5's, so reading either of those
        // would fail.
        auto& edge = fxOf (3, read);
        edge.setFxOrder ("TB:3 4 1 2");
        stepMode.currentStepPattern = playing;
        // Updating without audio is enough to take over the order.
        chain.updateParameters();
        EXPECT_EQ (chain.getOrder(), (StepMode_UnitFx::Order { { 2, 3, 0, 1 } })) << playing;
        // With pattern 31 back at the default order, the case for -4 cannot pass by reading
        // pattern 31 again.
        edge.setFxOrder (SamplerFxData::defaultOrderText);
    }
}

// A stop resets the chain; the first block after it must not carry the
// compressor's pull-down, a held lofi value or a drive filter's state from
// before, so it sounds as from a freshly prepared chain.
TEST_F (UnitFxFixture, ResetForgetsWhatPlayedBefore)
{
    // Both tracks get the same settings, because the two chains belong to different tracks and may
    // differ only in what they played.
    for (int track : { 0, 1 })
    {
        auto& fx = fxOf (track, 0);
        switchEverythingOn (fx);
        fx.comp[0].value = 0.2f;   // a low threshold, so the loud part pulls the gain far down
    }

    auto loud = fxtest::noise (22050, 14);
    // A gain of 4 is about 12 dB, which drives the compressor deep into its reduction before the
    // reset.
    loud.applyGain (4.0f);
    juce::AudioBuffer<float> silence (2, 22050);
    silence.clear();
    const auto quiet = signaltest::sine (blockSize * 4, 440.0, rate, 0.05f);

    StepMode_UnitFx played (0, md), fresh (1, md);
    played.prepare (spec);
    fresh.prepare (spec);

    // The same number of samples through both, so the lofi hold clocks agree.
    runChain (played, loud);
    runChain (fresh, silence);
    played.reset();
    fresh.reset();

    // Each chain has its own state, so it does not matter which of the two runs is evaluated
    // first.
    EXPECT_TRUE (chaintest::identical (runChain (played, quiet), runChain (fresh, quiet)));
}

TEST_F (UnitFxFixture, CompressorMetersGoToTheirTracksDisplay)
{
    auto& fx = fxOf (3, 0);
    fx.compOn = true;
    fx.comp[0].value = 0.2f;
    fx.comp[1].value = 1.0f;

    StepMode_UnitFx chain (3, md);
    chain.prepare (spec);
    // Nothing drains the meter queue during these 600 blocks, so the run also shows that its size
    // stays bounded.
    auto loud = fxtest::noise (blockSize * 600, 15);
    runChain (chain, loud);

    for (int t = 0; t < 5; ++t)
    {
        // Comparing with t == 3 tests both directions at once: track 3 must have meter values and
        // the other four must have none.
        EXPECT_EQ (stepMode.trackMeterQueues[(size_t) t].size() > 0, t == 3) << "track " << t;
        EXPECT_LE (stepMode.trackMeterQueues[(size_t) t].size(), 513);
        EXPECT_EQ (stepMode.trackGainReduction[(size_t) t].load() > 0.3f, t == 3) << "track " << t;
    }

    // A reset must clear the display too, or the last reduction would stay visible after a stop.
    chain.reset();
    EXPECT_EQ (stepMode.trackMeterQueues[3].size(), 0);
    EXPECT_EQ (stepMode.trackGainReduction[3].load(), 0.0f);
}

TEST_F (UnitFxFixture, RenderingAllocatesNothing)
{
    if (! testhelpers::allocationCountingAvailable())
        GTEST_SKIP() << "sanitizer builds keep their own allocator";

    switchEverythingOn (fxOf (0, 0));
    // Pattern 1 runs the drive alone in another order, so a switch changes the stages, the values
    // and the order together.
    fxOf (0, 1).setFxOrder ("TB:4 2 3 1");
    fxOf (0, 1).driveOn = true;

    StepMode_UnitFx chain (0, md);
    chain.prepare (spec);
    auto buffer = fxtest::noise (blockSize, 16);

    // The start value of -1 fails the check below unless the thread has stored a real count.
    int allocations = -1;
    std::thread audioThread ([&]
    {
        const testhelpers::ScopedAllocationCount counting;
        for (int block = 0; block < 200; ++block)
        {
            // Blocks 0 to 19 play pattern 0, 20 to 39 pattern 1 and so on, which gives nine
            // switches in 200 blocks.
            stepMode.currentStepPattern = (block / 20) % 2;
            // The same buffer goes round each time, so the output of one block is the input of the
            // next and a value that is not finite would tend to persist until the last check.
            chaintest::process (chain, juce::dsp::AudioBlock<float> (buffer));
        }
        allocations = counting.count();
    });
    // The join must come before allocations is read, since the other thread writes it.
    audioThread.join();

    EXPECT_EQ (allocations, 0);
    EXPECT_TRUE (fxtest::allFinite (buffer));
}
