/*
 * Tests the two effects that capture a passage of input and then loop it, backwards or forwards.
 * The audio passes through while the capture fills, then crossfades to the loop, and returns when
 * the gate goes off. Tests build engines with preparedEngine, start them with playInputs, and
 * rebuild the expected loop from the input or measure pitch and level. The static knob maps for
 * speed, mix and tone are checked separately, and durationFor is also used to work out where the
 * capture ends.
 */
#include "effects/FxEngineTestHelpers.h"
#include "dsp/SignalTestHelpers.h"

#include "dsp/ExpTaper.h"
#include "effects/KelReverseRepeatEngines.h"

#include <memory>

namespace
{
constexpr int reverseRepeatBlockSize = 256;

KelFxBlockInputs playInputs (bool on, float bpm = 120.0f)
{
    auto in = fxtest::inputs (on);
    in.hostTempo = bpm;
    // The reciprocal uses the same 5 BPM floor as real block inputs, so a bpm of 0 gives 0.2.
    in.hostTempoRecip5 = 1.0f / juce::jmax (bpm, 5.0f);
    in.values.p0 = 0.3f;    // duration
    in.values.p1 = 0.5f;    // recorded speed
    in.values.p2 = 0.5f;    // unity gain
    in.values.p3 = 0.5f;    // tone open
    in.values.mix = 1.0f;
    return in;
}

template <typename Engine>
std::unique_ptr<Engine> preparedEngine (double rate, float bpm = 120.0f)
{
    auto engine = std::make_unique<Engine> (0);
    // The inputs go in before prepare, with the gate off, so the engine is prepared with the
    // requested tempo and no capture starts before the test's first block.
    engine->setBlockInputs (playInputs (false, bpm));
    engine->prepare (fxtest::stereoSpec (rate, reverseRepeatBlockSize));
    return engine;
}

// A tone gliding from 600 Hz to 1500 Hz: played forwards its pitch rises,
// reversed it falls.
juce::AudioBuffer<float> chirp (int numSamples, double rate, double sweepSeconds)
{
    juce::AudioBuffer<float> buffer (2, numSamples);
    double phase = 0.0;

    for (int i = 0; i < numSamples; ++i)
    {
        // The position in the sweep wraps to 0 after sweepSeconds. Phase is summed from the
        // momentary frequency instead of being computed from time, so it stays continuous when the
        // pitch falls back to 600 Hz.
        const auto t = std::fmod (i / rate, sweepSeconds) / sweepSeconds;
        phase += juce::MathConstants<double>::twoPi * (600.0 + 900.0 * t) / rate;

        for (int ch = 0; ch < 2; ++ch)
            buffer.setSample (ch, i, 0.5f * (float) std::sin (phase));
    }

    return buffer;
}

// How far the rendered loop is from the passage played in the given order
// under its raised-cosine window, relative to the loop's own level, over one
// pass starting `skip` samples after playback began.
template <typename Engine>
double loopError (double rate, bool expectReversed)
{
    auto engine = preparedEngine<Engine> (rate);
    const auto in = playInputs (true);
    const auto duration = engine->durationFor (in.values, in.hostTempoRecip5);
    // Very short durations still capture shortestCapture samples, so the expected length needs the
    // same floor as the engine.
    const int length = juce::jmax ((int) (duration * (float) rate), KelCaptureEngine::shortestCapture);

    // One sweep per duration gives the passage a pitch that only rises. Four lengths leave room
    // for the capture, the skipped start and a full pass of the loop.
    const auto input = chirp (length * 4, rate, duration);
    auto output = input;
    fxtest::run (*engine, output, in, reverseRepeatBlockSize);
    EXPECT_EQ (engine->getPassageLength (0), length);

    const auto increment = (double) (1.0f / duration / (float) rate);
    // A tenth of a second is well past the ten-millisecond crossfade, which would otherwise mix
    // input into the comparison.
    const int skip = (int) (rate * 0.1);
    double errorSum = 0.0, levelSum = 0.0;

    for (int t = length + skip; t < 2 * length + skip; ++t)
    {
        // Playback starts at t = length, and its first sample has already advanced by one
        // increment, hence the + 1. Without it the expected loop would be a sample behind.
        const auto phase = std::fmod ((t - length + 1) * increment, 1.0);
        const auto position = (int) std::lround (phase * length) % length;
        // Reading backwards mirrors the position: in a passage of 1000 samples, position 1 reads
        // sample 999. Position 0 stays at 0, because 1000 would lie outside the passage.
        const auto source = expectReversed ? (position == 0 ? 0 : length - position) : position;
        // The window is 0 at phase 0 and 1 at phase 0.5, so the loop fades to silence at the seam
        // where the passage's ends meet.
        const auto window = (1.0 - std::cos (juce::MathConstants<double>::twoPi * phase)) * 0.5;
        const auto expected = window * input.getSample (0, source);
        const auto actual = (double) output.getSample (0, t);
        errorSum += (actual - expected) * (actual - expected);
        levelSum += actual * actual;
    }

    // The floor keeps the division defined when the output is silent. Silence then yields a very
    // large error and cannot pass as a match.
    return std::sqrt (errorSum / juce::jmax (levelSum, 1.0e-12));
}
} // namespace

TEST (KelCaptureEngine, SpeedTable)
{
    struct Case { float knob, speed; };
    // Two straight lines meet at 0.5: 0.25 + 1.5 * knob below it, and 1 + 6 * (knob - 0.5) above,
    // so 0.75 gives 2.5. Knobs outside 0 to 1 are held to the ends.
    const Case cases[] = { { -1.0f, 0.25f }, { 0.0f, 0.25f }, { 0.25f, 0.625f }, { 0.5f, 1.0f },
                           { 0.75f, 2.5f }, { 1.0f, 4.0f }, { 2.0f, 4.0f } };

    for (auto c : cases)
        EXPECT_FLOAT_EQ (KelCaptureEngine::speedFor (c.knob), c.speed) << c.knob;
}

TEST (KelCaptureEngine, DurationTable)
{
    struct Case { float knob; bool sync; float bpm; float seconds; };
    const Case cases[] = {
        { 0.0f, false, 120.0f, 0.005f },
        { 1.0f, false, 120.0f, expCurve20 (0.999999f) * 0.995f + 0.005f },
        { 0.5f, false, 120.0f, expCurve20 (0.5f) * 0.995f + 0.005f },
        { 1.0f, true, 120.0f, 2.0f },
        { 1.0f, true, 60.0f, 4.0f },
        { 1.0f, true, 30.0f, 5.0f },     // 8 s, limited to the buffers' span
        { 0.5f, true, 120.0f, 0.125f },  // index 9: a dotted 1/16... 1/8 triplet at 120 BPM
    };

    for (auto c : cases)
    {
        auto engine = preparedEngine<KelRepeatEngine> (44100.0, c.bpm);
        KelFxSlotValues values;
        values.p0 = c.knob;
        values.flags[0] = c.sync;
        // The synced case at knob 0.5 takes its expected time from the tempo, 20.00001 / 120 =
        // 0.1667 s, in place of the table's seconds.
        const auto expected = c.sync && c.knob == 0.5f ? 20.00001f / c.bpm : c.seconds;
        EXPECT_NEAR (engine->durationFor (values, 1.0f / c.bpm), expected, 0.001f) << c.knob << " " << c.sync << " " << c.bpm;
    }
}

TEST (KelCaptureEngine, MixAndToneTables)
{
    EXPECT_FLOAT_EQ (KelCaptureEngine::wetProportionFor (0.0f), 0.0000001f);
    EXPECT_FLOAT_EQ (KelCaptureEngine::wetProportionFor (1.0f), 0.9999999f);
    // The proportion is the knob to the power 2.1, and 0.72 is used because it gives nearly equal
    // halves: 0.72^2.1 = 0.5017.
    EXPECT_NEAR (KelCaptureEngine::wetProportionFor (0.72f), 0.5017f, 0.0005f);

    struct Case { float tone; double lowPass, highPass; };

    // Only one filter moves in each half of the knob, on a geometric scale. At 0.25 the low-pass
    // is 50 * sqrt (400) = 1000 Hz; at 0.75 the high-pass is 20 * sqrt (250) = 316.23 Hz.
    for (auto c : { Case { 0.0f, 50.0, 20.0 }, Case { 0.25f, 1000.0, 20.0 }, Case { 0.5f, 20000.0, 20.0 },
                    Case { 0.75f, 20000.0, 316.23 }, Case { 1.0f, 20000.0, 5000.0 } })
    {
        const auto [lowPass, highPass] = KelCaptureEngine::toneCutoffsFor (c.tone);
        EXPECT_NEAR (lowPass, c.lowPass, c.lowPass * 1.0e-4) << c.tone;
        EXPECT_NEAR (highPass, c.highPass, c.highPass * 1.0e-4) << c.tone;
    }
}

TEST (KelCaptureEngine, ReverseLoopsThePassageBackwardsAndRepeatForwards)
{
    for (auto rate : { 44100.0, 48000.0 })
    {
        // Each engine is measured against both orders. The wrong order must miss by a wide margin,
        // which proves that the error measure can tell the directions apart.
        EXPECT_LT (loopError<KelReverseEngine> (rate, true), 0.1) << rate;
        EXPECT_GT (loopError<KelReverseEngine> (rate, false), 0.5) << rate;
        EXPECT_LT (loopError<KelRepeatEngine> (rate, false), 0.1) << rate;
        EXPECT_GT (loopError<KelRepeatEngine> (rate, true), 0.5) << rate;
    }
}

TEST (KelCaptureEngine, InputPassesUntilTheCaptureCompletesThenCrossfadesInTenMilliseconds)
{
    for (auto rate : { 44100.0, 96000.0 })
    {
        auto engine = preparedEngine<KelReverseEngine> (rate);
        auto in = playInputs (true);
        in.values.p2 = 0.0f;   // the loop silent, so only the input's share is heard

        const auto duration = engine->durationFor (in.values, in.hostTempoRecip5);
        const int length = (int) (duration * (float) rate);
        auto buffer = fxtest::noise (length * 2, 9);
        const auto original = buffer;
        fxtest::run (*engine, buffer, in, reverseRepeatBlockSize);

        // The crossfade may begin at the start of the block that holds the last captured sample.
        // For a length of 10000 that is 9999 / 256 = 39 whole blocks, or sample 9984; before it
        // the input must be untouched.
        const int completionBlockStart = (length - 1) / reverseRepeatBlockSize * reverseRepeatBlockSize;

        for (int i = 0; i < completionBlockStart; ++i)
            ASSERT_NEAR (buffer.getSample (0, i), original.getSample (0, i), 1.0e-3f) << rate << " sample " << i;

        const int faded = completionBlockStart + (int) (rate * 0.01);
        EXPECT_LT (buffer.getMagnitude (0, faded, buffer.getNumSamples() - faded), 2.0e-3f) << rate;
        EXPECT_TRUE (engine->isPlaying (0) || engine->isPlaying (1));
    }
}

TEST (KelCaptureEngine, PartialMixRaisesTheInputBeforeTheCaptureCompletes)
{
    // Both halves of the mix carry the input until the passage is ready:
    // sqrt (1 - w) + sqrt (w), 1.41 at w = 0.5.
    const auto rate = 44100.0;
    auto engine = preparedEngine<KelRepeatEngine> (rate);
    auto in = playInputs (true);
    // The longest unsynced duration outlasts the half-second buffer, so the capture is still
    // filling at 0.3 s, where the level is read.
    in.values.p0 = 1.0f;
    in.values.mix = 0.72f;

    auto buffer = fxtest::constant ((int) (rate * 0.5), 0.5f);
    fxtest::run (*engine, buffer, in, reverseRepeatBlockSize);

    const auto w = KelCaptureEngine::wetProportionFor (0.72f);
    EXPECT_NEAR (buffer.getSample (0, (int) (rate * 0.3)), 0.5f * (std::sqrt (1.0f - w) + std::sqrt (w)), 1.0e-3f);
    EXPECT_NEAR (buffer.getSample (0, (int) (rate * 0.3)), 0.5f * 1.41421f, 1.0e-3f);
}

TEST (KelCaptureEngine, SpeedKnobSetsThePlaybackPitch)
{
    struct Case { float knob; float durationKnob; double expectedHz; };
    const auto rate = 44100.0;
    const auto shortest = KelCaptureEngine::shortestCapture / (0.005 * rate);   // 4.64: 1024 samples in 5 ms

    // Speeds 1, 4 and 0.25 scale the 1000 Hz tone directly. In the last case the capture is
    // floored at 1024 samples but played in 5 ms, which raises the pitch to about 4644 Hz even at
    // speed 1.
    for (auto c : { Case { 0.5f, 0.3f, 1000.0 }, Case { 1.0f, 0.3f, 4000.0 }, Case { 0.0f, 0.3f, 250.0 },
                    Case { 0.5f, 0.0f, 1000.0 * shortest } })
    {
        auto engine = preparedEngine<KelRepeatEngine> (rate);
        auto in = playInputs (true);
        in.values.p0 = c.durationKnob;
        in.values.p1 = c.knob;

        auto buffer = signaltest::sine ((int) rate * 2, 1000.0, rate);
        fxtest::run (*engine, buffer, in, reverseRepeatBlockSize);

        // Counting begins after one second, when the loop is playing, and covers one second. A
        // sine crosses zero twice per cycle, so half the count is the frequency in Hz.
        const auto start = (int) rate;
        const auto crossings = signaltest::zeroCrossings (buffer.getReadPointer (0, start), (int) rate);
        // The window's zeros at every seam add a few crossings of their own.
        EXPECT_NEAR (crossings / 2.0, c.expectedHz, c.expectedHz * 0.08) << c.knob << " " << c.durationKnob;
    }
}

TEST (KelCaptureEngine, SwitchingOffBringsTheInputBackAndStopsTheVoices)
{
    for (auto rate : { 44100.0, 48000.0 })
    {
        auto engine = preparedEngine<KelReverseEngine> (rate);
        auto playing = fxtest::noise ((int) rate / 2, 2);
        fxtest::run (*engine, playing, playInputs (true), reverseRepeatBlockSize);
        // Without a running voice the checks after switching off would pass trivially, so playback
        // is confirmed first.
        ASSERT_TRUE (engine->isPlaying (engine->getCurrentVoice()));

        auto returning = fxtest::noise ((int) rate / 5, 3);
        const auto original = returning;
        fxtest::run (*engine, returning, playInputs (false), reverseRepeatBlockSize);

        const auto w = KelCaptureEngine::wetProportionFor (1.0f);
        // Even at full mix the dry share is not quite zero, so the returned input is louder by
        // about 0.0003. The tolerance of 1.0e-5 is tighter than that, so the factor has to be
        // included.
        const auto level = std::sqrt (1.0f - w) + std::sqrt (w);

        // Leaves out the ten-millisecond return plus one block; at 48000 Hz that is 480 + 256 =
        // 736 samples.
        for (int i = (int) (rate * 0.01) + reverseRepeatBlockSize; i < returning.getNumSamples(); ++i)
            ASSERT_NEAR (returning.getSample (1, i), original.getSample (1, i) * level, 1.0e-5f) << rate;

        EXPECT_FALSE (engine->isPlaying (0));
        EXPECT_FALSE (engine->isPlaying (1));
        EXPECT_FALSE (engine->isCapturing (0));
    }
}

TEST (KelCaptureEngine, GateOffsetIsIgnored)
{
    // The capture starts at the block start whatever sample the gate names.
    juce::AudioBuffer<float> outputs[2];

    for (int k = 0; k < 2; ++k)
    {
        auto engine = preparedEngine<KelRepeatEngine> (44100.0);
        auto in = playInputs (true);
        in.gate.sampleOffset = k == 0 ? 0 : 100;
        outputs[k] = fxtest::noise (44100, 1);
        fxtest::run (*engine, outputs[k], in, reverseRepeatBlockSize);
    }

    // Equality is exact: the two renders use the same noise and settings, so an offset of 100 that
    // had any effect would show as a difference.
    for (int i = 0; i < outputs[0].getNumSamples(); ++i)
        ASSERT_EQ (outputs[0].getSample (0, i), outputs[1].getSample (0, i));
}

TEST (KelCaptureEngine, StaysFiniteAtExtremeSettings)
{
    fxtest::expectFiniteForAllKnobSettings ([] { return std::make_unique<KelReverseEngine> (0); }, 20.0f);
    fxtest::expectFiniteForAllKnobSettings ([] { return std::make_unique<KelRepeatEngine> (1); }, 20.0f);
}
