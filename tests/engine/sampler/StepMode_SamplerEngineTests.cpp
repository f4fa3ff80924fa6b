#include "engine/sampler/SamplerTestRig.h"
#include "AllocationCounter.h"

#include <gtest/gtest.h>

using namespace samplertest;

namespace
{
// One second of ramp on unit 0; every step of track 0 plays all of it, so
// notes overlap for as long as a test needs.
struct SamplerEngineTest : ::testing::Test
{
    Rig rig;
    static constexpr int fadeSamples = 336;   // 7 ms at 48 kHz

    SamplerEngineTest()
    {
        rig.setRampUnit (0, 48001);
        rig.setRampUnit (1, 48001);

        for (int t = 0; t < 5; ++t)
            for (int s = 0; s < 16; ++s)
                rig.setStep (t, s, 0.0f, 1.0f);
    }

    // Which voice of track t plays step s (-1: none).
    int voiceOfStep (int t, int step)
    {
        for (int i = 0; i < 4; ++i)
            if (rig.voice (4 * t + i).isVoiceActive() && rig.voice (4 * t + i).getStep() == step)
                return 4 * t + i;
        return -1;
    }
};

TEST_F (SamplerEngineTest, PolyTrackKeepsThreeNotesAndFadesTheOldestOut)
{
    rig.render (301, { { 0, 0, 0 }, { 100, 0, 1 }, { 200, 0, 2 }, { 300, 0, 3 } });

    ASSERT_EQ (rig.activeVoices (0), 4);
    EXPECT_TRUE (rig.voice (voiceOfStep (0, 0)).isFadingOut());
    for (int step : { 1, 2, 3 })
        EXPECT_FALSE (rig.voice (voiceOfStep (0, step)).isFadingOut()) << "step " << step;

    // The fade lasts 7 ms, then that voice is free again.
    rig.render (fadeSamples + 1);
    EXPECT_EQ (voiceOfStep (0, 0), -1);
    EXPECT_EQ (rig.activeVoices (0), 3);
}

TEST_F (SamplerEngineTest, NoteIsDroppedWhileAllFourVoicesOfItsTrackSound)
{
    rig.render (302, { { 0, 0, 0 }, { 100, 0, 1 }, { 200, 0, 2 }, { 300, 0, 3 }, { 301, 0, 4 } });

    EXPECT_EQ (voiceOfStep (0, 4), -1);
    EXPECT_EQ (rig.activeVoices (0), 4);

    // Other tracks have their own voices.
    rig.render (10, { { 0, 1, 4 } });
    EXPECT_GE (voiceOfStep (1, 4), 0);
}

TEST_F (SamplerEngineTest, MonoTrackFadesEverySoundingVoiceIncludingOnesAlreadyFading)
{
    rig.track (0).mono = true;
    rig.render (151, { { 0, 0, 0 }, { 100, 0, 1 }, { 150, 0, 2 } });

    ASSERT_EQ (rig.activeVoices (0), 3);
    EXPECT_TRUE (rig.voice (voiceOfStep (0, 0)).isFadingOut());
    EXPECT_TRUE (rig.voice (voiceOfStep (0, 1)).isFadingOut());
    EXPECT_FALSE (rig.voice (voiceOfStep (0, 2)).isFadingOut());

    rig.render (fadeSamples + 1);
    EXPECT_EQ (rig.activeVoices (0), 1);
}

TEST_F (SamplerEngineTest, TailOffFadesLinearlyOverSevenMilliseconds)
{
    rig.track (0).mono = true;
    const auto out = rig.render (3000, { { 0, 0, 0 }, { 2000, 0, 1 } });

    // The old note (reading sample k at output k) fades from full level to
    // nothing in 336 samples, while the new one reads the unit from its
    // start: k samples after its note, about k.
    const auto* left = out.track (0);
    const float before = left[1999];
    const int half = fadeSamples / 2;
    EXPECT_NEAR (left[2000 + half], 0.5f * (before + (float) half) + (float) half, 0.01f * before);
    EXPECT_NEAR (left[2000 + fadeSamples + 10], (float) (fadeSamples + 10), 2.0f);
}

TEST_F (SamplerEngineTest, StopsWithoutTailEndVoicesAtOnce)
{
    rig.render (100, { { 0, 0, 0 }, { 0, 1, 0 }, { 0, 2, 5 } });
    rig.track (2).steps[5].unit = 1;
    rig.engine->stopAllVoices();
    EXPECT_EQ (rig.render (64).lastSounding (0), -1);

    // Unit 1 is replaced: only the voices reading it stop.
    rig.render (10, { { 0, 0, 0 }, { 0, 2, 5 } });
    rig.engine->setUnitBlock (1, rig.viewOf (1, 100));
    EXPECT_EQ (rig.activeVoices (2), 0);
    EXPECT_EQ (rig.activeVoices (0), 1);

    // Asked from another thread, the stop waits for the next render.
    rig.engine->requestStopVoicesOfUnit (0);
    EXPECT_EQ (rig.activeVoices (0), 1);
    EXPECT_EQ (rig.render (64).lastSounding (0), -1);
    EXPECT_EQ (rig.activeVoices (0), 0);
}

TEST_F (SamplerEngineTest, ControllersReachEveryVoiceOfTheirStepAndNoOther)
{
    // Step 3 plays twice on track 0 (poly), step 4 once. A trigger chance of
    // 0 on step 3's channel cuts the new step-3 note and the one still
    // sounding from before; step 4 plays on.
    rig.render (200, { { 0, 0, 3 }, { 50, 0, 4 }, { 100, 0, 3, { { StepMode_SamplerVoice::chanceSlot, 0 } } } });

    EXPECT_EQ (voiceOfStep (0, 3), -1);
    EXPECT_GE (voiceOfStep (0, 4), 0);
    EXPECT_EQ (rig.activeVoices (0), 1);
}

TEST_F (SamplerEngineTest, ControllerSixtyFourIsAReverbSendNotASustainPedal)
{
    rig.track (2).volume = 0.7f;
    const auto out = rig.render (500, { { 0, 2, 12, { { StepMode_SamplerVoice::reverbSendSlot, 127 } } } });

    EXPECT_GT (std::abs (out.scratch (2)[400]), 0.5f * std::abs (out.track (2)[400]));
    const int voice = voiceOfStep (2, 12);
    ASSERT_GE (voice, 0);
    EXPECT_FALSE (rig.voice (voice).isSustainPedalDown());
}

TEST_F (SamplerEngineTest, NotesAndControllersOutsideTheStepRangesAreIgnored)
{
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 35, (juce::uint8) 127), 0);
    midi.addEvent (juce::MidiMessage::noteOn (1, 116, (juce::uint8) 127), 0);
    midi.addEvent (juce::MidiMessage::controllerEvent (1, 19, 0), 0);
    midi.addEvent (juce::MidiMessage::controllerEvent (1, 100, 0), 0);
    rig.engine->render (rig.trackBuffer, midi, 0, 64);

    for (int t = 0; t < 5; ++t)
        EXPECT_EQ (rig.activeVoices (t), 0);
}

TEST_F (SamplerEngineTest, EachTrackRendersIntoItsOwnPairAtItsNotesSample)
{
    rig.setClickUnit (0, 4800);
    const std::vector<Trigger> triggers { { 10, 0, 0 }, { 130, 1, 2 }, { 260, 2, 5 }, { 390, 3, 9 }, { 1000, 4, 15 } };
    const auto out = rig.render (1500, triggers);

    for (const auto& trigger : triggers)
    {
        EXPECT_EQ (out.firstSounding (2 * trigger.track), trigger.sample) << "track " << trigger.track;
        EXPECT_EQ (out.firstSounding (2 * trigger.track + 1), trigger.sample) << "track " << trigger.track;
    }
}

TEST_F (SamplerEngineTest, RenderingABusyBlockAllocatesNothing)
{
    if (! testhelpers::allocationCountingAvailable())
        GTEST_SKIP() << "allocation counting is not available in this build";

    juce::MidiBuffer midi;
    midi.ensureSize (4096);
    for (int t = 0; t < 5; ++t)
        Rig::addTrigger (midi, { 0, t, 1, { { 0, 100 }, { 1, 100 }, { 2, 1 }, { 3, 50 }, { 4, 3 }, { 5, 2 }, { 6, 30 },
                                             { 7, 40 }, { 8, 90 }, { 9, 80 }, { 11, 60 }, { 12, 70 } } }, 5 + t);
    rig.track (0).lanes[(size_t) StepTrackValues::lanePlayFx].on = true;
    rig.track (0).lanes[(size_t) StepTrackValues::lanePlayFx].values2[1] = 15;
    rig.track (1).drive = 0.5f;

    testhelpers::ScopedAllocationCount count;
    rig.engine->render (rig.trackBuffer, midi, 0, 128);
    rig.engine->render (rig.trackBuffer, {}, 0, 128);
    EXPECT_EQ (count.count(), 0);
}
} // namespace
