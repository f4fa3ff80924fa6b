/*
 * Checks how the grid engine fills its tracks' sounds from a settings tree and how blocks and
 * units reach its sampler. The fixture owns the tree and one audio unit; a test writes a track's
 * keys with setKeys, calls loadTrackSample, and reads the length and first sample back from the
 * track's sound. Settings that can't be used must leave the loaded sound in place. The last test
 * builds a whole processor instead and follows the scratch block and the unit table from the main
 * engine down.
 */
#include "core/TembrixAudioProcessor.h"
#include "grid/GridMode_Engine.h"
#include "grid/GridTestHelpers.h"

#include <gtest/gtest.h>

namespace
{
struct GridEngine : ::testing::Test
{
    // Each sample holds its own index, so a sound's first value tells where its region began. The
    // view is registered as unit 2, the number the tests then write into the keys.
    GridEngine()
    {
        for (int i = 0; i < unit.getNumSamples(); ++i)
            for (int c = 0; c < 2; ++c)
                unit.setSample (c, i, (float) i);

        engine.setModelTree (root);
        engine.prepare ({ 48000.0, 128, 2 });
        engine.setUnitView (juce::dsp::AudioBlock<float> (unit), 2);
    }

    // Writes a track's three sample keys ("D_<letter>_slu" etc.); a negative
    // unit leaves that key out.
    juce::ValueTree trackTree (int track)
    {
        // Missing nodes are created on the way, so merely asking for a track adds it to the tree.
        // Tracks count from 0 but node names from 1: track 4 is trktree5.
        auto settings = root.getOrCreateChildWithName ("gridtree", nullptr)
                            .getOrCreateChildWithName ("gridtrksettingtree", nullptr);
        return settings.getOrCreateChildWithName ("trktree" + juce::String (track + 1), nullptr);
    }

    void setKeys (int track, juce::var unitNumber, juce::var start, juce::var end)
    {
        auto tree = trackTree (track);
        const auto prefix = "D_" + juce::String::charToString ((juce::juce_wchar) ('A' + track)) + "_";
        const auto put = [&] (const char* suffix, const juce::var& v)
        {
            // A void value removes the key, even one left by an earlier call. A negative unit
            // number is still written like any other value.
            if (v.isVoid())
                tree.removeProperty (prefix + suffix, nullptr);
            else
                tree.setProperty (prefix + suffix, v, nullptr);
        };
        put ("slu", unitNumber);
        put ("slp1", start);
        put ("slp2", end);
    }

    // The model precedes md, which refers into it. The engine comes last, so it is destroyed
    // before the unit buffer and the tree it was given.
    gridtest::Model model;
    MasterData& md = model.md;
    juce::AudioBuffer<float> unit { 2, 1000 };
    juce::ValueTree root { "mastertree" };
    juce::dsp::AudioBlock<float> noWork;
    GridMode_Engine engine { md, noWork };
};
} // namespace

TEST_F (GridEngine, LoadsATracksRegionFromItsKeys)
{
    setKeys (0, 2, 0.75, 0.25);   // swapped into 0.25..0.75
    engine.loadTrackSample (0);

    const auto* sound = engine.getSampler().getGridSound (0);
    // The fractions select samples 250 to 749 of 1000: 500 samples, the first holding 250.
    EXPECT_EQ (sound->getLength(), 500);
    EXPECT_EQ (sound->getAudio().getSample (0, 0), 250.0f);

    // Track 15 reads trktree16 and the "D_P_" keys; text values count too.
    setKeys (15, "2", "0.5", "0.6");
    engine.loadTrackSample (15);
    // From 0.5 to 0.6 of 1000 samples gives 100, beginning at 500.
    EXPECT_EQ (engine.getSampler().getGridSound (15)->getLength(), 100);
    EXPECT_EQ (engine.getSampler().getGridSound (15)->getAudio().getSample (1, 0), 500.0f);
}

TEST_F (GridEngine, AnIncompleteSettingKeepsTheSound)
{
    setKeys (4, 2, 0.0, 0.5);
    engine.loadTrackSample (4);
    ASSERT_EQ (engine.getSampler().getGridSound (4)->getLength(), 500);

    struct Case { juce::var unitNumber, start, end; };
    const Case cases[] = {
        { juce::var(), 0.0, 1.0 },      // no unit
        { 2, juce::var(), 1.0 },        // no start
        { 2, -0.5, 1.0 },
        { -1, 0.0, 1.0 },
        { 9, 0.0, 1.0 },                // no such unit
        { 3, 0.0, 1.0 },                // an empty unit
        { 2, 0.3, 0.3 },                // nothing between
    };

    // setKeys rewrites the three keys in each round, so no case inherits a value from the one
    // before. A full region of unit 2 taken by mistake would show as length 1000, not 500.
    for (const auto& c : cases)
    {
        setKeys (4, c.unitNumber, c.start, c.end);
        engine.loadTrackSample (4);
        EXPECT_EQ (engine.getSampler().getGridSound (4)->getLength(), 500) << c.unitNumber.toString();
    }

    engine.loadTrackSample (-1);
    engine.loadTrackSample (16);
    // Asking for track 5 is just a way to reach the node that holds the tracks. Once its children
    // are gone, loading finds no keys and track 4 keeps its sound.
    trackTree (5).getParent().removeAllChildren (nullptr);
    engine.loadAllTrackSamples();
    EXPECT_EQ (engine.getSampler().getGridSound (4)->getLength(), 500);
}

TEST_F (GridEngine, ProcessLeavesTheBlockAndPrepareResetsTheSequencer)
{
    juce::AudioBuffer<float> buffer (2, 64);
    for (int i = 0; i < 64; ++i)
        buffer.setSample (0, i, (float) i);
    const auto before = buffer;

    juce::dsp::AudioBlock<float> block (buffer);
    engine.process (juce::dsp::ProcessContextReplacing<float> (block));
    for (int i = 0; i < 64; ++i)
        EXPECT_EQ (buffer.getSample (0, i), before.getSample (0, i));

    // Read after a process call, the sequencer still stands before its first step, with step 0
    // next and a restart pending. Its work block has the 128 samples given to prepare, although
    // the block handed to the engine's constructor was empty.
    const auto& sequencer = engine.getSequencer();
    EXPECT_EQ (sequencer.getCurrentStep(), -1);
    EXPECT_EQ (sequencer.getNextStep(), 0);
    EXPECT_EQ (sequencer.getLastStep(), -1);
    EXPECT_TRUE (sequencer.isRestartPending());
    EXPECT_EQ (sequencer.getWorkBlock().getNumSamples(), 128);
    EXPECT_EQ (sequencer.getClock().getSampleRate(), 48000.0f);
    EXPECT_EQ (sequencer.getClock().getPhase(), 0.0f);

    for (int k = 0; k < 16; ++k)
        EXPECT_EQ (engine.getSampler().getGridVoice (k)->getSpec().sampleRate, 48000.0);
}

TEST (GridEngineInProcessor, TheMainEngineHandsTheGridItsBlocksAndUnits)
{
    TembrixAudioProcessor processor;
    auto& main = *processor.mainEngine;
    main.prepare ({ 48000.0, 128, 2 });

    auto& sampler = main.gridEngine.getSampler();
    const auto& scratch = main.gridEngine.getScratchBlock();
    ASSERT_EQ (scratch.getNumChannels(), 6u);
    EXPECT_EQ (scratch.getNumSamples(), 128u);

    for (int k = 0; k < 16; ++k)
    {
        auto* voice = sampler.getGridVoice (k);
        // Equal pointers show that the voices share one scratch buffer instead of holding copies.
        EXPECT_EQ (voice->getSendBlock().getChannelPointer (0), scratch.getChannelPointer (0)) << k;
        EXPECT_EQ (voice->getSharedWorkBlock().getNumChannels(), 2u) << k;
        EXPECT_EQ (voice->getSharedWorkBlock().getNumSamples(), 128u) << k;
    }

    juce::AudioBuffer<float> unit (1, 300);
    Tembrix_MainEngine::UnitBlocks blocks;
    // Only slot 6 is filled; slot 5 keeps its empty block, which the sampler must report as a unit
    // of no samples.
    blocks[6] = juce::dsp::AudioBlock<float> (unit);
    main.setUnitTable (blocks);
    EXPECT_EQ (sampler.getUnitView (6).getNumSamples(), 300u);
    EXPECT_EQ (sampler.getUnitView (5).getNumSamples(), 0u);
}
