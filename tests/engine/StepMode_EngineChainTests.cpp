#include "engine/EngineTestHelpers.h"
#include "engine/ChainTestHelpers.h"
#include "AllocationCounter.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
// The processor's own main engine, rendered block by block with "Main Out"
// only; offline, so the step engine is ready from its first block instead
// of after a timer. The four step-effect slots hold Bypass engines, so what
// reaches the master chain is exactly what the tracks and sends put there.
struct StepEngineChains : ::testing::Test, enginetest::MainEngineFixture
{
    static constexpr int block = 128;
    StepMode_Engine& stepEngine = engine.getStepEngine();
    Tembrix_MainEngine::BusOffsets busOffsets { { 0, -1, -1, -1, -1, -1, -1, -1 } };
    juce::MidiBuffer noMidi;

    void SetUp() override
    {
        for (auto& type : md.stepMode.patternTable.slotType)
            type = 1;

        prepare (44100.0, block);
        engine.setNonRealtime (true);

        juce::AudioBuffer<float> silence (2, block);
        for (int i = 0; i < 1000 && ! stepEngine.isReady(); ++i)
        {
            silence.clear();
            engine.processBlock (silence, busOffsets, noMidi, true);
        }

        ASSERT_TRUE (stepEngine.isReady());

        // The slots' engines fade in over their first blocks once the engine
        // renders; let that pass so the main pair reaches the chains as is.
        for (int i = 0; i < 10; ++i)
        {
            silence.clear();
            engine.processBlock (silence, busOffsets, noMidi, true);
        }
    }

    void render (juce::AudioBuffer<float>& buffer) { engine.processBlock (buffer, busOffsets, noMidi, true); }
};
} // namespace

// The main pair leaves the step engine through the master chain, whose
// compressor and clipper blend with the main engine's scratch block as their
// dry storage.
TEST_F (StepEngineChains, TheMasterChainFinishesTheMainPair)
{
    auto& s = md.stepMode.masterChain;
    s.compOn = s.clipOn = s.limitOn = true;
    s.compMix = 0.5f;
    s.compThresh = 0.3f;
    s.clipType = KelClip::soft;
    s.clipDrive = 1.0f;
    s.clipMix = 0.6f;
    s.limitThresh = 0.3f;

    juce::AudioBuffer<float> referenceDry (2, block);
    MasterChain reference (md, juce::dsp::AudioBlock<float> (referenceDry), true);
    reference.prepare ({ 44100.0, (juce::uint32) block, 2 });

    const auto tone = signaltest::sine (block * 20, 220.0, 44100.0, 0.7f);

    for (int b = 0; b < 20; ++b)
    {
        juce::AudioBuffer<float> mainOut (2, block);
        for (int ch = 0; ch < 2; ++ch)
            mainOut.copyFrom (ch, 0, tone, ch, b * block, block);
        auto expected = chaintest::copyOf (mainOut);

        render (mainOut);
        reference.process (juce::dsp::AudioBlock<float> (expected));

        ASSERT_TRUE (chaintest::identical (mainOut, expected)) << "block " << b;
    }
}

TEST_F (StepEngineChains, EachTrackRunsItsOwnChainEveryBlock)
{
    const int pattern = juce::jlimit (0, 31, md.stepMode.currentStepPattern.load());
    for (int t : { 1, 3 })
        md.stepMode.samplerData.track (t, pattern).fxData.compOn = true;

    juce::AudioBuffer<float> mainOut (2, block);
    for (int b = 0; b < 10; ++b)
    {
        mainOut.clear();
        render (mainOut);
    }

    for (int t = 0; t < 5; ++t)
        EXPECT_EQ (md.stepMode.trackMeterQueues[(size_t) t].size(), t == 1 || t == 3 ? 10 : 0) << "track " << t;

    engine.reset();
    EXPECT_EQ (md.stepMode.trackMeterQueues[1].size(), 0) << "the engine's reset reaches the track chains";
}

TEST_F (StepEngineChains, RenderingWithEveryStageOnAllocatesNothing)
{
    if (! testhelpers::allocationCountingAvailable())
        GTEST_SKIP() << "sanitizer builds keep their own allocator";

    auto& s = md.stepMode.masterChain;
    s.eqOn = s.compOn = s.clipOn = s.limitOn = true;
    for (int t = 0; t < 5; ++t)
    {
        auto& fx = md.stepMode.samplerData.track (t, 0).fxData;
        fx.tiltOn = fx.compOn = fx.lofiOn = fx.driveOn = true;
    }

    auto mainOut = fxtest::noise (block, 31);
    int allocations = -1;
    std::thread audioThread ([&]
    {
        const testhelpers::ScopedAllocationCount counting;
        for (int b = 0; b < 100; ++b)
            render (mainOut);
        allocations = counting.count();
    });
    audioThread.join();

    EXPECT_EQ (allocations, 0);
    EXPECT_TRUE (fxtest::allFinite (mainOut));
}
