/*
 * Tests the lo-fi effect from its stages up to the whole slot: the bit crusher and the
 * sample-and-hold stage are driven alone through processInPlace, then KelLofiEngine is run through
 * the shared effect helpers. Settings glide to their targets, so several tests feed silence first
 * or skip the opening samples before comparing. The checks look for properties of the output, such
 * as values on a step grid, runs of equal samples or exact zeros. The engine is also rendered at
 * several block sizes, which must all agree with a single whole-buffer render.
 */
#include "effects/FxEngineTestHelpers.h"

#include "effects/KelLofiEngine.h"
#include "dsp/LofiChain.h"

#include <memory>
#include <vector>

namespace
{
juce::dsp::ProcessSpec lofiSpecAt (double rate) { return fxtest::stereoSpec (rate); }

// Runs the processor over the buffer in consecutive blocks, overwriting the input. The final block
// is shortened by jmin when the length is not a multiple of blockSize, so no sample is missed or
// read past the end.
void processInPlace (juce::dsp::ProcessorBase& processor, juce::AudioBuffer<float>& buffer, int blockSize = 256)
{
    juce::dsp::AudioBlock<float> whole (buffer);

    for (int start = 0; start < buffer.getNumSamples(); start += blockSize)
    {
        auto block = whole.getSubBlock ((size_t) start, (size_t) juce::jmin (blockSize, buffer.getNumSamples() - start));
        processor.process (juce::dsp::ProcessContextReplacing<float> (block));
    }
}

juce::AudioBuffer<float> lofiSine (int numSamples, double rate, double hz, float amplitude)
{
    juce::AudioBuffer<float> buffer (2, numSamples);

    for (int i = 0; i < numSamples; ++i)
        for (int ch = 0; ch < 2; ++ch)
            buffer.setSample (ch, i, amplitude * (float) std::sin (juce::MathConstants<double>::twoPi * hz * i / rate));

    return buffer;
}

// A crusher with its bits ramp settled at `bits`.
std::unique_ptr<KelBitCrusher> crusherAt (float bits, int mode, double rate = 44100.0)
{
    auto crusher = std::make_unique<KelBitCrusher>();
    crusher->prepare (lofiSpecAt (rate));
    crusher->setMode (mode);
    crusher->setBits (bits);
    // Sixteen blocks of 64 zeros carry the ramp to its end without putting any signal into the
    // crusher. The mode and bits are set beforehand, so the warm-up runs with the settings under
    // test.
    auto warmUp = fxtest::constant (64 * 16, 0.0f);
    processInPlace (*crusher, warmUp, 64);
    return crusher;
}

// True when the value is a whole multiple of step, within one ten-thousandth of a step. For step
// 0.5, a value of 1.5 gives ratio 3 and passes; 0.75 gives 1.5, half a step away, and fails.
bool onGrid (float value, float step)
{
    const auto ratio = value / step;
    return std::abs (ratio - std::round (ratio)) < 1.0e-4f;
}
} // namespace

//==============================================================================
struct LevelCase { float bits, levels, step; };

TEST (KelBitCrusher, LevelTables)
{
    // The step is half the reciprocal of the level count: 1 / (2 * 1) = 0.5 at one end and 1 / (2
    // * 32768) = 1 / 65536 at the other.
    const LevelCase cases[] = { { 0.0f, 1.0f, 0.5f }, { 1.0f, 32768.0f, 1.0f / 65536.0f } };
    KelBitCrusher crusher;

    for (auto c : cases)
    {
        EXPECT_FLOAT_EQ (crusher.levelsFor (c.bits), c.levels) << "bits " << c.bits;
        EXPECT_FLOAT_EQ (crusher.stepFor (c.bits), c.step) << "bits " << c.bits;
    }
}

struct GridCase { int mode; float step; };

TEST (KelBitCrusher, BitZeroQuantisesToWholeOrHalfSteps)
{
    // Modes 0 and 1 land on whole numbers at this depth, while mode 2 also reaches the halves
    // between them.
    const GridCase cases[] = { { 0, 1.0f }, { 1, 1.0f }, { 2, 0.5f } };

    for (auto rate : { 44100.0, 96000.0 })
        for (auto c : cases)
        {
            auto crusher = crusherAt (0.0f, c.mode, rate);
            auto buffer = lofiSine (4096, rate, 220.0, 0.9f);
            processInPlace (*crusher, buffer);

            // Zero lies on every grid, so a silent output would pass the grid check. This flag
            // demands at least one sample away from zero.
            bool moved = false;

            for (int i = 0; i < buffer.getNumSamples(); ++i)
            {
                ASSERT_TRUE (onGrid (buffer.getSample (0, i), c.step)) << "mode " << c.mode << " sample " << i << " value " << buffer.getSample (0, i);
                moved = moved || buffer.getSample (0, i) != 0.0f;
            }

            EXPECT_TRUE (moved) << "mode " << c.mode;
        }
}

TEST (KelBitCrusher, BitOneLeavesTheSignalPracticallyUnchanged)
{
    for (int mode = 0; mode < 3; ++mode)
    {
        auto crusher = crusherAt (1.0f, mode);
        const auto input = lofiSine (4096, 44100.0, 440.0, 0.7f);
        auto buffer = input;
        processInPlace (*crusher, buffer);

        // Around the zero crossings the error-fed modes gate quiet input.
        for (int i = 0; i < buffer.getNumSamples(); ++i)
        {
            if (mode != 2 && std::abs (input.getSample (1, i)) < 0.01f)
                continue;

            // The tolerance is about six and a half of the 1 / 65536 steps, which leaves room for
            // dither and error feedback.
            ASSERT_NEAR (buffer.getSample (1, i), input.getSample (1, i), 1.0e-4f) << "mode " << mode << " sample " << i;
        }
    }
}

struct GateCase { int mode; float level; bool silenced; };

TEST (KelBitCrusher, QuietInputGatesInTheErrorFedModes)
{
    // The pairs bracket each gate: between 0.0049 and 0.006 for mode 0, and between 0.0089 and
    // 0.0095 for mode 1. Mode 2 lets through the same 0.0049 that mode 0 silences.
    const GateCase cases[] = { { 0, 0.0049f, true }, { 0, 0.006f, false }, { 1, 0.0089f, true },
                               { 1, 0.0095f, false }, { 2, 0.0049f, false } };

    for (auto c : cases)
    {
        // Full bit depth keeps rounding out of the result: 0.0049 is about 321 steps of 1 / 65536,
        // so an output of exact zero can only come from the gate.
        auto crusher = crusherAt (1.0f, c.mode);
        auto buffer = fxtest::constant (2048, c.level);
        processInPlace (*crusher, buffer);
        EXPECT_EQ (fxtest::peak (buffer) == 0.0f, c.silenced) << "mode " << c.mode << " level " << c.level;
    }
}

TEST (KelBitCrusher, DitherRepeatsFromReset)
{
    // Both crushers are new and go through the same warm-up, so their dither sequences stand at
    // the same point when the noise starts. The comparison is exact, hence any difference in state
    // would show.
    auto first = crusherAt (0.6f, 0);
    auto second = crusherAt (0.6f, 0);
    auto a = fxtest::noise (2048, 4);
    auto b = a;
    processInPlace (*first, a);
    processInPlace (*second, b);

    for (int i = 0; i < a.getNumSamples(); ++i)
        ASSERT_EQ (a.getSample (0, i), b.getSample (0, i)) << "sample " << i;
}

TEST (KelBitCrusher, SecondOrderModeStaysBoundedOnLoudInput)
{
    for (auto bits : { 0.0f, 0.3f })
    {
        auto crusher = crusherAt (bits, 1);
        auto buffer = fxtest::noise (44100, 6);
        // Four times the usual noise level pushes the error feedback hard. The peak limit of 40 is
        // there to catch a feedback loop that grows, not to describe the normal level.
        buffer.applyGain (4.0f);
        processInPlace (*crusher, buffer);
        EXPECT_TRUE (fxtest::allFinite (buffer));
        EXPECT_LT (fxtest::peak (buffer), 40.0f) << "bits " << bits;
    }
}

//==============================================================================
TEST (KelSrr, HoldRateEnds)
{
    // These two rates explain the run lengths tested below: 44100 / 100 = 441 samples per value,
    // and 44100 / (44100 - 44054) = 958.7 samples between repeats.
    EXPECT_EQ (KelSrr::holdRateFor (0.0f), 100);
    EXPECT_EQ (KelSrr::holdRateFor (1.0f), 44054);
}

// Lengths of the runs of equal samples on each channel, after the rate ramp
// has settled; the first and last runs are cut by the window and dropped.
std::vector<int> runLengths (double rate, float srPosition, int channel, int length)
{
    KelSrr srr;
    srr.prepare (lofiSpecAt (rate));
    srr.setRate (srPosition);
    auto warmUp = fxtest::constant ((int) rate / 10, 0.0f);
    processInPlace (srr, warmUp);

    juce::AudioBuffer<float> ramp (2, length);

    for (int i = 0; i < length; ++i)
    {
        // Both channels change at every sample, so equal neighbours in the output can only come
        // from holding. The slopes differ in sign and size, which keeps the channels
        // distinguishable, and whole numbers of this size are exact in float.
        ramp.setSample (0, i, (float) i);
        ramp.setSample (1, i, (float) -i * 3.0f);
    }

    processInPlace (srr, ramp);

    std::vector<int> runs;
    int run = 1;

    for (int i = 1; i < length; ++i)
    {
        if (ramp.getSample (channel, i) == ramp.getSample (channel, i - 1))
        {
            ++run;
            continue;
        }

        runs.push_back (run);
        run = 1;
    }

    // The first run began before the window and is removed here; the last is never pushed, since a
    // run is stored only when the value changes. The window must therefore contain at least one
    // change.
    runs.erase (runs.begin());
    return runs;
}

TEST (KelSrr, RateZeroHoldsEachValueFor441Samples)
{
    // The hold is 441 samples at both rates, so it is counted against 44100 and does not stretch
    // with the host rate.
    for (auto rate : { 44100.0, 48000.0 })
        for (int channel : { 0, 1 })
        {
            // Twelve periods contain 11 or 12 changes depending on where the first falls, so at
            // least 10 complete runs remain after the first is dropped.
            const auto runs = runLengths (rate, 0.0f, channel, 441 * 12);
            ASSERT_GE (runs.size(), 10u);

            for (auto r : runs)
                EXPECT_EQ (r, 441) << "rate " << rate << " channel " << channel;
        }
}

TEST (KelSrr, RateOneRepeatsASampleAbout958SamplesApart)
{
    const auto runs = runLengths (44100.0, 1.0f, 0, 20000);
    int sinceRepeat = 0;
    std::vector<int> gaps;

    for (auto r : runs)
    {
        // Adds up the samples since the last doubled one. A run of two closes the gap and starts a
        // new count; runs of one only lengthen it.
        sinceRepeat += r;

        if (r > 1)
        {
            gaps.push_back (sinceRepeat);
            sinceRepeat = 0;
        }

        EXPECT_LE (r, 2);
    }

    ASSERT_GE (gaps.size(), 10u);
    // The first gap is measured from the window's start and not from a repeat, so it may be short.
    gaps.erase (gaps.begin());

    for (auto gap : gaps)
        EXPECT_NEAR (gap, 958.7, 1.5);
}

TEST (KelSrr, ChannelsTakeNewValuesTogether)
{
    KelSrr srr;
    srr.prepare (lofiSpecAt (44100.0));
    srr.setRate (0.2f);
    auto buffer = fxtest::noise (8192, 3);
    processInPlace (srr, buffer);

    // Compares whether each channel changed, not its values: a held sample on one channel must be
    // a held sample on the other.
    for (int i = 1; i < buffer.getNumSamples(); ++i)
        ASSERT_EQ (buffer.getSample (0, i) == buffer.getSample (0, i - 1),
                   buffer.getSample (1, i) == buffer.getSample (1, i - 1)) << "sample " << i;
}

//==============================================================================
struct ModeCase { float position; int mode; };

TEST (KelLofiEngine, ModeKnobInThirds)
{
    // The switches lie slightly above exact thirds: 0.34 is still mode 0 and 0.345 is mode 1, then
    // 0.68 is mode 1 and 0.69 is mode 2.
    const ModeCase cases[] = { { 0.0f, 0 }, { 0.34f, 0 }, { 0.345f, 1 }, { 0.5f, 1 }, { 0.68f, 1 }, { 0.69f, 2 }, { 1.0f, 2 } };

    for (auto c : cases)
        EXPECT_EQ (KelLofiEngine::modeFor (c.position), c.mode) << "position " << c.position;
}

KelFxBlockInputs lofiInputs (float bit, float sr, float mode, float tone, float mix)
{
    auto in = fxtest::inputs (true);
    in.values.p0 = bit;
    in.values.p1 = sr;
    in.values.p2 = mode;
    in.values.p3 = tone;
    in.values.mix = mix;
    return in;
}

TEST (KelLofiEngine, MixZeroIsDryAndMixOneIsCrushed)
{
    for (auto rate : { 44100.0, 48000.0 })
    {
        KelLofiEngine engine (0);
        engine.prepare (lofiSpecAt (rate));
        const auto input = lofiSine (16384, rate, 220.0, 0.8f);
        auto dry = input;
        // Bit depth 0 makes any leak of the wet signal obvious, because the crushed sine sits on
        // whole steps. The first 8192 samples are left out of the check to let the settings
        // settle.
        fxtest::run (engine, dry, lofiInputs (0.0f, 1.0f, 0.0f, 0.5f, 0.0f), 256);

        for (int i = 8192; i < dry.getNumSamples(); ++i)
            ASSERT_NEAR (dry.getSample (0, i), input.getSample (0, i), 1.0e-6f) << "rate " << rate << " sample " << i;

        KelLofiEngine wetEngine (0);
        wetEngine.prepare (lofiSpecAt (rate));
        auto wet = input;
        fxtest::run (wetEngine, wet, lofiInputs (0.0f, 1.0f, 0.0f, 0.5f, 1.0f), 256);

        // The wet signal must still be on whole steps after the hold and the tone stage, so tone
        // 0.5 may not alter sample values.
        for (int i = 8192; i < wet.getNumSamples(); ++i)
            ASSERT_TRUE (onGrid (wet.getSample (0, i), 1.0f)) << "rate " << rate << " sample " << i;
    }
}

struct CrushCase { float bit, mode, tone; };

// At "Bit" 0 the output rests at zero between whole steps, and what the error
// feedback remembers through those rests decides where the next step falls;
// the tone and bit-depth glides run at the start. None of it may depend on
// how the host cuts its blocks.
TEST (KelLofiEngine, RendersAlikeAtEveryBlockSize)
{
    const CrushCase cases[] = { { 0.0f, 0.0f, 0.5f }, { 0.0f, 0.5f, 0.5f }, { 0.0f, 1.0f, 0.5f }, { 0.3f, 0.5f, 0.2f } };
    constexpr int length = 8192;
    auto input = fxtest::noise (length, 5);
    input.applyGain (0.3f);

    for (auto c : cases)
    {
        const auto render = [&] (int block)
        {
            KelLofiEngine engine (0);
            // Prepared for the full length, so that the reference can be rendered as one block.
            engine.prepare (fxtest::stereoSpec (44100.0, length));
            auto buffer = input;
            fxtest::run (engine, buffer, lofiInputs (c.bit, 1.0f, c.mode, c.tone, 1.0f), block);
            return buffer;
        };

        const auto reference = render (length);
        // A silent reference would match any silent render, so the comparison below needs an
        // audible one.
        ASSERT_GT (fxtest::peak (reference), 0.1f) << "bit " << c.bit << " mode " << c.mode;

        for (int block : { 1, 17, 64, 128, 512, 4096 })
        {
            const auto output = render (block);

            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < length; ++i)
                    ASSERT_NEAR (output.getSample (ch, i), reference.getSample (ch, i), 1.0e-6f)
                        << "bit " << c.bit << " mode " << c.mode << " block " << block << " channel " << ch << " sample " << i;
        }
    }
}

TEST (KelLofiEngine, StoredToneShapesTheFirstBlocks)
{
    KelLofiEngine engine (0);
    engine.prepare (lofiSpecAt (44100.0));
    auto buffer = fxtest::constant (256, 0.0f);
    fxtest::run (engine, buffer, lofiInputs (1.0f, 1.0f, 0.0f, 0.55f, 1.0f), 256);
    EXPECT_TRUE (engine.getTone().isHighPassOn());
    // Tone 0.55 is a tenth of the way through the upper half of the knob, (0.55 - 0.5) * 2 = 0.1.
    // The cutoff rises geometrically from 20 Hz, giving 20 * 75^0.1, about 30.8 Hz, after a single
    // block.
    EXPECT_NEAR (engine.getTone().getHighPassCutoff(), 20.0 * std::pow (75.0, 0.1), 0.01);
}

TEST (KelLofiEngine, FiniteForExtremeSettings)
{
    fxtest::expectFiniteForAllKnobSettings ([] { return std::make_unique<KelLofiEngine> (0); }, 40.0f);
}
