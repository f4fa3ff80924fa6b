#include "engine/MasterLimiter.h"
#include "engine/ChainTestHelpers.h"

namespace
{
using chaintest::blockSize;

using LimiterRig = chaintest::UnitRig<MasterLimiter>;

struct LevelCase
{
    float threshold, inputGain, input, expectedOutput;
};
} // namespace

// A steady level settles where the ceiling is, or passes scaled by the
// input gain when it stays below it.
TEST (MasterLimiter, CeilingSpansMinusSixToZeroDecibelsAndInputGainTwelveEitherWay)
{
    const LevelCase cases[] = {
        { 0.0f,  0.5f, 2.0f,  0.50118723f },   // -6 dB
        { 0.5f,  0.5f, 2.0f,  0.70794578f },   // -3 dB
        { 1.0f,  0.5f, 2.0f,  1.0f },          // 0 dB
        { 1.0f,  0.0f, 0.1f,  0.025118864f },  // -12 dB in, below the ceiling
        { 1.0f,  1.0f, 0.1f,  0.39810717f },   // +12 dB in, below the ceiling
        { 0.0f,  1.0f, 0.25f, 0.50118723f },   // +12 dB in pushes 0.25 over -6 dB
    };

    for (const auto& c : cases)
    {
        LimiterRig rig ({ 0.0f, c.inputGain, c.threshold });
        auto buffer = fxtest::constant (8820, c.input);
        rig.run (buffer);

        EXPECT_NEAR (buffer.getSample (0, 8819), c.expectedOutput, c.expectedOutput * 2.0e-3f)
            << "threshold " << c.threshold << " input gain " << c.inputGain << " input " << c.input;
    }
}

TEST (MasterLimiter, ReleaseSpansATenthOfAMillisecondToThreeSeconds)
{
    EXPECT_NEAR (MasterLimiter::releaseMsFor (0.00001f), 0.1f, 0.001f);
    EXPECT_NEAR (MasterLimiter::releaseMsFor (0.0f), 0.1f, 0.001f);
    EXPECT_NEAR (MasterLimiter::releaseMsFor (0.999999f), 3001.0f, 0.1f);
    EXPECT_NEAR (MasterLimiter::releaseMsFor (1.0f), 3001.0f, 0.1f);
    EXPECT_NEAR (MasterLimiter::releaseMsFor (0.5f), 15.0f / 255.0f * 3000.9f + 0.1f, 0.01f);

    // After a loud burst the gain comes back at once with the shortest
    // release; with the longest, 0.1 s later it still sits near
    // 1 / (1 + 0.01^(0.1 / 3)) of unity.
    for (const auto& [release, expectedGain] : { std::pair { 0.0f, 1.0f }, std::pair { 1.0f, 0.538f } })
    {
        LimiterRig rig ({ release, 0.5f, 1.0f });
        auto buffer = fxtest::constant (441 + 4410, 0.1f);
        buffer.applyGain (0, 441, 20.0f);
        rig.run (buffer);

        EXPECT_NEAR (buffer.getSample (0, buffer.getNumSamples() - 1) / 0.1f, expectedGain, 0.02f) << "release " << release;
    }
}

TEST (MasterLimiter, LooksTwoMillisecondsAhead)
{
    for (const auto& [rate, expectedDelay] : { std::pair { 44100.0, 88 }, std::pair { 48000.0, 96 }, std::pair { 96000.0, 192 } })
    {
        LimiterRig rig ({ 0.5f, 0.5f, 1.0f }, rate);
        auto buffer = fxtest::impulse (1024, 10);
        buffer.applyGain (0.5f);
        rig.run (buffer);

        EXPECT_EQ (rig.unit.getLatencyInSamples(), expectedDelay) << rate;
        EXPECT_EQ (fxtest::onsetIndex (buffer, 0, 0, 0.25f), 10 + expectedDelay) << rate;
        EXPECT_NEAR (buffer.getSample (0, 10 + expectedDelay), 0.5f, 1.0e-6f) << "below the ceiling: unity " << rate;
    }
}
