#include "gui/look/ShapeIconSet.h"

#include <cmath>
#include <functional>

namespace
{
constexpr double shapeIconPi = juce::MathConstants<double>::pi;

double tri (double t)   { return t <= 0.5 ? 2.0 * t : 2.0 - 2.0 * t; }
double sine (double t)  { return std::sin (shapeIconPi * t); }

double gate (int i)
{
    // The last samples fall off in two steps so the gate closes at the end.
    const double k = (i == 1 || i == 98) ? 0.5 : (i == 99 ? 0.0 : 1.0);
    return std::pow (std::sin (shapeIconPi * 0.01 * i), 0.34482756) * k;
}

double bell (double t)  { return 0.425 - 0.5 * std::cos (2.0 * shapeIconPi * t) + 0.075 * std::cos (4.0 * shapeIconPi * t); }

double peak (int i)
{
    return std::exp (-2.5 * std::abs (99.0 - 2.0 * i) / 99.0) * (1.0 - std::cos (2.0 * shapeIconPi * i / 99.0)) / 2.0;
}

// A curve value by sample number i and its position t.
using Curve = std::function<double (int i, double t)>;

// The samples of a curve: from 0.01 they are t = 0.01 .. 1.00, from 0 they are
// t = 0 .. 0.99; the index i always runs 0 .. 99 with t = 0.01 i (+ 0.01).
enum class Samples { fromOneHundredth, fromZero };
} // namespace

ShapeIconSet::ShapeIconSet()
{
    build();
}

const juce::Path& ShapeIconSet::getIcon (int index) const noexcept
{
    return icons[(size_t) clampIndex (index)];
}

void ShapeIconSet::build()
{
    x0 = 0.0f;
    y0 = 0.0f;
    W = 100.0f;
    H = 100.0f;

    for (auto& icon : icons)
        icon.clear();

    // (u, v): u left to right, v bottom to top, both 0..1 across the box.
    const auto at = [this] (double u, double v)
    {
        return juce::Point<float> (x0 + (float) u * W, y0 + (float) (1.0 - v) * H);
    };

    const auto sampleInto = [&at] (juce::Path& path, Samples samples, double u0, double uSpan,
                                   double height, const Curve& curve)
    {
        for (int i = 0; i < 100; ++i)
        {
            const double t = samples == Samples::fromOneHundredth ? 0.01 * (i + 1) : 0.01 * i;
            path.lineTo (at (u0 + uSpan * t, height * curve (i, t)));
        }
    };

    // A zero-size rectangle at the top centre, so a half-height shape keeps its
    // half height when it is fitted into an area.
    const auto topMarker = [&at] (juce::Path& path)
    {
        const auto p = at (0.5, 1.0);
        path.addRectangle (p.x, p.y, 0.0f, 0.0f);
    };

    const auto startAtOrigin = [&at] (juce::Path& path) { path.startNewSubPath (at (0.0, 0.0)); };

    // Icons 0..10: straight lines, sampled easing curves and quadratics.
    {
        auto& p = icons[0];
        startAtOrigin (p);
        p.lineTo (at (1.0, 1.0));
    }

    const double middles[] = { 0.3, 0.1, 0.7, 0.9 };

    for (int k = 0; k < 4; ++k)
    {
        auto& p = icons[(size_t) (1 + k)];
        startAtOrigin (p);
        p.lineTo (at (0.5, middles[k]));
        p.lineTo (at (1.0, 1.0));
    }

    {
        auto& p = icons[5];
        startAtOrigin (p);
        p.lineTo (at (0.35, 0.65));
        p.lineTo (at (0.65, 0.35));
        p.lineTo (at (1.0, 1.0));
    }

    {
        auto& p = icons[6];
        startAtOrigin (p);
        p.quadraticTo (at (1.0, 0.0), at (1.0, 1.0));
    }

    {
        auto& p = icons[7];
        startAtOrigin (p);
        p.quadraticTo (at (0.0, 1.0), at (1.0, 1.0));
    }

    const auto easing = [] (double exponent, double factor)
    {
        return [exponent, factor] (int, double t)
        {
            return t < 0.5 ? std::pow (t, exponent) * factor
                           : 1.0 - std::pow (1.0 - t, exponent) * factor;
        };
    };

    startAtOrigin (icons[8]);
    sampleInto (icons[8], Samples::fromOneHundredth, 0.0, 1.0, 1.0, easing (3.3, std::pow (0.5, -2.3)));
    startAtOrigin (icons[9]);
    sampleInto (icons[9], Samples::fromOneHundredth, 0.0, 1.0, 1.0, easing (0.38, std::pow (0.5, 0.62)));

    {
        auto& p = icons[10];
        startAtOrigin (p);
        p.quadraticTo (at (0.2, 0.9), at (0.5, 0.5));
        p.quadraticTo (at (0.8, 0.1), at (1.0, 1.0));
    }

    // Icons 11..20: one curve of each family, at half and at full height.
    struct Family
    {
        Curve curve;
        Samples samples;
    };

    const Family families[] = {
        { [] (int, double t) { return tri (t); }, Samples::fromOneHundredth },
        { [] (int, double t) { return sine (t); }, Samples::fromOneHundredth },
        { [] (int i, double) { return gate (i); }, Samples::fromZero },
        { [] (int, double t) { return bell (t); }, Samples::fromZero },
        { [] (int i, double) { return peak (i); }, Samples::fromZero },
    };

    for (int f = 0; f < 5; ++f)
    {
        auto& half = icons[(size_t) (11 + 2 * f)];
        startAtOrigin (half);
        sampleInto (half, families[f].samples, 0.0, 1.0, 0.5, families[f].curve);
        topMarker (half);

        auto& full = icons[(size_t) (12 + 2 * f)];
        startAtOrigin (full);
        sampleInto (full, families[f].samples, 0.0, 1.0, 1.0, families[f].curve);
    }

    // Icons 21..35: the same curve twice side by side, each over half the
    // width: both halves low, the right one high, or both high.
    for (int f = 0; f < 5; ++f)
    {
        const double heights[3][2] = { { 0.5, 0.5 }, { 0.5, 1.0 }, { 1.0, 1.0 } };

        for (int variant = 0; variant < 3; ++variant)
        {
            auto& p = icons[(size_t) (21 + 3 * f + variant)];
            startAtOrigin (p);
            sampleInto (p, families[f].samples, 0.0, 0.5, heights[variant][0], families[f].curve);
            p.startNewSubPath (at (0.5, 0.0));
            sampleInto (p, families[f].samples, 0.5, 0.5, heights[variant][1], families[f].curve);

            if (variant == 0)
                topMarker (p);
        }
    }

    // Icons 36..39: sin(shapeIconPi cos(t)^p) for p = 2, 4, 8, 16, the cosine of t in radians.
    for (int k = 0; k < 4; ++k)
    {
        const double power = std::pow (2.0, k + 1);
        auto& p = icons[(size_t) (36 + k)];
        startAtOrigin (p);
        sampleInto (p, Samples::fromZero, 0.0, 1.0, 1.0,
                    [power] (int, double t) { return std::sin (shapeIconPi * std::pow (std::cos (t), power)); });
    }
}
