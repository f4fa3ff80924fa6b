#include "engine/StepMode_StepFx.h"

#include "core/TembrixAudioProcessor.h"
#include "model/MasterData.h"
#include "dsp/SignalTestHelpers.h"
#include "effects/FxEngineTestHelpers.h"
#include "AllocationCounter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <thread>

namespace
{
constexpr int bypassType = 1, delayType = 2, chorusType = 3, svfType = 7, reverbType = 14, distortionType = 18;

struct StepFxSlots : ::testing::Test
{
    TembrixAudioProcessor processor;
    MasterData& md = *processor.masterData;
    StepPatternTable& table = md.stepMode.patternTable;
    StepMode_StepFx chain { md };

    void setTypes (std::array<int, 4> types)
    {
        for (size_t k = 0; k < 4; ++k)
            table.setSlotType ((int) k, types[k]);
    }

    void prepare (double rate, int maxBlock)
    {
        chain.prepare ({ rate, (juce::uint32) maxBlock, 2 });
        chain.reset();
    }

    // Every slot on, fully wet where the engine has a mix.
    void switchAllSlotsOn()
    {
        for (size_t k = 0; k < 4; ++k)
        {
            md.fxSlotGate[k].on = true;
            md.fxSlotGate[k].sampleOffset = 0;

            auto& record = table.slots[k][0];
            record.mix = 1.0f;
            for (auto& p : record.p)
                p = 0.5f;
        }
    }

    void runSilentBlock()
    {
        juce::AudioBuffer<float> silence (2, 64);
        silence.clear();
        run (silence, 0, 64);
    }

    void run (juce::AudioBuffer<float>& buffer, int start, int length)
    {
        auto block = juce::dsp::AudioBlock<float> (buffer).getSubBlock ((size_t) start, (size_t) length);
        chain.process (juce::dsp::ProcessContextReplacing<float> (block));
    }

    // Runs the whole buffer through the chain in blocks of blockSize.
    void runAll (juce::AudioBuffer<float>& buffer, int blockSize)
    {
        for (int start = 0; start < buffer.getNumSamples(); start += blockSize)
            run (buffer, start, juce::jmin (blockSize, buffer.getNumSamples() - start));
    }

    static juce::AudioBuffer<float> sine (int numSamples, double rate, float level = 0.5f)
    {
        return signaltest::sine (numSamples, 440.0, rate, level);
    }

    // Noise of peak level 0.5.
    static juce::AudioBuffer<float> noise (int numSamples, int seed)
    {
        auto buffer = fxtest::noise (numSamples, seed);
        buffer.applyGain (0.5f);
        return buffer;
    }

    // The largest change of slope: tiny on a smooth tone, as large as the
    // jump itself at a click.
    static float largestBend (const juce::AudioBuffer<float>& buffer, int from, int to)
    {
        float largest = 0.0f;
        for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        {
            const auto* x = buffer.getReadPointer (ch);
            for (int i = juce::jmax (from, 2); i < to; ++i)
                largest = juce::jmax (largest, std::abs (x[i] - 2.0f * x[i - 1] + x[i - 2]));
        }
        return largest;
    }
};

TEST_F (StepFxSlots, TheEngineOfTheSlotsTypeFadesInFromTheFirstBlockAfterPrepare)
{
    struct Case { double rate; int fadeSamples; };

    for (auto c : { Case { 44100.0, 441 }, Case { 48000.0, 480 } })
    {
        setTypes ({ reverbType, delayType, svfType, distortionType });
        prepare (c.rate, 512);

        // No builder pass has run: prepare built them.
        EXPECT_EQ (chain.slot (0).getEngineType(), reverbType);
        EXPECT_EQ (chain.slot (3).getEngineType(), distortionType);
        EXPECT_FALSE (table.slotTypeChanged[0]);
        EXPECT_EQ (chain.slot (0).getEngineGain(), 0.0f);

        juce::AudioBuffer<float> buffer (2, c.fadeSamples);
        buffer.clear();
        run (buffer, 0, c.fadeSamples - 1);
        EXPECT_TRUE (chain.slot (0).isFading()) << c.rate;
        run (buffer, c.fadeSamples - 1, 1);
        EXPECT_FALSE (chain.slot (0).isFading()) << c.rate;
        EXPECT_EQ (chain.slot (0).getEngineGain(), 1.0f);
        EXPECT_EQ (chain.slot (0).getDryGain(), 0.0f);
    }
}

TEST_F (StepFxSlots, ATypeChangeFadesOutSwapsOnTheFirstQuietBlockAndFadesIn)
{
    setTypes ({ delayType, bypassType, bypassType, bypassType });
    switchAllSlotsOn();
    prepare (48000.0, 64);

    auto buffer = sine (48000, 48000.0);
    runAll (buffer, 64);

    auto& slot = chain.slot (0);
    table.setSlotType (0, chorusType);
    runSilentBlock();   // the slot asks for the new engine
    chain.buildPendingEngines();

    int swapBlock = -1;
    for (int block = 0; block < 40; ++block)
    {
        const auto startGain = slot.getEngineGain();
        EXPECT_NEAR (startGain + slot.getDryGain(), 1.0f, 1.0e-5f) << "block " << block;

        run (buffer, block * 64, 64);

        if (swapBlock < 0 && slot.getEngineType() == chorusType)
        {
            swapBlock = block;
            EXPECT_LT (startGain, MultiFxEngine::swapGain) << "the swap waits for the old engine to be silent";
            EXPECT_TRUE (table.slotTypeChanged[0] == false);
        }
        else if (swapBlock < 0)
        {
            EXPECT_GE (startGain, MultiFxEngine::swapGain) << "block " << block << " starts quiet but did not swap";
        }
    }

    // 480 samples of fade-out end inside block 7; block 8 starts silent.
    EXPECT_EQ (swapBlock, 8);
    EXPECT_EQ (slot.getEngineGain(), 1.0f);
    EXPECT_FALSE (slot.isFading());
}

// An offline render runs far faster than the builder polls: the block that
// first sees a new type waits for its engine, so the swap lands on the same
// block as when the engine was ready beforehand, however busy the builder
// is. A real-time block never waits: it plays on while the builder works.
TEST_F (StepFxSlots, OfflineATypeChangeSwapsOnTheSameBlockWhateverTheBuildersPace)
{
    setTypes ({ delayType, bypassType, bypassType, bypassType });
    switchAllSlotsOn();
    prepare (48000.0, 64);

    auto buffer = sine (48000, 48000.0);
    runAll (buffer, 64);
    auto& slot = chain.slot (0);

    table.setSlotType (0, chorusType);
    run (buffer, 0, 64);
    EXPECT_EQ (slot.getEngineType(), delayType);
    EXPECT_EQ (slot.getEngineGain(), 1.0f) << "a real-time block does not wait for the new engine";

    table.setSlotType (0, delayType);
    for (int block = 0; block < 20; ++block)
        run (buffer, 0, 64);
    ASSERT_EQ (slot.getEngineType(), delayType);
    ASSERT_FALSE (slot.isFading());

    chain.setNonRealtime (true);
    for (const int type : { chorusType, reverbType, svfType })
    {
        table.setSlotType (0, type);

        int swapBlock = -1;
        for (int block = 0; block < 40; ++block)
        {
            run (buffer, 0, 64);
            if (swapBlock < 0 && slot.getEngineType() == type)
                swapBlock = block;
        }

        // 480 samples of fade-out from the first block on end inside block
        // 7; block 8 starts silent.
        EXPECT_EQ (swapBlock, 8) << "type " << type;
        EXPECT_FALSE (slot.isFading()) << "type " << type;
    }
}

TEST_F (StepFxSlots, CodesThatNameNoTypeKeepTheEngineWithoutAFade)
{
    for (int code : { 0, 19 })
    {
        setTypes ({ delayType, bypassType, bypassType, bypassType });
        prepare (48000.0, 64);

        auto buffer = sine (4800, 48000.0);
        runAll (buffer, 64);
        auto* engineBefore = &chain.slot (0).engine();

        // The model clamps what it stores; a code can still arrive raw.
        table.slotType[0] = code;
        table.slotTypeChanged[0] = true;
        chain.buildPendingEngines();

        for (int block = 0; block < 20; ++block)
        {
            run (buffer, block * 64, 64);
            ASSERT_EQ (chain.slot (0).getEngineGain(), 1.0f) << "code " << code << " block " << block;
        }

        EXPECT_EQ (&chain.slot (0).engine(), engineBefore) << "code " << code;
        EXPECT_EQ (chain.slot (0).getEngineType(), delayType) << "code " << code;
        EXPECT_FALSE (table.slotTypeChanged[0]) << "code " << code;
    }
}

TEST_F (StepFxSlots, ATypeTakenBackBeforeTheSwapKeepsThePlayingEngine)
{
    setTypes ({ delayType, bypassType, bypassType, bypassType });
    prepare (48000.0, 64);

    auto buffer = sine (4800, 48000.0);
    runAll (buffer, 64);
    auto* playing = &chain.slot (0).engine();

    // The user passes over "Chorus" in the menu and comes back.
    table.setSlotType (0, chorusType);
    runSilentBlock();
    chain.buildPendingEngines();
    runSilentBlock();
    EXPECT_LT (chain.slot (0).getEngineGain(), 1.0f) << "the fade-out has begun";

    table.setSlotType (0, delayType);
    chain.buildPendingEngines();
    for (int block = 0; block < 20; ++block)
        runSilentBlock();
    chain.buildPendingEngines();

    EXPECT_EQ (&chain.slot (0).engine(), playing);
    EXPECT_EQ (chain.slot (0).getEngineType(), delayType);
    EXPECT_EQ (chain.slot (0).getEngineGain(), 1.0f);
    EXPECT_FALSE (table.slotTypeChanged[0]);
}

TEST_F (StepFxSlots, FourBypassSlotsLeaveTheMainPairBitExactOnceFaded)
{
    setTypes ({ bypassType, bypassType, bypassType, bypassType });
    switchAllSlotsOn();
    prepare (44100.0, 256);

    auto warmUp = noise (1024, 3);
    runAll (warmUp, 256);

    const auto input = noise (4096, 4);
    auto buffer = input;
    runAll (buffer, 256);

    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < input.getNumSamples(); ++i)
            ASSERT_EQ (buffer.getSample (ch, i), input.getSample (ch, i)) << "channel " << ch << " sample " << i;
}

TEST_F (StepFxSlots, ATypeChangeMidPlayIsClickFreeAndAllocatesNothingOnTheAudioThread)
{
    if (! testhelpers::allocationCountingAvailable())
        GTEST_SKIP() << "sanitizer builds keep their own allocator";

    setTypes ({ svfType, bypassType, bypassType, delayType });
    switchAllSlotsOn();
    // A slot that is off passes its input: the first slot's new engine then
    // adds no sound of its own that starts with the change.
    md.fxSlotGate[0].on = false;
    prepare (48000.0, 64);

    auto buffer = sine (48000, 48000.0, 0.25f);
    const int changeAt = 24000;
    runAll (buffer, 64);   // every engine settles on the sine

    buffer = sine (48000, 48000.0, 0.25f);
    int allocations = 0;

    // The audio thread, in two stretches; in between, the type changes and
    // the new engine is made ready, as the message thread and the builder do.
    auto onAudioThread = [&] (const std::function<void()>& work)
    {
        std::thread audioThread ([&]
        {
            const testhelpers::ScopedAllocationCount counting;
            work();
            allocations += counting.count();
        });
        audioThread.join();
    };

    onAudioThread ([&]
    {
        for (int start = 0; start < changeAt; start += 64)
            run (buffer, start, 64);
    });

    // The last slot's wet-only echo gives way to its untouched input, whose
    // phase differs: a hard swap would jump between the two.
    table.setSlotType (0, chorusType);
    table.setSlotType (3, bypassType);

    // The slots see the change and ask for their engines, which the
    // builder makes meanwhile.
    onAudioThread ([&] { run (buffer, changeAt, 64); });
    chain.buildPendingEngines();

    onAudioThread ([&]
    {
        for (int start = changeAt + 64; start < buffer.getNumSamples(); start += 64)
            run (buffer, start, 64);

        chain.reset();
        chain.resetLfoPhases();
        juce::AudioBuffer<float> more (2, 64);
        more.clear();
        run (more, 0, 64);
    });

    EXPECT_EQ (allocations, 0);
    EXPECT_EQ (chain.slot (0).getEngineType(), chorusType);
    EXPECT_EQ (chain.slot (3).getEngineType(), bypassType);

    // Across the change the sound bends no more sharply than the effects'
    // own sound does before and after it.
    const auto before = largestBend (buffer, changeAt - 4800, changeAt);
    const auto after = largestBend (buffer, changeAt + 4800, changeAt + 9600);
    const auto across = largestBend (buffer, changeAt, changeAt + 4800);
    EXPECT_LE (across, 2.0f * juce::jmax (before, after)) << "before " << before << " after " << after;
}

TEST_F (StepFxSlots, AllFourSlotsChangeTogetherAsSoonAsTheBuilderHasTheirEngines)
{
    setTypes ({ delayType, svfType, bypassType, distortionType });
    prepare (48000.0, 64);

    auto buffer = noise (64, 9);
    for (int block = 0; block < 10; ++block)
        run (buffer, 0, 64);

    // A pattern switch: four new types at once, built by the builder thread.
    setTypes ({ reverbType, chorusType, delayType, svfType });
    const std::array<int, 4> wanted { reverbType, chorusType, delayType, svfType };

    auto allSwapped = [&]
    {
        for (int k = 0; k < 4; ++k)
            if (chain.slot (k).getEngineType() != wanted[(size_t) k])
                return false;
        return true;
    };

    const auto deadline = juce::Time::getMillisecondCounter() + 10000;
    while (! allSwapped() && juce::Time::getMillisecondCounter() < deadline)
    {
        run (buffer, 0, 64);
        std::this_thread::yield();
    }

    ASSERT_TRUE (allSwapped());

    // From the swap on, one fade-in (10 ms) brings every new engine in.
    for (int block = 0; block < 8; ++block)
        run (buffer, 0, 64);

    for (int k = 0; k < 4; ++k)
    {
        EXPECT_EQ (chain.slot (k).getEngineGain(), 1.0f) << "slot " << k;
        EXPECT_FALSE (table.slotTypeChanged[(size_t) k]) << "slot " << k;
    }
}

TEST_F (StepFxSlots, EachBlockGivesTheEngineThePlayingPatternsValuesAndTheHostState)
{
    setTypes ({ bypassType, bypassType, delayType, bypassType });
    prepare (48000.0, 64);

    struct Case { int playing; int readPattern; };

    for (auto c : { Case { 5, 5 }, Case { 40, 31 }, Case { -3, 0 } })
    {
        auto& record = table.slots[2][(size_t) c.readPattern];
        record.p[0] = 0.11f;
        record.p[1] = 0.22f;
        record.p[2] = 0.33f;
        record.p[3] = 0.44f;
        record.flags[1] = true;
        record.mix = 0.55f;

        // The pattern shown in the editor is another one.
        md.stepMode.setCurrentBank (1);
        md.stepMode.currentStepPattern = c.playing;
        md.fxSlotGate[2].sampleOffset = 37;
        md.fxSlotGate[2].on = true;
        md.hostTempo = 97.0f;
        md.isPlaying = true;
        md.hostPosition = 12.5f;

        juce::AudioBuffer<float> buffer (2, 64);
        buffer.clear();
        run (buffer, 0, 64);

        const auto& in = chain.slot (2).engine().inputs();
        EXPECT_FLOAT_EQ (in.values.p0, 0.11f) << c.playing;
        EXPECT_FLOAT_EQ (in.values.p3, 0.44f) << c.playing;
        EXPECT_TRUE (in.values.flags[1]) << c.playing;
        EXPECT_FALSE (in.values.flags[0]) << c.playing;
        EXPECT_FLOAT_EQ (in.values.mix, 0.55f) << c.playing;
        EXPECT_EQ (in.gate.sampleOffset, 37);
        EXPECT_TRUE (in.gate.on);
        EXPECT_FLOAT_EQ (in.hostTempo, 97.0f);
        EXPECT_FLOAT_EQ (in.hostTempoRecip5, 1.0f / 97.0f);
        EXPECT_TRUE (in.transportRunning);
        EXPECT_FLOAT_EQ (in.hostPosition, 12.5f);

        record.p[0] = 0.0f;
    }
}
} // namespace
