/*
 * Feeds samples through the sine waveshaper and compares them with its curve, then checks that
 * unusable drive values still give finite output. The curve test sets the drive with snap, the
 * other one with prepare and setDrive.
 */
#include "effects/FxEngineTestHelpers.h"

#include "dsp/SineDrive.h"

#include <gtest/gtest.h>

namespace
{
float driven (SineDrive& drive, float x)
{
    auto buffer = fxtest::constant (1, x);
    juce::dsp::AudioBlock<float> block (buffer);
    drive.process (juce::dsp::ProcessContextReplacing<float> (block));
    return buffer.getSample (0, 0);
}
} // namespace

TEST (SineDrive, Curve)
{
    struct Case { float drive, x, expected; };
    // The sine's factor k is drive * pi / 10. At drive 1 the result is divided by sin(k), so full
    // scale stays at 1 and 0.5 becomes about 0.506. At drive 10 that division would bring full
    // scale back to about 1, so the expected 0 rules it out there.
    const Case cases[] = {
        { 1.0f, 1.0f, 1.0f },
        { 1.0f, -1.0f, -1.0f },
        { 1.0f, 0.0f, 0.0f },
        { 1.0f, 0.5f, std::sin (0.05f * juce::MathConstants<float>::pi) / std::sin (0.1f * juce::MathConstants<float>::pi) },
        { 5.0f, 1.0f, 1.0f },                // k = pi/2: full scale maps to full scale
        { 10.0f, 1.0f, 0.0f },               // k = pi: loud samples fold back
        { 0.0f, 0.7f, 0.0f },                // no drive: silence, not a division by zero
    };

    for (auto c : cases)
    {
        SineDrive drive;
        // One sample is processed, so the drive has to be in force at once.
        drive.snap (c.drive);
        EXPECT_NEAR (driven (drive, c.x), c.expected, 1.0e-5f) << "drive " << c.drive << " x " << c.x;
    }
}

TEST (SineDrive, BrokenDriveValuesStayFinite)
{
    for (auto d : { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), -4.0f, 1.0e9f })
    {
        SineDrive drive;
        drive.prepare (48000.0, 0.01);
        drive.setDrive (d);
        auto buffer = fxtest::noise (1000, 3);
        juce::dsp::AudioBlock<float> block (buffer);
        drive.process (juce::dsp::ProcessContextReplacing<float> (block));
        EXPECT_TRUE (fxtest::allFinite (buffer)) << d;
    }
}
