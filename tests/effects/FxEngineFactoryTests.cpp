/*
 * Walks the factory's range of type codes and checks that a code yields a working engine of the
 * right class and parameter group, and that codes outside the range yield null. Engines are used
 * through the base class, in the order create, prepare, reset, set inputs and process. The
 * expected numbers are written out here, so a changed mapping in the factory shows up as a
 * failure.
 */
#include "effects/FxEngineTestHelpers.h"

#include "effects/FxEngineFactory.h"
#include "effects/KelDistEngine.h"
#include "effects/KelFreqShifterEngine.h"
#include "effects/KelLofiEngine.h"
#include "effects/KelPulseModEngine.h"
#include "effects/KelReverseRepeatEngines.h"
#include "effects/KelRingModEngine.h"
#include "effects/KelSvfEngine.h"
#include "effects/KelTapeStopEngine.h"
#include "effects/KelVowelEngine.h"
#include "effects/KelWavefolderEngine.h"

TEST (FxEngineFactory, EveryTypeCodeBuildsAnEngineThatRunsThroughTheBase)
{
    for (int code = FxEngineFactory::firstTypeCode; code <= FxEngineFactory::lastTypeCode; ++code)
    {
        for (auto rate : { 44100.0, 96000.0 })
        {
            // The remainder gives slots 0 to 3 in turn, so an engine that ignored its slot
            // argument would be caught.
            std::unique_ptr<KelFxEngineBase> engine = FxEngineFactory::createEngine (code, code % 4);
            ASSERT_NE (engine, nullptr) << code;
            EXPECT_EQ (engine->getSlotIndex(), code % 4);

            engine->prepare (fxtest::stereoSpec (rate));
            engine->reset();
            engine->resetLfoPhase();
            EXPECT_GE (engine->getLatency(), 0);

            // Off, on, and off again, as a slot's gate drives it.
            auto buffer = fxtest::noise ((int) rate / 2, code);
            // The buffer is not refilled between passes: what comes out of one pass is the input
            // of the next. The peak limit of 20 therefore covers the gain of up to three passes
            // over noise that began within 1.0.
            for (auto on : { false, true, false })
            {
                // The gate event sits at sample 17, inside the block, so engines have to handle a
                // change away from a block edge.
                auto in = fxtest::inputs (on, 17);
                in.values.p0 = in.values.p1 = in.values.p2 = in.values.p3 = 0.5f;
                in.values.mix = 0.5f;
                fxtest::run (*engine, buffer, in, 256);
                EXPECT_TRUE (fxtest::allFinite (buffer)) << code << " at " << rate;
                EXPECT_LT (fxtest::peak (buffer), 20.0f) << code << " at " << rate;
            }
        }
    }
}

TEST (FxEngineFactory, CodesOutsideTheMenuBuildNothing)
{
    // 0 and 19 lie directly outside the valid codes 1 to 18, so they catch a bound that is off by
    // one.
    for (auto code : { -1, 0, 19, 1000 })
        EXPECT_EQ (FxEngineFactory::createEngine (code, 0), nullptr) << code;
}

TEST (FxEngineFactory, BuiltEnginesCarryTheirTypesParameterGroup)
{
    struct Case { int code; int group; };
    // The groups follow no formula: code 12 maps to 44 while its neighbours map to 25 and 27. They
    // need a table, and a new code needs its own row.
    const Case cases[] = { { 1, 1 }, { 2, 2 }, { 3, 8 }, { 4, 11 }, { 5, 14 }, { 6, 15 }, { 7, 17 }, { 8, 19 },
                           { 9, 21 }, { 10, 24 }, { 11, 25 }, { 12, 44 }, { 13, 27 }, { 14, 32 }, { 15, 39 },
                           { 16, 40 }, { 17, 41 }, { 18, 42 } };

    for (auto c : cases)
        EXPECT_EQ (FxEngineFactory::paramGroupFor (c.code), c.group) << c.code;

    // The static lookup was checked against the table above; here the built engine must report the
    // same group, so the two sources cannot drift apart.
    for (int code = FxEngineFactory::firstTypeCode; code <= FxEngineFactory::lastTypeCode; ++code)
        EXPECT_EQ (FxEngineFactory::createEngine (code, 0)->getParamGroup(), FxEngineFactory::paramGroupFor (code)) << code;

    // A matching group number does not prove the class, so the cast looks at the real type. The
    // temporary owner lives until the end of the full expression, which keeps the pointer valid
    // for the comparison.
    EXPECT_NE (dynamic_cast<KelPulseModEngine*> (FxEngineFactory::createEngine (11, 0).get()), nullptr);
    EXPECT_NE (dynamic_cast<KelRingModEngine*> (FxEngineFactory::createEngine (12, 0).get()), nullptr);
    EXPECT_NE (dynamic_cast<KelFreqShifterEngine*> (FxEngineFactory::createEngine (13, 0).get()), nullptr);
    EXPECT_NE (dynamic_cast<KelTapeStopEngine*> (FxEngineFactory::createEngine (15, 0).get()), nullptr);
    EXPECT_NE (dynamic_cast<KelReverseEngine*> (FxEngineFactory::createEngine (16, 0).get()), nullptr);
    EXPECT_NE (dynamic_cast<KelRepeatEngine*> (FxEngineFactory::createEngine (17, 0).get()), nullptr);
    EXPECT_NE (dynamic_cast<KelSvfEngine*> (FxEngineFactory::createEngine (7, 0).get()), nullptr);
    EXPECT_NE (dynamic_cast<KelVowelEngine*> (FxEngineFactory::createEngine (8, 0).get()), nullptr);
    EXPECT_NE (dynamic_cast<KelLofiEngine*> (FxEngineFactory::createEngine (9, 0).get()), nullptr);
    EXPECT_NE (dynamic_cast<KelWavefolderEngine*> (FxEngineFactory::createEngine (10, 0).get()), nullptr);
    EXPECT_NE (dynamic_cast<KelDistEngine*> (FxEngineFactory::createEngine (18, 0).get()), nullptr);
}
