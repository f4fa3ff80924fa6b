/*
 * Checks how a single tone setting drives a high-pass and a low-pass filter, through the cutoffs
 * the pair reports and the levels of sines passed through it. Below the middle the low-pass
 * closes, above it the high-pass rises, and at the middle both can be off. Positions glide while
 * samples are processed, so most tests prepare the pair, set the tone and run silence before
 * reading anything. Two tests leave that step out on purpose, to look at the state before or
 * during the glide.
 */
#include "dsp/ToneTestSignals.h"

#include "dsp/ToneFilterPair.h"

#include <gtest/gtest.h>

namespace
{
juce::dsp::ProcessSpec toneFilterSpecAt (double rate) { return { rate, 256, 2 }; }

// Enough samples for both position ramps to arrive.
void settle (ToneFilterPair& tone, float value)
{
    // At 44100 the glide takes 17 samples, so one block of 256 is ample. Silence lets it finish
    // without putting signal into the filters.
    tone.setTone (value);
    juce::AudioBuffer<float> silence (2, 256);
    silence.clear();
    tone.process (juce::dsp::AudioBlock<float> (silence));
}

// Holds a reference, so the pair must outlive the returned function.
tonetest::BlockFn toneFn (ToneFilterPair& tone)
{
    return [&tone] (juce::dsp::AudioBlock<float>& block) { tone.process (block); };
}

// The first value is the low-pass top in Hz; the flag lets the high-pass switch off at its lowest
// position.
ToneFilterPair lofiTone() { return ToneFilterPair ({ 21000.0, true }); }
} // namespace

struct PositionCase { float tone, highPass, lowPass; };

TEST (ToneFilterPair, ToneSplitsIntoTwoPositions)
{
    const PositionCase cases[] = { { 0.0f, 0.0f, 0.0f }, { 0.25f, 0.0f, 0.5f }, { 0.5f, 0.0f, 1.0f },
                                   { 0.75f, 0.5f, 1.0f }, { 1.0f, 1.0f, 1.0f }, { 1.7f, 1.0f, 1.0f } };

    for (auto c : cases)
    {
        const auto [high, low] = ToneFilterPair::positionsForTone (c.tone);
        EXPECT_FLOAT_EQ (high, c.highPass) << "tone " << c.tone;
        EXPECT_FLOAT_EQ (low, c.lowPass) << "tone " << c.tone;
    }
}

struct CutoffCase { double rate; float tone; bool highOn, lowOn; double highHz, lowHz; };

TEST (ToneFilterPair, SettledToneGivesTheCutoffs)
{
    // Cutoffs rise exponentially with position. Tone 0.75 is high-pass position 0.5, giving 20 *
    // sqrt (75), about 173 Hz. Tone 0.4995 is low-pass position 0.999, just short of switching
    // off. At 32000 the low-pass top is limited to 0.49 * 32000 = 15680 Hz, hence the 156.8.
    const CutoffCase cases[] = {
        { 44100.0, 0.0f, false, true, 0.0, 100.0 },
        { 44100.0, 0.5f, false, false, 0.0, 0.0 },
        { 44100.0, 1.0f, true, false, 1500.0, 0.0 },
        { 44100.0, 0.75f, true, false, 20.0 * std::sqrt (75.0), 0.0 },
        { 44100.0, 0.4995f, false, true, 0.0, 100.0 * std::pow (210.0, 0.999) },
        { 32000.0, 0.4995f, false, true, 0.0, 100.0 * std::pow (156.8, 0.999) },
    };

    for (auto c : cases)
    {
        auto tone = lofiTone();
        tone.prepare (toneFilterSpecAt (c.rate));
        settle (tone, c.tone);
        EXPECT_EQ (tone.isHighPassOn(), c.highOn) << "tone " << c.tone;
        EXPECT_EQ (tone.isLowPassOn(), c.lowOn) << "tone " << c.tone;

        // A cutoff is compared just when its filter is on; the zeros in the other rows are
        // fillers.
        if (c.highOn)
        {
            EXPECT_NEAR (tone.getHighPassCutoff(), c.highHz, c.highHz * 1.0e-4) << "tone " << c.tone;
        }

        if (c.lowOn)
        {
            EXPECT_NEAR (tone.getLowPassCutoff(), c.lowHz, c.lowHz * 1.0e-3) << "rate " << c.rate << " tone " << c.tone;
        }
    }
}

TEST (ToneFilterPair, StoredSettingIsHeardWithoutTheKnobMoving)
{
    // 0.55 asks for the high-pass position the pair starts at, so the ramp
    // never runs; the filter must still be designed for it.
    for (auto rate : { 44100.0, 96000.0 })
    {
        auto tone = lofiTone();
        tone.prepare (toneFilterSpecAt (rate));
        tone.setTone (0.55f);
        ASSERT_TRUE (tone.isHighPassOn());
        // Tone 0.55 is position 0.1, so the cutoff is about 30.8 Hz. A first-order filter there
        // takes about 0.05 dB off 300 Hz, within the 0.1 dB allowed.
        EXPECT_NEAR (tone.getHighPassCutoff(), 20.0 * std::pow (75.0, 0.1), 0.01) << "rate " << rate;
        EXPECT_NEAR (tonetest::sineGainDb (toneFn (tone), rate, 300.0, 0.5f, 8192, 4096), 0.0, 0.1) << "rate " << rate;
    }
}

struct ResponseCase { float tone; double hz, expectedDb; };

TEST (ToneFilterPair, ResponseAtTheEnds)
{
    // First-order slopes: 3.01 dB down at the cutoff, about 20 dB down ten times beyond it, and
    // flat ten times inside it.
    const ResponseCase cases[] = {
        { 0.0f, 100.0, -3.01 }, { 0.0f, 1000.0, -20.0 }, { 0.0f, 10.0, 0.0 },
        { 1.0f, 1500.0, -3.01 }, { 1.0f, 150.0, -20.0 }, { 1.0f, 15000.0, 0.0 },
        { 0.5f, 50.0, 0.0 }, { 0.5f, 15000.0, 0.0 },
    };

    for (auto rate : { 44100.0, 48000.0 })
        for (auto c : cases)
        {
            auto tone = lofiTone();
            tone.prepare (toneFilterSpecAt (rate));
            settle (tone, c.tone);
            EXPECT_NEAR (tonetest::sineGainDb (toneFn (tone), rate, c.hz, 0.5f, (int) rate, (int) rate / 2), c.expectedDb, 0.1)
                << "rate " << rate << " tone " << c.tone << " at " << c.hz << " Hz";
        }
}

TEST (ToneFilterPair, HighPassThatNeverSwitchesOffRestsAtTwentyHertz)
{
    ToneFilterPair tone ({ 21000.0, false });
    tone.prepare (toneFilterSpecAt (44100.0));
    settle (tone, 0.5f);
    EXPECT_TRUE (tone.isHighPassOn());
    EXPECT_NEAR (tone.getHighPassCutoff(), 20.0, 1.0e-6);
    EXPECT_FALSE (tone.isLowPassOn());
}

TEST (ToneFilterPair, PositionsGlideOneStepPerSampleWhateverTheBlocks)
{
    // floor (17.64) gives 17 steps. The loop runs 16 samples, split for block size 5 as 5, 5, 5
    // and 1, and the cutoff must still be short of its end; the single sample after that must
    // bring it there.
    const auto steps = (int) std::floor (44100.0 * 0.0004);

    for (int block : { 1, 5, 256 })
    {
        auto tone = lofiTone();
        tone.prepare (toneFilterSpecAt (44100.0));
        tone.setTone (1.0f);

        juce::AudioBuffer<float> buffer (2, steps);
        buffer.clear();
        juce::dsp::AudioBlock<float> whole (buffer);

        for (int start = 0; start < steps - 1; start += block)
            tone.process (whole.getSubBlock ((size_t) start, (size_t) juce::jmin (block, steps - 1 - start)));

        EXPECT_LT (tone.getHighPassCutoff(), 1500.0) << "block " << block;
        tone.process (whole.getSubBlock ((size_t) steps - 1, 1));
        EXPECT_NEAR (tone.getHighPassCutoff(), 1500.0, 0.2) << "block " << block;
    }
}
