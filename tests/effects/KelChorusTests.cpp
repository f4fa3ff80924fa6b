/*
 * Checks a chorus and a flanger at two levels: the plain DSP blocks, whose stereo sweep is
 * measured with a sine, and the engines around them, which are driven through block inputs. The
 * stereo tests rest on symmetry: both channels get the same input, so a difference between them
 * comes from the sweep offset. Comparing the right channel with a time-shifted left one then tells
 * how far behind it runs. The engine tests look at an impulse's echo, at feedback dying away and
 * at extreme settings.
 */
#include "effects/FxEngineTestHelpers.h"

#include "effects/KelChorusEngines.h"

#include <memory>

namespace
{
juce::AudioBuffer<float> chorusSine (int numSamples, double hz, double rate)
{
    juce::AudioBuffer<float> buffer (2, numSamples);

    for (int i = 0; i < numSamples; ++i)
    {
        const auto v = (float) std::sin (juce::MathConstants<double>::twoPi * hz * i / rate);
        buffer.setSample (0, i, v);
        buffer.setSample (1, i, v);
    }

    return buffer;
}

// Largest |right[i] - left[i - shift]| over [from, to).
float shiftedDifference (const juce::AudioBuffer<float>& buffer, int shift, int from, int to)
{
    float worst = 0.0f;

    // Reads the left channel at i - shift, so from must not be smaller than shift.
    for (int i = from; i < to; ++i)
        worst = juce::jmax (worst, std::abs (buffer.getSample (1, i) - buffer.getSample (0, i - shift)));

    return worst;
}

// Works for both effects. The caller sets the stereo amount first; the other settings are added
// here, still before prepare.
template <typename Block>
juce::AudioBuffer<float> sweptSine (Block& block, double rate, int numSamples)
{
    block.setRate (1.0f);
    block.setDepth (1.0f);
    block.setMix (1.0f);
    block.prepare (fxtest::stereoSpec (rate));

    // 100 Hz fits a whole number of cycles into half an LFO cycle, so a right
    // channel half a cycle behind repeats the left one exactly.
    auto buffer = chorusSine (numSamples, 100.0, rate);
    fxtest::runBlock (block, buffer);
    return buffer;
}
} // namespace

TEST (KelChorus, KnobMaps)
{
    EXPECT_NEAR (KelChorusEngine::rateHzFor (0.0f), 0.1f, 1.0e-6f);
    EXPECT_NEAR (KelChorusEngine::rateHzFor (1.0f), 5.0f, 1.0e-5f);
    EXPECT_NEAR (KelFlangerEngine::rateHzFor (0.0f), 0.05f, 1.0e-4f);
    EXPECT_NEAR (KelFlangerEngine::rateHzFor (1.0f), 20.0f, 1.0e-4f);

    EXPECT_NEAR (KelFlanger::feedbackGainFor (0.0f), 0.15f, 1.0e-6f);
    EXPECT_NEAR (KelFlanger::feedbackGainFor (1.0f), 0.93f, 1.0e-6f);

    // The mix is halved once: a full knob is half wet.
    EXPECT_FLOAT_EQ (KelChorus::wetProportionFor (1.0f), 0.5f);
    EXPECT_FLOAT_EQ (KelChorus::wetProportionFor (0.5f), 0.25f);

    KelChorus chorus;
    // Depth is kept within 0.01 to 0.99, so even a knob at zero leaves a slight sweep.
    chorus.setDepth (0.0f);
    EXPECT_FLOAT_EQ (chorus.getDepth(), 0.01f);
    chorus.setDepth (1.0f);
    EXPECT_FLOAT_EQ (chorus.getDepth(), 0.99f);
}

TEST (KelChorus, StereoKnobPutsTheRightChannelHalfACycleBehind)
{
    for (auto rate : { 44100.0, 48000.0 })
    {
        const auto period = (int) rate;   // 1 Hz LFO
        KelChorus chorus;
        chorus.setStereo (1.0f);
        const auto out = sweptSine (chorus, rate, 3 * period);

        // Measures the third LFO cycle, after two cycles of running in. At 44100 the shift is
        // 22050 samples, which is 50 whole cycles of the 100 Hz sine.
        EXPECT_LT (shiftedDifference (out, period / 2, 2 * period, 3 * period), 2.0e-3f) << rate;
        // Without the shift the channels must clearly differ; otherwise a sweep that did nothing
        // would pass the check above.
        EXPECT_GT (shiftedDifference (out, 0, 2 * period, 3 * period), 0.05f) << rate;
    }
}

TEST (KelChorus, WithoutStereoBothChannelsAreIdentical)
{
    KelChorus chorus;
    chorus.setStereo (0.0f);
    const auto out = sweptSine (chorus, 48000.0, 48000);
    EXPECT_EQ (shiftedDifference (out, 0, 0, 48000), 0.0f);
}

TEST (KelFlanger, StereoKnobOffsetIsItsSquare)
{
    struct Case { float knob; bool identical; };
    // The offset in cycles is the knob squared: 0 gives none, 1 gives a full cycle, which again
    // looks like none, and 0.7 gives 0.49, nearly opposite.
    const Case cases[] = { { 0.0f, true }, { 1.0f, true }, { 0.7f, false } };

    for (auto c : cases)
    {
        KelFlanger flanger;
        flanger.setStereo (c.knob);
        const auto out = sweptSine (flanger, 48000.0, 96000);
        const auto difference = shiftedDifference (out, 0, 48000, 96000);

        if (c.identical)
            EXPECT_EQ (difference, 0.0f) << c.knob;
        else
            EXPECT_GT (difference, 0.05f) << c.knob;
    }

    // Half a cycle exactly: sqrt (0.5) squared.
    KelFlanger flanger;
    // An offset of 0.5 cycles at 1 Hz is 24000 samples at 48000, the shift used in the check
    // below.
    flanger.setStereo (std::sqrt (0.5f));
    const auto out = sweptSine (flanger, 48000.0, 3 * 48000);
    EXPECT_LT (shiftedDifference (out, 24000, 2 * 48000, 3 * 48000), 2.0e-3f);
}

TEST (KelChorusEngine, NoDepthGivesAShortDoublingNearSevenMilliseconds)
{
    for (auto rate : { 44100.0, 96000.0 })
    {
        KelChorusEngine engine (0);
        engine.prepare (fxtest::stereoSpec (rate));

        auto in = fxtest::inputs (true);
        in.values.p1 = 0.0f;
        in.values.p3 = 0.5f;   // both tone filters open
        in.values.mix = 1.0f;

        const int at = 1000;
        // Leaves 20 ms after the impulse, well past the expected echo.
        juce::AudioBuffer<float> buffer (2, at + (int) (0.02 * rate));
        buffer.clear();
        buffer.setSample (0, at, 1.0f);
        buffer.setSample (1, at, 1.0f);
        fxtest::run (engine, buffer, in, 256);

        // The sweep moves the delay by at most 0.05 ms around 7 ms.
        const auto echo = at + 0.007 * rate;
        // At 44100 the echo falls at 1308.7, so the window runs from 1304 up to but not including
        // 1315. The extra 2 makes up for truncation and the open end.
        const auto from = (int) (echo - 0.0001 * rate), to = (int) (echo + 0.0001 * rate) + 2;
        const auto echoPeak = buffer.getMagnitude (0, from, to - from);
        // Starts 20 samples after the impulse to leave out the direct sound, and stops where the
        // echo window begins.
        const auto between = buffer.getMagnitude (0, at + 20, from - at - 20);
        EXPECT_GT (echoPeak, 0.3f) << rate;
        EXPECT_LT (between, 0.05f * echoPeak) << rate;
    }
}

TEST (KelFlangerEngine, FullFeedbackStaysBounded)
{
    for (auto rate : { 44100.0, 96000.0 })
    {
        KelFlangerEngine engine (0);
        engine.prepare (fxtest::stereoSpec (rate));
        auto in = fxtest::inputs (true);
        in.values.p0 = 0.3f;
        in.values.p1 = 1.0f;
        in.values.p3 = 1.0f;
        in.values.mix = 1.0f;

        auto buffer = fxtest::noise (2 * (int) rate, 9);
        buffer.applyGain (4.0f);
        // One second of noise at up to 4.0 is followed by one second of silence, so what remains
        // there is the feedback ringing out.
        buffer.clear ((int) rate, (int) rate);
        fxtest::run (engine, buffer, in, 256);

        EXPECT_TRUE (fxtest::allFinite (buffer));
        EXPECT_LT (fxtest::peak (buffer), 12.0f) << rate;
        // The feedback gain stays at or below 0.93, so the loop has to decay; half a second after
        // the noise stops, less than 0.1 may be left.
        EXPECT_LT (buffer.getMagnitude ((int) (1.5 * rate), (int) (0.5 * rate)), 0.1f) << rate;
    }
}

TEST (KelChorusEngine, StaysFiniteForExtremeKnobs)
{
    // A new engine is built for each of the helper's 18 combinations of rate, knob and flag. The
    // limit of 20 is five times the helper's input peak of 4, far tighter than its default.
    fxtest::expectFiniteForAllKnobSettings ([] { return std::make_unique<KelChorusEngine> (0); }, 20.0f);
}

TEST (KelFlangerEngine, StaysFiniteForExtremeKnobs)
{
    fxtest::expectFiniteForAllKnobSettings ([] { return std::make_unique<KelFlangerEngine> (0); }, 20.0f);
}
