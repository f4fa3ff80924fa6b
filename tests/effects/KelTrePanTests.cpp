#include "effects/FxEngineTestHelpers.h"

#include "effects/KelTrePanEngine.h"

#include <memory>

namespace
{
// Full depth, 0 dB, the given stereo knob, a free rate of about 2 Hz.
KelFxBlockInputs trePanInputs (float stereo)
{
    auto in = fxtest::inputs (true);
    in.values.p0 = 0.55f;
    in.values.p1 = 1.0f;
    in.values.p2 = stereo;
    in.values.p3 = 0.5f;
    return in;
}

juce::AudioBuffer<float> runOnDc (KelTrePanEngine& engine, const KelFxBlockInputs& in, int numSamples)
{
    auto buffer = fxtest::constant (numSamples, 1.0f);
    fxtest::run (engine, buffer, in, 256);
    return buffer;
}

// Index of a synced rate in the 26-entry list, as a knob position.
float syncKnob (int index) { return ((float) index + 0.5f) / 25.5f; }
} // namespace

TEST (KelTrePanEngine, RateKnobMaps)
{
    EXPECT_NEAR (KelTrePanEngine::freeRateHzFor (0.0f), 0.05f, 1.0e-6f);
    EXPECT_NEAR (KelTrePanEngine::freeRateHzFor (1.0f), 10.0f, 1.0e-5f);

    struct Case { int index; float bpm; float hz; };
    const Case cases[] = {
        { 12, 120.0f, 2.0f },              // "1/4": one cycle per beat
        { 5, 120.0f, 1.0f / 3.0f },        // "1/1D"
        { 25, 120.0f, 48.0f },             // "1/64T" would be 48 Hz: limited
        { 0, 10.0f, 10.0f / 960.0f },      // "4/1" at the slowest tempo
    };

    for (auto c : cases)
        EXPECT_NEAR (KelTrePanEngine::syncedRateHzFor (syncKnob (c.index), c.bpm), juce::jmin (c.hz, 20.0f), 1.0e-5f)
            << "index " << c.index;
}

TEST (KelTrePanEngine, StereoKnobTurnsTremoloIntoAutoPan)
{
    for (auto rate : { 44100.0, 48000.0 })
    {
        const auto numSamples = (int) rate;

        KelTrePanEngine tremolo (0);
        tremolo.prepare (fxtest::stereoSpec (rate));
        const auto together = runOnDc (tremolo, trePanInputs (0.0f), numSamples);

        KelTrePanEngine panner (0);
        panner.prepare (fxtest::stereoSpec (rate));
        const auto apart = runOnDc (panner, trePanInputs (1.0f), numSamples);

        float worstSumError = 0.0f, worstChannelDifference = 0.0f, low = 1.0f, high = 0.0f;

        for (int i = 1000; i < numSamples; ++i)
        {
            worstChannelDifference = juce::jmax (worstChannelDifference,
                                                 std::abs (together.getSample (0, i) - together.getSample (1, i)));
            worstSumError = juce::jmax (worstSumError, std::abs (apart.getSample (0, i) + apart.getSample (1, i) - 1.0f));
            low = juce::jmin (low, apart.getSample (0, i));
            high = juce::jmax (high, apart.getSample (0, i));
        }

        EXPECT_EQ (worstChannelDifference, 0.0f) << rate;
        EXPECT_LT (worstSumError, 5.0e-3f) << rate;   // opposite phases: the level moves between the sides
        EXPECT_LT (low, 0.01f) << rate;
        EXPECT_GT (high, 0.99f) << rate;
    }
}

TEST (KelTrePanEngine, NoDepthLeavesTheInputAndGainActsOnTheModulatedSignal)
{
    auto peakFor = [] (float depth, float gainKnob)
    {
        KelTrePanEngine engine (0);
        engine.prepare (fxtest::stereoSpec (48000.0));
        auto in = trePanInputs (0.0f);
        in.values.p1 = depth;
        in.values.p3 = gainKnob;
        const auto out = runOnDc (engine, in, 48000);
        return out.getMagnitude (0, 2000, 46000);
    };

    EXPECT_NEAR (peakFor (0.0f, 0.5f), 1.0f, 0.01f);
    EXPECT_NEAR (peakFor (1.0f, 0.0f) / peakFor (1.0f, 0.5f), juce::Decibels::decibelsToGain (-12.0f), 2.0e-3f);
}

TEST (KelTrePanEngine, SyncedPhaseFollowsTheSongPosition)
{
    for (auto rate : { 44100.0, 48000.0 })
    {
        KelTrePanEngine engine (0);
        engine.prepare (fxtest::stereoSpec (rate));

        auto in = trePanInputs (0.0f);
        in.values.p0 = syncKnob (12);   // "1/4" at 120 BPM: one cycle per beat
        in.values.flags[0] = true;
        in.hostTempo = 120.0f;
        in.transportRunning = true;

        const int blockSize = 256;
        const auto beatsPerSample = 2.0 / rate;
        juce::AudioBuffer<float> block (2, blockSize);

        // The LFO value at the first sample of a block that starts at `beats`.
        auto firstValueAt = [&] (double beats)
        {
            in.hostPosition = (float) beats;
            for (int ch = 0; ch < 2; ++ch)
                juce::FloatVectorOperations::fill (block.getWritePointer (ch), 1.0f, blockSize);
            fxtest::run (engine, block, in, blockSize);
            return block.getSample (0, 0);
        };

        // A few blocks to settle, the song position running on.
        double beats = 0.0;
        for (int i = 0; i < 20; ++i, beats += blockSize * beatsPerSample)
            firstValueAt (beats);

        // After a jump the LFO is where the new position puts it.
        struct Case { double beats; float value; };
        const Case cases[] = { { 10.25, 0.5f }, { 33.0, 1.0f }, { 7.5, 0.0f }, { 2.75, 0.5f } };

        for (auto c : cases)
            EXPECT_NEAR (firstValueAt (c.beats), c.value, 0.01f) << "rate " << rate << " beats " << c.beats;
    }
}

TEST (KelTrePanEngine, StaysFiniteForExtremeKnobs)
{
    fxtest::expectFiniteForAllKnobSettings ([] { return std::make_unique<KelTrePanEngine> (0); }, 20.0f);
}
