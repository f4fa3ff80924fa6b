/*
 * Checks the ducker alone and then the whole send reverb, measuring their output against closed
 * formulas, a JUCE filter or a second render. The ducker tests work the envelope back out of the
 * gain curve that processKey leaves for the block. The reverb tests share one settings object that
 * they change between calls, and they build a fresh reverb wherever two renders are compared, so
 * no tail or filter position carries over. Knobs meant for prepare or reset must be written before
 * that call.
 */
#include "engine/SendFX_Reverb.h"
#include "engine/KelDucker_Engine.h"
#include "engine/SendTestHelpers.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using fxtest::constant;
using sendtest::noise;

//==============================================================================
TEST (Ducker, ReleaseKnobAndAttackShapeTheFollowersGlide)
{
    struct Case { float knob; float releaseMs; };
    constexpr double rate = 48000.0;
    constexpr int n = 4800;

    // Time t (ms) makes each sample keep exp (-2 pi 1000 / (rate t)) of the
    // distance to the key's level.
    auto kept = [] (double ms) { return std::exp (-2.0 * juce::MathConstants<double>::pi * 1000.0 / (rate * ms)); };

    for (auto c : { Case { 0.0f, 20.1f }, Case { 0.5f, 142.046f }, Case { 1.0f, 1500.0f } })
    {
        EXPECT_NEAR (KelDucker_Engine::releaseMsFor (c.knob), c.releaseMs, 0.01f) << c.knob;

        KelDucker_Engine ducker;
        ducker.prepare ({ rate, (juce::uint32) n, 2 });
        ducker.setSensitivity (1.0f);
        ducker.setRelease (c.knob);
        ASSERT_NEAR (ducker.getSensitivityGain(), 7.0f, 1.0e-4f);

        // Each side at 0.1: the mono key is 0.1414, its envelope times 7
        // stays just below full ducking.
        auto envelope = [&ducker] (int i) { return (1.0 - ducker.getGainCurve()[i]) / 7.0; };
        // 0.1414 times 7 is 0.9898. Above 1 the gain curve would sit at zero and the envelope
        // could no longer be worked out from it.
        const double level = 0.2 * 0.707;

        const auto on = constant (n, 0.1f);
        ducker.processKey (juce::dsp::AudioBlock<const float> (on));
        // The distance left to the level shrinks by the same factor at every sample, so two
        // neighbouring samples give the attack without knowing where the glide started.
        EXPECT_NEAR ((level - envelope (101)) / (level - envelope (100)), kept (KelDucker_Engine::attackMs), 1.0e-4) << c.knob;

        for (int block = 0; block < 10; ++block)
            ducker.processKey (juce::dsp::AudioBlock<const float> (on));

        const auto off = constant (n, 0.0f);
        ducker.processKey (juce::dsp::AudioBlock<const float> (off));
        // With a silent key the level is 0, so the envelope is itself the distance left. At 20.1
        // ms each sample keeps exp (-0.00651) of it, about 0.9935.
        EXPECT_NEAR (envelope (11) / envelope (10), kept (c.releaseMs), 1.0e-4) << c.knob;
    }
}

TEST (Ducker, FollowsTheKeyAsTheFrameworksPeakBallisticsFilterDoes)
{
    constexpr double rate = 44100.0;
    constexpr int n = 256;
    KelDucker_Engine ducker;
    ducker.prepare ({ rate, (juce::uint32) n, 2 });
    ducker.setSensitivity (0.6f);
    ducker.setRelease (0.3f);

    juce::dsp::BallisticsFilter<float> reference;
    reference.setLevelCalculationType (juce::dsp::BallisticsFilterLevelCalculationType::peak);
    reference.prepare ({ rate, (juce::uint32) n, 1 });
    reference.setAttackTime (KelDucker_Engine::attackMs);
    reference.setReleaseTime (KelDucker_Engine::releaseMsFor (0.3f));

    for (int block = 0; block < 40; ++block)
    {
        // Bursts and gaps, so both the attack and the release are at work.
        auto key = noise (n, block, block % 8 < 3 ? 0.8f : 0.001f);
        ducker.processKey (juce::dsp::AudioBlock<const float> (key));

        for (int i = 0; i < n; ++i)
        {
            // Sum first, then scale, in float: the comparison below is exact, so another order of
            // rounding here could fail it.
            const auto mono = (key.getSample (0, i) + key.getSample (1, i)) * 0.707f;
            const auto expected = 1.0f - juce::jlimit (0.0f, 1.0f, reference.processSample (0, mono) * ducker.getSensitivityGain());
            ASSERT_EQ (ducker.getGainCurve()[i], expected) << "block " << block << " sample " << i;
        }

        // processSample leaves out the flush of tiny values that JUCE's filter does at the end of
        // a block, so it is done by hand here.
        reference.snapToZero();
    }
}

TEST (Ducker, SensitivityFollowsItsCurve)
{
    KelDucker_Engine ducker;

    for (float x : { 0.0f, 0.25f, 0.5f, 1.0f })
    {
        ducker.setSensitivity (x);
        EXPECT_NEAR (ducker.getSensitivityGain(), 7.0f * std::pow (x, 1.3f), 2.0e-3f) << x;
    }
}

//==============================================================================
struct SendReverb : ::testing::Test
{
    // The reverb goes on reading this after it is built, so a test can turn a knob between blocks.
    // Being declared before the reverb, it is destroyed after it.
    SendFxSettings settings;
    std::unique_ptr<SendFX_Reverb> reverb;
    static constexpr double rate = 48000.0;
    static constexpr int blockSize = 512;

    void SetUp() override { makeReverb(); }

    void makeReverb()
    {
        reverb = std::make_unique<SendFX_Reverb> (settings);
        reverb->prepare ({ rate, (juce::uint32) blockSize, 2 });
    }

    void run (juce::AudioBuffer<float>& send, const juce::AudioBuffer<float>* key = nullptr)
    {
        sendtest::runInBlocks (*reverb, send, key, blockSize);
    }

    // Works on a copy of the send and a new reverb, so one send can be rendered repeatedly and the
    // results differ only through the settings and the key.
    juce::AudioBuffer<float> render (const juce::AudioBuffer<float>& send, const juce::AudioBuffer<float>* key = nullptr)
    {
        makeReverb();
        auto buffer = send;
        run (buffer, key);
        return buffer;
    }
};

TEST_F (SendReverb, WithoutDuckSensitivityTheKeyChangesNothing)
{
    const auto send = noise (48000, 1, 0.3f);
    const auto loudKey = constant (48000, 0.5f);
    const auto silentKey = constant (48000, 0.0f);

    settings.reverbDuckSens = 0.0f;
    const auto withKey = render (send, &loudKey);
    const auto withoutKey = render (send, &silentKey);

    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < send.getNumSamples(); ++i)
            ASSERT_EQ (withKey.getSample (ch, i), withoutKey.getSample (ch, i)) << "channel " << ch << " sample " << i;

    // Shows that this key is loud enough to duck at all. Its mono level of 0.707 times 7 is about
    // 4.95, far over 1, so the gain is limited to 0. The first half second is left to the attack.
    settings.reverbDuckSens = 1.0f;
    const auto ducked = render (send, &loudKey);
    EXPECT_EQ (ducked.getMagnitude (24000, 24000), 0.0f) << "the same key mutes the reverb once ducking is on";
}

TEST_F (SendReverb, ALoudMainPairMutesTheReverbUntilTheReleaseLetsGo)
{
    struct Case { float releaseKnob; bool recoveredAfter150Ms; };

    const auto send = noise (96000, 2, 0.3f);
    auto key = constant (96000, 0.5f);
    for (int ch = 0; ch < 2; ++ch)
        juce::FloatVectorOperations::clear (key.getWritePointer (ch, 48000), 48000);

    settings.reverbDuckSens = 0.0f;
    const auto reference = render (send);

    for (auto c : { Case { 0.5f, true }, Case { 1.0f, false } })
    {
        settings.reverbDuckSens = 1.0f;
        settings.reverbDuckRelease = c.releaseKnob;
        const auto ducked = render (send, &key);

        EXPECT_EQ (ducked.getMagnitude (0, 24000, 24000), 0.0f) << c.releaseKnob;

        // 150 ms after the key stops. With a release of 142 ms the envelope keeps exp (-6.63) of
        // 0.707, which times 7 is about 0.007, so the reverb is nearly back. With 1500 ms it keeps
        // about 0.53 of it, still 2.6 after the gain, and the reverb stays muted.
        const int later = 48000 + 7200;
        const auto ratio = ducked.getRMSLevel (0, later, 1024) / reference.getRMSLevel (0, later, 1024);
        if (c.recoveredAfter150Ms)
            EXPECT_GT (ratio, 0.9f) << c.releaseKnob;
        else
            EXPECT_LT (ratio, 0.1f) << c.releaseKnob;
    }
}

TEST_F (SendReverb, ModulationDepthSetsALightChorusMix)
{
    // From a depth of 0.05 to 1 the knob grows twentyfold but the mix only doubles, to 5 percent,
    // which is 2.5 percent once halved.
    struct Case { float depth; float mix; float wetProportion; };

    // The chorus halves the mix it is given.
    for (auto c : { Case { 0.0f, 0.0f, 0.0f }, Case { 0.05f, 0.025f, 0.0125f }, Case { 1.0f, 0.05f, 0.025f } })
    {
        EXPECT_FLOAT_EQ (SendFX_Reverb::chorusMixFor (c.depth), c.mix) << c.depth;

        settings.reverbModDepth = c.depth;
        auto buffer = noise (blockSize, 3, 0.1f);
        run (buffer);
        EXPECT_FLOAT_EQ (reverb->getChorus().getWetProportion(), c.wetProportion) << c.depth;
    }
}

TEST_F (SendReverb, GainSpansTwelveDecibelsEitherSideOfTheMiddle)
{
    struct Case { float knob; float decibels; };
    const auto send = noise (24000, 4, 0.3f);

    settings.reverbGain = 0.5f;
    const auto unity = render (send);

    for (auto c : { Case { 0.0f, -12.0f }, Case { 1.0f, 12.0f } })
    {
        settings.reverbGain = c.knob;
        const auto out = render (send);
        // Both renders start from a fresh reverb and the same send, so their ratio leaves just the
        // gain: 12 dB is a factor of about 3.98.
        const auto level = juce::Decibels::gainToDecibels (out.getRMSLevel (0, 2048, 20000) / unity.getRMSLevel (0, 2048, 20000));
        EXPECT_NEAR (level, c.decibels, 0.05f) << c.knob;
    }
}

// Knobs set while nothing plays: prepare and reset stand the filters on
// them before the next block, with no glide in from anywhere else.
TEST_F (SendReverb, ToneFiltersTakeTheKnobsAtPrepareAndAtAReset)
{
    settings.reverbHighPass = 1.0f;
    settings.reverbLowPass = 0.0f;
    // SetUp has already prepared a reverb with the default knobs, so a new one is needed for
    // prepare to see these.
    makeReverb();
    EXPECT_NEAR (reverb->getHighPassHz(), 1300.0, 0.5) << "prepare";
    EXPECT_NEAR (reverb->getLowPassHz(), 300.0, 0.5) << "prepare";

    auto buffer = noise (blockSize * 4, 5, 0.1f);
    run (buffer);

    settings.reverbHighPass = 0.0f;
    settings.reverbLowPass = 1.0f;
    // No block runs between the new knobs and the readings, so the reset alone must have moved the
    // filters.
    reverb->reset();
    EXPECT_NEAR (reverb->getHighPassHz(), 20.0, 0.01) << "reset";
    EXPECT_NEAR (reverb->getLowPassHz(), 20000.0, 0.5) << "reset";
}

TEST_F (SendReverb, GoesIdleOnceTheTailDiesAndWakesOnTheNextSend)
{
    auto burst = noise (4800, 7, 0.5f);
    run (burst);

    // The helper gives up after a minute without an error, which is why idleness is asserted right
    // after it.
    sendtest::runSilenceUntilIdle (*reverb, blockSize);
    ASSERT_TRUE (reverb->isIdle());

    juce::AudioBuffer<float> silence (2, 48000);
    silence.clear();
    run (silence);
    EXPECT_EQ (silence.getMagnitude (0, silence.getNumSamples()), 0.0f);

    auto again = noise (blockSize, 8, 0.5f);
    run (again);
    EXPECT_FALSE (reverb->isIdle());
    EXPECT_GT (again.getMagnitude (0, blockSize), 0.001f);
}

// Three stretches of a bounce, each opening with a noise burst: the first
// right after prepare, the second after a tone change, the third after a
// reset with a tone that was set while nothing played.
TEST_F (SendReverb, ToneRendersAlikeAtEveryBlockSize)
{
    struct Stretch { float highPass, lowPass; bool resetFirst; const char* name; };

    // Every knob away from where the positions start, so a glide in from
    // anywhere else would be heard.
    const Stretch stretches[] { { 0.6f, 0.3f, false, "after prepare" },
                                { 0.1f, 0.9f, false, "after a tone change" },
                                { 0.8f, 0.5f, true, "after a reset" } };
    constexpr int length = 8192, burst = 2048;

    // Hides the fixture's render, because one reverb must live through all three stretches: the
    // later two test a change and a reset in an effect that has been running.
    const auto render = [&] (int block)
    {
        juce::AudioBuffer<float> out (2, length * 3);

        for (int s = 0; s < 3; ++s)
        {
            settings.reverbHighPass = stretches[s].highPass;
            settings.reverbLowPass = stretches[s].lowPass;

            if (s == 0)
            {
                reverb = std::make_unique<SendFX_Reverb> (settings);
                // Prepared for 8192 samples instead of the fixture's 512, since the reference
                // passes a whole stretch as one block.
                reverb->prepare ({ rate, (juce::uint32) length, 2 });
            }
            else if (stretches[s].resetFirst)
            {
                reverb->reset();
            }

            auto stretch = noise (length, 9 + s, 0.5f);
            for (int ch = 0; ch < 2; ++ch)
                juce::FloatVectorOperations::clear (stretch.getWritePointer (ch, burst), length - burst);

            sendtest::runInBlocks (*reverb, stretch, nullptr, block);

            for (int ch = 0; ch < 2; ++ch)
                out.copyFrom (ch, length * s, stretch, ch, 0, length);
        }

        return out;
    };

    const auto reference = render (length);
    ASSERT_GT (reference.getMagnitude (0, length), 0.01f);

    // A stretch takes 8192 calls at block size 1 and a single call in the reference, so a glide
    // that advanced per call instead of per sample would show up here.
    for (int block : { 1, 64, 512, 4096 })
    {
        const auto output = render (block);

        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < output.getNumSamples(); ++i)
                ASSERT_NEAR (output.getSample (ch, i), reference.getSample (ch, i), 1.0e-6f)
                    << stretches[i / length].name << ", block " << block << ", channel " << ch << ", sample " << i % length;
    }
}
} // namespace
