/*
 * Checks a wavefolder from its bare curve up to the whole engine. The fold and the knob laws are
 * tested without rendering; gain, delay, mix and folding are measured on audio from a prepared
 * engine. Latency links several of these tests: the engine reports the folder's delay, the
 * switched-off path has to show it, and the dry part of a mix has to wait for it.
 */
#include "effects/FxEngineTestHelpers.h"
#include "dsp/ToneTestSignals.h"

#include "effects/KelWavefolderEngine.h"

#include <memory>

namespace
{
// p2 is not set here, so it keeps what fxtest::inputs gives it.
KelFxBlockInputs foldInputs (float drive, float gain, float tone, float mix, bool on = true)
{
    auto in = fxtest::inputs (on);
    in.values.p0 = drive;
    in.values.p1 = gain;
    in.values.p3 = tone;
    in.values.mix = mix;
    return in;
}

} // namespace

struct FoldCase { double driven; float expected; };

TEST (KelWavefolder, FoldIsATriangleOfPeriodFour)
{
    // Between -1 and 1 the input passes unchanged, and beyond that it turns back: 1.5 gives 2 -
    // 1.5 = 0.5. Whole periods drop out, so -2.5 acts as 1.5 and 10 as 2, which gives 0.
    const FoldCase cases[] = {
        { 0.0, 0.0f }, { 0.5, 0.5f }, { 1.0, 1.0f }, { 1.5, 0.5f }, { 2.0, 0.0f }, { 3.0, -1.0f }, { 4.0, 0.0f },
        { 5.0, 1.0f }, { -0.3, -0.3f }, { -1.0, -1.0f }, { -2.5, 0.5f }, { -3.0, 1.0f }, { 10.0, 0.0f },
    };

    for (auto c : cases)
        EXPECT_NEAR (KelWavefolder::fold (c.driven), c.expected, 1.0e-6f) << "driven " << c.driven;

    EXPECT_TRUE (std::isfinite (KelWavefolder::fold (std::numeric_limits<double>::quiet_NaN())));
    // Neighbouring doubles near 1e300 lie much further apart than one period, so only the range of
    // the result can be tested.
    EXPECT_LE (std::abs (KelWavefolder::fold (1.0e300)), 1.0f);
}

struct FolderDriveCase { float knob, drive; };

TEST (KelWavefolder, DriveKnobLaw)
{
    const FolderDriveCase cases[] = { { 0.0f, 1.0f }, { 0.5f, 1.0f + 9.0f * std::pow (0.5f, 1.3f) }, { 1.0f, 10.0f } };
    KelWavefolder folder;

    for (auto c : cases)
    {
        // Only the target is read, so the folder needs no prepare or rendering, and one object
        // serves every case.
        folder.setDrive (c.knob);
        EXPECT_NEAR (folder.getDriveTarget(), c.drive, 0.01f) << "knob " << c.knob;
    }
}

struct FolderGainCase { float position, db; };

TEST (KelWavefolderEngine, GainKnobInDecibels)
{
    const FolderGainCase cases[] = { { 0.0f, -12.0f }, { 0.5f, 0.0f }, { 1.0f, 12.0f } };

    for (auto c : cases)
        EXPECT_NEAR (KelWavefolderEngine::gainDbFor (c.position), c.db, 1.0e-5f) << "gain " << c.position;

    for (auto rate : { 44100.0, 48000.0 })
        for (auto c : cases)
        {
            KelWavefolderEngine engine (0);
            engine.prepare (fxtest::stereoSpec (rate));
            // Drive 0 is a factor of 1, and a 0.05 sine raised by 12 dB reaches only about 0.2, so
            // it never gets to the first fold at 1.0.
            EXPECT_NEAR (tonetest::sineGainDb (tonetest::engineFn (engine, foldInputs (0.0f, c.position, 0.5f, 1.0f)), rate, 1000.0, 0.05f, 8192, 4096),
                         c.db, 0.1) << "rate " << rate << " gain " << c.position;
        }
}

TEST (KelWavefolderEngine, LatencyIsTheOversamplersInWholeSamples)
{
    for (auto rate : { 44100.0, 96000.0 })
    {
        KelWavefolderEngine engine (0);
        engine.prepare (fxtest::stereoSpec (rate));
        EXPECT_GT (engine.getLatency(), 0);
        EXPECT_LT (engine.getLatency(), 8);
        // Equality means that nothing else in the engine adds to the reported delay.
        EXPECT_EQ (engine.getLatency(), engine.getFolder().getLatency());
    }
}

TEST (KelWavefolderEngine, SwitchedOffPassesTheInputDelayedByTheLatency)
{
    KelWavefolderEngine engine (0);
    engine.prepare (fxtest::stereoSpec (44100.0));
    const auto latency = engine.getLatency();
    const auto input = fxtest::noise (2048, 5);
    auto buffer = input;
    // Drive and mix stay at 0.5, so it is the switch and not neutral knobs that must keep the fold
    // out.
    fxtest::run (engine, buffer, foldInputs (0.5f, 0.5f, 0.5f, 0.5f, false), 256);

    // Starting at 1024 skips the first four blocks and keeps i - latency from going negative.
    for (int i = 1024; i < buffer.getNumSamples(); ++i)
        ASSERT_NEAR (buffer.getSample (0, i), input.getSample (0, i - latency), 1.0e-5f) << "sample " << i;
}

TEST (KelWavefolderEngine, PartialMixSumsInPhase)
{
    // Drive 1 and 0 dB leave a quiet sine unchanged, so at half mix the dry
    // and wet halves (each -3 dB) add to +3 dB when they line up; a path
    // left undelayed would cancel towards the top of the band.
    for (auto rate : { 44100.0, 48000.0 })
        for (auto hz : { 200.0, 2000.0, 6000.0, 10000.0 })
        {
            KelWavefolderEngine engine (0);
            engine.prepare (fxtest::stereoSpec (rate));
            // This mix is about 0.63, and 0.63 to the power 1.5 is 0.5, the half mix. Two parts of
            // 0.707 in phase add up to 1.414, or 3.01 dB.
            auto in = foldInputs (0.0f, 0.5f, 0.5f, std::pow (0.5f, 1.0f / 1.5f));
            EXPECT_NEAR (tonetest::sineGainDb (tonetest::engineFn (engine, in), rate, hz, 0.1f, 16384, 8192), 3.01, 0.5)
                << "rate " << rate << " at " << hz << " Hz";
        }
}

TEST (KelWavefolderEngine, FullDriveFoldsAFullScaleSine)
{
    KelWavefolderEngine engine (0);
    engine.prepare (fxtest::stereoSpec (44100.0));
    auto buffer = fxtest::constant (8192, 0.0f);
    tonetest::fillSine (buffer, 44100.0, 100.0, 1.0f, 0);
    fxtest::run (engine, buffer, foldInputs (1.0f, 0.5f, 0.5f, 1.0f), 256);

    // Ten times the input passes through 2.5 triangle periods to each peak,
    // so the output crosses zero about ten times per half cycle.
    int crossings = 0;

    // 441 samples are one cycle of 100 Hz. The driven sine passes 2, 4, 6 and 8 on the way up and
    // down in both halves, 16 crossings, plus the sine's own zeros; at 10 the curve only touches
    // zero.
    for (int i = 4097; i < 4097 + 441; ++i)
        crossings += (buffer.getSample (0, i - 1) < 0.0f) != (buffer.getSample (0, i) < 0.0f) ? 1 : 0;

    EXPECT_GE (crossings, 16);
    // The triangle ends at 1.0; the rest is room for overshoot at its corners.
    EXPECT_LE (fxtest::peak (buffer), 1.2f);
}

TEST (KelWavefolderEngine, StoredToneShapesTheFirstBlocks)
{
    KelWavefolderEngine engine (0);
    engine.prepare (fxtest::stereoSpec (44100.0));
    auto buffer = fxtest::constant (256, 0.0f);
    fxtest::run (engine, buffer, foldInputs (0.0f, 0.5f, 0.55f, 1.0f), 256);
    // The exponent is the knob's way above centre, (0.55 - 0.5) * 2 = 0.1, which gives about 30.8
    // Hz. After a single block it must already be there, so the tone may not glide in from a
    // default.
    EXPECT_NEAR (engine.getTone().getHighPassCutoff(), 20.0 * std::pow (75.0, 0.1), 0.01);
}

TEST (KelWavefolderEngine, FiniteForExtremeSettings)
{
    fxtest::expectFiniteForAllKnobSettings ([] { return std::make_unique<KelWavefolderEngine> (0); }, 8.0f);
}
