/*
 * Checks a tape stop, which reads its input through a growing delay until playback stands still
 * and the output is silent. preparedEngine builds an engine that is switched off with a tempo
 * already set; a test then switches it on through the block inputs and inspects the output against
 * the engine's own stop time. The engine keeps its state between runs, so later runs in a test
 * depend on earlier ones.
 */
#include "effects/FxEngineTestHelpers.h"

#include "dsp/ExpTaper.h"
#include "effects/KelTapeStopEngine.h"

#include <memory>

namespace
{
constexpr int tapeStopBlockSize = 256;

KelFxBlockInputs tempoInputs (bool on, float bpm)
{
    auto in = fxtest::inputs (on);
    in.hostTempo = bpm;
    // The tempo is floored at 5 BPM before the division, so 0 or 1 BPM gives 0.2 and not an
    // infinite or huge value.
    in.hostTempoRecip5 = 1.0f / juce::jmax (bpm, 5.0f);
    return in;
}

std::unique_ptr<KelTapeStopEngine> preparedEngine (double rate, float bpm = 120.0f)
{
    auto engine = std::make_unique<KelTapeStopEngine> (0);
    // The inputs go in before prepare so that the tempo, which decides the longest allowed stop,
    // is already known there.
    engine->setBlockInputs (tempoInputs (false, bpm));
    engine->prepare (fxtest::stereoSpec (rate, tapeStopBlockSize));
    return engine;
}
} // namespace

TEST (KelTapeStopEngine, StopTimeTable)
{
    struct Case { float knob; bool sync; float bpm; float seconds; };
    const Case cases[] = {
        { 0.0f, false, 120.0f, 0.005f },
        { 1.0f, false, 120.0f, expCurve20 (0.999999f) * 3.995f + 0.005f },   // 3.996 s
        { 0.5f, false, 120.0f, 0.735f },
        { 1.0f, true, 120.0f, 2.0f },        // a whole note
        { 1.0f, true, 60.0f, 4.0f },
        { 1.0f, true, 30.0f, 5.0f },         // 8 s, limited by the line
        { 0.0f, true, 120.0f, 0.005f },      // 1/64 triplet at 120 BPM is 20.8 ms
    };

    for (auto c : cases)
    {
        auto engine = preparedEngine (44100.0, c.bpm);
        KelFxSlotValues values;
        values.p0 = c.knob;
        values.flags[0] = c.sync;
        // The synced row with knob 0 replaces its table value: a 1/64 triplet is 1/96 of a whole
        // note, and 240 / 96 = 2.5, so it lasts 2.5 / BPM seconds. At the other end a whole note
        // lasts 240 / BPM.
        const auto expected = c.sync && c.knob == 0.0f ? 2.5000012f / c.bpm : c.seconds;
        EXPECT_NEAR (engine->stopTimeFor (values, 1.0f / c.bpm), expected, 0.002f) << c.knob << " " << c.sync << " " << c.bpm;
    }

    EXPECT_NEAR (expCurve20 (1.0f) * 3.995f + 0.005f, 3.996f, 0.0005f);
}

TEST (KelTapeStopEngine, LineLimitFollowsTheTempo)
{
    struct Case { float bpm, seconds; };

    // The values fit 720 / BPM held within 2 to 5 s: 200 BPM gives 3.6, 120 would give 6 and is
    // cut to 5, 999 would give 0.72 and is raised to 2.
    for (auto c : { Case { 120.0f, 5.0f }, Case { 200.0f, 3.6f }, Case { 360.0f, 2.0f }, Case { 999.0f, 2.0f }, Case { 1.0f, 5.0f } })
        EXPECT_NEAR (KelTapeStopEngine::maxSecondsFor (1.0f / juce::jmax (c.bpm, 5.0f)), c.seconds, 1.0e-4f) << c.bpm;
}

TEST (KelTapeStopEngine, FadesFromNinetyFivePercentAndIsSilentAtTheEnd)
{
    // A steady input keeps its level through the growing delay, so the
    // output shows the fade alone: full until m = (t/T)^2 reaches 0.9, half
    // at m = 0.95, nothing from T on. At 32 kHz the 20 kHz starting cutoff
    // lies above Nyquist and must be held below it.
    for (auto rate : { 32000.0, 44100.0, 96000.0 })
    {
        auto engine = preparedEngine (rate);
        auto in = tempoInputs (true, 120.0f);
        in.values.p0 = 0.5f;

        auto buffer = fxtest::constant ((int) (rate * 1.5), 0.5f);
        fxtest::run (*engine, buffer, in, tapeStopBlockSize);

        // Positions are taken from the engine's actual stop time, not the nominal 0.735 s. Near
        // the end the fade is steep: an error of 2 ms would move the output by about 0.027, more
        // than the tolerance of 0.005.
        const auto stop = engine->getStopTime();
        ASSERT_NEAR (stop, 0.735f, 0.002f);
        const auto at = [&] (double fraction) { return buffer.getSample (0, (int) (fraction * stop * rate)); };

        EXPECT_NEAR (at (0.5), 0.5f, 0.005f) << rate;
        EXPECT_NEAR (at (0.94), 0.5f, 0.005f) << rate;
        EXPECT_NEAR (at (std::sqrt (0.95)), 0.25f, 0.01f) << rate;
        EXPECT_NEAR (at (0.995), 0.5f * (1.0f - (0.995f * 0.995f - 0.9f) / 0.1f), 0.005f) << rate;

        for (int i = (int) (stop * rate) + 1; i < buffer.getNumSamples(); ++i)
            ASSERT_EQ (buffer.getSample (1, i), 0.0f) << rate << " sample " << i;

        // Silence does not end the effect: it stays active for as long as the switch is on.
        EXPECT_TRUE (engine->isActive());
    }
}

TEST (KelTapeStopEngine, PitchFallsLinearlyToStandstill)
{
    // Zero crossings of a 1 kHz tone in successive tenths of the stop follow
    // the read speed 1 - t/T.
    const auto rate = 48000.0;
    auto engine = preparedEngine (rate);
    auto in = tempoInputs (true, 120.0f);
    in.values.p0 = 1.0f;

    const int length = (int) (rate * 4.2);
    juce::AudioBuffer<float> buffer (2, length);

    for (int i = 0; i < length; ++i)
        for (int ch = 0; ch < 2; ++ch)
            buffer.setSample (ch, i, 0.5f * (float) std::sin (juce::MathConstants<double>::twoPi * 1000.0 * i / rate));

    fxtest::run (*engine, buffer, in, tapeStopBlockSize);
    const auto stop = engine->getStopTime();

    for (int tenth = 1; tenth < 8; ++tenth)
    {
        // The window is centred on tenth / 10 of the stop. Speed falls linearly, so its mean over
        // the window equals the speed at the centre: tenth 3 covers 0.25 to 0.35 and should read
        // 700 Hz. The last window ends at 0.75, well before the fade begins at about 0.949.
        const auto start = (int) ((tenth - 0.5) / 10.0 * stop * rate);
        const auto span = (int) (0.1 * stop * rate);
        int crossings = 0;

        for (int i = start + 1; i < start + span; ++i)
            if ((buffer.getSample (0, i - 1) < 0.0f) != (buffer.getSample (0, i) < 0.0f))
                ++crossings;

        const auto hz = crossings / 2.0 / (0.1 * stop);
        EXPECT_NEAR (hz, 1000.0 * (1.0 - tenth / 10.0), 25.0) << "tenth " << tenth;
    }
}

TEST (KelTapeStopEngine, InputReturnsWithinFiftyMillisecondsOfSwitchingOff)
{
    for (auto rate : { 44100.0, 48000.0 })
    {
        auto engine = preparedEngine (rate);
        auto on = tempoInputs (true, 120.0f);
        on.values.p0 = 0.0f;   // a 5 ms stop

        // Twenty blocks are 5120 samples, over 100 ms, so the 5 ms stop is long finished and the
        // last block must be pure silence.
        auto stopped = fxtest::noise (tapeStopBlockSize * 20, 4);
        fxtest::run (*engine, stopped, on, tapeStopBlockSize);
        EXPECT_EQ (stopped.getMagnitude (tapeStopBlockSize * 19, tapeStopBlockSize), 0.0f);

        auto off = tempoInputs (false, 120.0f);
        auto returning = fxtest::noise ((int) rate / 5, 5);
        const auto original = returning;
        fxtest::run (*engine, returning, off, tapeStopBlockSize);

        EXPECT_FALSE (engine->isActive());
        const auto settled = (int) std::floor (rate * 0.05);

        // From here on the output must equal the undelayed input, so both the delay and the fade
        // have to be gone, not merely quiet.
        for (int i = settled; i < returning.getNumSamples(); ++i)
            ASSERT_FLOAT_EQ (returning.getSample (0, i), original.getSample (0, i)) << rate;
    }
}

TEST (KelTapeStopEngine, StaysStoppedUntilSwitchedOffAndOnAgain)
{
    const auto rate = 44100.0;
    auto engine = preparedEngine (rate);
    auto on = tempoInputs (true, 120.0f);
    on.values.p0 = 0.0f;

    auto first = fxtest::constant (tapeStopBlockSize * 40, 0.5f);
    fxtest::run (*engine, first, on, tapeStopBlockSize);
    EXPECT_EQ (first.getSample (0, first.getNumSamples() - 1), 0.0f);

    // A reset while stopped keeps the stop but hands the output back to the input.
    engine->reset();
    EXPECT_TRUE (engine->isActive());
    // The switch is still on, but that must not start a second stop. These 1024 samples last about
    // 23 ms, so a new 5 ms stop would have silenced the sample checked at the end.
    auto afterReset = fxtest::constant (tapeStopBlockSize * 4, 0.5f);
    fxtest::run (*engine, afterReset, on, tapeStopBlockSize);
    EXPECT_FLOAT_EQ (afterReset.getSample (0, tapeStopBlockSize * 4 - 1), 0.5f);
}

TEST (KelTapeStopEngine, StaysFiniteAtExtremeSettings)
{
    fxtest::expectFiniteForAllKnobSettings ([] { return std::make_unique<KelTapeStopEngine> (0); }, 20.0f);
}
