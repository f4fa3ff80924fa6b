/*
 * Tests the two-delay comb first through its static knob maps and then through the running engine.
 * Impulses show when the first resonance arrives and whether the left input reaches the right
 * channel, while loud noise at full feedback shows that the loop stays bounded. The engine tests
 * start from one set of middle knob positions and change the fields they are about.
 */
#include "effects/FxEngineTestHelpers.h"

#include "effects/KelDualCombEngine.h"

#include <memory>

namespace
{
constexpr int combImpulseAt = 1000;   // after the gate's fade-in has settled

// flags[0] selects the long range of the first delay, 1 to 300 ms in place of 1 to 35 ms. The mix
// of 1 removes the dry signal, so what the tests find in the buffer has been through the effect.
KelFxBlockInputs combInputs (float delay1, bool long1)
{
    auto in = fxtest::inputs (true);
    in.values.p0 = delay1;
    in.values.p1 = 0.5f;
    in.values.p2 = 0.5f;
    in.values.p3 = 0.5f;
    in.values.mix = 1.0f;
    in.values.flags[0] = long1;
    return in;
}

} // namespace

TEST (KelDualComb, KnobMaps)
{
    struct TimeCase { float knob; bool longRange; float seconds; };
    const TimeCase times[] = { { 0.0f, false, 0.001f }, { 1.0f, false, 0.035f },
                               { 0.0f, true, 0.001f }, { 1.0f, true, 0.3f } };

    for (auto c : times)
        EXPECT_NEAR (KelDualComb::timeSecondsFor (c.knob, c.longRange), c.seconds, 1.0e-5f) << c.knob << " " << c.longRange;

    // The loop always rings a little, and never reaches unity.
    EXPECT_NEAR (KelDualComb::loopGainFor (0.0f), 0.3f, 0.025f);
    EXPECT_NEAR (KelDualComb::loopGainFor (1.0f), 0.999f, 1.0e-6f);

    // This map falls as the knob rises, unlike the loop gain above it: 0.9 at the bottom and 0.01
    // at the top.
    EXPECT_FLOAT_EQ (KelDualComb::allpassCoefficientFor (0.0f), 0.9f);
    EXPECT_FLOAT_EQ (KelDualComb::allpassCoefficientFor (1.0f), 0.01f);
}

TEST (KelDualCombEngine, FirstResonanceComesAfterTheFirstDelay)
{
    struct Case { float knob; bool longRange; double seconds; };
    const Case cases[] = { { 0.0f, false, 0.001 }, { 1.0f, false, 0.035 }, { 1.0f, true, 0.3 } };

    for (auto rate : { 44100.0, 48000.0 })
        for (auto c : cases)
        {
            KelDualCombEngine engine (0);
            engine.prepare (fxtest::stereoSpec (rate));

            // The delay is rounded down to whole samples: 0.035 s at 44.1 kHz is 1543.5, giving
            // 1543. The added 0.01 protects products that should be whole, such as 0.3 * 44100,
            // which may come out a hair under 13230 and would lose a sample.
            const auto delay = (int) std::floor (c.seconds * rate + 0.01);
            auto buffer = fxtest::impulse (combImpulseAt + delay + 1000, combImpulseAt);
            fxtest::run (engine, buffer, combInputs (c.knob, c.longRange), 256);

            // The loop takes the input one sample after it arrives.
            EXPECT_EQ (fxtest::onsetIndex (buffer, 0, combImpulseAt + 1, 1.0e-3f), combImpulseAt + 1 + delay)
                << "rate " << rate << " seconds " << c.seconds;
        }
}

TEST (KelDualCombEngine, CrossFeedbackCarriesTheLeftInputToTheRight)
{
    for (auto cross : { false, true })
    {
        KelDualCombEngine engine (0);
        engine.prepare (fxtest::stereoSpec (48000.0));
        auto in = combInputs (0.3f, false);
        in.values.flags[2] = cross;

        // The impulse enters on the left only, so anything on the right must have come through the
        // cross feedback. Without it the right channel has to be exactly zero, not merely quiet.
        auto buffer = fxtest::impulse (8000, combImpulseAt, true);
        fxtest::run (engine, buffer, in, 256);

        if (cross)
            EXPECT_GT (buffer.getMagnitude (1, 0, buffer.getNumSamples()), 0.05f);
        else
            EXPECT_EQ (buffer.getMagnitude (1, 0, buffer.getNumSamples()), 0.0f);
    }
}

TEST (KelDualCombEngine, FullFeedbackStaysBounded)
{
    for (auto rate : { 44100.0, 96000.0 })
        for (auto cross : { false, true })
        {
            KelDualCombEngine engine (0);
            engine.prepare (fxtest::stereoSpec (rate));
            // Knob 0 sets the first delay to 1 ms, so two seconds of input span about 2000 of its
            // periods, time enough for a loop that gains level to run away.
            auto in = combInputs (0.0f, false);
            in.values.p2 = 1.0f;
            in.values.p3 = 0.0f;
            in.values.flags[2] = cross;

            // The noise goes on to the end of the buffer, so the loop is fed throughout and the
            // bound covers the build-up as well as the sustained level.
            auto buffer = fxtest::noise (2 * (int) rate, 2);
            buffer.applyGain (4.0f);
            fxtest::run (engine, buffer, in, 256);

            EXPECT_TRUE (fxtest::allFinite (buffer));
            EXPECT_LT (fxtest::peak (buffer), 20.0f) << rate << " " << cross;
        }
}

TEST (KelDualCombEngine, StaysFiniteForExtremeKnobs)
{
    fxtest::expectFiniteForAllKnobSettings ([] { return std::make_unique<KelDualCombEngine> (0); }, 30.0f);
}
