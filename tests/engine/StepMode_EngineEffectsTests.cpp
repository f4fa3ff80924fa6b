/*
 * Renders 512-sample blocks through the main engine to check that prepare builds the engine of a
 * slot's type, and that a transport start restarts a free-running modulation. A test first writes
 * pattern 0's slot record, then calls start, which sets the slot types, prepares offline and
 * renders a warm-up. From then on each block goes through render, which syncs to a host position
 * before it processes the buffer in place.
 */
#include "engine/EngineTestHelpers.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using namespace enginetest;

// The step engine's block with the step-effect slots in it, driven through
// the main engine as the processor drives it.
struct StepEngineEffects : ::testing::Test, MainEngineFixture
{
    StepPatternTable& table = md.stepMode.patternTable;
    // An entry is a bus's first channel in the buffer, -1 a disabled bus; here only the main pair
    // on channels 0 and 1 exists.
    Tembrix_MainEngine::BusOffsets busOffsets { { 0, -1, -1, -1, -1, -1, -1, -1 } };
    juce::MidiBuffer midi;

    void slotOnEveryStep (int slot)
    {
        auto& record = table.slots[(size_t) slot][0];
        for (auto& on : record.stepOn)
            on = true;
        // The gate is set by hand as well as the steps, because the echo test renders with the
        // transport stopped.
        md.fxSlotGate[(size_t) slot].on = true;
        md.fxSlotGate[(size_t) slot].sampleOffset = 0;
    }

    void start (std::array<int, 4> types)
    {
        // Types go in before prepare, which builds their engines; set later, they would need a
        // swap with its fades.
        for (int k = 0; k < 4; ++k)
            table.setSlotType (k, types[(size_t) k]);

        engine.setNonRealtime (true);
        prepare (48000.0, 512);

        // Past the step engine's start-up silence.
        juce::AudioBuffer<float> silence (2, 512);
        for (int i = 0; i < 60; ++i)
        {
            silence.clear();
            render (silence, stopped());
        }
    }

    void render (juce::AudioBuffer<float>& buffer, const Position& position)
    {
        bool keepPlaying = true;
        engine.syncToHost (position, -1, buffer.getNumSamples(), keepPlaying);
        engine.processBlock (buffer, busOffsets, midi, keepPlaying);
    }

    // Plays from the song's start with a steady 0.5 on the main pair.
    std::vector<float> playFromStart (int numBlocks)
    {
        std::vector<float> out;
        juce::AudioBuffer<float> buffer (2, 512);

        for (int b = 0; b < numBlocks; ++b)
        {
            // Rendering overwrites the buffer, so without this refill a block would process the
            // previous block's output.
            for (int ch = 0; ch < 2; ++ch)
                juce::FloatVectorOperations::fill (buffer.getWritePointer (ch), 0.5f, 512);
            render (buffer, playingAt (b * 512 * beatsPerSample (120.0)));
            out.insert (out.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + 512);
        }

        return out;
    }
};

TEST_F (StepEngineEffects, TheSlotsRunOnTheMainPairWithTheirEnginesBuiltByPrepare)
{
    // A 30 ms echo, fully wet, nothing fed back.
    auto& record = table.slots[0][0];
    record.p[0] = 0.0f;
    record.p[2] = 0.0f;
    record.mix = 1.0f;
    slotOnEveryStep (0);

    start ({ 2, 1, 1, 1 });
    EXPECT_EQ (engine.getStepEngine().getStepFx().slot (0).getEngineType(), 2);

    juce::AudioBuffer<float> buffer (2, 512);
    std::vector<float> out;
    for (int b = 0; b < 8; ++b)
    {
        buffer.clear();
        if (b == 0)
            buffer.setSample (0, 0, 1.0f);
        render (buffer, stopped());
        out.insert (out.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + 512);
    }

    int loudest = 0;
    // The strict comparison keeps the earliest of equally loud samples.
    for (int i = 0; i < (int) out.size(); ++i)
        if (std::abs (out[(size_t) i]) > std::abs (out[(size_t) loudest]))
            loudest = i;

    // 0.0301343 * 48000 = 1446.4, which falls in the third block, at its sample 422.
    EXPECT_NEAR (loudest, 1446, 3) << "0.0301343 s at 48 kHz";
    EXPECT_LT (std::abs (out[0]), 0.01f) << "the slot's effect is fully wet";
}

TEST_F (StepEngineEffects, EveryTransportStartReplaysTheSameModulation)
{
    // A free-running tremolo at full depth.
    auto& record = table.slots[0][0];
    record.p[0] = 0.7f;
    record.p[1] = 1.0f;
    record.p[2] = 0.0f;
    record.p[3] = 0.5f;
    record.mix = 1.0f;
    slotOnEveryStep (0);

    start ({ 6, 1, 1, 1 });

    const auto first = playFromStart (24);

    // Ten stopped blocks make the second run a new transport start rather than a jump within one
    // playback.
    juce::AudioBuffer<float> buffer (2, 512);
    for (int b = 0; b < 10; ++b)
    {
        buffer.clear();
        render (buffer, stopped());
    }

    const auto second = playFromStart (24);

    // A flat output would match itself in both runs, so the level must be seen to move first.
    const auto range = std::minmax_element (first.begin(), first.end());
    ASSERT_GT (*range.second - *range.first, 0.1f) << "the tremolo moves the level";

    for (size_t i = 0; i < first.size(); ++i)
        ASSERT_NEAR (second[i], first[i], 1.0e-5f) << "sample " << i;
}
} // namespace
