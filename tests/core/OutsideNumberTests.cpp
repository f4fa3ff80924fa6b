#include "core/OutsideNumber.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();
constexpr double infinity = std::numeric_limits<double>::infinity();
constexpr int intMin = std::numeric_limits<int>::min();
constexpr int intMax = std::numeric_limits<int>::max();
} // namespace

TEST (OutsideNumber, ClampsInDoubleThenTruncatesAndReadsNonFiniteAsTheFallback)
{
    struct Case { double value; int lowest, highest, fallback, expected; };
    const Case cases[] = {
        { 2.0, 0, 7, 0, 2 },
        { 2.9, 0, 7, 0, 2 },
        { -0.9, -3, 3, 1, 0 },          // toward zero, as a cast would
        { -2.5, -3, 3, 1, -2 },
        { 9.0, 0, 3, 0, 3 },
        { -4.0, 0, 7, 0, 0 },
        { 1.1e54, 0, 3, 0, 3 },         // far beyond int: limited, never converted as is
        { -1.0e300, 0, 3, 2, 0 },
        { 1.0e300, intMin, intMax, 0, intMax },
        { -1.0e300, intMin, intMax, 0, intMin },
        { notANumber, 0, 7, 5, 5 },
        { infinity, 0, 7, 5, 5 },
        { -infinity, 0, 7, 5, 5 },
        { notANumber, 0, 3, 9, 3 },            // the fallback keeps to the range too
    };

    for (const auto& c : cases)
        EXPECT_EQ (OutsideNumber::toInt (c.value, c.lowest, c.highest, c.fallback), c.expected)
            << c.value << " in " << c.lowest << ".." << c.highest;
}

TEST (OutsideNumber, TextIsReadAsANumberFirst)
{
    struct Case { const char* text; int lowest, highest, fallback, expected; };
    const Case cases[] = {
        { "5", 0, 127, 36, 5 },
        { " 12abc", 0, 127, 36, 12 },
        { "3.7", 0, 127, 36, 3 },
        { "-2147483648", intMin, intMax, 0, intMin },   // the framework's integer reading overflows here
        { "99999999999999999999", intMin, intMax, 0, intMax },
        { "-99999999999999999999", 0, 127, 36, 0 },
        { "1111111111111111111111111111111111111111111111111111111.0", 0, 3, 0, 3 },
        { "", 0, 127, 36, 0 },
        { "abc", 0, 127, 36, 0 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (OutsideNumber::toInt (juce::String (c.text), c.lowest, c.highest, c.fallback), c.expected)
            << "\"" << c.text << "\"";
}
