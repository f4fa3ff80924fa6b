/*
 * Checks the curve generator functions against hand-listed values, then checks the lookup tables
 * built for the same curves against those generators. The order of trust matters: the first two
 * tests pin the generators down, and the table tests then use them as the reference. Table reads
 * go through a juce::SharedResourcePointer, so the tables exist only while a test holds one. The
 * last test counts live instances and therefore relies on the other holders having been released.
 */
#include "dsp/ExpTaper.h"
#include "dsp/ParamCurveTables.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// One generator call and its expected result. A tolerance of 0 demands the exact float, which
// suits flat zones and powers of two; the name is only printed on failure.
struct GeneratorCase { const char* name; float (*generator) (float); float x; float expected; float tolerance; };

const GeneratorCase generatorCases[] = {
    { "ring offset at 0",           curvegen::ringOffsetHz, 0.0f, -500.0f, 1e-2f },
    { "ring offset dead zone",      curvegen::ringOffsetHz, 0.5f, 0.0f, 0.0f },
    { "ring offset at 0.498",       curvegen::ringOffsetHz, 0.498f, 0.0f, 0.0f },
    { "ring offset at 0.505",       curvegen::ringOffsetHz, 0.505f, 0.1724f, 2e-3f },
    { "ring offset at 1",           curvegen::ringOffsetHz, 1.0f, 500.0f, 1e-2f },
    { "ring frequency at 0",        curvegen::ringFrequencyHz, 0.0f, 1.0f, 1e-4f },
    { "ring frequency at 1",        curvegen::ringFrequencyHz, 1.0f, 10001.0f, 0.1f },
    { "note period at 0",           curvegen::notePeriodMs, 0.0f, 122.31f, 0.01f },
    { "note period at 0.5",         curvegen::notePeriodMs, 0.5f, 3.1226f, 1e-3f },
    { "note period at 1",           curvegen::notePeriodMs, 1.0f, 0.0797f, 1e-4f },
    { "identity at 0.37",           curvegen::identity, 0.37f, 0.37f, 0.0f },
    { "power 1.3 at 1",             curvegen::powerOneThree, 1.0f, 1.0f, 1e-6f },
    { "power 1.3 at 0.5",           curvegen::powerOneThree, 0.5f, 0.406126f, 1e-5f },
    { "power 0.75 at 0.5",          curvegen::powerThreeQuarters, 0.5f, 0.594604f, 1e-5f },
    { "rising saw at 0",            curvegen::risingSaw, 0.0f, -0.984252f, 1e-5f },
    { "rising saw before wrap",     curvegen::risingSaw, 0.99f, 0.995748f, 1e-4f },
    { "rising saw after wrap",      curvegen::risingSaw, 1.0f, -0.984252f, 1e-5f },
    { "falling saw at 0",           curvegen::fallingSaw, 0.0f, -0.984252f, 1e-5f },
    { "falling saw after wrap",     curvegen::fallingSaw, 0.01f, 0.995748f, 1e-4f },
    { "triangle at 0",              curvegen::triangle, 0.0f, -1.0f, 1e-6f },
    { "triangle at 0.5",            curvegen::triangle, 0.5f, 1.0f, 1e-6f },
    { "sine at 0.25",               curvegen::sine, 0.25f, 1.0f, 1e-6f },
    { "raised cosine 0.9 at 0",     curvegen::raisedCosinePow09, 0.0f, 1.0f, 1e-6f },
    { "raised cosine 0.9 at 0.5",   curvegen::raisedCosinePow09, 0.5f, 0.0f, 1e-5f },
    { "squared triangle at 0",      curvegen::squaredTriangle, 0.0f, 0.0f, 1e-6f },
    { "squared triangle at 0.5",    curvegen::squaredTriangle, 0.5f, 1.0f, 1e-6f },
    { "raised cosine at 0",         curvegen::raisedCosine, 0.0f, 0.0f, 1e-6f },
    { "raised cosine at 0.5",       curvegen::raisedCosine, 0.5f, 1.0f, 1e-6f },
    { "triangle 1.5 at 0.5",        curvegen::trianglePow15, 0.5f, 1.0f, 1e-6f },
    { "triangle 1.5 at 0.25",       curvegen::trianglePow15, 0.25f, 0.353553f, 1e-5f },
    { "raised sine 0.7 at 0.25",    curvegen::raisedSinePow07, 0.25f, 1.0f, 1e-6f },
    { "tank shape at 0",            curvegen::tankShape, 0.0f, 1.0f, 1e-6f },
    { "tank shape at 0.5",          curvegen::tankShape, 0.5f, 0.0f, 1e-6f },
    { "levels at 0",                curvegen::quantLevels, 0.0f, 2.0f, 0.0f },
    { "levels at 0.065",            curvegen::quantLevels, 0.065f, 4.0f, 0.0f },
    { "levels at 1",                curvegen::quantLevels, 1.0f, 65536.0f, 0.0f },
    { "step at 0",                  curvegen::quantStep, 0.0f, 0.5f, 0.0f },
    { "step at 1",                  curvegen::quantStep, 1.0f, 1.0f / 65536.0f, 0.0f },
    { "half levels at 0",           curvegen::halfQuantLevels, 0.0f, 1.0f, 0.0f },
    { "half levels at 1",           curvegen::halfQuantLevels, 1.0f, 32768.0f, 0.0f },
    { "fade window at 0",           curvegen::fadeWindow, 0.0f, 0.0f, 1e-6f },
    { "fade window at 0.125",       curvegen::fadeWindow, 0.125f, 1.0f - std::pow (0.5f, 25.0f), 1e-7f },
    { "fade window at 0.5",         curvegen::fadeWindow, 0.5f, 0.0f, 1e-6f },
    { "fade window at 1",           curvegen::fadeWindow, 1.0f, 0.0f, 1e-6f },
    { "S-curve 2.3 at 1",           curvegen::sCurve23, 1.0f, 1.0f, 1e-6f },
    { "S-curve 2.3 at 0.5",         curvegen::sCurve23, 0.5f, 0.406126f, 1e-5f },
    { "S-curve 3.2 at 1",           curvegen::sCurve32, 1.0f, 1.0f, 1e-6f },
    { "S-curve 1.6 at 1",           curvegen::sCurve16, 1.0f, 1.0f, 1e-6f },
    { "power 4 at 0.5",             curvegen::powerFour, 0.5f, 0.0625f, 0.0f },
    { "power 3 at 0.5",             curvegen::powerThree, 0.5f, 0.125f, 0.0f },
    { "sweep window at 0",          curvegen::sweepWindow, 0.0f, 0.0f, 1e-6f },
    { "sweep window at 0.5",        curvegen::sweepWindow, 0.5f, 1.0f, 1e-6f },
};
} // namespace

TEST (CurveGenerators, GiveTheListedValues)
{
    for (const auto& c : generatorCases)
        EXPECT_NEAR (c.generator (c.x), c.expected, c.tolerance) << c.name;
}

// The double version must agree with the float one at both ends, the middle and the quarters. The
// limit of 1e-6 leaves room for float rounding, which is about 1e-7 near 1.
TEST (CurveGenerators, PreciseSCurveMatchesTheSinglePrecisionOne)
{
    for (double x : { 0.0, 0.25, 0.5, 0.75, 1.0 })
        EXPECT_NEAR (curvegen::sCurve23Precise (x), (double) curvegen::sCurve23 ((float) x), 1e-6) << x;
}

// Reads at the stored points only, because between points a table blends while a generator may
// jump. The level count, for instance, has already stepped from 2 to 4 at x = 0.065, between
// points 8 and 9, where the table gives a value in between.
TEST (ParamCurveTables, TablesMatchTheirGeneratorsAtEveryPoint)
{
    // The point count has to be the table's own size. With 256 given for a 128-point table, i = 1
    // would read at 127/255, about half way between points 0 and 1, and test the interpolation
    // instead.
    struct TableCase { ParamCurveTables::Curve curve; float (*generator) (float); int points; };
    const TableCase cases[] = {
        { ParamCurveTables::ringOffset, curvegen::ringOffsetHz, 128 },
        { ParamCurveTables::ringFrequency, curvegen::ringFrequencyHz, 256 },
        { ParamCurveTables::notePeriod, curvegen::notePeriodMs, 256 },
        { ParamCurveTables::identity, curvegen::identity, 128 },
        { ParamCurveTables::powerOneThree, curvegen::powerOneThree, 128 },
        { ParamCurveTables::powerThreeQuarters, curvegen::powerThreeQuarters, 128 },
        { ParamCurveTables::risingSaw, curvegen::risingSaw, 256 },
        { ParamCurveTables::fallingSaw, curvegen::fallingSaw, 256 },
        { ParamCurveTables::triangle, curvegen::triangle, 256 },
        { ParamCurveTables::sine, curvegen::sine, 256 },
        { ParamCurveTables::coarseSine, curvegen::sine, 128 },
        { ParamCurveTables::raisedCosinePow09, curvegen::raisedCosinePow09, 256 },
        { ParamCurveTables::squaredTriangle, curvegen::squaredTriangle, 128 },
        { ParamCurveTables::raisedCosine, curvegen::raisedCosine, 128 },
        { ParamCurveTables::trianglePow15, curvegen::trianglePow15, 128 },
        { ParamCurveTables::raisedSinePow07, curvegen::raisedSinePow07, 128 },
        { ParamCurveTables::tankShape, curvegen::tankShape, 128 },
        { ParamCurveTables::quantLevels, curvegen::quantLevels, 128 },
        { ParamCurveTables::quantStep, curvegen::quantStep, 128 },
        { ParamCurveTables::halfQuantLevels, curvegen::halfQuantLevels, 128 },
        { ParamCurveTables::expCurve20, expCurve20, 128 },
        { ParamCurveTables::fadeWindow, curvegen::fadeWindow, 256 },
        { ParamCurveTables::sweepWindow, curvegen::sweepWindow, 128 },
    };
    // A curve added to the enum without a row here fails at this line, so no table can go untested
    // unnoticed.
    ASSERT_EQ (std::size (cases), (size_t) ParamCurveTables::numCurves);

    const juce::SharedResourcePointer<ParamCurveTables> tables;

    for (const auto& c : cases)
    {
        for (int i = 0; i < c.points; ++i)
        {
            // Dividing by points - 1 puts the last index exactly on x = 1; dividing by points
            // would leave the end of the curve unread.
            const float x = (float) i / (float) (c.points - 1);
            const float expected = c.generator (x);
            // The tolerance is relative above magnitude 1 and absolute below it: about 1.0 for the
            // 10001 Hz end of the ring frequency, but 1e-4 for a sine.
            EXPECT_NEAR (tables->read (c.curve, x), expected, 1e-4f * std::max (1.0f, std::abs (expected)))
                << "curve " << c.curve << " point " << i;
        }
    }
}

// Exact equality is right here, since a clamped input should take the same path as the end value
// itself.
TEST (ParamCurveTables, InputsOutsideTheRangeReadTheNearerEnd)
{
    const juce::SharedResourcePointer<ParamCurveTables> tables;

    for (int k = 0; k < ParamCurveTables::numCurves; ++k)
    {
        // The cast needs the enumerators to run from 0 to numCurves - 1 without gaps.
        const auto curve = (ParamCurveTables::Curve) k;
        EXPECT_EQ (tables->read (curve, 1.3f), tables->read (curve, 1.0f)) << "curve " << k;
        EXPECT_EQ (tables->read (curve, -0.5f), tables->read (curve, 0.0f)) << "curve " << k;
        // NaN fails ordered comparisons, so a plain range check can let it through to the index
        // calculation. It has to land on the lower end; a NaN result would fail too, because NaN
        // is unequal to everything.
        EXPECT_EQ (tables->read (curve, std::nanf ("")), tables->read (curve, 0.0f)) << "curve " << k;
    }
}

TEST (ParamCurveTables, LevelsBetweenTwoStepsInterpolate)
{
    const juce::SharedResourcePointer<ParamCurveTables> tables;

    // Points 8 (x = 8/127, 2 levels) and 9 (x = 9/127, 4 levels) straddle a step.
    const float halfway = 8.5f / 127.0f;
    // Half way between 2 and 4 gives 3, a level count the stepped generator does not produce
    // there. Code that reads this table must expect such in-between values.
    EXPECT_NEAR (tables->read (ParamCurveTables::quantLevels, halfway), 3.0f, 1e-4f);
}

TEST (ParamCurveTables, IsBuiltOncePerProcessAndFreedWithItsLastHolder)
{
    // Must hold before the test starts: a holder left over from elsewhere would keep the tables
    // alive and make the final count of 0 unreachable.
    ASSERT_EQ (ParamCurveTables::getLiveCount(), 0);
    {
        const juce::SharedResourcePointer<ParamCurveTables> first;
        const juce::SharedResourcePointer<ParamCurveTables> second;

        // Compares addresses, so two separate tables with equal contents would fail.
        EXPECT_EQ (&first.get(), &second.get());
        EXPECT_EQ (ParamCurveTables::getLiveCount(), 1);
    }
    // Both pointers have left the inner scope by now, and releasing the second one destroys the
    // shared object.
    EXPECT_EQ (ParamCurveTables::getLiveCount(), 0);
}
