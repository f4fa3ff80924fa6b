/*
 * Checks a sixteen-track grid engine, first as a whole and then through its parts: the audio each
 * sound stores, a voice's envelope, the LFO and the voice fade. The fixture takes its model data
 * from a full processor and builds a second engine on that data, so a test can use either this one
 * or the engine inside the processor's main engine. Audio blocks are only views, so the buffers
 * behind them have to outlive whatever holds the block.
 */
#include "core/TembrixAudioProcessor.h"
#include "grid/GridMode_Engine.h"
#include "model/MasterData.h"

#include <gtest/gtest.h>

namespace
{
struct GridEngine : ::testing::Test
{
    // Members are built in this order: md refers into the processor, workView into work, and
    // engine takes both. Moving one above its source would bind it to something not yet built.
    TembrixAudioProcessor processor;
    MasterData& md = *processor.masterData;
    juce::AudioBuffer<float> work { 2, 256 };
    juce::dsp::AudioBlock<float> workView { work };
    GridMode_Engine engine { md, workView };
};

juce::AudioBuffer<float> ramp (int channels, int length)
{
    juce::AudioBuffer<float> b (channels, length);
    // Values start at 1, so copied audio can't be mistaken for the zeros stored after it. The half
    // step tells the channels apart: sample 10 is 11.0 on channel 0 and 11.5 on channel 1.
    for (int c = 0; c < channels; ++c)
        for (int i = 0; i < length; ++i)
            b.setSample (c, i, (float) (i + 1) + 0.5f * (float) c);
    return b;
}
} // namespace

TEST_F (GridEngine, BuildsSixteenVoicesAndSoundsOnTheirNotes)
{
    auto& sampler = engine.getSampler();
    ASSERT_EQ (sampler.getNumVoices(), 16);
    ASSERT_EQ (sampler.getNumSounds(), 16);

    for (int k = 0; k < 16; ++k)
    {
        EXPECT_TRUE (sampler.getGridVoice (k)->getNotes()[36 + k]) << k;
        EXPECT_TRUE (sampler.getGridSound (k)->appliesToNote (36 + k)) << k;
        EXPECT_FALSE (sampler.getGridSound (k)->appliesToNote (37 + k)) << k;
        EXPECT_EQ (sampler.getGridSound (k)->getStore().getNumSamples(), 104) << "100 samples of silence and 4 more";
    }
}

TEST_F (GridEngine, MainEngineHandsEveryVoiceTheSharedBlocks)
{
    auto& main = *processor.mainEngine;
    main.prepare ({ 48000.0, 128, 2 });

    auto& sampler = main.gridEngine.getSampler();
    const auto* scratch = main.gridEngine.getScratchBlock().getChannelPointer (0);
    // Without this check, null pointers would compare equal in the loop and the sharing would pass
    // unproved.
    ASSERT_NE (scratch, nullptr);
    EXPECT_EQ (main.gridEngine.getScratchBlock().getNumChannels(), 6u);
    EXPECT_EQ (main.gridEngine.getScratchBlock().getNumSamples(), 128u);

    for (int k = 0; k < 16; ++k)
    {
        auto* voice = sampler.getGridVoice (k);
        EXPECT_EQ (voice->getScratchBlock().getChannelPointer (0), scratch) << k;
        EXPECT_EQ (voice->getCompressorDry().getNumChannels(), 2u) << k;
        EXPECT_EQ (voice->getCompressorDry().getNumSamples(), 128u) << k;
    }
}

TEST_F (GridEngine, SoundSourceCopiesTheRegionWithinTheView)
{
    auto source = ramp (2, 1000);
    const juce::dsp::AudioBlock<float> view (source);

    struct Case { int start, count; int stored; float first; };
    // A start of -5 is moved to 0 with the count kept, so ten samples beginning with 1.0 are
    // stored. A start past the end or a negative count stores just the four closing zeros, which
    // is why first is 0 there.
    const Case cases[] = {
        { 10, 100, 100, 11.0f },
        { 950, 100, 50, 951.0f },    // past the view's end: only what it holds
        { 2000, 10, 0, 0.0f },
        { -5, 10, 10, 1.0f },
        { 0, -3, 0, 0.0f },
    };

    for (const auto& c : cases)
    {
        GridMode_SamplerSound sound (36);
        sound.setSource (view, c.start, c.count);
        const auto& store = sound.getStore();
        ASSERT_EQ (store.getNumSamples(), c.stored + 4) << c.start;
        EXPECT_EQ (sound.getLength(), c.stored) << c.start;
        EXPECT_EQ (store.getSample (0, 0), c.first) << c.start;
        for (int i = c.stored; i < c.stored + 4; ++i)
            EXPECT_EQ (store.getSample (1, i), 0.0f) << c.start;
    }
}

TEST_F (GridEngine, SoundSourceEdges)
{
    GridMode_SamplerSound sound (40);
    auto source = ramp (2, 2000);
    sound.setSource (juce::dsp::AudioBlock<float> (source), 0, 500);
    ASSERT_EQ (sound.getLength(), 500);

    juce::dsp::AudioBlock<float> empty;
    sound.setSource (empty, 0, 100);
    EXPECT_EQ (sound.getLength(), 500) << "a view without channels leaves the sound as it was";
    EXPECT_EQ (sound.getStore().getNumSamples(), 504);

    // At 20 Hz, 30 s are 600 samples, so a short buffer is enough to reach the limit. The release
    // of 20 samples is one second at this rate.
    sound.setSampleRate (20.0f);
    sound.setSource (juce::dsp::AudioBlock<float> (source), 0, 2000);
    EXPECT_EQ (sound.getStore().getNumSamples(), 2004) << "the whole region is stored";
    EXPECT_EQ (sound.getLength(), 600) << "30 s at 20 Hz are played";
    EXPECT_EQ (sound.getAttackSamples(), 0);
    EXPECT_EQ (sound.getReleaseSamples(), 20);
}

TEST_F (GridEngine, EnvelopeHoldsAtLeastFourSamplesAndReleaseOnIdleChangesNothing)
{
    auto& env = engine.getSampler().getGridVoice (3)->getEnvelope (1);
    env.prepare ({ 48000.0, 256, 2 });
    md.gridTracks[3].envelope[1].set ('b', 0.0f);
    md.gridTracks[3].envelope[1].set ('c', 0.0f);
    md.gridTracks[3].envelope[1].set ('d', 1.0f);

    // Nothing has triggered the envelope yet, so the release must find it idle and leave it there.
    env.release();
    EXPECT_EQ (env.getGenerator().getStage(), EnvelopeGenerator::idle);
    EXPECT_EQ (env.getGenerator().getLevel(), 0.0f);

    env.trigger();
    // With b and c at 0 the attack still takes 1 ms, 48 samples at this rate, and the hold four
    // samples, so neither stage is empty.
    EXPECT_NEAR (env.getAttackSeconds(), 0.001f, 1.0e-6f);
    EXPECT_NEAR (env.getDecaySeconds(), 1.0f, 1.0e-5f);
    EXPECT_EQ (env.getGenerator().getHoldCount(), 4);
    EXPECT_EQ (env.getGenerator().getStage(), EnvelopeGenerator::attack);
}

TEST_F (GridEngine, LfoOffsetRampsAndDepthStaysInsideTheRange)
{
    TdLfoEngine lfo;
    lfo.prepare ({ 48000.0, 256, 2 });
    EXPECT_EQ (lfo.getRampLength(), 512);

    struct Case { float depth, expected; };
    const Case cases[] = { { 1.0f, 0.9999999f }, { 0.0f, 1.0e-7f }, { 0.5f, 0.5f }, { 3.0f, 0.9999999f } };
    for (const auto& c : cases)
    {
        // The call rewrites its depth argument, so it gets a copy and c.depth stays available for
        // the failure message. Depths of 0 and 1 come back just inside the range, and 3.0 is held
        // to the same value as 1.0.
        float depth = c.depth;
        lfo.updateOffsetAndDepth (0.25f, depth);
        EXPECT_EQ (depth, c.expected) << c.depth;
    }
    EXPECT_EQ (lfo.getOffsetTarget(), 0.25f);

    TdLfoEngine slow;
    // With the same block size, the lower rate gives a shorter ramp: 256 samples instead of 512.
    slow.prepare ({ 4000.0, 256, 2 });
    EXPECT_EQ (slow.getRampLength(), 256);
}

TEST_F (GridEngine, FadeOutOnAFadedVoiceLeavesItsRampRunning)
{
    auto* voice = engine.getSampler().getGridVoice (0);
    voice->prepare ({ 48000.0, 256, 2 });

    voice->fadeOut();
    EXPECT_EQ (voice->getOutputGainTarget(), 0.0f);
    EXPECT_TRUE (voice->isFading());
    // The gain is still 1 because no samples have been rendered; the fade has only received its
    // target.
    EXPECT_EQ (voice->getOutputGain(), 1.0f);

    voice->fadeOut();
    EXPECT_TRUE (voice->isFading());
    EXPECT_EQ (voice->getOutputGain(), 1.0f);

    // Note -3 sets no bit, so once 50 is added the set holds two notes, 36 and 50.
    EXPECT_TRUE (voice->addNote (-3)[36]);
    EXPECT_EQ (voice->addNote (50).countNumberOfSetBits(), 2);
}
