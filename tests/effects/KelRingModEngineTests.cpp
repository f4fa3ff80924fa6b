/*
 * Checks a ring modulator at two levels: KelRingMod3 by itself, then KelRingModEngine, which adds
 * a dry/wet mix and takes its settings as knob values. The direct tests prepare the object, set
 * frequency and gain, then push a signal through runRingMod; the engine tests fill an input struct
 * and go through fxtest::run. Results are judged by sideband levels, zero crossings or loudness,
 * after a start-up stretch has passed.
 */
#include "effects/FxEngineTestHelpers.h"
#include "dsp/SignalTestHelpers.h"

#include "effects/KelRingModEngine.h"

#include <memory>

namespace
{
constexpr int ringModEngineBlockSize = 256;

// The buffer comes in by value and is processed in place, so the copy itself becomes the output.
// Blocks hold at most the 256 samples announced to prepare, and the last may be shorter: 66150
// samples make 258 full blocks and one of 102. One ringMod sees the blocks in order, so its phase
// runs on across their edges.
juce::AudioBuffer<float> runRingMod (KelRingMod3& ringMod, juce::AudioBuffer<float> buffer)
{
    juce::dsp::AudioBlock<float> whole (buffer);

    for (int start = 0; start < buffer.getNumSamples(); start += ringModEngineBlockSize)
    {
        auto block = whole.getSubBlock ((size_t) start, (size_t) juce::jmin (ringModEngineBlockSize, buffer.getNumSamples() - start));
        ringMod.process (juce::dsp::ProcessContextReplacing<float> (block));
    }

    return buffer;
}
} // namespace

TEST (KelRingMod3, CarrierTable)
{
    KelRingMod3 ringMod;
    struct Case { float frequency, fine, hz, tolerance; };
    // The frequency knob spans 1 to 10001 Hz on an exponential curve, and the fine knob adds -100
    // to +100 Hz, with 0.5 adding nothing. The last row works out to (86.60 - 1) / 7499 * 10000 +
    // 1 = 115.15 Hz. The object is not prepared here, so the mapping must hold without a sample
    // rate.
    const Case cases[] = {
        { 0.0f, 0.5f, 1.0f, 0.01f },
        { 1.0f, 0.5f, 10001.0f, 0.5f },
        { 0.0f, 0.0f, -99.0f, 0.01f },   // below zero: the carrier runs backwards
        { 0.0f, 1.0f, 101.0f, 0.01f },
        { 0.00001f, 0.999999f, 101.0f, 0.01f },
        { 0.999999f, 0.999999f, 10101.0f, 1.0f },
        { 0.5f, 0.5f, (std::sqrt (7500.0f) - 1.0f) / 7499.0f * 10000.0f + 1.0f, 1.0f },
    };

    for (auto c : cases)
        EXPECT_NEAR (ringMod.carrierHz (c.frequency, c.fine), c.hz, c.tolerance) << c.frequency << " " << c.fine;
}

TEST (KelRingMod3, ProducesBothSidebandsAndNoCarrierOrInput)
{
    for (auto rate : { 44100.0, 96000.0 })
    {
        KelRingMod3 ringMod;
        ringMod.prepare (fxtest::stereoSpec (rate, ringModEngineBlockSize));
        ringMod.setFrequency (0.5f, 0.5f);
        ringMod.setGain (0.5f);
        const auto carrier = ringMod.carrierHz (0.5f, 0.5f);

        const auto out = runRingMod (ringMod, signaltest::sine ((int) rate * 3 / 2, 1000.0, rate));
        const auto level = [&] (double hz) { return signaltest::levelAt (out, 0, hz, rate, (int) rate / 2, (int) rate); };

        // The input times a unit sine: each sideband at half the input's amplitude.
        EXPECT_NEAR (level (1000.0 + carrier), 0.25, 0.01) << rate;
        EXPECT_NEAR (level (1000.0 - carrier), 0.25, 0.01) << rate;
        EXPECT_LT (level (1000.0), 0.005) << rate;
    }
}

TEST (KelRingMod3, OutputCycleFollowsTheCarrier)
{
    // A steady input comes out as the carrier itself: one cycle per carrier period.
    struct Case { float fine; double hz; };

    for (auto c : { Case { 0.75f, 51.0 }, Case { 1.0f, 101.0 }, Case { 0.0f, 99.0 } })
    {
        const auto rate = 48000.0;
        KelRingMod3 ringMod;
        ringMod.prepare (fxtest::stereoSpec (rate, ringModEngineBlockSize));
        ringMod.setFrequency (0.0f, c.fine);
        ringMod.setGain (0.5f);

        const auto out = runRingMod (ringMod, fxtest::constant ((int) rate * 2, 0.5f));
        // Counting starts one second in and covers one second, so 51 Hz gives 102 crossings. A
        // carrier of -99 Hz crosses zero as often as +99 Hz.
        const auto crossings = signaltest::zeroCrossings (out.getReadPointer (0, (int) rate), (int) rate);
        EXPECT_NEAR (crossings, 2.0 * c.hz, 2.0) << c.fine;
    }
}

TEST (KelRingMod3, GainKnobSpansTwelveDecibelsEachWay)
{
    const auto rate = 44100.0;
    double levels[3] {};
    const float knobs[] = { 0.0f, 0.5f, 1.0f };

    for (int k = 0; k < 3; ++k)
    {
        KelRingMod3 ringMod;
        ringMod.prepare (fxtest::stereoSpec (rate, ringModEngineBlockSize));
        ringMod.setFrequency (0.5f, 0.5f);
        ringMod.setGain (knobs[k]);
        const auto out = runRingMod (ringMod, signaltest::sine ((int) rate, 1000.0, rate));
        // Dividing by the middle knob's level cancels the input level: -12 dB is a ratio of about
        // 0.251, +12 dB about 3.98.
        levels[k] = signaltest::rms (out.getReadPointer (0, (int) rate / 2), (int) rate / 2);
    }

    EXPECT_NEAR (signaltest::decibels (levels[0] / levels[1]), -12.0, 0.1);
    EXPECT_NEAR (signaltest::decibels (levels[2] / levels[1]), 12.0, 0.1);
}

TEST (KelRingModEngine, MixAtZeroPassesTheInput)
{
    for (auto rate : { 44100.0, 48000.0 })
    {
        KelRingModEngine engine (2);
        engine.prepare (fxtest::stereoSpec (rate, ringModEngineBlockSize));
        auto in = fxtest::inputs (true);
        in.values.p0 = 0.7f;
        in.values.mix = 0.0f;

        auto buffer = fxtest::noise ((int) rate / 2, 3);
        const auto original = buffer;
        fxtest::run (engine, buffer, in, ringModEngineBlockSize);

        // After the mixer's 50 ms glide from its initial full wet.
        for (int i = (int) (rate * 0.05) + 1; i < buffer.getNumSamples(); ++i)
            ASSERT_NEAR (buffer.getSample (1, i), original.getSample (1, i), 1.0e-5f) << rate;
    }
}

TEST (KelRingModEngine, FineKnobMovesTheCarrierThroughTheEngine)
{
    // Frequency knob at 0 and fine knob at 1: the engine keeps both just
    // inside 0..1, a carrier of 1 + 99.9998 Hz.
    const auto rate = 44100.0;
    KelRingModEngine engine (0);
    engine.prepare (fxtest::stereoSpec (rate, ringModEngineBlockSize));
    auto in = fxtest::inputs (true);
    in.values.p0 = 0.0f;
    in.values.p1 = 1.0f;
    in.values.p2 = 0.5f;
    in.values.mix = 1.0f;

    auto buffer = signaltest::sine ((int) rate * 2, 1000.0, rate);
    fxtest::run (engine, buffer, in, ringModEngineBlockSize);

    const auto level = [&] (double hz) { return signaltest::levelAt (buffer, 0, hz, rate, (int) rate / 2, (int) rate); };
    // With p1 at 0.5 the sidebands would sit at 1001 and 999 Hz, so these two show that the fine
    // knob reaches the modulator.
    EXPECT_NEAR (level (1101.0), 0.25, 0.01);
    EXPECT_NEAR (level (899.0), 0.25, 0.01);
}

TEST (KelRingModEngine, StaysFiniteAtExtremeSettings)
{
    fxtest::expectFiniteForAllKnobSettings ([] { return std::make_unique<KelRingModEngine> (3); }, 40.0f);
}
