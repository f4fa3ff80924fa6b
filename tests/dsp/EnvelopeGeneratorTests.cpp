/*
 * Steps an envelope one sample at a time and checks how long its stages last, which stage follows
 * which, and that levels stay in range. makeEnvelope sets the controls, start places the envelope
 * in a stage with a level and a hold count, and getNextSample moves it on. Control changes are
 * followed by updateCoefficients, which can itself end a stage that has nothing left to do. With a
 * sustain of 0, decay leads into release instead of sustain.
 */
#include "dsp/EnvelopeGenerator.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// updateCoefficients comes last, so that it works from the complete set of controls.
EnvelopeGenerator makeEnvelope (double rate, float attack, float decay, float sustain, float release, float ratio)
{
    EnvelopeGenerator env;
    env.setSampleRate (rate);
    env.setTargetRatio (ratio);
    env.setAttack (attack);
    env.setDecay (decay);
    env.setSustain (sustain);
    env.setRelease (release);
    env.updateCoefficients();
    return env;
}

// Samples spent in the current stage, counting the one that leaves it.
int samplesInStage (EnvelopeGenerator& env, int limit = 1000000)
{
    const auto stage = env.getStage();
    int count = 0;

    // The limit keeps a stage that does not end by itself, such as sustain, from hanging the test.
    // The returned count is then the limit.
    while (env.getStage() == stage && count < limit)
    {
        env.getNextSample();
        ++count;
    }

    return count;
}
} // namespace

TEST (EnvelopeGenerator, SegmentTimes)
{
    struct Case { double rate; float attack, decay, ratio; int attackSamples, decaySamples; };
    // Times turn into samples by the rate: 0.01 s is 480 samples at 48000 Hz and 441 at 44100 Hz.
    const Case cases[] = {
        { 48000.0, 0.01f, 0.02f, 0.5f, 480, 960 },
        { 44100.0, 0.01f, 0.02f, 0.5f, 441, 882 },
        { 48000.0, 0.005f, 0.1f, 0.5f, 240, 4800 },
    };

    for (auto c : cases)
    {
        auto env = makeEnvelope (c.rate, c.attack, c.decay, 0.0f, 0.005f, c.ratio);
        // A hold count of 0 makes attack lead straight into decay. The counts below share one
        // envelope, so each begins in the stage where the previous one stopped.
        env.start (EnvelopeGenerator::attack, 0.0f, 0);
        EXPECT_NEAR (samplesInStage (env), c.attackSamples, 1) << c.rate;
        EXPECT_EQ (env.getStage(), EnvelopeGenerator::decay);
        EXPECT_FLOAT_EQ (env.getLevel(), 1.0f);
        EXPECT_NEAR (samplesInStage (env), c.decaySamples, 1) << c.rate;
        EXPECT_EQ (env.getStage(), EnvelopeGenerator::release);
    }
}

TEST (EnvelopeGenerator, StageTransitions)
{
    struct Case
    {
        const char* name;
        float attack, sustain, release;
        EnvelopeGenerator::Stage startStage;
        float startLevel;
        int hold;
        EnvelopeGenerator::Stage afterFirstSample;
        float firstLevel;
    };

    // Each row takes a single sample. The sustain row starts at level 1.0 but must give 0.6 at
    // once, as that stage puts out its set level, not the one it was started with. The hold row
    // has a count of 3, so one sample does not end it.
    const Case cases[] = {
        // An attack of 0 jumps to full level on its first sample and moves on.
        { "zero attack", 0.0f, 0.0f, 0.005f, EnvelopeGenerator::attack, 0.0f, 0, EnvelopeGenerator::decay, 1.0f },
        { "zero attack with hold", 0.0f, 0.0f, 0.005f, EnvelopeGenerator::attack, 0.0f, 10, EnvelopeGenerator::hold, 1.0f },
        { "hold keeps the level", 0.01f, 0.0f, 0.005f, EnvelopeGenerator::hold, 1.0f, 3, EnvelopeGenerator::hold, 1.0f },
        { "idle is silent", 0.01f, 0.0f, 0.005f, EnvelopeGenerator::idle, 0.0f, 0, EnvelopeGenerator::idle, 0.0f },
        { "sustain holds its level", 0.01f, 0.6f, 0.005f, EnvelopeGenerator::sustain, 1.0f, 0, EnvelopeGenerator::sustain, 0.6f },
        // Sustain 0 leaves nothing to release: one sample in release, then idle.
        { "release from nothing", 0.01f, 0.0f, 0.005f, EnvelopeGenerator::release, 0.0f, 0, EnvelopeGenerator::idle, 0.0f },
        // No release time: ends at once instead of climbing without bound.
        { "zero release", 0.01f, 0.5f, 0.0f, EnvelopeGenerator::release, 0.5f, 0, EnvelopeGenerator::idle, 0.0f },
    };

    for (auto c : cases)
    {
        auto env = makeEnvelope (48000.0, c.attack, 0.05f, c.sustain, c.release, 0.5f);
        env.start (c.startStage, c.startLevel, c.hold);
        const auto level = env.getNextSample();
        EXPECT_EQ (env.getStage(), c.afterFirstSample) << c.name;
        EXPECT_FLOAT_EQ (level, c.firstLevel) << c.name;
    }
}

TEST (EnvelopeGenerator, HoldLastsItsCountThenDecays)
{
    auto env = makeEnvelope (48000.0, 0.01f, 0.05f, 0.0f, 0.005f, 0.5f);
    env.start (EnvelopeGenerator::hold, 1.0f, 100);
    // The count includes the sample that leaves the stage, so a hold of 100 gives exactly 100.
    EXPECT_EQ (samplesInStage (env), 100);
    EXPECT_EQ (env.getStage(), EnvelopeGenerator::decay);
}

TEST (EnvelopeGenerator, ReleaseIsLinear)
{
    auto env = makeEnvelope (48000.0, 0.01f, 0.05f, 0.5f, 0.01f, 0.5f);
    env.start (EnvelopeGenerator::release, 0.5f, 0);
    // The release takes 0.01 * 48000 = 480 samples from 0.5 to 0, so each step is 0.5 / 480, about
    // 0.00104, and the first sample is near 0.49896.
    EXPECT_NEAR (env.getNextSample(), 0.5f - 0.5f / 480.0f, 1.0e-6f);
    // One is added for the sample already read above.
    EXPECT_NEAR (samplesInStage (env) + 1, 480, 1);
    EXPECT_EQ (env.getStage(), EnvelopeGenerator::idle);
    EXPECT_EQ (env.getLevel(), 0.0f);
}

TEST (EnvelopeGenerator, UpdatingCoefficientsEndsStagesThatCannotProceed)
{
    auto decaying = makeEnvelope (48000.0, 0.01f, 0.05f, 0.0f, 0.005f, 0.5f);
    decaying.start (EnvelopeGenerator::decay, 0.4f, 0);
    // Raising sustain to the current level leaves decay with no distance to cover, so the update
    // moves on to release.
    decaying.setSustain (0.4f);
    decaying.updateCoefficients();
    EXPECT_EQ (decaying.getStage(), EnvelopeGenerator::release);

    auto holding = makeEnvelope (48000.0, 0.01f, 0.05f, 0.0f, 0.005f, 0.5f);
    // A hold started with no samples left is ended by the update, before any sample is read.
    holding.start (EnvelopeGenerator::hold, 1.0f, 0);
    holding.updateCoefficients();
    EXPECT_EQ (holding.getStage(), EnvelopeGenerator::decay);

    auto attacking = makeEnvelope (48000.0, 0.01f, 0.05f, 0.0f, 0.005f, 0.5f);
    // The pending hold of 5 samples must survive the cut attack, so the next stage is hold and not
    // decay.
    attacking.start (EnvelopeGenerator::attack, 0.0f, 5);
    attacking.setAttack (0.0f);
    attacking.updateCoefficients();
    EXPECT_EQ (attacking.getStage(), EnvelopeGenerator::hold);
}

TEST (EnvelopeGenerator, ARunFromStartToIdleStaysWithinUnity)
{
    // Ratios of 0 and below are included because they too must give finite levels and an envelope
    // that ends.
    for (auto ratio : { 1.0e-8f, 0.5f, 0.0f, -1.0f })
    {
        auto env = makeEnvelope (48000.0, 0.003f, 0.02f, 0.0f, 0.005f, ratio);
        env.start (EnvelopeGenerator::attack, 0.0f, 50);
        int samples = 0;

        // The set times add up to 144 + 50 + 960 + 240 = 1394 samples, far below the cap that
        // stops a stuck envelope.
        while (env.getStage() != EnvelopeGenerator::idle && samples < 100000)
        {
            const auto level = env.getNextSample();
            ASSERT_TRUE (std::isfinite (level)) << ratio;
            ASSERT_GE (level, -0.001f);
            ASSERT_LE (level, 1.0f);
            ++samples;
        }

        EXPECT_LT (samples, 100000) << "the envelope ends by itself, ratio " << ratio;
    }
}
