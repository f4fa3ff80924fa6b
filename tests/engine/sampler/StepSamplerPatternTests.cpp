#include "engine/EngineTestHelpers.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

using namespace enginetest;

namespace
{
// The whole step path: host clock, step clock, held notes, sampler, track
// levels and routing. Each track goes to its own bus, so every onset shows
// on which track it sounded.
struct StepSamplerPattern : ::testing::Test, MainEngineFixture
{
    static constexpr int samplesPerStep = 6000;   // a 1/16 at 120 BPM and 48 kHz
    juce::AudioBuffer<float> click { 2, 4800 };
    Tembrix_MainEngine::UnitBlocks units;

    StepSamplerPattern()
    {
        click.clear();
        click.setSample (0, 0, 1.0f);
        click.setSample (1, 0, 1.0f);

        for (auto& unit : units)
            unit = juce::dsp::AudioBlock<float> (click);

        prepare (48000.0, 512);
        engine.setNonRealtime (true);
        engine.setUnitBlocks (units);
    }

    // Renders with the host stopped until the step engine is ready, then
    // `length` samples playing from the start of the bar; returns the
    // playing part, all sixteen channels.
    juce::AudioBuffer<float> play (int length)
    {
        Tembrix_MainEngine::BusOffsets buses {};
        for (int k = 0; k < 8; ++k)
            buses[(size_t) k] = 2 * k;

        juce::AudioBuffer<float> block (16, blockSize), result (16, length);
        juce::MidiBuffer midi;

        for (int i = 0; i < 60; ++i)
        {
            block.clear();
            bool keep = true;
            engine.syncToHost (stopped(), -1, blockSize, keep);
            engine.processBlock (block, buses, midi, keep);
        }

        for (int start = 0; start < length; start += blockSize)
        {
            block.clear();
            bool keep = true;
            const double ppq = start * beatsPerSample (120.0);
            engine.syncToHost (playingAt (ppq), -1, blockSize, keep);
            engine.processBlock (block, buses, midi, keep);

            const int n = juce::jmin (blockSize, length - start);
            for (int ch = 0; ch < 16; ++ch)
                result.copyFrom (ch, start, block, ch, 0, n);
        }

        return result;
    }

    // Samples where a channel starts to sound after at least 1000 quiet ones.
    static std::vector<int> onsets (const juce::AudioBuffer<float>& audio, int channel)
    {
        std::vector<int> found;
        int lastLoud = -100000;

        for (int i = 0; i < audio.getNumSamples(); ++i)
        {
            if (std::abs (audio.getSample (channel, i)) > 1.0e-5f)
            {
                if (i - lastLoud > 1000)
                    found.push_back (i);
                lastLoud = i;
            }
        }

        return found;
    }
};

TEST_F (StepSamplerPattern, EachOnsetSoundsOnItsTrackAtItsStep)
{
    const std::map<int, std::vector<int>> pattern {
        { 0, { 0, 4, 8, 12 } }, { 1, { 2, 10 } }, { 2, { 1, 7, 15 } }, { 3, { 5 } }, { 4, { 3, 6, 9, 14 } }
    };

    for (const auto& [track, steps] : pattern)
    {
        md.stepMode.trackOutputs[(size_t) track] = track + 1;

        for (int step : steps)
            md.stepMode.samplerData.track (track, 0).steps[(size_t) step].set (1.0f, 0.0f, 1.0f, 0.0f, 0);
    }

    const auto audio = play (16 * samplesPerStep);

    for (const auto& [track, steps] : pattern)
    {
        for (int channel : { 2 * (track + 1), 2 * (track + 1) + 1 })
        {
            const auto found = onsets (audio, channel);
            ASSERT_EQ (found.size(), steps.size()) << "track " << track;

            // Within a third of a millisecond of the step's start: well inside
            // its step, and no later than the clock itself places it.
            for (size_t k = 0; k < steps.size(); ++k)
                EXPECT_NEAR (found[k], steps[k] * samplesPerStep, 16) << "track " << track << " step " << steps[k];
        }
    }

    // Nothing reaches "Main Out".
    EXPECT_TRUE (onsets (audio, 0).empty());
}

TEST_F (StepSamplerPattern, ReplacingAUnitSilencesTheVoicesPlayingItsOldAudio)
{
    juce::AudioBuffer<float> tone (2, 48000);
    for (int i = 0; i < tone.getNumSamples(); ++i)
        tone.setSample (0, i, 0.5f), tone.setSample (1, i, 0.5f);

    units[3] = juce::dsp::AudioBlock<float> (tone);
    engine.setUnitBlocks (units);
    md.stepMode.samplerData.track (0, 0).steps[0].set (1.0f, 0.0f, 1.0f, 0.0f, 3);

    const auto before = play (3000);
    ASSERT_GT (std::abs (before.getSample (0, 2999)), 0.1f);

    // The block loop hands over a new unit 3 on the audio thread: the note
    // reading the old buffer stops before the next sample rather than play
    // on into the new audio.
    juce::AudioBuffer<float> replacement (2, 48000);
    for (int i = 0; i < replacement.getNumSamples(); ++i)
        replacement.setSample (0, i, 0.25f), replacement.setSample (1, i, 0.25f);
    engine.setUnitBlock (3, juce::dsp::AudioBlock<float> (replacement));

    Tembrix_MainEngine::BusOffsets buses {};
    for (int k = 0; k < 8; ++k)
        buses[(size_t) k] = 2 * k;
    juce::AudioBuffer<float> block (16, blockSize);
    block.clear();
    bool keep = true;
    engine.syncToHost (playingAt (3000 * beatsPerSample (120.0)), -1, blockSize, keep);
    engine.processBlock (block, buses, {}, keep);

    EXPECT_EQ (block.getMagnitude (0, 0, blockSize), 0.0f);
    EXPECT_EQ (engine.getStepEngine().getSampler().getSamplerVoice (0)->isVoiceActive()
               || engine.getStepEngine().getSampler().getSamplerVoice (1)->isVoiceActive(), false);
}
} // namespace
