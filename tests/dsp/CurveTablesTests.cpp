/*
 * Checks a set of shared lookup curves: end points, midpoints against closed formulas, the sign
 * handling of the bipolar readers, and the lifetime of the tables. Each test reaches them through
 * its own SharedResourcePointer, so the tables exist just while some holder does. The last test
 * depends on that, since it expects a live count of 0 on entry; a holder that outlived its test
 * would break it.
 */
#include "dsp/CurveTables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST (CurveTables, EveryCurveRunsFromZeroToOne)
{
    juce::SharedResourcePointer<CurveTables> tables;
    using Read = float (CurveTables::*) (float) const noexcept;
    const Read curves[] = { &CurveTables::curve1, &CurveTables::curve2, &CurveTables::curve3,
                            &CurveTables::curve4, &CurveTables::curve5, &CurveTables::curve6 };

    for (auto curve : curves)
    {
        EXPECT_NEAR ((tables.get().*curve) (0.0f), 0.0f, 1.0e-6f);
        EXPECT_NEAR ((tables.get().*curve) (1.0f), 1.0f, 1.0e-6f);
        EXPECT_NEAR ((tables.get().*curve) (1.3f), 1.0f, 1.0e-6f) << "inputs above 1 read the end";
        EXPECT_NEAR ((tables.get().*curve) (-0.2f), 0.0f, 1.0e-6f);
        // NaN has to read the start of the table. It passes through ordinary range comparisons as
        // false, and converting it to an integer index is undefined.
        EXPECT_NEAR ((tables.get().*curve) (std::numeric_limits<float>::quiet_NaN()), 0.0f, 1.0e-6f);
    }

    // This curve takes and returns double, so it does not fit the member pointer type above and
    // gets a far tighter tolerance.
    EXPECT_NEAR (tables->curve7 (0.0), 0.0, 1.0e-12);
    EXPECT_NEAR (tables->curve7 (1.0), 1.0, 1.0e-12);
}

TEST (CurveTables, MidpointsFollowTheirFormulas)
{
    juce::SharedResourcePointer<CurveTables> tables;
    struct Case { float (CurveTables::*curve) (float) const noexcept; float x; double expected; };
    // For example, the last row expects 15 / 255 = 0.0588 at 0.5.
    const Case cases[] = {
        { &CurveTables::curve1, 0.5f, 3.0 * std::pow (0.5, 2.3) - 2.0 * std::pow (0.5, 3.3) },
        { &CurveTables::curve2, 0.5f, 0.125 },
        { &CurveTables::curve3, 0.5f, 0.0625 },
        { &CurveTables::curve4, 0.3f, 3.0 * std::pow (0.3, 1.6) - 2.0 * std::pow (0.3, 2.4) },
        { &CurveTables::curve5, 0.7f, 3.0 * std::pow (0.7, 3.2) - 2.0 * std::pow (0.7, 4.8) },
        { &CurveTables::curve6, 0.5f, (16.0 - 1.0) / 255.0 },
    };

    for (auto c : cases)
        EXPECT_NEAR ((tables.get().*c.curve) (c.x), c.expected, 1.0e-3) << c.x;

    EXPECT_NEAR (tables->curve7 (0.5), 3.0 * std::pow (0.5, 2.3) - 2.0 * std::pow (0.5, 3.3), 1.0e-4);
}

TEST (CurveTables, BipolarCurvesKeepTheSign)
{
    juce::SharedResourcePointer<CurveTables> tables;
    EXPECT_FLOAT_EQ (tables->bipolar6 (-1.0f), -1.0f);
    EXPECT_FLOAT_EQ (tables->bipolar6 (0.0f), 0.0f);
    EXPECT_FLOAT_EQ (tables->bipolar6 (1.0f), 1.0f);
    EXPECT_FLOAT_EQ (tables->bipolar2 (-0.5f), -tables->curve2 (0.5f));
    EXPECT_FLOAT_EQ (tables->bipolar1 (0.4f), tables->curve1 (0.4f));
    // The magnitude is limited to 1 before the sign is put back.
    EXPECT_FLOAT_EQ (tables->bipolar4 (-3.0f), -1.0f);
}

TEST (CurveTables, BuiltOnceAndFreedWithTheLastHolder)
{
    ASSERT_EQ (CurveTables::getLiveCount(), 0);

    {
        juce::SharedResourcePointer<CurveTables> first;
        juce::SharedResourcePointer<CurveTables> second;
        EXPECT_EQ (&first.get(), &second.get());
        EXPECT_EQ (CurveTables::getLiveCount(), 1);
        EXPECT_EQ (first.getReferenceCount(), 2);
    }

    EXPECT_EQ (CurveTables::getLiveCount(), 0);
}
