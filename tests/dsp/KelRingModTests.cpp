#include "effects/FxEngineTestHelpers.h"
#include "dsp/SignalTestHelpers.h"

#include "dsp/KelRingMod.h"

namespace
{
constexpr int ringModBlockSize = 256;

// A voice's ring modulator with its dry storage, driven block by block.
struct RingModRig
{
    explicit RingModRig (double rate)
    {
        ringMod.setDryStorage (juce::dsp::AudioBlock<float> (dryStorage));
        ringMod.prepare (fxtest::stereoSpec (rate, ringModBlockSize));
    }

    void run (juce::AudioBuffer<float>& buffer, float mix, float drive, float offset, float frequency)
    {
        juce::dsp::AudioBlock<float> whole (buffer);

        for (int start = 0; start < buffer.getNumSamples(); start += ringModBlockSize)
        {
            ringMod.setParameters (mix, drive, offset, frequency);
            auto block = whole.getSubBlock ((size_t) start, (size_t) juce::jmin (ringModBlockSize, buffer.getNumSamples() - start));
            ringMod.process (juce::dsp::ProcessContextReplacing<float> (block));
        }
    }

    juce::AudioBuffer<float> dryStorage { 2, ringModBlockSize };
    KelRingMod ringMod;
};
} // namespace

TEST (KelRingMod, CarrierTable)
{
    struct Case { float frequency, offset, leftHz, rightHz, tolerance; };
    const Case cases[] = {
        { 0.0f, 0.5f, 1.0f, 1.0f, 0.01f },          // centred offset: one carrier
        { 0.0f, 0.0f, 1.0f, 1.0f, 0.01f },          // 1 - 500 Hz, held at 1 Hz
        { 1.0f, 1.0f, 10001.0f, 10501.0f, 0.5f },
        { 1.0f, 0.497f, 10001.0f, 10001.0f, 0.5f },  // inside the dead zone
    };

    for (auto c : cases)
    {
        RingModRig rig (44100.0);
        auto buffer = fxtest::noise (ringModBlockSize * 40, 1);
        rig.run (buffer, 1.0f, 0.0f, c.offset, c.frequency);

        const auto& engine = rig.ringMod.getRingModulator();
        EXPECT_NEAR (engine.leftCarrierHz(), c.leftHz, c.tolerance) << c.frequency << " " << c.offset;
        EXPECT_NEAR (engine.rightCarrierHz(), c.rightHz, c.tolerance) << c.frequency << " " << c.offset;
    }
}

TEST (KelRingMod, ModulatesEachChannelByItsCarrier)
{
    // 1 kHz times the carriers: the left sidebands around 10001 Hz, the
    // right ones around 10501 Hz, each at sqrt 2 / 2 of the input.
    const auto rate = 48000.0;
    RingModRig rig (rate);
    auto buffer = signaltest::sine ((int) rate, 1000.0, rate, 0.1f);
    rig.run (buffer, 1.0f, 0.0f, 1.0f, 1.0f);

    const auto level = [&] (int ch, double hz) { return signaltest::levelAt (buffer, ch, hz, rate, (int) rate / 2, (int) rate / 2); };
    const auto sideband = 0.1 * juce::MathConstants<double>::sqrt2 / 2.0;

    EXPECT_NEAR (level (0, 9001.0), sideband, sideband * 0.1);
    EXPECT_NEAR (level (0, 11001.0), sideband, sideband * 0.1);
    EXPECT_NEAR (level (1, 9501.0), sideband, sideband * 0.1);
    EXPECT_NEAR (level (1, 11501.0), sideband, sideband * 0.1);
    EXPECT_LT (level (0, 1000.0), sideband * 0.01);
}

TEST (KelRingMod, MixFollowsThePowerCurve)
{
    struct Case { float knob, wet; };

    for (auto c : { Case { 0.0f, 0.0f }, Case { 0.5f, 0.35355f }, Case { 1.0f, 1.0f } })
    {
        KelRingMod ringMod;
        ringMod.setParameters (c.knob, 0.0f, 0.5f, 0.5f);
        EXPECT_NEAR (ringMod.getMix(), c.wet, 1.0e-4f) << c.knob;
    }
}

TEST (KelRingMod, MixAtZeroPassesTheInput)
{
    for (auto rate : { 44100.0, 96000.0 })
    {
        RingModRig rig (rate);
        auto buffer = fxtest::noise ((int) rate / 4, 2);
        const auto original = buffer;
        rig.run (buffer, 0.0f, 1.0f, 0.8f, 0.6f);

        // After the mixer's 50 ms glide from its initial full wet.
        for (int i = (int) (rate * 0.05) + 1; i < buffer.getNumSamples(); ++i)
            ASSERT_NEAR (buffer.getSample (0, i), original.getSample (0, i), 1.0e-5f) << rate;
    }
}

TEST (KelRingMod, StaysFiniteAtExtremeSettings)
{
    for (auto knob : { 0.0f, 0.5f, 1.0f })
    {
        RingModRig rig (22050.0);
        auto buffer = fxtest::noise (22050, 3);
        buffer.applyGain (4.0f);
        rig.run (buffer, knob, knob, knob, knob);
        EXPECT_TRUE (fxtest::allFinite (buffer)) << knob;
        EXPECT_LT (fxtest::peak (buffer), 20.0f) << knob;
    }
}

TEST (KelRingMod, BypassedStagesAndContextsLeaveTheirPartOut)
{
    // Full wet: a bypassed context passes the block unchanged; without the
    // ring stage the input tone is kept (only the overdrive shapes it).
    const auto rate = 48000.0;

    struct Case { bool contextBypassed, ringOff; bool toneKept; };
    for (auto c : { Case { false, false, false }, Case { true, false, true }, Case { false, true, true } })
    {
        RingModRig rig (rate);
        rig.ringMod.setStagesBypassed (c.ringOff, false);
        auto buffer = signaltest::sine ((int) rate / 2, 1000.0, rate, 0.1f);
        const auto original = buffer;
        juce::dsp::AudioBlock<float> whole (buffer);

        for (int start = 0; start < buffer.getNumSamples(); start += ringModBlockSize)
        {
            rig.ringMod.setParameters (1.0f, 0.0f, 0.5f, 0.6f);
            auto block = whole.getSubBlock ((size_t) start, (size_t) juce::jmin (ringModBlockSize, buffer.getNumSamples() - start));
            juce::dsp::ProcessContextReplacing<float> context (block);
            context.isBypassed = c.contextBypassed;
            rig.ringMod.process (context);
        }

        const auto tone = signaltest::levelAt (buffer, 0, 1000.0, rate, (int) rate / 4, (int) rate / 4);
        if (c.toneKept)
        {
            EXPECT_GT (tone, 0.05) << c.contextBypassed << " " << c.ringOff;
        }
        else
        {
            EXPECT_LT (tone, 0.1 * 0.0316) << "the input is suppressed by more than 30 dB";
        }

        if (c.contextBypassed)
        {
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                ASSERT_NEAR (buffer.getSample (0, i), original.getSample (0, i), 1.0e-6f) << i;
        }
    }
}
