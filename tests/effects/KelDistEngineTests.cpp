/*
 * Checks the distortion at two levels: the bare arctangent shaper against known points, and the
 * whole engine against a reference chain or simple bounds. The engine's frequency response is
 * measured with sines so small that the shaper acts as a plain gain, which lets a linear model
 * predict it. Other tests use loud noise, silence and a dry mix, where the shaper's curve, its
 * zero point or the bypassed wet path matters.
 */
#include "effects/FxEngineTestHelpers.h"
#include "dsp/ToneTestSignals.h"

#include "effects/KelDistEngine.h"

#include <memory>

namespace
{
KelFxBlockInputs distInputs (float vol, float mix)
{
    auto in = fxtest::inputs (true);
    in.values.p3 = vol;
    in.values.mix = mix;
    return in;
}

// What the engine does to a signal small enough for the shaper to stay
// linear: the band-limiting filters, the shaper's small-signal gain, the
// output gain and the EQ, built from the framework's filters and EQ3.
struct LinearModel
{
    // The gain is the slope of the curve at zero times the volume. The curve is makeUp *
    // atan(drive * x), and atan(u) is close to u for small u, so the slope is drive * makeUp,
    // roughly 1256 * 0.18 = 226.
    LinearModel (double rate, float vol, bool coloured)
        : gain (KelDist::drive * KelDist::makeUp() * vol)
    {
        const juce::dsp::ProcessSpec spec { rate, 256, 2 };
        highPass.setType (juce::dsp::FirstOrderTPTFilterType::highpass);
        highPass.prepare (spec);
        highPass.setCutoffFrequency (KelDistEngine::highPassHz);
        // The low-pass needs no setType call because JUCE's first-order TPT filter starts out as a
        // low-pass.
        lowPass.prepare (spec);
        lowPass.setCutoffFrequency (KelDistEngine::lowPassHz);
        eq.prepare (spec);

        if (coloured)
            eq.setParameters (KelDistEngine::colour());

        // The reset follows setParameters, so the colour is already chosen when the EQ's running
        // state is set up. The model is to have its colour from the first sample, as the engine is
        // expected to.
        eq.reset();
    }

    void operator() (juce::dsp::AudioBlock<float>& block)
    {
        juce::dsp::ProcessContextReplacing<float> context (block);
        highPass.process (context);
        lowPass.process (context);
        block.multiplyBy (gain);
        eq.process (context);
    }

    juce::dsp::FirstOrderTPTFilter<float> highPass, lowPass;
    EQ3 eq;
    float gain;
};
} // namespace

// One point on the shaper's curve: input x and expected output y.
struct DistShapeCase { float x, y; };

TEST (KelDist, ArctangentCurveWithItsMakeUp)
{
    EXPECT_NEAR (KelDist::makeUp(), 0.18f, 0.001f);

    // At x = 1 the curve is already flat: 0.18 * atan(1256) = 0.2826, only 0.0001 below the value
    // at x = 100. The two small inputs test the drive itself, since they lie on the part of the
    // curve that still bends.
    const DistShapeCase cases[] = {
        { 0.0f, 0.0f }, { 1.0f, 0.2826f }, { -1.0f, -0.2826f }, { 100.0f, 0.2827f },
        { 1.0e-4f, 0.18f * std::atan (0.1256f) }, { 1.0e-3f, 0.18f * std::atan (1.256f) },
    };

    for (auto c : cases)
        EXPECT_NEAR (KelDist::shape (c.x), c.y, 2.0e-4f) << "x " << c.x;
}

TEST (KelDist, OutputStaysBelowItsCeiling)
{
    KelDist dist;
    auto buffer = fxtest::noise (4096, 3);
    buffer.applyGain (10.0f);
    juce::dsp::AudioBlock<float> block (buffer);
    dist.process (juce::dsp::ProcessContextReplacing<float> (block));
    // atan never exceeds pi / 2, so the output cannot pass 0.18 * 1.5708 = 0.2827 however loud the
    // input is.
    EXPECT_LE (fxtest::peak (buffer), 0.18f * juce::MathConstants<float>::halfPi);
}

TEST (KelDistEngine, EqColourIsHeardFromTheFirstBlockAfterPrepare)
{
    // A tiny sine keeps the shaper linear, so the engine's response can be
    // compared with the filters, the gain and the EQ taken on their own.
    const float amplitude = 1.0e-6f;

    for (auto rate : { 44100.0, 48000.0 })
        for (auto hz : { 100.0, 250.0, 1500.0, 4000.0 })
        {
            KelDistEngine engine (0);
            engine.prepare (fxtest::stereoSpec (rate));
            const auto measured = tonetest::sineGainDb (tonetest::engineFn (engine, distInputs (0.5f, 1.0f)), rate, hz, amplitude, 2048, 1024);

            // The models are built anew for each rate and frequency, like the engine, so no filter
            // state carries over. std::ref below passes the model itself and not a copy.
            LinearModel coloured (rate, 0.5f, true), flat (rate, 0.5f, false);
            const auto expected = tonetest::sineGainDb (std::ref (coloured), rate, hz, amplitude, 2048, 1024);
            const auto withoutColour = tonetest::sineGainDb (std::ref (flat), rate, hz, amplitude, 2048, 1024);

            EXPECT_NEAR (measured, expected, 0.3) << "rate " << rate << " at " << hz << " Hz";

            // The flat model is compared only here, where the colour is expected to cut by more
            // than 8 dB. This shows that the EQ is really applied, which agreement with the
            // coloured model alone would not prove if the colour were flat.
            if (hz == 1500.0)
            {
                EXPECT_LT (measured - withoutColour, -8.0) << "rate " << rate;
            }
        }
}

TEST (KelDistEngine, VolumeIsLinearFromMinus100Db)
{
    const double rate = 44100.0;
    auto levelAt = [rate] (float vol)
    {
        KelDistEngine engine (0);
        engine.prepare (fxtest::stereoSpec (rate));
        return tonetest::sineGainDb (tonetest::engineFn (engine, distInputs (vol, 1.0f)), rate, 250.0, 1.0e-6f, 8192, 4096);
    };

    const auto full = levelAt (1.0f);
    // The knob is held inside 0.00001..0.999999, so its bottom is a level 100 dB down and not
    // silence. Taking differences from the full level cancels the filters, the drive and the EQ;
    // the middle position should read about -6 dB.
    EXPECT_NEAR (levelAt (0.0f) - full, tonetest::gainDb (0.00001 / 0.999999), 0.05);
    EXPECT_NEAR (levelAt (0.5f) - full, tonetest::gainDb (0.5 / 0.999999), 0.05);
}

TEST (KelDistEngine, MixZeroPassesTheDryInput)
{
    for (auto rate : { 44100.0, 96000.0 })
    {
        KelDistEngine engine (0);
        engine.prepare (fxtest::stereoSpec (rate));
        const auto input = fxtest::noise (2048, 8);
        auto buffer = input;
        fxtest::run (engine, buffer, distInputs (1.0f, 0.0f), 256);

        // The first 1024 samples are skipped so that the fades at the start are over. The volume
        // is at its top, so wet signal leaking through at mix 0 would be plain to see.
        for (int i = 1024; i < 2048; ++i)
            ASSERT_NEAR (buffer.getSample (1, i), input.getSample (1, i), 1.0e-6f) << "rate " << rate << " sample " << i;
    }
}

TEST (KelDistEngine, SilenceStaysSilentAndLoudInputStaysBounded)
{
    KelDistEngine engine (0);
    engine.prepare (fxtest::stereoSpec (44100.0));
    auto silence = fxtest::constant (4096, 0.0f);
    fxtest::run (engine, silence, distInputs (1.0f, 1.0f), 256);
    // Exact zero is required: a constant offset or noise added anywhere in the chain would fail,
    // however small.
    EXPECT_EQ (fxtest::peak (silence), 0.0f);

    auto loud = fxtest::noise (8192, 2);
    loud.applyGain (8.0f);
    fxtest::run (engine, loud, distInputs (1.0f, 1.0f), 256);
    // The limit is above the shaper's 0.283 ceiling because filtering after the shaper can raise
    // peaks beyond it.
    EXPECT_LT (fxtest::peak (loud), 0.5f);
}

TEST (KelDistEngine, FiniteForExtremeSettings)
{
    fxtest::expectFiniteForAllKnobSettings ([] { return std::make_unique<KelDistEngine> (0); }, 8.0f);
}
