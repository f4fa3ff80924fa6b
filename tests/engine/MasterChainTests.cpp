#include "engine/MasterChain.h"
#include "engine/ChainTestHelpers.h"
#include "AllocationCounter.h"

#include <atomic>
#include <functional>
#include <thread>

namespace
{
using chaintest::blockSize;

struct MasterChainFixture : chaintest::ModelFixture
{
    static constexpr double rate = 44100.0;
    juce::dsp::ProcessSpec spec { rate, (juce::uint32) blockSize, 2 };
    juce::AudioBuffer<float> workBlock { 2, blockSize };
    MasterChainSettings& settings = stepMode.masterChain;

    std::unique_ptr<MasterChain> makeChain (bool isStep = true)
    {
        auto chain = std::make_unique<MasterChain> (md, juce::dsp::AudioBlock<float> (workBlock), isStep);
        chain->prepare (spec);
        return chain;
    }

    static juce::AudioBuffer<float> run (MasterChain& chain, const juce::AudioBuffer<float>& input)
    {
        auto buffer = chaintest::copyOf (input);
        chaintest::forEachBlock (buffer, [&] (juce::dsp::AudioBlock<float> block) { chain.process (block); });
        return buffer;
    }

    // Every value away from its default, every switch as given.
    static void setValues (MasterChainSettings& s, bool on)
    {
        s.eqOn = s.compOn = s.clipOn = s.limitOn = on;
        s.eqLoFreq = 0.3f; s.eqLoGain = 0.9f; s.eqMidFreq = 0.6f; s.eqMidGain = 0.2f; s.eqHiFreq = 0.8f; s.eqHiGain = 0.7f;
        s.compMakeup = true; s.compThresh = 0.5f; s.compRatio = 0.9f; s.compAttack = 0.05f; s.compRelease = 0.3f;
        s.compGain = 0.7f; s.compMix = 0.8f;
        s.clipType = KelClip::sine; s.clipDrive = 0.6f; s.clipColor = 0.7f; s.clipMix = 0.9f;
        s.limitThresh = 0.2f; s.limitInGain = 0.8f; s.limitRelease = 0.3f;
    }
};
} // namespace

TEST_F (MasterChainFixture, AllSwitchesOffLeaveTheMainPairUnchanged)
{
    setValues (settings, false);
    auto chain = makeChain();
    auto input = fxtest::noise (4096, 21);
    input.applyGain (2.0f);

    EXPECT_TRUE (chaintest::identical (run (*chain, input), input));
    EXPECT_EQ (chain->getLatencyInSamples(), 0);
}

// Sine clipping folds a loud tone below 0.85; a -6 dB ceiling then brings it
// to about 0.5 (the envelope reaches 99 % of a peak). Limiting first and
// clipping after would leave peaks near 0.85 * sin (pi / 4), about 0.6.
TEST_F (MasterChainFixture, TheLimiterSeesTheClippersOutput)
{
    settings.clipOn = true;
    settings.clipType = KelClip::sine;
    settings.clipDrive = 0.0f;
    settings.clipColor = 1.0f;
    settings.clipMix = 1.0f;
    settings.limitOn = true;
    settings.limitThresh = 0.0f;
    settings.limitInGain = 0.5f;
    settings.limitRelease = 0.2f;

    auto chain = makeChain();
    const auto input = signaltest::sine (22050, 100.0, rate, 2.0f);
    const auto output = run (*chain, input);

    EXPECT_LT (output.getMagnitude (0, 11025, 11025), 0.55f);
    EXPECT_GT (output.getMagnitude (0, 11025, 11025), 0.45f);

    // The same two stages, fresh, in series.
    ClipperFx clipper;
    MasterLimiter limiter;
    juce::AudioBuffer<float> dry (2, blockSize);
    clipper.setDryStorage (juce::dsp::AudioBlock<float> (dry));
    clipper.prepare (spec);
    limiter.prepare (spec);

    auto expected = chaintest::copyOf (input);
    chaintest::forEachBlock (expected, [&] (juce::dsp::AudioBlock<float> block)
    {
        clipper.updateParameters ({ 1.0f, 1.0f, 0.0f, KelClip::sine });
        limiter.updateParameters ({ 0.2f, 0.5f, 0.0f });
        chaintest::process (clipper, block);
        chaintest::process (limiter, block);
    });

    EXPECT_TRUE (chaintest::identical (output, expected));
}

// A stage switched on runs with the values it finds in that same block:
// the chain's first block equals a fresh stage given those values once.
TEST_F (MasterChainFixture, ASwitchTakesItsValuesInTheSameBlock)
{
    setValues (settings, false);
    const auto input = signaltest::sine (blockSize, 300.0, rate, 0.8f);
    juce::AudioBuffer<float> dry (2, blockSize);

    struct Case
    {
        const char* name;
        Relaxed<bool>& flag;
        std::function<void (juce::dsp::AudioBlock<float>)> fresh;
    };

    const Case cases[] = {
        { "EQ", settings.eqOn, [&] (juce::dsp::AudioBlock<float> block)
            {
                EQ3 eq;
                eq.prepare (spec);
                eq.setParameters ({ 0.8f, 0.7f, 0.6f, 0.2f, 0.3f, 0.9f });
                chaintest::process (eq, block);
            } },
        { "compressor", settings.compOn, [&] (juce::dsp::AudioBlock<float> block)
            {
                MasterChainSettings meters;
                MasterCompFx comp (meters);
                comp.setDryStorage (juce::dsp::AudioBlock<float> (dry));
                comp.prepare (spec);
                comp.updateParameters ({ true, 0.8f, 0.7f, 0.3f, 0.05f, 0.9f, 0.5f });
                chaintest::process (comp, block);
            } },
        { "clipper", settings.clipOn, [&] (juce::dsp::AudioBlock<float> block)
            {
                ClipperFx clipper;
                clipper.setDryStorage (juce::dsp::AudioBlock<float> (dry));
                clipper.prepare (spec);
                clipper.updateParameters ({ 0.9f, 0.7f, 0.6f, KelClip::sine });
                chaintest::process (clipper, block);
            } },
        { "limiter", settings.limitOn, [&] (juce::dsp::AudioBlock<float> block)
            {
                MasterLimiter limiter;
                limiter.prepare (spec);
                limiter.updateParameters ({ 0.3f, 0.8f, 0.2f });
                chaintest::process (limiter, block);
            } },
    };

    for (const auto& c : cases)
    {
        auto chain = makeChain();
        EXPECT_TRUE (chaintest::identical (run (*chain, input), input)) << c.name << " still off";

        c.flag = true;
        auto expected = chaintest::copyOf (input);
        c.fresh (juce::dsp::AudioBlock<float> (expected));
        const auto output = run (*chain, input);
        c.flag = false;

        EXPECT_FALSE (chaintest::identical (output, input)) << c.name;
        EXPECT_TRUE (chaintest::identical (output, expected)) << c.name;
    }
}

TEST_F (MasterChainFixture, EachInstanceReadsItsOwnBlockAndMeters)
{
    setValues (settings, false);
    setValues (md.gridMasterChain, false);
    md.gridMasterChain.compOn = true;

    auto stepChain = makeChain (true);
    auto gridChain = makeChain (false);
    EXPECT_TRUE (stepChain->isStepInstance());
    EXPECT_FALSE (gridChain->isStepInstance());

    const auto input = fxtest::noise (blockSize * 20, 22);
    EXPECT_TRUE (chaintest::identical (run (*stepChain, input), input));
    EXPECT_FALSE (chaintest::identical (run (*gridChain, input), input));

    EXPECT_EQ (settings.compMeterQueue.size(), 0);
    EXPECT_EQ (md.gridMasterChain.compMeterQueue.size(), 20);
    EXPECT_GT (md.gridMasterChain.compGainReduction.load(), 0.0f);
}

// The editor's display empties the master meter queue on its own thread
// while the audio thread renders; the audio thread neither waits nor
// allocates, and the queue never grows past its fixed size.
TEST_F (MasterChainFixture, MetersCrossWithoutTheAudioThreadWaitingOrAllocating)
{
    setValues (settings, true);
    auto chain = makeChain();
    auto buffer = fxtest::noise (blockSize, 23);

    std::atomic<bool> audioDone { false };
    std::atomic<int> received { 0 };
    std::thread display ([&]
    {
        float values[MeterQueue::capacity];
        while (! audioDone.load())
        {
            received += settings.compMeterQueue.takeAll (values, MeterQueue::capacity);
            std::this_thread::yield();
        }
    });

    // A display that the machine stops inside a read holds the queue for as
    // long as it waits, and every push meanwhile is dropped: a busy machine
    // can do that for a whole run. The runs go on until values have crossed.
    int allocations = -1, runs = 0;
    std::thread audioThread ([&]
    {
        const testhelpers::ScopedAllocationCount counting;
        const auto deadline = juce::Time::getMillisecondCounter() + 10000;
        do
        {
            for (int block = 0; block < 3000; ++block)
            {
                // Switches and the curve change mid-stream, as automation does.
                settings.clipType = (block / 100) % 4;
                settings.eqOn = (block / 150) % 2 == 0;
                chain->process (juce::dsp::AudioBlock<float> (buffer));
            }
            ++runs;
        } while (received.load() + settings.compMeterQueue.size() == 0 && juce::Time::getMillisecondCounter() < deadline);
        allocations = counting.count();
    });
    audioThread.join();
    audioDone = true;
    display.join();

    if (testhelpers::allocationCountingAvailable())
    {
        EXPECT_EQ (allocations, 0);
    }

    EXPECT_LE (received.load(), 3000 * runs) << "one value a block";
    EXPECT_LE (settings.compMeterQueue.size(), 513);
    EXPECT_GT (received.load() + settings.compMeterQueue.size(), 0);
    EXPECT_TRUE (fxtest::allFinite (buffer));
}
