/*
 * Drives the delay engine with impulses and noise and checks where the echoes land, in which
 * channel, and how loud the loop can get. Two tests call the static knob maps directly; the others
 * prepare an engine, send a buffer through it in blocks of 256 and inspect that buffer afterwards,
 * since the engine works in place. The impulse tests share one position, late enough for the gate
 * to be open, and count echo times from there. Knob settings come from one builder, which the
 * tests then adjust field by field.
 */
#include "effects/FxEngineTestHelpers.h"

#include "effects/KelDelayEngine.h"

#include <limits>
#include <memory>

namespace
{
constexpr int delayImpulseAt = 1000;   // after the gate's fade-in has settled

// Knob position that selects entry `index` of the twenty note lengths.
float noteKnob (int index) { return ((float) index + 0.2f) / 19.5f; }

// Neutral starting point for the tests: p1 at 0.5 gives the right channel the same time as the
// left (factor 1), p2 at 0 means no feedback, and a mix of 1 leaves only the wet signal, so an
// onset found later is an echo. flags[0] switches tempo sync; tests that need ping-pong set
// flags[1] themselves.
KelFxBlockInputs delayInputs (float timeKnob, bool synced, float tempo = 120.0f)
{
    auto in = fxtest::inputs (true);
    in.values.p0 = timeKnob;
    in.values.p1 = 0.5f;
    in.values.p2 = 0.0f;
    in.values.p3 = 0.5f;
    in.values.mix = 1.0f;
    in.values.flags[0] = synced;
    in.hostTempo = tempo;
    // The reciprocal is taken of a tempo held to at least 5, so a tempo of 0 gives 0.2 and not a
    // division by zero.
    in.hostTempoRecip5 = 1.0f / juce::jmax (tempo, 5.0f);
    return in;
}

std::unique_ptr<KelSmpDlEngine> preparedDelay (double rate)
{
    auto engine = std::make_unique<KelSmpDlEngine> (0);
    engine->prepare (fxtest::stereoSpec (rate));
    return engine;
}

// Peak over the samples from centre - halfWidth up to centre + halfWidth - 1; the caller must keep
// that range inside the buffer.
float windowPeak (const juce::AudioBuffer<float>& buffer, int channel, int centre, int halfWidth)
{
    return buffer.getMagnitude (channel, centre - halfWidth, 2 * halfWidth);
}
} // namespace

TEST (KelSmpDlEngine, TimeKnobMapsFreeAndSyncedTimes)
{
    struct Case { float knob; bool synced; float minutesPerBeat; float seconds; };
    // For the synced rows the time is beats * 60 * minutesPerBeat. At 120 BPM a beat lasts 0.5 s,
    // so a dotted eighth (0.75 beat) gives 0.375 s; at 60 BPM the whole note gives 4 * 1 s. The
    // free rows do not depend on the tempo.
    const Case cases[] = {
        { 0.0f, false, 1.0f / 120.0f, 0.0301343f },   // 30 ms
        { 1.0f, false, 1.0f / 120.0f, 1.0f },
        { noteKnob (11), true, 1.0f / 120.0f, 0.375f },   // "1/8D"
        { noteKnob (13), true, 1.0f / 120.0f, 0.5f },     // "1/4"
        { 1.0f, true, 1.0f / 60.0f, 4.0f },               // "1/1" at 60 BPM
    };

    for (auto c : cases)
        EXPECT_NEAR (KelDlEngineBase::timeSecondsFor (c.knob, c.synced, c.minutesPerBeat), c.seconds, 1.0e-5f)
            << "knob " << c.knob << " synced " << c.synced;
}

TEST (KelSmpDlEngine, OffsetKnobScalesTheRightTime)
{
    struct Case { float knob; float factor; };
    // The knob's centre is the neutral point, and its two ends are not reciprocal: the top
    // stretches the right time to 4/3 while the bottom shortens it to 0.67.
    const Case cases[] = { { 0.5f, 1.0f }, { 1.0f, 1.3333334f }, { 0.0f, 0.67f } };

    for (auto c : cases)
        EXPECT_NEAR (KelDlEngineBase::offsetFactorFor (c.knob), c.factor, 1.0e-5f) << "knob " << c.knob;
}

TEST (KelSmpDlEngine, FirstEchoOfADottedEighthAt120BpmComesAfter375Ms)
{
    for (auto rate : { 48000.0, 96000.0 })
    {
        auto engine = preparedDelay (rate);
        const auto echo = juce::roundToInt (0.375 * rate);
        // At 48 kHz the echo is 18000 samples, so the onset must be exactly sample 19000; at 96
        // kHz it is 36000 and 37000. The extra 2000 samples keep the echo inside the buffer.
        auto buffer = fxtest::impulse (delayImpulseAt + echo + 2000, delayImpulseAt);
        fxtest::run (*engine, buffer, delayInputs (noteKnob (11), true), 256);

        for (int ch = 0; ch < 2; ++ch)
            EXPECT_EQ (fxtest::onsetIndex (buffer, ch, delayImpulseAt + 100, 0.1f), delayImpulseAt + echo)
                << "rate " << rate << " channel " << ch;
    }
}

TEST (KelSmpDlEngine, AfterAResetEachChannelStartsFromItsOwnTime)
{
    // A right time 4/3 of the left: a smoother seeded with the left time
    // would pull the first right repeat early.
    for (auto rate : { 44100.0, 48000.0 })
    {
        auto engine = preparedDelay (rate);
        auto in = delayInputs (noteKnob (10), true);   // "1/8": 0.25 s
        in.values.p1 = 1.0f;

        // The warm-up hands the engine its knob values before the reset, so the reset can start
        // the smoothers from the times under test. Without it the right repeat could begin from
        // some other time and glide.
        auto warmUp = fxtest::noise (4096, 5);
        fxtest::run (*engine, warmUp, in, 256);
        engine->reset();

        const auto left = 0.25 * rate;
        // At 48 kHz the left echo is due after 12000 samples and the right after 16000. The buffer
        // is sized by the right one because it is the later of the two.
        const auto right = left * KelDlEngineBase::maxOffsetFactor;
        auto buffer = fxtest::impulse (delayImpulseAt + (int) right + 2000, delayImpulseAt);
        fxtest::run (*engine, buffer, in, 256);

        EXPECT_NEAR (fxtest::onsetIndex (buffer, 0, delayImpulseAt + 100, 0.1f), delayImpulseAt + left, 1.0) << rate;
        EXPECT_NEAR (fxtest::onsetIndex (buffer, 1, delayImpulseAt + 100, 0.1f), delayImpulseAt + right, 1.0) << rate;
    }
}

TEST (KelSmpDlEngine, PingPongBouncesLeftThenRight)
{
    for (auto rate : { 44100.0, 48000.0 })
    {
        auto engine = preparedDelay (rate);
        auto in = delayInputs (noteKnob (7), true);   // "1/16": 0.125 s
        in.values.p2 = 0.5f;
        in.values.flags[1] = true;

        // At 44.1 kHz the spacing is 5512.5 samples, so d is rounded and the third repeat can lie
        // 1.5 samples from 3 * d. The 40-sample half width below absorbs that drift.
        const auto d = juce::roundToInt (0.125 * rate);
        // The last argument puts the impulse in the left channel only. The length of 4 * d past
        // the impulse holds three repeats with their windows and ends before the fourth.
        auto buffer = fxtest::impulse (delayImpulseAt + 4 * d, delayImpulseAt, true);
        fxtest::run (*engine, buffer, in, 256);

        const int halfWidth = 40;
        const struct { int echo; int loud; } repeats[] = { { 1, 0 }, { 2, 1 }, { 3, 0 } };

        for (auto r : repeats)
        {
            const auto centre = delayImpulseAt + r.echo * d;
            EXPECT_GT (windowPeak (buffer, r.loud, centre, halfWidth), 0.05f) << "rate " << rate << " repeat " << r.echo;
            // The opposite channel has to be almost empty at the same moment; a loud peak alone
            // would also pass if both channels repeated together.
            EXPECT_LT (windowPeak (buffer, 1 - r.loud, centre, halfWidth), 1.0e-4f) << "rate " << rate << " repeat " << r.echo;
        }
    }
}

TEST (KelSmpDlEngine, WithoutPingPongALeftInputStaysLeft)
{
    auto engine = preparedDelay (48000.0);
    auto in = delayInputs (noteKnob (7), true);
    in.values.p2 = 0.8f;

    // A sixteenth is 6000 samples here, so the buffer covers the repeats at 7000, 13000, 19000 and
    // 25000. The right channel is checked over its whole length, so leakage through the feedback
    // path at a later repeat would show as well.
    auto buffer = fxtest::impulse (delayImpulseAt + 30000, delayImpulseAt, true);
    fxtest::run (*engine, buffer, in, 256);

    EXPECT_GT (buffer.getMagnitude (0, delayImpulseAt + 100, 29000), 0.1f);
    EXPECT_LT (buffer.getMagnitude (1, 0, buffer.getNumSamples()), 1.0e-6f);
}

TEST (KelSmpDlEngine, FullFeedbackStaysBoundedByTheSaturation)
{
    for (auto rate : { 44100.0, 96000.0 })
        for (auto pingPong : { false, true })
        {
            auto engine = preparedDelay (rate);
            auto in = delayInputs (0.0f, false);
            in.values.p2 = 1.0f;
            in.values.flags[1] = pingPong;

            const auto second = (int) rate;
            // One second of noise at four times its level is followed by four seconds of silence.
            // With the 30 ms delay the loop makes about a hundred passes between the end of the
            // input and the last second, which is long enough for a loop gain above 1 to show as
            // growth.
            auto buffer = fxtest::noise (5 * second, 3);
            buffer.applyGain (4.0f);
            buffer.clear (second, 4 * second);
            fxtest::run (*engine, buffer, in, 256);

            EXPECT_TRUE (fxtest::allFinite (buffer)) << rate;
            EXPECT_LT (fxtest::peak (buffer), 12.0f) << rate;

            // Once the input stops, the loop rings on at the level the tanh
            // allows and grows no further.
            EXPECT_LT (buffer.getMagnitude (4 * second, second), 2.0f) << rate << " ping-pong " << pingPong;
        }
}

TEST (KelSmpDlEngine, DelayMemoryIsFixedByPrepareWhateverTheTempo)
{
    const float tempos[] = { 120.0f, 10.0f, 0.0f, -40.0f,
                             std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity() };

    auto engine = preparedDelay (48000.0);
    // Read before any audio is processed, so it is the size set by prepare that later readings are
    // compared with, exactly and without tolerance.
    const auto maxSeconds = engine->getMaxDelaySeconds();

    // The whole note at the floor tempo, at the widest offset.
    EXPECT_NEAR (maxSeconds, 240.0f / KelDlEngineBase::floorTempo * KelDlEngineBase::maxOffsetFactor, 1.0e-3f);

    // The same engine serves the whole list, with a reset after each tempo, so a change of size
    // caused by one tempo would also be seen at the next.
    for (auto tempo : tempos)
    {
        auto in = delayInputs (1.0f, true, tempo);
        // Tempos above 5 give their reciprocal, so infinity gives 0; 0 and -40 give 0.2. NaN is
        // passed on as NaN, because the comparison with 5 is false for it and it would otherwise
        // end up as 0.2.
        in.hostTempoRecip5 = tempo > 5.0f ? 1.0f / tempo : (std::isnan (tempo) ? tempo : 0.2f);
        in.values.p1 = 1.0f;
        in.values.p2 = 1.0f;

        auto buffer = fxtest::noise (20000, 4);
        fxtest::run (*engine, buffer, in, 256);
        engine->reset();

        EXPECT_TRUE (fxtest::allFinite (buffer)) << "tempo " << tempo;
        EXPECT_EQ (engine->getMaxDelaySeconds(), maxSeconds) << "tempo " << tempo;
    }
}

TEST (KelSmpDlEngine, StaysFiniteForExtremeKnobs)
{
    fxtest::expectFiniteForAllKnobSettings ([] { return std::make_unique<KelSmpDlEngine> (0); }, 20.0f);
}
