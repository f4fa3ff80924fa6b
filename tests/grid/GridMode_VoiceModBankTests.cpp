/*
 * Checks how a voice's modulation bank writes its sources into a buffer and reads them back as one
 * amount. The fixture shares its buffer with the bank, so the reading tests plant known samples
 * and need no rendering, while the last test renders and looks at which samples changed. Channel 0
 * holds one value per note for sources 1 to 4 in its first four samples; source 5 is read from
 * channel 1 and source 6 from channel 2, at a position within the block.
 */
#include "grid/GridMode_VoiceModBank.h"
#include "grid/GridTestHelpers.h"

#include <gtest/gtest.h>

namespace
{
using gridtest::modulate;

struct VoiceModBank : ::testing::Test
{
    VoiceModBank()
    {
        bank.prepare ({ 48000.0, 512, 1 });
        // JUCE leaves the samples of a new AudioBuffer undefined, so they are cleared before a
        // test reads any.
        buffer.clear();
        bank.setBuffer (juce::dsp::AudioBlock<float> (buffer));
    }

    // Source channel `ch` holds its sample index times `scale` plus `offset`.
    void fillChannel (int ch, float scale, float offset = 0.0f)
    {
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            buffer.setSample (ch, i, offset + scale * (float) i);
    }

    // Members are built in this order: md refers into model, and bank is built from md, so neither
    // may move above this line.
    gridtest::Model model;
    MasterData& md = model.md;
    GridMode_VoiceModBank bank { 5, md };
    juce::AudioBuffer<float> buffer { GridMode_VoiceModBank::numChannels, 512 };
};
} // namespace

TEST_F (VoiceModBank, EvaluationShapesDepthsSumsAndClamps)
{
    fillChannel (1, 0.0f, 0.5f);    // LFO 1 at 0.5
    fillChannel (2, 0.0f, 1.0f);    // LFO 2 at 1.0
    buffer.setSample (0, 3, -0.5f); // alternate

    struct Case { int source1; float depth1; int source2; float depth2; float amount; float tolerance; };
    // Each depth is shaped before it scales its source: 0.5 becomes 3 x 0.2031 - 2 x 0.1015 =
    // 0.406, and 0.406 x 0.5 gives 0.2031. Depths of 1 and -1 keep their size, and the sum of both
    // slots is clamped just short of 1 either way.
    const Case cases[] = {
        { 5, 1.0f, 0, 0.0f, 0.5f, 1.0e-6f },
        { 5, -1.0f, 0, 0.0f, -0.5f, 1.0e-6f },
        { 5, 0.5f, 0, 0.0f, 0.2031f, 5.0e-4f },      // (3 x^2.3 - 2 x^3.3) of 0.5, times 0.5
        { 6, 1.0f, 6, 1.0f, 0.9999999f, 0.0f },       // 2.0, clamped
        { 6, -1.0f, 6, -1.0f, -0.9999999f, 0.0f },
        { 4, 1.0f, 0, 0.0f, -0.5f, 1.0e-6f },         // alternate
        { 15, 1.0f, 0, 0.0f, 0.0f, 0.0f },            // no such source
        { -3, 1.0f, 99, 1.0f, 0.0f, 0.0f },
        { 5, 0.0f, 6, 1.0f, 1.0f - 1.0e-7f, 1.0e-6f },
    };

    for (auto c : cases)
    {
        ModulatedValue field;
        modulate (field, c.source1, c.depth1, c.source2, c.depth2);
        // A source number outside 1..14 does not mark the field inactive:
        // the evaluation itself reads it as none.
        field.modulated = true;
        EXPECT_NEAR (bank.evaluateModulation (field, 64, 0), c.amount, c.tolerance)
            << c.source1 << " " << c.depth1 << " " << c.source2 << " " << c.depth2;
    }
}

TEST_F (VoiceModBank, ReadsOneSampleOfTheBlockFromItsStart)
{
    fillChannel (1, 1.0f);
    ModulatedValue field;
    modulate (field, 5, 1.0f);

    struct Case { int n, start; float read; };
    // With each sample equal to its index, the result names the sample read: start + min (n - 1,
    // 128), held to 511. So 64 + 9 = 73, and 400 + 128 = 528 becomes 511.
    const Case cases[] = {
        { 1, 0, 0.0f },
        { 10, 0, 9.0f },
        { 129, 0, 128.0f },
        { 300, 0, 128.0f },       // never later than sample 128 of the block
        { 10, 64, 73.0f },        // a block rendered from sample 64
        { 300, 400, 511.0f },     // held inside the buffer
    };

    for (auto c : cases)
        EXPECT_EQ (bank.sourceValue (5, c.n, c.start), c.read) << c.n << " from " << c.start;

    EXPECT_EQ (bank.evaluateModulation (field, 0, 0), 0.0f) << "a block of no samples reads nothing";
    EXPECT_EQ (bank.sourceValue (5, 0, 10), 0.0f);

    // With the flag set this call would read sample 63 and clamp to nearly 1, so 0 shows that the
    // flag alone switches the field off.
    field.modulated = false;
    EXPECT_EQ (bank.evaluateModulation (field, 64, 0), 0.0f);
}

TEST_F (VoiceModBank, PerNoteSourcesReadTheirFourSamples)
{
    const float values[] = { 0.8f, 0.25f, -0.1f, 0.5f };
    for (int i = 0; i < 4; ++i)
        buffer.setSample (0, i, values[i]);

    // Length 200 and start 100 must have no effect: source n reads sample n - 1 of channel 0.
    for (int source = 1; source <= 4; ++source)
        EXPECT_EQ (bank.sourceValue (source, 200, 100), values[source - 1]) << source;
}

TEST_F (VoiceModBank, RendersEverySourceIntoItsChannelsFromTheBlockStart)
{
    auto& track = md.gridTracks[5];
    for (auto* source : { &track.lfo[0], &track.lfo[1], &track.sampleHold[0], &track.sampleHold[1] })
    {
        source->set ('a', 1.0f);
        source->set ('l', 1.0f);   // an LFO offset of +1 holds it at 1
    }
    track.lfo2d[0].set ('a', 1.0f);
    track.lfo2d[1].set ('a', 1.0f);
    track.envelope[0].set ('a', 1.0f);
    track.envelope[1].set ('a', 1.0f);

    constexpr float untouched = 7.0f;
    buffer.clear();
    for (int ch = 1; ch < GridMode_VoiceModBank::numChannels; ++ch)
        juce::FloatVectorOperations::fill (buffer.getWritePointer (ch), untouched, buffer.getNumSamples());

    bank.noteOn();
    EXPECT_TRUE (bank.isGateOn());
    EXPECT_EQ (bank.getEnvelope (0).getGenerator().getStage(), EnvelopeGenerator::attack);
    // The length comes first, then the start: 64 samples from 32 fill 32 to 95, so 31 and 96 must
    // keep the marker.
    bank.render (64, 32);

    for (int ch = 1; ch < GridMode_VoiceModBank::numChannels; ++ch)
    {
        EXPECT_EQ (buffer.getSample (ch, 31), untouched) << ch;
        EXPECT_NE (buffer.getSample (ch, 95), untouched) << ch;
        EXPECT_EQ (buffer.getSample (ch, 96), untouched) << ch;
    }

    EXPECT_EQ (buffer.getSample (1, 95), 1.0f);
    EXPECT_GT (buffer.getSample (9, 95), 0.0f);

    // Past the buffer nothing is written; a block of no samples writes nothing.
    bank.render (64, 512);
    bank.render (0, 0);
    EXPECT_EQ (buffer.getSample (1, 0), untouched);

    bank.noteOff();
    EXPECT_FALSE (bank.isGateOn());
    EXPECT_EQ (bank.getEnvelope (1).getGenerator().getStage(), EnvelopeGenerator::release);
}
