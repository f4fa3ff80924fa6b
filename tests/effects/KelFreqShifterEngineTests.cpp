/*
 * Feeds a 1 kHz sine to the frequency shifter and measures the level at the frequencies where the
 * shifted tone, its mirror image and the unshifted tone would appear. The first tests use the
 * shifter block alone through a helper that runs it in blocks; the later ones use the complete
 * engine, which adds knob limits and the dry/wet mix. Measurements skip the first half second, so
 * the filters have settled, and a correct shift shows up at a level of 0.5.
 */
#include "effects/FxEngineTestHelpers.h"
#include "dsp/SignalTestHelpers.h"

#include "effects/KelFreqShifterEngine.h"

#include <memory>

namespace
{
constexpr int shifterBlockSize = 256;

// One second of a 1 kHz sine through a shifter block, after half a second
// of settling; returns the buffer with the settling part first.
juce::AudioBuffer<float> shiftSine (double rate, float coarse, float fine, float offset = 0.5f)
{
    KelFreqShifter2 shifter;
    shifter.prepare (fxtest::stereoSpec (rate, shifterBlockSize));
    shifter.setShift (coarse, fine);
    shifter.setStereoOffset (offset);

    auto buffer = signaltest::sine ((int) rate * 3 / 2, 1000.0, rate);
    juce::dsp::AudioBlock<float> whole (buffer);

    for (int start = 0; start < buffer.getNumSamples(); start += shifterBlockSize)
    {
        // The last block is shorter, since the length is not a multiple of 256: at 44.1 kHz, 66150
        // samples leave 102. Without the minimum the sub-block would reach past the end of the
        // buffer.
        auto block = whole.getSubBlock ((size_t) start, (size_t) juce::jmin (shifterBlockSize, buffer.getNumSamples() - start));
        shifter.process (juce::dsp::ProcessContextReplacing<float> (block));
    }

    return buffer;
}

double levelAfterSettling (const juce::AudioBuffer<float>& buffer, int channel, double hz, double rate)
{
    // Starts at half a second and covers one second, which is exactly what is left of the 1.5 s
    // buffer. One second holds whole cycles of any whole-hertz tone, which keeps neighbouring
    // frequencies apart in the measurement.
    return signaltest::levelAt (buffer, channel, hz, rate, (int) rate / 2, (int) rate);
}
} // namespace

TEST (KelFreqShifter2, ShiftTable)
{
    struct Case { float coarse, fine, hz; };
    // The coarse knob is bent, and has a step of 1 Hz beside its centre: 0.75 gives 0.18274 *
    // 1000.1 + 1, about 183.8 Hz, and not half of the 1000 Hz at the top. The fine knob is
    // straight, 200 Hz over its travel, so 0.75 gives 50.
    const Case cases[] = {
        { 0.5f, 0.5f, 0.0f },
        { 0.5000001f, 0.5f, 1.0f },     // just above the centre: about +1 Hz
        { 0.4999999f, 0.5f, -1.0f },
        { 1.0f, 0.5f, 0.99896f * 1000.1f + 1.0f },
        { 0.0f, 0.5f, -(0.99896f * 1000.1f + 1.0f) },
        { 0.75f, 0.5f, 0.18274f * 1000.1f + 1.0f },
        { 0.5f, 1.0f, 100.0f },
        { 0.5f, 0.0f, -100.0f },
        { 0.5f, 0.504f, 0.0f },        // within 0.005 of the centre: no fine shift
        { 0.5f, 0.496f, 0.0f },
        { 0.5f, 0.75f, 50.0f },
        { 0.5f, 0.999999f, 99.0f },    // the engine's top: whole hertz, rounded down
    };

    for (auto c : cases)
        EXPECT_NEAR (KelFreqShifter2::shiftHz (c.coarse, c.fine), c.hz, 0.05f) << c.coarse << " " << c.fine;
}

TEST (KelFreqShifter2, UpwardShiftLeavesTheImageThirtyDecibelsDown)
{
    for (auto rate : { 44100.0, 48000.0 })
    {
        const auto out = shiftSine (rate, 0.5f, 1.0f);

        for (int ch = 0; ch < 2; ++ch)
        {
            // A shift of +100 Hz moves the tone to 1100 Hz. The image is its mirror at 900 Hz, and
            // 1000 Hz is input that was not shifted; both must be at least 30 dB down, a level of
            // about 0.016.
            const auto wanted = levelAfterSettling (out, ch, 1100.0, rate);
            EXPECT_NEAR (wanted, 0.5, 0.02) << rate;
            EXPECT_LT (signaltest::decibels (levelAfterSettling (out, ch, 900.0, rate) / wanted), -30.0) << rate;
            EXPECT_LT (signaltest::decibels (levelAfterSettling (out, ch, 1000.0, rate) / wanted), -30.0) << rate;
        }
    }
}

TEST (KelFreqShifter2, DownwardShiftRunsThePhaseBackwards)
{
    const auto rate = 44100.0;
    const auto out = shiftSine (rate, 0.5f, 0.0f);
    // The roles are swapped compared with the upward test: 900 Hz is now the wanted tone and 1100
    // Hz the image. A shifter that ignored the sign would fail both checks.
    const auto wanted = levelAfterSettling (out, 0, 900.0, rate);
    EXPECT_NEAR (wanted, 0.5, 0.02);
    EXPECT_LT (signaltest::decibels (levelAfterSettling (out, 0, 1100.0, rate) / wanted), -30.0);
}

TEST (KelFreqShifter2, StereoOffsetSpreadsTheChannels)
{
    const auto rate = 48000.0;
    const auto out = shiftSine (rate, 0.5f, 1.0f, 1.0f);

    // Left 25 Hz above the set shift, right 25 Hz below.
    EXPECT_NEAR (levelAfterSettling (out, 0, 1125.0, rate), 0.5, 0.02);
    EXPECT_NEAR (levelAfterSettling (out, 1, 1075.0, rate), 0.5, 0.02);
    // Shows that the left channel carries its own shift only, and not a blend of the two.
    EXPECT_LT (levelAfterSettling (out, 0, 1075.0, rate), 0.02);
}

TEST (KelFreqShifter2, CentredKnobsPassPathA)
{
    const auto rate = 44100.0;
    const auto out = shiftSine (rate, 0.5f, 0.5f);
    // With no shift the tone stays at 1000 Hz, at the same half level as a shifted one.
    EXPECT_NEAR (levelAfterSettling (out, 0, 1000.0, rate), 0.5, 0.01);
}

TEST (KelFreqShifterEngine, FineKnobAtItsTopShiftsByNinetyNineHertz)
{
    // The engine keeps every knob just inside 0..1, and the fine knob counts
    // whole hertz rounded down, so its top end is 99 Hz.
    for (auto rate : { 44100.0, 96000.0 })
    {
        KelFreqShifterEngine engine (0);
        engine.prepare (fxtest::stereoSpec (rate, shifterBlockSize));
        auto in = fxtest::inputs (true);
        in.values.p0 = 0.5f;
        in.values.p1 = 1.0f;
        in.values.p2 = 0.5f;
        in.values.mix = 1.0f;

        auto buffer = signaltest::sine ((int) rate * 5 / 2, 1000.0, rate);
        fxtest::run (engine, buffer, in, shifterBlockSize);

        // The buffer lasts 2.5 s, so the window takes the two seconds after settling. 1099 and
        // 1100 Hz then differ by two full cycles, enough to tell a 99 Hz shift from a 100 Hz one.
        const auto measure = [&] (double hz) { return signaltest::levelAt (buffer, 0, hz, rate, (int) rate / 2, (int) rate * 2); };
        EXPECT_NEAR (measure (1099.0), 0.5, 0.02) << rate;
        EXPECT_LT (measure (1100.0), 0.1) << rate;
    }
}

TEST (KelFreqShifterEngine, MixAtZeroKeepsATraceOfTheShiftedSignal)
{
    const auto rate = 44100.0;
    KelFreqShifterEngine engine (0);
    engine.prepare (fxtest::stereoSpec (rate, shifterBlockSize));
    auto in = fxtest::inputs (true);
    // The coarse knob at its top moves the wet tone to about 2 kHz, so whatever remains of it
    // differs clearly from the dry sine.
    in.values.p0 = 1.0f;
    in.values.p1 = 0.5f;
    in.values.p2 = 0.5f;
    in.values.mix = 0.0f;

    auto buffer = signaltest::sine ((int) rate, 1000.0, rate);
    const auto original = buffer;
    fxtest::run (engine, buffer, in, shifterBlockSize);

    for (int i = (int) rate / 2; i < (int) rate; ++i)
        ASSERT_NEAR (buffer.getSample (0, i), original.getSample (0, i) * std::sqrt (1.0f - 1.0e-7f), 1.0e-3f);
}

TEST (KelFreqShifterEngine, StaysFiniteAtExtremeSettings)
{
    fxtest::expectFiniteForAllKnobSettings ([] { return std::make_unique<KelFreqShifterEngine> (1); }, 20.0f);
}
