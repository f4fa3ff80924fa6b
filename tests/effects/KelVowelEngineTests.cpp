/*
 * Checks a three-band vowel filter engine in two ways. Knob laws and the formant table are called
 * as static functions, so they need no engine. Glides, band gains and levels need a prepared
 * engine that renders blocks, and their state is then read back through getFilter().getBand(). The
 * glide tests first settle on one vowel and then change the inputs, because the second run starts
 * where the first one ended.
 */
#include "effects/FxEngineTestHelpers.h"
#include "dsp/ToneTestSignals.h"

#include "effects/KelVowelEngine.h"
#include "dsp/KelVowelFilter2.h"

#include <memory>

namespace
{
KelFxBlockInputs vowelInputs (float vowel, float character, float smooth, float gain, float mix)
{
    auto in = fxtest::inputs (true);
    in.values.p0 = vowel;
    in.values.p1 = character;
    in.values.p2 = smooth;
    in.values.p3 = gain;
    in.values.mix = mix;
    return in;
}

// Moves the engine on by numSamples of time, in blocks of 256; the output is dropped, and the
// state left in the engine is the result.
void runSilence (KelFxEngineBase& engine, const KelFxBlockInputs& in, int numSamples)
{
    auto buffer = fxtest::constant (numSamples, 0.0f);
    fxtest::run (engine, buffer, in, 256);
}
} // namespace

struct IndexCase { float position; int index; };

TEST (KelVowelEngine, VowelAndCharacterKnobsInEqualParts)
{
    // Five parts of 0.2 each: 0.19 * 5 = 0.95 is still vowel 0, and 0.2 opens vowel 1. Position
    // 1.0 would give index 5, so it has to be held at 4.
    const IndexCase vowels[] = { { 0.0f, 0 }, { 0.19f, 0 }, { 0.2f, 1 }, { 0.4f, 2 }, { 0.6f, 3 }, { 0.8f, 4 }, { 1.0f, 4 } };
    const IndexCase characters[] = { { 0.0f, 0 }, { 0.33f, 0 }, { 0.34f, 1 }, { 0.66f, 1 }, { 0.67f, 2 }, { 1.0f, 2 } };

    for (auto c : vowels)
        EXPECT_EQ (KelVowelEngine::vowelFor (c.position), c.index) << "vowel " << c.position;

    for (auto c : characters)
        EXPECT_EQ (KelVowelEngine::characterFor (c.position), c.index) << "char " << c.position;
}

struct FormantCase { int vowel, set; float f1, f2, f3, g1, g2, g3; };

TEST (KelVowelFilter2, FormantTableRows)
{
    // The gains are decibel values as factors: 0.891251 is -1 dB, 0.562341 is -5 dB and 0.039811
    // is -28 dB.
    const FormantCase cases[] = {
        { 0, 0, 730, 1090, 2440, 0.891251f, 0.562341f, 0.039811f },
        { 1, 1, 610, 2330, 2990, 0.841395f, 0.149624f, 0.066834f },
        { 2, 2, 530, 2730, 3600, 0.841395f, 0.08414f, 0.053088f },
        { 3, 0, 570, 840, 2410, 1.0f, 0.446684f, 0.019953f },
        { 4, 2, 560, 1410, 3310, 0.891251f, 0.251189f, 0.019953f },
    };

    for (auto c : cases)
    {
        const auto& row = KelVowelFilter2::formantTable()[(size_t) c.vowel];
        const float expectedHz[] = { c.f1, c.f2, c.f3 }, expectedGain[] = { c.g1, c.g2, c.g3 };

        for (size_t k = 0; k < 3; ++k)
        {
            // Frequencies depend on vowel and set, gains on the vowel alone.
            EXPECT_EQ (row.frequencies[(size_t) c.set][k], expectedHz[k]) << "vowel " << c.vowel << " formant " << k;
            EXPECT_EQ (row.gains[k], expectedGain[k]) << "vowel " << c.vowel << " formant " << k;
        }
    }
}

struct GlideCase { float smooth, seconds; };

TEST (KelVowelFilter2, GlideTimes)
{
    const GlideCase cases[] = { { 0.0f, 0.0009f }, { 0.25f, 0.0127f }, { 0.5f, 0.03f }, { 0.75f, 0.183f }, { 1.0f, 0.6f } };

    // The tolerance is relative, 0.5 % of each time: 3 ms at 0.6 s but only 4.5 microseconds at
    // 0.9 ms.
    for (auto c : cases)
        EXPECT_NEAR (KelVowelFilter2::glideSecondsFor (c.smooth), c.seconds, c.seconds * 0.005f) << "smooth " << c.smooth;
}

TEST (KelVowelEngine, BandsResonateAtQOfElevenAndAHalf)
{
    KelVowelEngine engine (0);
    engine.prepare (fxtest::stereoSpec (44100.0));

    // The same Q enters the expected peak in FirstFormantStandsOutOfTheSpectrum, so the two must
    // change together.
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR (engine.getFilter().getBand (k).getQ(), 11.504f, 0.001f);
}

TEST (KelVowelEngine, SlowGlideHalvesTheDistanceEverySixTenthsOfASecond)
{
    for (auto rate : { 44100.0, 48000.0 })
    {
        KelVowelEngine engine (0);
        engine.prepare (fxtest::stereoSpec (rate));
        runSilence (engine, vowelInputs (0.0f, 0.0f, 0.0f, 0.5f, 1.0f), (int) rate / 4);
        EXPECT_NEAR (engine.getFilter().getBand (0).getSmoothedFrequency(), 730.0f, 0.1f);

        // The first formant heads from 730 to 390 Hz, 340 Hz away. One glide time of 0.6 s covers
        // half of that, 730 - 170 = 560; the next covers half of the remaining 170, 560 - 85 =
        // 475.
        runSilence (engine, vowelInputs (0.4f, 0.0f, 1.0f, 0.5f, 1.0f), (int) (rate * 0.6));
        EXPECT_NEAR (engine.getFilter().getBand (0).getSmoothedFrequency(), 560.0f, 8.0f) << "rate " << rate;

        runSilence (engine, vowelInputs (0.4f, 0.0f, 1.0f, 0.5f, 1.0f), (int) (rate * 0.6));
        EXPECT_NEAR (engine.getFilter().getBand (0).getSmoothedFrequency(), 475.0f, 8.0f) << "rate " << rate;
    }
}

TEST (KelVowelEngine, FastGlideArrivesWithinAFewChunks)
{
    KelVowelEngine engine (0);
    engine.prepare (fxtest::stereoSpec (44100.0));
    runSilence (engine, vowelInputs (0.0f, 0.0f, 0.0f, 0.5f, 1.0f), 22050);
    // 512 samples are 11.6 ms, almost thirteen glide times of 0.9 ms, so halving 340 Hz that often
    // leaves well under the 0.5 Hz allowed.
    runSilence (engine, vowelInputs (0.4f, 0.0f, 0.0f, 0.5f, 1.0f), 512);
    EXPECT_NEAR (engine.getFilter().getBand (0).getSmoothedFrequency(), 390.0f, 0.5f);
}

TEST (KelVowelEngine, FormantGainsMoveOverFiftyMilliseconds)
{
    KelVowelEngine engine (0);
    engine.prepare (fxtest::stereoSpec (44100.0));
    // Smooth is at 1, yet 4096 samples (93 ms) are enough to settle the gain: it does not follow
    // the 0.6 s frequency glide.
    runSilence (engine, vowelInputs (0.0f, 0.0f, 1.0f, 0.5f, 1.0f), 4096);
    EXPECT_NEAR (engine.getFilter().getBand (1).getGain(), 0.562341f, 1.0e-5f);

    // 1024 samples are 23 ms, near the middle of the 50 ms. The bounds, about 0.184 to 0.462, only
    // demand that the gain has left one end and not reached the other.
    runSilence (engine, vowelInputs (0.4f, 0.0f, 1.0f, 0.5f, 1.0f), 1024);
    const auto halfWay = engine.getFilter().getBand (1).getGain();
    EXPECT_GT (halfWay, 0.08414f + 0.1f);
    EXPECT_LT (halfWay, 0.562341f - 0.1f);

    // Together with the 1024 before, this makes 2304 samples or 52 ms, just past the 2205 that 50
    // ms take.
    runSilence (engine, vowelInputs (0.4f, 0.0f, 1.0f, 0.5f, 1.0f), 1280);
    EXPECT_NEAR (engine.getFilter().getBand (1).getGain(), 0.08414f, 1.0e-5f);
}

struct VowelGainCase { float position, db; };

TEST (KelVowelEngine, GainKnobAndMixLaws)
{
    const VowelGainCase cases[] = { { 0.0f, -10.0f }, { 0.5f, 0.0f }, { 1.0f, 10.0f } };

    for (auto c : cases)
        EXPECT_NEAR (KelVowelEngine::gainDbFor (c.position), c.db, 1.0e-3f) << "gain " << c.position;

    // Mix 0 keeps a wet trace of 0.00001 (-100 dB), and values above 1 are held at 1.
    EXPECT_FLOAT_EQ (KelVowelEngine::wetProportionFor (0.0f), 0.00001f);
    EXPECT_FLOAT_EQ (KelVowelEngine::wetProportionFor (0.7f), 0.7f);
    EXPECT_FLOAT_EQ (KelVowelEngine::wetProportionFor (1.5f), 1.0f);
}

TEST (KelVowelEngine, FirstFormantStandsOutOfTheSpectrum)
{
    // Men's "A": the first band peaks at 730 Hz with gain Q * 0.891, and the
    // bands reach the output at 0.6 * 1.2.
    const auto expectedPeakDb = tonetest::gainDb (11.504 * 0.891251 * 0.72);

    for (auto rate : { 44100.0, 48000.0 })
    {
        // Each frequency gets a new engine, settled for a quarter second, so neither a glide nor
        // the ringing of an earlier tone enters the level.
        auto levelAt = [rate] (double hz)
        {
            KelVowelEngine engine (0);
            engine.prepare (fxtest::stereoSpec (rate));
            runSilence (engine, vowelInputs (0.0f, 0.0f, 0.0f, 0.5f, 1.0f), (int) rate / 4);
            return tonetest::sineGainDb (tonetest::engineFn (engine, vowelInputs (0.0f, 0.0f, 0.0f, 0.5f, 1.0f)), rate, hz, 0.01f, 16384, 8192);
        };

        const auto peak = levelAt (730.0);
        EXPECT_NEAR (peak, expectedPeakDb, 1.0) << "rate " << rate;
        // 1700 Hz lies between the second and third formants (1090 and 2440 Hz), 200 Hz below the
        // first.
        EXPECT_GT (peak - levelAt (1700.0), 12.0) << "rate " << rate;
        EXPECT_GT (peak - levelAt (200.0), 12.0) << "rate " << rate;
    }
}

TEST (KelVowelEngine, FiniteForExtremeSettings)
{
    fxtest::expectFiniteForAllKnobSettings ([] { return std::make_unique<KelVowelEngine> (0); }, 400.0f);
}
