#include "engine/sampler/TimeWarpTables.h"

#include "dsp/BezierCurves.h"

#include <cmath>

namespace
{
constexpr double pi = juce::MathConstants<double>::pi;

// Up to the middle and back down: one forward-and-back pass per cycle.
double tri (double u) noexcept { return u * 2.0 <= 1.0 ? u * 2.0 : 2.0 - u * 2.0; }

// A smooth window that rises from 0 to 1 and falls back.
double window (double u) noexcept { return 0.41 - 0.5 * std::cos (2.0 * pi * u) + 0.09 * std::cos (4.0 * pi * u); }

// The second half of a note repeats the first half's shape.
double foldHalf (double x) noexcept { return x < 0.5 ? x : x - 0.5; }
double foldHalfInclusive (double x) noexcept { return x <= 0.5 ? x : x - 0.5; }

double rounded (double x) noexcept { return std::pow (std::sin (pi * x), 0.3546099290780142); }

double peak (double u) noexcept { return 1.0 - 2.0 * std::abs (u - 0.5); }

// The cosine shapes take their argument in radians, with pi as a float,
// which is how these tables have always sounded.
double cosinePower (double x, int power) noexcept
{
    const double piFloat = (double) 3.1415927f;
    return juce::jlimit (0.0, 1.0, std::sin (piFloat * std::pow (std::cos (x), power)));
}
} // namespace

TimeWarpTables::TimeWarpTables()
{
    // Table 16 first: tables 27..29 read it through its lookup.
    const auto build = [this] (int k)
    {
        if (k == 15 || k == 16)
        {
            // The rounded shape's ends are pinned to 0 and the points next to
            // them halved, so both ends of the note land exactly on the
            // region's start.
            const double scale = k == 15 ? 0.5 : 1.0;
            tables[(size_t) k].initialise ([scale, n = numPoints] (double x)
            {
                const auto i = (size_t) std::lround (x * (double) (n - 1));
                if (i == 0 || i == n - 1)
                    return 0.0;

                const auto value = scale * rounded (x);
                return (i == 1 || i == n - 2) ? value * 0.5 : value;
            }, 0.0, 1.0, numPoints);
            return;
        }

        tables[(size_t) k].initialise ([this, k] (double x) { return shape (k, x); }, 0.0, 1.0, numPoints);
    };

    build (16);

    for (int k = 0; k < numTables; ++k)
        if (k != 16)
            build (k);
}

double TimeWarpTables::shape (int table, double x) const noexcept
{
    const auto t16 = [this] (double u) { return tables[16].processSampleUnchecked (juce::jlimit (0.0, 1.0, u)); };
    const double xa = foldHalf (x), xb = foldHalfInclusive (x);

    switch (table)
    {
        case 1:  return x < 0.5 ? 0.6 * x : 1.4 * x - 0.4;
        case 2:  return x < 0.5 ? 0.2 * x : 1.8 * x - 0.8;
        case 3:  return x < 0.5 ? 1.4 * x : 0.6 * x + 0.4;
        case 4:  return x < 0.5 ? 1.8 * x : 0.2 * x + 0.8;
        case 5:  return x < 0.35 ? 1.85714 * x : (x < 0.65 ? 1.0 - x : 1.85714 * x - 0.85714);
        case 6:  return quadBezierCurve (x, 0.7, 0.3);
        case 7:  return quadBezierCurve (x, 0.3, 0.7);
        case 8:  return x < 0.5 ? std::pow (x, 2.5) * std::pow (0.5, -1.5) : 1.0 - std::pow (1.0 - x, 2.5) * std::pow (0.5, -1.5);
        case 9:  return x < 0.5 ? std::pow (x, 0.45) * std::pow (0.5, 0.55) : 1.0 - std::pow (1.0 - x, 0.45) * std::pow (0.5, 0.55);
        case 10: return (double) cubicBezierEase ((float) x, 0.1f, 1.5f, 0.9f, -0.5f);
        case 11: return 0.5 * tri (x);
        case 12: return tri (x);
        case 13: return 0.5 * std::sin (pi * x);
        case 14: return std::sin (pi * x);
        case 15: return 0.5 * rounded (x);
        case 16: return rounded (x);
        case 17: return 0.5 * window (x);
        case 18: return window (x);
        case 19: return 0.5 * peak (x);
        case 20: return peak (x);
        case 21: return 0.5 * tri (2.0 * xa);
        case 22: return (x < 0.5 ? 0.5 : 1.0) * tri (2.0 * xa);
        case 23: return tri (2.0 * xa);
        case 24: return 0.5 * std::sin (2.0 * pi * xa);
        case 25: return (x < 0.5 ? 0.5 : 1.0) * std::sin (2.0 * pi * xa);
        case 26: return std::sin (2.0 * pi * xa);
        case 27: return 0.5 * t16 (2.0 * xb);
        case 28: return (x <= 0.5 ? 0.5 : 1.0) * t16 (2.0 * xb);
        case 29: return t16 (2.0 * xb);
        case 30: return 0.5 * window (2.0 * xa);
        case 31: return (x < 0.5 ? 0.5 : 1.0) * window (2.0 * xa);
        case 32: return window (2.0 * xa);
        case 33: return 0.5 * peak (2.0 * xa);
        case 34: return (x < 0.5 ? 0.5 : 1.0) * peak (2.0 * xa);
        case 35: return peak (2.0 * xa);
        case 36: return cosinePower (x, 2);
        case 37: return cosinePower (x, 4);
        case 38: return cosinePower (x, 8);
        case 39: return cosinePower (x, 16);
        default: return x;
    }
}
