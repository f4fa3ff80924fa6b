#include "effects/FxEngineTestHelpers.h"
#include "dsp/SignalTestHelpers.h"

#include "effects/KelPulseModEngine.h"

#include <algorithm>
#include <memory>

namespace
{
constexpr int pulseModBlockSize = 256;

void runMod (KelPulseMod& mod, juce::AudioBuffer<float>& buffer)
{
    juce::dsp::AudioBlock<float> whole (buffer);

    for (int start = 0; start < buffer.getNumSamples(); start += pulseModBlockSize)
    {
        auto block = whole.getSubBlock ((size_t) start, (size_t) juce::jmin (pulseModBlockSize, buffer.getNumSamples() - start));
        mod.process (juce::dsp::ProcessContextReplacing<float> (block));
    }
}
} // namespace

TEST (KelPulseMod, PeriodTable)
{
    KelPulseMod mod;
    struct Case { float knob; float ms; };

    for (auto c : { Case { 0.0f, 122.31f }, Case { 0.5f, 3.1226f }, Case { 1.0f, 0.0797f } })
        EXPECT_NEAR (mod.periodMs (c.knob), c.ms, c.ms * 0.002f) << c.knob;
}

TEST (KelPulseMod, StepGainsClimbByFourPointOne)
{
    const float expected[] = { 1.0f, 4.1f, 16.81f, 68.921f, 282.5761f, 1158.562f, 4750.104f };

    for (int step = 0; step < KelPulseMod::numSteps; ++step)
        EXPECT_NEAR (KelPulseMod::stepGain (step, 1.0f), expected[step] * 0.001f, expected[step] * 1.0e-6f) << step;

    // At the quietest Amp even the top step is about -106 dB.
    EXPECT_NEAR (20.0f * std::log10 (KelPulseMod::stepGain (6, 0.000001f)), -106.5f, 0.1f);
}

TEST (KelPulseMod, CycleLastsHalfItsNominalLengthAtTwiceTheRate)
{
    KelPulseMod mod;
    mod.setPulseWidth (0.5f);
    mod.setTrain (0.5f);
    EXPECT_NEAR (mod.cycleRateHz(), 45.75f, 0.05f);
    EXPECT_NEAR (mod.cycleLengthInSteps(), 7.0f, 1.0e-4f);

    // Measured: the drop from the top step to the bottom one starts every cycle.
    for (auto rate : { 44100.0, 48000.0 })
    {
        mod.prepare (fxtest::stereoSpec (rate, pulseModBlockSize));
        mod.setAmp (0.9999999f);
        auto buffer = signaltest::sine ((int) rate, 3000.0, rate, 1.0e-4f);
        runMod (mod, buffer);

        // Envelope per 0.25 ms; a cycle starts where the top step's level
        // has dropped by more than 40 dB within a millisecond (the
        // downsampler smears the drop over a few hops).
        const int hop = (int) (rate * 0.00025);
        std::vector<float> envelope;

        for (int start = 0; start + hop <= buffer.getNumSamples(); start += hop)
            envelope.push_back (buffer.getMagnitude (0, start, hop));

        const auto loudest = *std::max_element (envelope.begin(), envelope.end());
        std::vector<int> falls;

        for (size_t k = 0; k + 4 < envelope.size(); ++k)
        {
            if (envelope[k] > 0.5f * loudest && envelope[k + 4] < 0.005f * loudest)
            {
                falls.push_back ((int) k * hop);
                k += 16;
            }
        }

        ASSERT_GT (falls.size(), 10u) << rate;
        const auto cycleMs = (falls.back() - falls.front()) / (double) (falls.size() - 1) / rate * 1000.0;
        EXPECT_NEAR (cycleMs, 10.93, 0.1) << rate;
    }
}

TEST (KelPulseMod, LoudStepsClipAtUnity)
{
    const auto rate = 44100.0;
    KelPulseMod mod;
    mod.prepare (fxtest::stereoSpec (rate, pulseModBlockSize));
    mod.setPulseWidth (0.5f);
    mod.setTrain (0.5f);
    mod.setAmp (0.9999999f);

    auto buffer = signaltest::sine ((int) rate / 2, 1000.0, rate, 0.5f);
    runMod (mod, buffer);

    EXPECT_GT (fxtest::peak (buffer), 0.95f);
    EXPECT_LT (fxtest::peak (buffer), 1.25f);   // the clip at +-1, plus the downsampler's ripple on its edges
}

TEST (KelPulseModEngine, DryPathIsDelayedByTheReportedLatency)
{
    for (auto rate : { 44100.0, 96000.0 })
    {
        KelPulseModEngine engine (0);
        engine.prepare (fxtest::stereoSpec (rate, pulseModBlockSize));
        const auto latency = engine.getLatency();
        EXPECT_GT (latency, 0) << rate;

        auto buffer = fxtest::noise (pulseModBlockSize * 8, 5);
        const auto original = buffer;
        auto off = fxtest::inputs (false);
        fxtest::run (engine, buffer, off, pulseModBlockSize);

        // Switched off from the start the slot passes the input, late by the
        // whole samples of the oversampler (plus the silent effect's tail).
        for (int i = latency + pulseModBlockSize; i < buffer.getNumSamples(); ++i)
            ASSERT_NEAR (buffer.getSample (0, i), original.getSample (0, i - latency), 1.0e-6f) << rate;
    }
}

TEST (KelPulseModEngine, MixersDryHalfLinesUpWithTheWetHalf)
{
    // With the mix at 0 the wet half is silent and the mixer's dry half
    // carries the input, late by the oversampler's full latency, as the wet
    // half would be.
    const auto rate = 48000.0;
    KelPulseModEngine engine (0);
    engine.prepare (fxtest::stereoSpec (rate, pulseModBlockSize));
    auto in = fxtest::inputs (true);
    in.values.mix = 0.0f;

    auto buffer = signaltest::sine ((int) rate, 1000.0, rate, 0.5f);
    const auto original = buffer;
    fxtest::run (engine, buffer, in, pulseModBlockSize);

    const auto latency = engine.getLatency();
    double best = 1.0e9;
    int bestShift = -1;

    for (int shift = 0; shift < 64; ++shift)
    {
        double error = 0.0;

        for (int i = (int) rate / 2; i < (int) rate; ++i)
            error += std::abs (buffer.getSample (0, i) - original.getSample (0, i - shift));

        if (error < best)
        {
            best = error;
            bestShift = shift;
        }
    }

    EXPECT_NEAR (bestShift, latency, 1);
}

TEST (KelPulseModEngine, StaysFiniteAtExtremeSettings)
{
    fxtest::expectFiniteForAllKnobSettings ([] { return std::make_unique<KelPulseModEngine> (2); }, 20.0f);
}
