/*
 * Tests a filter effect from its parts up to the whole: MorphingSvf for the output mix, cutoff
 * spread and stability, KelOverDrive for its gains and curve, then KelSvfEngine with both behind
 * knob values. Part tests call the setters directly, while engine tests pass knob positions and
 * measure the gain of sine tones. The engine's pass-band level of 1.028 comes from the overdrive
 * at zero drive, so a change to those gains also shifts the engine results.
 */
#include "effects/FxEngineTestHelpers.h"
#include "dsp/ToneTestSignals.h"

#include "dsp/KelOverDrive.h"
#include "effects/KelSvfEngine.h"
#include "dsp/MorphingSvf.h"

#include <memory>

namespace
{
juce::dsp::ProcessSpec svfSpecAt (double rate) { return fxtest::stereoSpec (rate); }

// The returned function holds a reference, so the filter must outlive it, and filter state carries
// over from one block to the next.
tonetest::BlockFn filterFn (MorphingSvf& filter)
{
    return [&filter] (juce::dsp::AudioBlock<float>& block) { filter.process (juce::dsp::ProcessContextReplacing<float> (block)); };
}

// The "CF" position that puts the cutoff at `hz` at a rate.
float cutoffPositionFor (double hz, double rate)
{
    // Inverts the exponential map f = 20 * (top / 20)^position. At 44.1 kHz the top is 21609 Hz,
    // so 2000 Hz gives ln 100 / ln 1080.45 = 0.659; at 48 kHz the top is 22000 Hz and the same
    // cutoff needs 0.658. This is why the position has to be worked out per rate.
    return (float) (std::log (hz / 20.0) / std::log (KelSvfEngine::topCutoffHz (rate) / 20.0));
}
} // namespace

//==============================================================================
struct MorphCase { float x, lp, bp, hp; };

TEST (MorphingSvf, MorphGivesTheOutputMix)
{
    const MorphCase cases[] = {
        { 0.0f, 1.0f, 0.0f, 0.0f }, { 0.25f, 0.5f, 0.5f, 0.0f }, { 0.5f, 0.0f, 1.0f, 0.0f },
        { 0.75f, 0.0f, 0.5f, 0.5f }, { 1.0f, 0.0f, 0.0f, 1.0f }, { 1.5f, 0.0f, 0.0f, 1.0f }, { -0.2f, 1.0f, 0.0f, 0.0f },
    };

    MorphingSvf filter;

    for (auto c : cases)
    {
        // One filter serves all rows, so a new morph must replace all three gains. From 0 to 0.5
        // low-pass fades into band-pass, from 0.5 to 1 band-pass into high-pass, and the gains add
        // up to 1. The values 1.5 and -0.2 are held at the nearest end.
        filter.setMorph (c.x);
        EXPECT_FLOAT_EQ (filter.getLowPassGain(), c.lp) << "morph " << c.x;
        EXPECT_FLOAT_EQ (filter.getBandPassGain(), c.bp) << "morph " << c.x;
        EXPECT_FLOAT_EQ (filter.getHighPassGain(), c.hp) << "morph " << c.x;
    }
}

struct SpreadCase { double rate; float spread, expectedRight; };

TEST (MorphingSvf, SpreadMovesTheRightChannelByOctaves)
{
    const SpreadCase cases[] = { { 44100.0, 1.0f, 2000.0f }, { 44100.0, -2.0f, 250.0f }, { 44100.0, 0.0f, 1000.0f },
                                 { 48000.0, 5.0f, 22000.0f }, { 44100.0, -8.0f, 20.0f } };

    for (auto c : cases)
    {
        MorphingSvf filter;
        filter.prepare (svfSpecAt (c.rate));
        // The right cutoff is the left one times 2^spread, then limited: spread -2 gives 1000 / 4
        // = 250 Hz, +5 would give 32000 Hz but stops at 22000, and -8 would give 3.9 Hz but stops
        // at 20. Channel 0 stays at the set cutoff whatever the spread.
        filter.setParameters (1000.0f, 0.7071068f, c.spread);
        EXPECT_FLOAT_EQ (filter.getCutoff (0), 1000.0f);
        EXPECT_NEAR (filter.getCutoff (1), c.expectedRight, 0.01f) << "spread " << c.spread;
    }
}

struct ResponseCase { float morph; double hz, expectedDb, tolerance; };

TEST (MorphingSvf, ResponseAtCutoffOneKilohertz)
{
    // Q 0.7071: low- and high-pass are 3 dB down at the cutoff, the band-pass
    // peaks there at Q (-3 dB) and falls 20 dB a decade; two octaves past the
    // edge low- and high-pass fall 24 dB.
    const ResponseCase cases[] = {
        { 0.0f, 60.0, 0.0, 0.1 }, { 0.0f, 1000.0, -3.01, 0.15 }, { 0.0f, 4000.0, -24.0, 1.5 },
        { 1.0f, 15000.0, 0.0, 0.3 }, { 1.0f, 1000.0, -3.01, 0.15 }, { 1.0f, 250.0, -24.0, 1.0 },
        { 0.5f, 1000.0, -3.01, 0.15 }, { 0.5f, 100.0, -20.0, 0.2 },
        { 0.25f, 60.0, -6.02, 0.2 },
    };

    for (auto rate : { 44100.0, 96000.0 })
        for (auto c : cases)
        {
            MorphingSvf filter;
            filter.prepare (svfSpecAt (rate));
            filter.setParameters (1000.0f, 0.7071068f, 0.0f);
            // Morph 0.25 takes half the low-pass and half the band-pass. At 60 Hz the band-pass is
            // only about 0.06, so the sum is close to 0.5, or -6.02 dB.
            filter.setMorph (c.morph);
            EXPECT_NEAR (tonetest::sineGainDb (filterFn (filter), rate, c.hz, 0.05f, (int) rate / 2, (int) rate / 4),
                         c.expectedDb, c.tolerance)
                << "rate " << rate << " morph " << c.morph << " at " << c.hz << " Hz";
        }
}

TEST (MorphingSvf, CutoffAtNyquistStaysStable)
{
    MorphingSvf filter;
    filter.prepare (svfSpecAt (16000.0));
    // The cutoff is exactly half the sample rate, where a coefficient of the form tan (pi * f /
    // rate) has no finite value, and the Q is the one the engine reaches at full resonance. Finite
    // output alone would not show stability in so short a run, so the peak is bounded too.
    filter.setParameters (8000.0f, 158.1f, 0.0f);
    auto buffer = fxtest::noise (8000, 4);
    juce::dsp::AudioBlock<float> block (buffer);
    filter.process (juce::dsp::ProcessContextReplacing<float> (block));
    EXPECT_TRUE (fxtest::allFinite (buffer));
    EXPECT_LT (fxtest::peak (buffer), 100.0f);
}

TEST (MorphingSvf, SilenceAfterLoudSignalDecaysToExactZeros)
{
    MorphingSvf filter;
    filter.prepare (svfSpecAt (44100.0));
    filter.setParameters (200.0f, 20.0f, 0.0f);
    auto loud = fxtest::noise (4096, 2);
    juce::dsp::AudioBlock<float> loudBlock (loud);
    filter.process (juce::dsp::ProcessContextReplacing<float> (loudBlock));

    juce::AudioBuffer<float> silence (2, 4096);

    for (int i = 0; i < 200; ++i)
    {
        // Processing is in place, so without this clear the previous tail would be fed back in as
        // input. At 200 Hz and Q 20 the ringing falls by a factor e about every 32 ms, and 200
        // blocks last 18.6 s. The comparison with zero is exact: even a tiny denormal residue in
        // the last block fails it.
        silence.clear();
        juce::dsp::AudioBlock<float> block (silence);
        filter.process (juce::dsp::ProcessContextReplacing<float> (block));
    }

    EXPECT_EQ (fxtest::peak (silence), 0.0f);
}

//==============================================================================
struct SvfDriveCase { float drive, k, g; };

TEST (KelOverDrive, GainsFollowTheDrive)
{
    const SvfDriveCase cases[] = { { 0.0f, 0.3256f, 3.157f }, { 1.0f, 11.21f, 1.0f } };

    for (auto c : cases)
    {
        // This object is not prepared, so setDrive takes effect at once and the gains can be read
        // straight away. After prepare the same call starts a glide.
        KelOverDrive overdrive;
        overdrive.setDrive (c.drive);
        EXPECT_NEAR (overdrive.getPreGain(), c.k, 0.01f) << "drive " << c.drive;
        EXPECT_NEAR (overdrive.getMakeUpGain(), c.g, 0.002f) << "drive " << c.drive;
    }

    KelOverDrive idle;
    // A new object starts with the gains of drive 0: 0.3256 * 3.157 = 1.028. The shaper has slope
    // 1 around zero, so this product is the gain for quiet signals.
    EXPECT_NEAR (idle.getPreGain() * idle.getMakeUpGain(), 1.028f, 0.001f);
}

struct SvfShapeCase { float x, y; };

TEST (KelOverDrive, ShaperTable)
{
    // The values fit x (27 + x^2) / (27 + 9 x^2), which reaches exactly 1 at x = 3. Beyond that
    // the output must be held: the bare formula would give about -4.5 at x = -40.
    const SvfShapeCase cases[] = { { 0.0f, 0.0f }, { 1.0f, 28.0f / 36.0f }, { -1.0f, -28.0f / 36.0f },
                                { 3.0f, 1.0f }, { 3.5f, 1.0f }, { -40.0f, -1.0f } };

    for (auto c : cases)
        EXPECT_FLOAT_EQ (KelOverDrive::shape (c.x), c.y) << "x " << c.x;
}

TEST (KelOverDrive, PreparedDriveGlidesOverItsCoefficientUpdates)
{
    for (auto rate : { 44100.0, 48000.0 })
    {
        KelOverDrive overdrive;
        overdrive.prepare (svfSpecAt (rate));
        overdrive.setDrive (1.0f);
        // The glide lasts 0.5 ms worth of samples but advances once per chunk, so it takes 22
        // chunks at 44.1 kHz and 24 at 48 kHz. The drive must still be moving after one chunk
        // fewer and arrive on the last.
        const auto updates = (int) std::floor (rate * 0.0005);

        juce::AudioBuffer<float> buffer (2, KelOverDrive::chunkSize);
        buffer.clear();
        juce::dsp::AudioBlock<float> chunk (buffer);

        for (int i = 0; i < updates - 1; ++i)
            overdrive.processBlock (chunk);

        EXPECT_TRUE (overdrive.isRamping()) << "rate " << rate;
        overdrive.processBlock (chunk);
        EXPECT_FALSE (overdrive.isRamping()) << "rate " << rate;
        EXPECT_NEAR (overdrive.getMakeUpGain(), 1.0f, 1.0e-6f);
    }
}

TEST (KelOverDrive, OutputNeverExceedsFullScale)
{
    KelOverDrive overdrive;
    overdrive.setDrive (1.0f);
    auto buffer = fxtest::noise (2048, 5);
    // The boost drives the shaper into its flat ends. The limit of 1 holds because the make-up
    // gain is 1 at full drive; at drive 0 it is 3.157.
    buffer.applyGain (50.0f);
    overdrive.processBlock (juce::dsp::AudioBlock<float> (buffer));
    EXPECT_LE (fxtest::peak (buffer), 1.0f);
}

//==============================================================================
struct CutoffCase { double rate; float position, expectedHz; };

TEST (KelSvfEngine, CutoffMapEnds)
{
    const CutoffCase cases[] = {
        { 44100.0, 1.0f, 21609.0f }, { 48000.0, 1.0f, 22000.0f }, { 96000.0, 1.0f, 22000.0f },
        { 16000.0, 1.0f, 8000.0f }, { 44100.0, 0.0f, 20.0f }, { 44100.0, 1.0e-5f, 20.0f },
    };

    for (auto c : cases)
    {
        KelSvfEngine engine (0);
        engine.prepare (svfSpecAt (c.rate));
        // The tolerance is relative, 0.02 percent: about 4.3 Hz at the top but 0.004 Hz at 20 Hz.
        // Position 1e-5 maps to roughly 20.0014 Hz and still passes.
        EXPECT_NEAR (engine.cutoffHzFor (c.position), c.expectedHz, c.expectedHz * 2.0e-4f)
            << "rate " << c.rate << " position " << c.position;
    }
}

struct ResoCase { float position; double q, tolerance; };

TEST (KelSvfEngine, ResonanceCurveGivesQ)
{
    const ResoCase cases[] = { { 0.0f, 0.7071, 0.0001 }, { 0.5f, 1.379, 0.01 }, { 0.75f, 3.17, 0.03 }, { 1.0f, 158.1, 0.1 } };
    KelSvfEngine engine (0);
    engine.prepare (svfSpecAt (44100.0));

    for (auto c : cases)
        EXPECT_NEAR (KelSvfEngine::qForResonance (engine.resonanceFor (c.position)), c.q, c.tolerance)
            << "reso " << c.position;
}

TEST (KelSvfEngine, CutoffSmootherStepsPerChunk)
{
    for (auto [rate, coefficient] : { std::pair { 44100.0, 0.119f }, std::pair { 48000.0, 0.109f } })
    {
        KelSvfEngine engine (0);
        engine.prepare (svfSpecAt (rate));
        auto in = fxtest::inputs (true);
        in.values.p0 = 1.0f;
        // Exactly one chunk, so the smoother makes one step from 0 towards 1 and its value equals
        // the coefficient. The audio content does not matter.
        auto buffer = fxtest::constant (KelSvfEngine::chunkSize, 0.0f);
        fxtest::run (engine, buffer, in, KelSvfEngine::chunkSize);
        EXPECT_NEAR (engine.getSmoothedCutoff(), coefficient, 0.001f) << "rate " << rate;
    }
}

TEST (KelSvfEngine, LowPassIsThreeDbDownAtTheKnobsCutoff)
{
    for (auto rate : { 44100.0, 48000.0 })
    {
        auto in = fxtest::inputs (true);
        in.values.p0 = cutoffPositionFor (2000.0, rate);

        auto measure = [&] (double hz)
        {
            // A new engine for each tone keeps ringing and smoothing from one measurement out of
            // the next.
            KelSvfEngine engine (0);
            engine.prepare (svfSpecAt (rate));
            return tonetest::sineGainDb (tonetest::engineFn (engine, in), rate, hz, 0.02f, (int) rate / 2, (int) rate / 4);
        };

        const auto passBand = measure (100.0);
        EXPECT_NEAR (passBand, tonetest::gainDb (1.028), 0.1) << "rate " << rate;
        EXPECT_NEAR (measure (2000.0) - passBand, -3.01, 0.2) << "rate " << rate;
        EXPECT_LT (measure (8000.0) - passBand, -20.0) << "rate " << rate;
    }
}

TEST (KelSvfEngine, MorphOneIsHighPass)
{
    const double rate = 44100.0;
    auto in = fxtest::inputs (true);
    in.values.p0 = cutoffPositionFor (1000.0, rate);
    in.values.p2 = 1.0f;

    KelSvfEngine engine (0);
    engine.prepare (svfSpecAt (rate));
    // 100 Hz lies a decade below the cutoff, where a 12 dB per octave slope gives about -40 dB;
    // the bound leaves room for the 1.028 gain.
    EXPECT_LT (tonetest::sineGainDb (tonetest::engineFn (engine, in), rate, 100.0, 0.02f, 22050, 11025), -35.0);

    KelSvfEngine engine2 (0);
    engine2.prepare (svfSpecAt (rate));
    EXPECT_NEAR (tonetest::sineGainDb (tonetest::engineFn (engine2, in), rate, 12000.0, 0.02f, 22050, 11025), tonetest::gainDb (1.028), 0.3);
}

TEST (KelSvfEngine, SwitchCanLandOnTheLastSampleOfTheBlock)
{
    const int blockSize = 64;
    KelSvfEngine engine (0);
    engine.prepare (svfSpecAt (44100.0));
    auto settle = fxtest::constant (512, 0.5f);
    fxtest::run (engine, settle, fxtest::inputs (false), blockSize);

    const auto input = fxtest::noise (blockSize, 9);
    auto buffer = input;
    // The requested switch position, 1000, lies outside the 64-sample block and is held at sample
    // 63. The samples before it must match the input bit for bit, and only the last may differ.
    fxtest::run (engine, buffer, fxtest::inputs (true, 1000), blockSize);

    for (int i = 0; i < blockSize - 1; ++i)
        ASSERT_EQ (buffer.getSample (0, i), input.getSample (0, i)) << "sample " << i;

    EXPECT_NE (buffer.getSample (0, blockSize - 1), input.getSample (0, blockSize - 1));
}

TEST (KelSvfEngine, FiniteForExtremeSettings)
{
    fxtest::expectFiniteForAllKnobSettings ([] { return std::make_unique<KelSvfEngine> (0); }, 4.0f);
}
