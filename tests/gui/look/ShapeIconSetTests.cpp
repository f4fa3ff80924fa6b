/*
 * Takes the icon paths of a ShapeIconSet apart and checks them point by point in a 100 x 100 box
 * whose y runs down. subPathsOf reduces a path to the end points of its elements, curvesOf drops
 * the sub-paths that have no extent, and highest and passesThrough search the result. The last two
 * tests look at the objects and not the shapes: shape numbers are clamped to 0..39, and the set is
 * shared through a reference-counted pointer.
 */
#include "gui/look/KelCLAF_DropMenuLooks.h"
#include "gui/look/KelCLAF_SwitchButtonLooks.h"
#include "gui/look/ShapeIconSet.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
using Points = std::vector<juce::Point<float>>;

// The end points of every element of each sub-path (control points left out),
// so a test sees the samples as the shape was built from them.
std::vector<Points> subPathsOf (const juce::Path& path)
{
    std::vector<Points> result;
    juce::Path::Iterator it (path);

    while (it.next())
    {
        switch (it.elementType)
        {
            case juce::Path::Iterator::startNewSubPath: result.push_back ({ { it.x1, it.y1 } }); break;
            // result.back() exists here because a juce::Path opens with a start element, even when
            // its first call is lineTo.
            case juce::Path::Iterator::lineTo:          result.back().push_back ({ it.x1, it.y1 }); break;
            case juce::Path::Iterator::quadraticTo:     result.back().push_back ({ it.x2, it.y2 }); break;
            case juce::Path::Iterator::cubicTo:         result.back().push_back ({ it.x3, it.y3 }); break;
            case juce::Path::Iterator::closePath:       break;
        }
    }

    return result;
}

// The sub-paths that carry the curve: a zero-size top marker is left out.
std::vector<Points> curvesOf (const juce::Path& path)
{
    std::vector<Points> curves;

    for (auto& points : subPathsOf (path))
    {
        // Stays false when each point equals the first, as in a marker or a sub-path with a start
        // and nothing else.
        bool extended = false;

        for (auto p : points)
            extended = extended || p != points.front();

        if (extended)
            curves.push_back (points);
    }

    return curves;
}

float highest (const std::vector<Points>& curves)   // smallest y
{
    // Far below the icons' box, and returned as it is when there are no curves, so the checks on
    // it fail and do not pass by accident.
    float y = 1e9f;

    for (const auto& c : curves)
        for (auto p : c)
            y = juce::jmin (y, p.y);

    return y;
}

// Looks at element end points only, not at the lines between them: a point halfway along a segment
// is not found. Markers are searched too.
bool passesThrough (const juce::Path& path, juce::Point<float> point, float tolerance = 0.001f)
{
    for (const auto& c : subPathsOf (path))
        for (auto p : c)
            if (p.getDistanceFrom (point) <= tolerance)
                return true;

    return false;
}
} // namespace

TEST (ShapeIconSet, StraightShapesRunFromBottomLeftThroughTheirMiddlePointsToTopRight)
{
    const ShapeIconSet shapes;
    EXPECT_EQ (shapes.getIcon (0).getBounds(), juce::Rectangle<float> (0.0f, 0.0f, 100.0f, 100.0f));

    // v counts up from the bottom, so a middle value of 0.3 lies at y 70.
    struct Case { int icon; std::vector<juce::Point<float>> points; };
    // With y = 100 - 100 * v, icon 5 climbs to v 0.65 (y 35), falls back to 0.35 (y 65) and then
    // climbs to 1. Icon 6 shows two points because it is one quadratic, whose control point is
    // left out.
    const Case cases[] = {
        { 0, { { 0, 100 }, { 100, 0 } } },
        { 1, { { 0, 100 }, { 50, 70 }, { 100, 0 } } },
        { 2, { { 0, 100 }, { 50, 90 }, { 100, 0 } } },
        { 3, { { 0, 100 }, { 50, 30 }, { 100, 0 } } },
        { 4, { { 0, 100 }, { 50, 10 }, { 100, 0 } } },
        { 5, { { 0, 100 }, { 35, 35 }, { 65, 65 }, { 100, 0 } } },
        { 6, { { 0, 100 }, { 100, 0 } } },
        { 10, { { 0, 100 }, { 50, 50 }, { 100, 0 } } },
    };

    for (const auto& c : cases)
    {
        const auto subPaths = subPathsOf (shapes.getIcon (c.icon));
        ASSERT_EQ (subPaths.size(), 1u) << "icon " << c.icon;
        ASSERT_EQ (subPaths[0].size(), c.points.size()) << "icon " << c.icon;

        for (size_t i = 0; i < c.points.size(); ++i)
            EXPECT_LT (subPaths[0][i].getDistanceFrom (c.points[i]), 1e-3f) << "icon " << c.icon << " point " << i;
    }

    // The quadratics bend to opposite sides of the diagonal.
    EXPECT_EQ (shapes.getIcon (6).getBounds().getBottomRight(), juce::Point<float> (100.0f, 100.0f));
    EXPECT_EQ (shapes.getIcon (7).getBounds().getTopLeft(), juce::Point<float> (0.0f, 0.0f));
}

TEST (ShapeIconSet, SampledCurvesHaveTheirFamilysValues)
{
    const ShapeIconSet shapes;

    struct Case { int icon; juce::Point<float> point; };
    // Up to the middle icon 8 is u^3.3 * 0.5^-2.3: at u = 0.5 the powers combine to 0.5, the
    // middle point, and at 0.1 they give 0.0025, y 99.75. Icon 20 divides by 99 and not 100, so
    // its sample at x 50 is slightly past the peak and lies at about y 2.5.
    const Case cases[] = {
        { 8, { 50.0f, 50.0f } },                           // the easing curves cross the middle
        { 9, { 50.0f, 50.0f } },
        { 8, { 10.0f, 100.0f - 100.0f * std::pow (0.1f, 3.3f) * std::pow (0.5f, -2.3f) } },
        { 12, { 50.0f, 0.0f } },                           // tri peaks in the middle
        { 11, { 50.0f, 50.0f } },                          // at half height
        { 14, { 50.0f, 0.0f } },                           // sine
        { 13, { 25.0f, 100.0f - 50.0f * std::sin (0.25f * juce::MathConstants<float>::pi) } },
        { 16, { 50.0f, 0.0f } },                           // gate, open in the middle
        { 16, { 1.0f, 100.0f - 50.0f * std::pow (std::sin (0.01f * juce::MathConstants<float>::pi), 0.34482756f) } },
        { 16, { 99.0f, 100.0f } },                         // and closed at the last sample
        { 18, { 50.0f, 0.0f } },                           // bell
        { 17, { 50.0f, 50.0f } },
        { 20, { 50.0f, 100.0f - 100.0f * (float) (std::exp (-2.5 / 99.0) * (1.0 - std::cos (2.0 * juce::MathConstants<double>::pi * 50.0 / 99.0)) / 2.0) } },
        { 23, { 25.0f, 0.0f } },                           // two full tris
        { 23, { 75.0f, 0.0f } },
        { 22, { 25.0f, 50.0f } },                          // low left, high right
        { 22, { 75.0f, 0.0f } },
    };

    for (const auto& c : cases)
        EXPECT_TRUE (passesThrough (shapes.getIcon (c.icon), c.point, 0.01f))
            << "icon " << c.icon << " at " << c.point.toString();

    // A hundred samples after the start at the bottom left.
    EXPECT_EQ (subPathsOf (shapes.getIcon (12))[0].size(), 101u);
    EXPECT_EQ (subPathsOf (shapes.getIcon (36))[0].size(), 101u);
}

TEST (ShapeIconSet, HalfHeightShapesReachTheTopOnlyThroughTheirMarker)
{
    const ShapeIconSet shapes;

    // Without the marker the bounds would begin near y 50, and fitting the path by its bounds
    // would stretch a half-height shape to full height. curvesOf leaves the marker out, so the
    // second check measures the curve itself.
    for (int icon : { 11, 13, 15, 17, 19, 21, 24, 27, 30, 33 })
    {
        const auto& path = shapes.getIcon (icon);
        EXPECT_FLOAT_EQ (path.getBounds().getY(), 0.0f) << "icon " << icon;
        EXPECT_NEAR (highest (curvesOf (path)), 50.0f, 1.5f) << "icon " << icon << " peaks at half height";
    }

    // Their full-height twins reach the top with the curve itself.
    for (int icon : { 12, 14, 16, 18, 20, 23, 26, 29, 32, 35, 36, 37, 38, 39 })
        EXPECT_NEAR (highest (curvesOf (shapes.getIcon (icon))), 0.0f, 3.0f) << "icon " << icon;
}

TEST (ShapeIconSet, DoubleShapesAreTwoSubPathsMeetingAtTheBottomCentre)
{
    const ShapeIconSet shapes;

    for (int icon = 21; icon <= 35; ++icon)
    {
        // curvesOf and not subPathsOf, so a marker is not counted as a third part.
        const auto curves = curvesOf (shapes.getIcon (icon));
        ASSERT_EQ (curves.size(), 2u) << "icon " << icon;
        EXPECT_EQ (curves[0].front(), juce::Point<float> (0.0f, 100.0f)) << "icon " << icon;
        EXPECT_EQ (curves[1].front(), juce::Point<float> (50.0f, 100.0f)) << "icon " << icon;
        // The starts are exact, but the last sample may stop just short of the base line, hence
        // the pixel of play.
        EXPECT_LT (curves[0].back().getDistanceFrom ({ 50.0f, 100.0f }), 1.0f) << "icon " << icon;
        EXPECT_LT (curves[1].back().getDistanceFrom ({ 100.0f, 100.0f }), 1.0f) << "icon " << icon;
    }

    for (int icon = 0; icon <= 20; ++icon)
        EXPECT_EQ (curvesOf (shapes.getIcon (icon)).size(), 1u) << "icon " << icon;
}

TEST (ShapeIconSet, ShapeNumbersOutsideTheSetTakeTheNearestEnd)
{
    const ShapeIconSet shapes;
    // Addresses are compared, which proves that the same stored icon is returned and not an equal
    // copy. The last check makes sure that neighbouring numbers do not share one object.
    EXPECT_EQ (&shapes.getIcon (-3), &shapes.getIcon (0));
    EXPECT_EQ (&shapes.getIcon (55), &shapes.getIcon (39));
    EXPECT_NE (&shapes.getIcon (38), &shapes.getIcon (39));
}

TEST (ShapeIconSet, IsSharedByTheTwoLooksThatDrawItAndGoesWithTheLast)
{
    auto menu = std::make_unique<KelCLAF_PlyFxMenu>();
    auto button = std::make_unique<KelCLAF_PlyFxButton>();

    // Made after both looks, so it joins the set they already hold.
    const juce::SharedResourcePointer<ShapeIconSet> probe;
    const auto* first = &probe.get();
    // Menu, button and probe make 3. The count covers the whole process, so another live holder,
    // such as a look kept from an earlier test, would raise it.
    EXPECT_EQ (probe.getReferenceCount(), 3);

    menu.reset();
    button.reset();
    EXPECT_EQ (probe.getReferenceCount(), 1);
    EXPECT_EQ (&probe.get(), first) << "still held by the probe";
}
