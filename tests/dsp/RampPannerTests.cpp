/*
 * Checks the panner's gain rules as plain numbers, then sends constant or noise buffers through it
 * to see those gains applied. A constant input makes the output a direct reading of the gain at
 * each sample. The flag of setPan decides between a ramp (true) and an immediate change (false),
 * and prepare leaves the panner at the centre. Layouts other than stereo output and bypassed
 * contexts must leave the samples as they were.
 */
#include "effects/FxEngineTestHelpers.h"

#include "dsp/RampPanner.h"

#include <gtest/gtest.h>

#include <cmath>

TEST (RampPanner, RuleGains)
{
    struct Case { int rule; float pan; float left, right; };
    // The centre rows give 1 on both sides, so a centred pan does not change the level, and most
    // rules make up for that with more than 1 towards an edge. Rule 5 at pan 0.5 has a position of
    // 0.75 and gives sqrt(2 * 0.25) = 0.70711 and sqrt(2 * 0.75) = 1.22474. Rule 9 pins down the
    // result for an unknown number.
    const Case cases[] = {
        { 1, -1.0f, 1.0f, 0.0f },
        { 1, 0.0f, 1.0f, 1.0f },
        { 1, 0.5f, 0.5f, 1.0f },
        { 0, -1.0f, 2.0f, 0.0f },
        { 0, 0.0f, 1.0f, 1.0f },
        { 2, 0.0f, 1.0f, 1.0f },
        { 2, -1.0f, 1.41421f, 0.0f },
        { 3, 0.0f, 1.0f, 1.0f },
        { 3, 1.0f, 0.0f, 1.68179f },
        { 4, 0.0f, 1.0f, 1.0f },
        { 4, 1.0f, 0.0f, 2.0f },
        { 5, 0.0f, 1.0f, 1.0f },
        { 5, 0.5f, 0.70711f, 1.22474f },
        { 6, 0.0f, 1.0f, 1.0f },
        { 9, -1.0f, 1.0f, 0.0f },
        { 1, -3.0f, 1.0f, 0.0f },   // beyond the edge counts as the edge
    };

    for (auto c : cases)
    {
        const auto [left, right] = RampPanner::gainsFor (c.rule, c.pan);
        EXPECT_NEAR (left, c.left, 1.0e-4f) << "rule " << c.rule << " pan " << c.pan;
        EXPECT_NEAR (right, c.right, 1.0e-4f) << "rule " << c.rule << " pan " << c.pan;
    }
}

TEST (RampPanner, MonoInputIsSpreadToBothChannelsWithTheGains)
{
    RampPanner panner;
    panner.prepare (48000.0);
    panner.setPan (0.5f, false);

    const auto in = fxtest::constant (32, 0.8f, 1);
    juce::AudioBuffer<float> out (2, 32);
    juce::dsp::AudioBlock<const float> inBlock (in);
    juce::dsp::AudioBlock<float> outBlock (out);
    panner.process (juce::dsp::ProcessContextNonReplacing<float> (inBlock, outBlock));

    // With no rule set, pan 0.5 halves the left and keeps the right, as rule 1 does: 0.8 * 0.5 =
    // 0.4.
    EXPECT_FLOAT_EQ (out.getSample (0, 31), 0.4f);
    EXPECT_FLOAT_EQ (out.getSample (1, 31), 0.8f);
}

TEST (RampPanner, PanChangesRampOverTheRampTime)
{
    struct Case { double rate; int expectedSteps; };
    // Both counts are 0.03 s of samples: 0.03 * 44100 = 1323 and 0.03 * 48000 = 1440.
    const Case cases[] = { { 44100.0, 1323 }, { 48000.0, 1440 } };

    for (auto c : cases)
    {
        RampPanner panner;
        panner.prepare (c.rate);
        panner.setPan (-1.0f, true);   // right gain 1 -> 0

        auto buffer = fxtest::constant (2048, 1.0f);
        juce::dsp::AudioBlock<float> block (buffer);
        panner.process (juce::dsp::ProcessContextReplacing<float> (block));

        int firstSilent = -1;

        for (int i = 0; i < 2048 && firstSilent < 0; ++i)
            if (buffer.getSample (1, i) <= 0.0f)
                firstSilent = i;

        EXPECT_EQ (firstSilent + 1, c.expectedSteps) << c.rate;
        EXPECT_FLOAT_EQ (buffer.getSample (0, 100), 1.0f);
    }
}

TEST (RampPanner, UnrampedUpdateThenRampedToTheSamePositionChangesNothing)
{
    RampPanner panner;
    panner.prepare (44100.0);
    panner.setPan (0.5f, false);
    // The ramped call must see that the target is already reached. Starting over from the centre
    // would put the left gain near 1 at sample 0 instead of 0.5.
    panner.setPan (0.5f, true);

    auto buffer = fxtest::constant (4, 1.0f);
    juce::dsp::AudioBlock<float> block (buffer);
    panner.process (juce::dsp::ProcessContextReplacing<float> (block));
    EXPECT_FLOAT_EQ (buffer.getSample (0, 0), 0.5f);
    EXPECT_FLOAT_EQ (buffer.getSample (1, 0), 1.0f);
}

TEST (RampPanner, OutputsOtherThanStereoPassUnchanged)
{
    RampPanner panner;
    panner.prepare (44100.0);
    // Fully left would silence the second channel, so a gain applied by mistake cannot go
    // unnoticed.
    panner.setPan (-1.0f, false);

    const auto input = fxtest::noise (16, 4, 3);
    auto buffer = input;
    juce::dsp::AudioBlock<float> block (buffer);
    panner.process (juce::dsp::ProcessContextReplacing<float> (block));

    for (int ch = 0; ch < 3; ++ch)
        for (int i = 0; i < 16; ++i)
            ASSERT_EQ (buffer.getSample (ch, i), input.getSample (ch, i));
}

TEST (RampPanner, BypassedContextOnlyCopies)
{
    RampPanner panner;
    panner.prepare (44100.0);
    panner.setPan (-1.0f, false);

    auto buffer = fxtest::constant (8, 1.0f);
    juce::dsp::AudioBlock<float> block (buffer);
    juce::dsp::ProcessContextReplacing<float> context (block);
    // The context is replacing, so input and output are the same memory and bypass has nothing to
    // do; processing would have turned the right channel to 0.
    context.isBypassed = true;
    panner.process (context);
    EXPECT_FLOAT_EQ (buffer.getSample (1, 7), 1.0f);
}
