/*
 * Renders seeded noise through the reverb slot and compares levels: dry against input, quiet
 * against unity gain, and the tail after the gate closes. The renders in reverbOf use a new engine
 * and the same noise, so two results differ only by their settings. The tail test keeps one engine
 * across three runs, because the ringing lives in its state.
 */
#include "effects/FxEngineTestHelpers.h"

#include "effects/KelReverbEngine.h"

#include <memory>

namespace
{
KelFxBlockInputs reverbInputs (float gainKnob, float mix)
{
    auto in = fxtest::inputs (true);
    in.values.p0 = 0.0f;
    in.values.p1 = 0.5f;
    in.values.p2 = 0.5f;
    in.values.p3 = gainKnob;
    in.values.mix = mix;
    return in;
}

juce::AudioBuffer<float> reverbOf (double rate, const KelFxBlockInputs& in, int numSamples)
{
    KelReverbEngine engine (0);
    engine.prepare (fxtest::stereoSpec (rate));
    auto buffer = fxtest::noise (numSamples, 6);
    fxtest::run (engine, buffer, in, 256);
    return buffer;
}
} // namespace

TEST (KelReverbEngine, MixKnobMap)
{
    // The ends are held just inside 0 and 1. Between them the knob is raised to the power 2.1, so
    // halfway gives about 0.233.
    EXPECT_FLOAT_EQ (KelReverbEngine::wetProportionFor (0.0f), 0.0000001f);
    EXPECT_FLOAT_EQ (KelReverbEngine::wetProportionFor (1.0f), 0.9999999f);
    EXPECT_NEAR (KelReverbEngine::wetProportionFor (0.5f), std::pow (0.5f, 2.1f), 1.0e-6f);
}

TEST (KelReverbEngine, MixAtZeroLeavesTheDrySignal)
{
    for (auto rate : { 44100.0, 48000.0 })
    {
        // Length and seed must match those reverbOf uses, or the difference below would compare
        // unrelated noise.
        const auto input = fxtest::noise (24000, 6);
        const auto out = reverbOf (rate, reverbInputs (0.5f, 0.0f), 24000);

        float worst = 0.0f;

        for (int ch = 0; ch < 2; ++ch)
            for (int i = 100; i < 24000; ++i)
                worst = juce::jmax (worst, std::abs (out.getSample (ch, i) - input.getSample (ch, i)));

        EXPECT_LT (worst, 2.0e-3f) << rate;
    }
}

TEST (KelReverbEngine, GainKnobScalesTheWetSignal)
{
    for (auto rate : { 44100.0, 96000.0 })
    {
        const auto length = (int) rate;
        const auto unity = reverbOf (rate, reverbInputs (0.5f, 1.0f), length);
        const auto quiet = reverbOf (rate, reverbInputs (0.0f, 1.0f), length);

        const auto ratio = quiet.getRMSLevel (0, length / 2, length / 2) / unity.getRMSLevel (0, length / 2, length / 2);
        // Knob 0 is 12 dB below the unity setting of 0.5, a ratio of about 0.251. Only the second
        // half of each render is measured, once the reverb has built up.
        EXPECT_NEAR (ratio, juce::Decibels::decibelsToGain (-12.0f), 0.01f) << rate;
    }
}

TEST (KelReverbEngine, TailRingsOnAfterTheSlotTurnsOff)
{
    KelReverbEngine engine (0);
    engine.prepare (fxtest::stereoSpec (48000.0));
    auto in = reverbInputs (0.5f, 1.0f);
    in.values.p1 = 0.9f;

    auto loud = fxtest::noise (24000, 2);
    fxtest::run (engine, loud, in, 256);

    // Off from sample 100 of the next block, and silence from then on: what
    // comes out is the plate's tail alone.
    auto off = in;
    off.gate = { 100, false };
    juce::AudioBuffer<float> after (2, 256);
    after.clear();
    fxtest::run (engine, after, off, 256);

    // The gate stays off from the first sample, so no later block can switch the slot on again.
    off.gate = { 0, false };
    auto silence = fxtest::constant (24000, 0.0f);
    fxtest::run (engine, silence, off, 256);

    // The window starts a quarter of a second into the silence (12000 / 48000), late enough that
    // only a long tail is still above the limit.
    EXPECT_GT (silence.getRMSLevel (0, 12000, 12000), 0.01f);
    EXPECT_TRUE (fxtest::allFinite (silence));
}

TEST (KelReverbEngine, StaysFiniteForExtremeKnobs)
{
    fxtest::expectFiniteForAllKnobSettings ([] { return std::make_unique<KelReverbEngine> (0); }, 20.0f);
}
