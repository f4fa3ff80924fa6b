/*
 * Checks icon outlines, knob frames and value curves as geometry, and renders them only where the
 * filling matters. kelicons::get finds an icon by enumerator and the KelIconNames vocabularies
 * find one by name, both from one shared catalogue. fitInto scales a path into an area in place,
 * while fillFitted draws a path without changing it. Frames and value shapes are plain paths in
 * coordinates where y grows downwards, so the bottom is the larger y.
 */
#include "gui/GuiTestHelpers.h"
#include "gui/look/KelIcons.h"

#include <gtest/gtest.h>

using guitest::flattenedBounds;

TEST (KelIcons, FlatButtonIconAreaIsTheButtonInsetByOnePercentOfItsHeight)
{
    // Each side loses 0.69 here: 40 - 2 × 0.69 = 38.62 and 20 - 2 × 0.69 = 18.62.
    const auto area = kelicons::flatButtonIconArea (40, 20);
    EXPECT_NEAR (area.getX(), 0.69f, 1e-5f);
    EXPECT_NEAR (area.getY(), 0.69f, 1e-5f);
    EXPECT_NEAR (area.getWidth(), 38.62f, 1e-4f);
    EXPECT_NEAR (area.getHeight(), 18.62f, 1e-4f);

    // At these sizes the insets use up the whole button, and the result counts as empty instead of
    // having a negative size that could be drawn into.
    EXPECT_TRUE (kelicons::flatButtonIconArea (1, 1).isEmpty());
    EXPECT_TRUE (kelicons::flatButtonIconArea (0, 0).isEmpty());

    // A square icon in that area follows the area's height and sits in its middle.
    auto die = *KelIconNames::flatButton.find ("dice");
    // fitInto changes the path it is given, so die is a copy: the outline behind the pointer is
    // shared by every user of the icon.
    ASSERT_TRUE (kelicons::fitInto (die, area));
    const auto b = die.getBounds();
    // Proportions are kept, so the smaller side of the area, 18.62 against 38.62, sets the size of
    // a square icon.
    EXPECT_NEAR (b.getHeight(), 18.62f, 0.01f);
    EXPECT_NEAR (b.getCentreX(), area.getCentreX(), 0.01f);
    EXPECT_NEAR (b.getCentreY(), area.getCentreY(), 0.01f);
}

TEST (KelIcons, ScaleShrinksTheFittedIconAboutTheAreasCentre)
{
    // The centre is (40, 35). With an area away from the origin, scaling about the origin would
    // shift the icon and fail the centre checks.
    const juce::Rectangle<float> area (10.0f, 20.0f, 60.0f, 30.0f);
    auto full = kelicons::get (KelIcon::threeDots);
    auto half = full;
    // Both paths start from the same untouched outline, so their widths differ by the scale
    // argument alone.
    ASSERT_TRUE (kelicons::fitInto (full, area, 1.0f));
    ASSERT_TRUE (kelicons::fitInto (half, area, 0.5f));

    EXPECT_NEAR (half.getBounds().getWidth(), 0.5f * full.getBounds().getWidth(), 0.01f);
    EXPECT_NEAR (half.getBounds().getCentreX(), area.getCentreX(), 0.01f);
    EXPECT_NEAR (half.getBounds().getCentreY(), area.getCentreY(), 0.01f);
}

TEST (KelIcons, NothingIsDrawnIntoAnEmptyAreaOrFromAnEmptyPath)
{
    struct Case { const char* what; juce::Path path; juce::Rectangle<float> area; };
    juce::Path flat;
    // A rectangle without height still adds elements, so isEmpty() is false for this path. Its
    // bounds are what show that no finite scale can fit it.
    flat.addRectangle (0.0f, 0.0f, 10.0f, 0.0f);

    const Case cases[] = {
        { "zero-width area", kelicons::get (KelIcon::dice), { 5.0f, 5.0f, 0.0f, 10.0f } },
        { "zero-height area", kelicons::get (KelIcon::dice), { 5.0f, 5.0f, 10.0f, 0.0f } },
        { "empty path", juce::Path(), { 0.0f, 0.0f, 10.0f, 10.0f } },
        { "path without height", flat, { 0.0f, 0.0f, 10.0f, 10.0f } },
    };

    for (const auto& c : cases)
    {
        const auto rec = guitest::record ([&] (juce::Graphics& g)
        {
            kelicons::fillFitted (g, c.path, c.area, juce::Colours::white);
        });
        // The claim is that no fill was issued at all, which is stricter than finding no visible
        // pixels.
        EXPECT_TRUE (rec.fills().empty()) << c.what;
    }
}

TEST (KelIcons, NamesAreMatchedExactly)
{
    struct Case { const KelIconNames::Vocabulary* family; const char* name; bool known; };
    // The lookup neither folds case nor trims blanks, and each family keeps its own list:
    // directionButton knows "Menu", browserButton does not, although it has a "menu".
    const Case cases[] = {
        { &KelIconNames::flatButton, "dice", true },      { &KelIconNames::flatButton, "Dice", false },
        { &KelIconNames::flatButton, "E", true },         { &KelIconNames::flatButton, "e", false },
        { &KelIconNames::flatButton, "", false },         { &KelIconNames::flatButton, "close", false },
        { &KelIconNames::stepButton, "lock", true },      { &KelIconNames::stepButton, "Lock", false },
        { &KelIconNames::rsButton, "reset", true },       { &KelIconNames::rsButton, "Dice", false },
        { &KelIconNames::flatButton3, "close", true },    { &KelIconNames::flatButton3, "Close", false },
        { &KelIconNames::direction, "x", true },          { &KelIconNames::direction, "X", false },
        { &KelIconNames::direction, "< ", false },        { &KelIconNames::stepMenu, "Up", true },
        { &KelIconNames::stepMenu, "up", false },         { &KelIconNames::stepMenu, "Flat ", false },
        { &KelIconNames::directionButton, "Menu", true }, { &KelIconNames::browserButton, "Menu", false },
        { &KelIconNames::connectButton, "Rev", true },    { &KelIconNames::connectButton, "rev", false },
    };

    for (const auto& c : cases)
        EXPECT_EQ (c.family->contains (c.name), c.known) << "\"" << c.name << "\"";
}

TEST (KelIcons, CatalogueIconsHaveTheProportionsOfTheirBoxes)
{
    struct Case { const KelIconNames::Vocabulary* family; const char* name; float width, height; };
    // Width and height are used only as a ratio, so each row can keep the units of its own
    // drawing: 8 by 6 stands beside 700 by 500.
    const Case cases[] = {
        { &KelIconNames::flatButton, "stepedit", 16.0f, 16.0f },   { &KelIconNames::flatButton, "dice", 30.6f, 30.6f },
        { &KelIconNames::flatButton, "phi", 277.3f, 275.3f },      { &KelIconNames::flatButton, "rev", 11.1f, 19.2f },
        { &KelIconNames::flatButton, "pwr", 19.7f, 19.7f },        { &KelIconNames::flatButton, "<", 7.4f, 12.0f },
        { &KelIconNames::flatButton, ">", 7.4f, 12.0f },           { &KelIconNames::flatButton, "erase", 29.9f, 23.9f },
        { &KelIconNames::flatButton, "add", 18.0f, 18.0f },        { &KelIconNames::flatButton, "menu", 330.0f, 330.0f },
        { &KelIconNames::flatButton, "menu2", 17.5f, 11.25f },     { &KelIconNames::flatButton, "menu3", 18.0f, 12.0f },
        { &KelIconNames::flatButton, "menu4", 16.0f, 4.0f },       { &KelIconNames::flatButton, "step", 18.3f, 18.35f },
        { &KelIconNames::flatButton, "stp", 600.0f, 600.0f },      { &KelIconNames::flatButton, "E", 678.5f, 677.3f },
        { &KelIconNames::flatButton, "key", 680.0f, 680.0f },
        { &KelIconNames::browserButton, "play", 33.3f, 33.3f },    { &KelIconNames::browserButton, "stop", 33.3f, 33.3f },
        { &KelIconNames::browserButton, "auto", 40.0f, 40.0f },    { &KelIconNames::browserButton, "refresh", 26.7f, 26.7f },
        { &KelIconNames::browserButton, "info", 33.3f, 33.3f },    { &KelIconNames::browserButton, "menu", 36.4f, 24.7f },
        { &KelIconNames::browserButton, "up", 25.9f, 26.8f },      { &KelIconNames::browserButton, "read", 20.4f, 16.6f },
        { &KelIconNames::browserButton, "pwr", 19.7f, 19.7f },     { &KelIconNames::browserButton, "folder", 800.0f, 640.0f },
        { &KelIconNames::directionButton, "<", 347.3f, 582.0f },   { &KelIconNames::directionButton, ">", 346.0f, 582.0f },
        { &KelIconNames::directionButton, "Undo", 8.0f, 6.0f },    { &KelIconNames::directionButton, "Menu", 700.0f, 500.0f },
        { &KelIconNames::connectButton, "Sync", 36.14f, 64.0f },   { &KelIconNames::connectButton, "Ppng", 297.98f, 292.41f },
        { &KelIconNames::connectButton, "Rev", 11.5f, 19.6f },
    };

    for (const auto& c : cases)
    {
        const auto* icon = c.family->find (c.name);
        ASSERT_NE (icon, nullptr) << c.name;
        // Path::getBounds also covers the control points of curves, which can lie outside the
        // visible outline, so the ratio is taken from the flattened path.
        const auto b = flattenedBounds (*icon);
        // The tolerance is 3 percent of the expected ratio: "menu4" should give 16 / 4 = 4 and
        // passes from 3.88 to 4.12.
        EXPECT_NEAR (b.getWidth() / b.getHeight(), c.width / c.height, 0.03f * c.width / c.height) << "\"" << c.name << "\"";
    }
}

TEST (KelIcons, EveryIconHasAnOutline)
{
    // The cast relies on the enumerators running from 0 without gaps and on count coming last. An
    // icon added after count would not be visited.
    for (int i = 0; i < (int) KelIcon::count; ++i)
    {
        const auto& icon = kelicons::get ((KelIcon) i);
        EXPECT_FALSE (icon.isEmpty()) << kelicons::nameOf ((KelIcon) i);
        // A path can have elements and still have no width or height, and such an outline cannot
        // be fitted, so isEmpty() is not enough.
        EXPECT_GT (icon.getBounds().getWidth(), 0.0f) << kelicons::nameOf ((KelIcon) i);
        EXPECT_GT (icon.getBounds().getHeight(), 0.0f) << kelicons::nameOf ((KelIcon) i);
    }

    // Built once: every lookup hands out the same outline.
    EXPECT_EQ (&kelicons::get (KelIcon::dice), KelIconNames::rsButton.find ("dice"));
}

// Holes depend on how the contours are wound. Under the non-zero rule, the default of juce::Path,
// an inner contour running the same way as the outer one is filled in, so reversing a contour or
// changing the rule can close a hole while the bounds stay the same.
TEST (KelIcons, CutOutPartsStayEmptyWhenFilled)
{
    // Points in the icon's own units: one inside a hole, one on the solid part.
    struct Case { KelIcon icon; juce::Point<float> hole, solid; };
    // The negative y values of the last row are valid points, because fitting goes by the path's
    // bounds and not by its origin.
    const Case cases[] = {
        { KelIcon::dice, { 20.0f, 20.0f }, { 16.3f, 20.0f } },
        { KelIcon::eraseKey, { 23.33f, 20.0f }, { 12.0f, 20.0f } },
        { KelIcon::addSquare, { 9.0f, 9.0f }, { 2.0f, 2.0f } },
        { KelIcon::tabGrid, { 165.0f, 363.0f }, { 80.0f, 500.0f } },
        { KelIcon::infoDisc, { 495.0f, 220.0f }, { 200.0f, 462.0f } },
        { KelIcon::padlockClosed, { 12.0f, 30.0f }, { 20.0f, 25.04f } },
        { KelIcon::play, { 9.0f, 16.65f }, { 16.0f, 16.65f } },
        { KelIcon::loop, { 216.6f, -480.0f }, { 216.6f, -300.0f } },
    };

    for (const auto& c : cases)
    {
        const auto& icon = kelicons::get (c.icon);
        const juce::Rectangle<float> area (0.0f, 0.0f, 200.0f, 200.0f);
        // This has to be the fit that fillFitted makes by default, with proportions kept and the
        // icon centred. Otherwise the points would be looked up in the wrong pixels.
        const auto toImage = icon.getTransformToScaleToFit (area, true, juce::Justification::centred);

        const auto image = guitest::renderToImage (200, 200, [&] (juce::Graphics& g)
        {
            kelicons::fillFitted (g, icon, area, juce::Colours::white);
        });

        auto hole = c.hole.transformedBy (toImage);
        auto solid = c.solid.transformedBy (toImage);
        // The casts pick the pixel that holds the point. Exact values of 0 and 255 need points
        // clear of an edge, since anti-aliasing gives alphas in between there.
        EXPECT_EQ (image.getPixelAt ((int) hole.x, (int) hole.y).getAlpha(), 0) << kelicons::nameOf (c.icon) << " hole";
        EXPECT_EQ (image.getPixelAt ((int) solid.x, (int) solid.y).getAlpha(), 255) << kelicons::nameOf (c.icon) << " solid";
    }
}

TEST (KelIcons, MirroredIconsAreMirrorImages)
{
    const auto& left = kelicons::get (KelIcon::chevronLeft);
    const auto& right = kelicons::get (KelIcon::chevronRight);
    // Equal bounds would also hold for two copies of one chevron, so the points below are needed
    // to tell the directions apart.
    EXPECT_EQ (left.getBounds(), right.getBounds());

    // The left chevron's tip is at its left edge; the right one's at its right edge.
    const auto b = left.getBounds();
    EXPECT_TRUE (left.contains (b.getX() + 0.3f, b.getCentreY()));
    EXPECT_FALSE (right.contains (b.getX() + 0.3f, b.getCentreY()));
    EXPECT_TRUE (right.contains (b.getRight() - 0.3f, b.getCentreY()));
}

TEST (KnobFramePaths, HoldsTheFourDrawnFramesAndEmptyOthers)
{
    const KnobFramePaths frames;

    // 0: corner brackets with arms 10, as the outline of a 1-wide stroke.
    const auto outline = frames.getPath (0);
    // The brackets span 100 by 100, and a 1-wide stroke reaches 0.5 beyond them on each side: from
    // -0.5 to 100.5 makes 101.
    EXPECT_EQ (outline.getBounds(), juce::Rectangle<float> (-0.5f, -0.5f, 101.0f, 101.0f));
    EXPECT_TRUE (outline.contains (5.0f, 0.0f));
    EXPECT_FALSE (outline.contains (15.0f, 0.0f));

    // 1 and 3: open brackets, arms 20 and 10 x 15.
    struct Case { int index; float verticalArm, horizontalArm; };

    // 15.000001f and 15.0f are different floats and the points are compared exactly, so this
    // literal cannot be tidied up on its own.
    for (auto c : { Case { 1, 20.0f, 20.0f }, Case { 3, 10.0f, 15.000001f } })
    {
        const auto path = frames.getPath (c.index);
        EXPECT_EQ (path.getBounds(), juce::Rectangle<float> (0.0f, 0.0f, 100.0f, 100.0f));

        std::vector<juce::Point<float>> points;
        juce::Path::Iterator it (path);

        while (it.next())
        {
            EXPECT_NE (it.elementType, juce::Path::Iterator::closePath) << "brackets stay open";
            points.push_back ({ it.x1, it.y1 });
        }

        // Four brackets of three points each: arm end, corner, arm end. Point 0 ends the first
        // vertical arm, point 2 the first horizontal arm and point 11 the last bracket.
        ASSERT_EQ (points.size(), 12u);
        EXPECT_EQ (points[0], juce::Point<float> (0.0f, c.verticalArm));
        EXPECT_EQ (points[2], juce::Point<float> (c.horizontalArm, 0.0f));
        EXPECT_EQ (points[11], juce::Point<float> (100.0f - c.horizontalArm, 100.0f));
    }

    EXPECT_EQ (frames.getFrame1().getBounds(), frames.getPath (1).getBounds());
    EXPECT_EQ (frames.getFrame3().getBounds(), frames.getPath (3).getBounds());

    // 4: the downward triangle.
    const auto triangle = frames.getPath (4);
    EXPECT_EQ (triangle.getBounds(), juce::Rectangle<float> (0.0f, 0.0f, 120.0f, 100.0f));
    EXPECT_TRUE (triangle.contains (60.0f, 90.0f));

    // Indices without a drawing, -1 among them, give an empty path, so a caller can fill or stroke
    // the result without checking the index first.
    for (int index : { 2, 5, 20, 36, 37, -1 })
        EXPECT_TRUE (frames.getPath (index).isEmpty()) << index;
}

TEST (ValueShapes, LieOnTheBottomAtZeroAndReachTheTopAtOne)
{
    const KelValueShape shapes[] = {
        KelValueShape::level, KelValueShape::polylineFromRight, KelValueShape::polylineFromLeft,
        KelValueShape::stepDown, KelValueShape::stepUp, KelValueShape::fallingSCurve, KelValueShape::risingSCurve,
        KelValueShape::fallingRamp, KelValueShape::risingRamp, KelValueShape::valley, KelValueShape::peak,
        KelValueShape::curvedValley, KelValueShape::arch
    };

    // With y growing downwards, a value of 0 belongs at y = 50 and a value of 1 at y = 0.
    const juce::Rectangle<float> r (0.0f, 0.0f, 100.0f, 50.0f);

    for (auto shape : shapes)
    {
        juce::Path atZero, atOne;
        // The shape is added to the path passed in, so each value needs a path of its own, or the
        // bounds would cover both.
        addValueShape (atZero, shape, 0.0f, r);
        addValueShape (atOne, shape, 1.0f, r);

        const auto low = flattenedBounds (atZero);
        EXPECT_GE (low.getY(), 49.0f - 0.01f) << (int) shape;     // the step shapes run 1 above the bottom
        EXPECT_LE (low.getBottom(), 50.0f + 0.01f) << (int) shape;

        // The polylines round their corners by 2, so their level falls short of the top.
        const bool roundedCorners = shape == KelValueShape::polylineFromRight || shape == KelValueShape::polylineFromLeft;
        const auto high = flattenedBounds (atOne);
        EXPECT_NEAR (high.getY(), 0.0f, roundedCorners ? 1.0f : 0.05f) << (int) shape;

        // Open outlines: each starts and ends on (or one above) the bottom line.
        juce::Path::Iterator it (atOne);
        // -1 stands for "no point seen yet". It cannot be mistaken for a start on the bottom line,
        // which lies near y = 50.
        float firstY = -1.0f, lastY = -1.0f;

        while (it.next())
        {
            // An element's end point is its last pair of coordinates: the third for a cubic, the
            // second for a quadratic, the first for a start or a line. The earlier pairs of a
            // curve are control points and may lie off the outline.
            const auto y = it.elementType == juce::Path::Iterator::cubicTo ? it.y3
                         : it.elementType == juce::Path::Iterator::quadraticTo ? it.y2 : it.y1;

            if (firstY < 0.0f)
                firstY = y;

            EXPECT_NE (it.elementType, juce::Path::Iterator::closePath);
            lastY = y;
        }

        if (shape != KelValueShape::curvedValley)   // its ends hang below by v × h
        {
            EXPECT_GE (firstY, 49.0f - 0.01f) << (int) shape;
            EXPECT_GE (lastY, 49.0f - 0.01f) << (int) shape;
        }
    }
}

TEST (Frames, CornerBracketsAndTabOutline)
{
    const auto sizeBox = kelframes::cornerBrackets (100.0f, 60.0f, 15.000001f, 15.000001f);
    // These brackets are bare lines, so the bounds match the size exactly, without the half stroke
    // that widens knob frame 0.
    EXPECT_EQ (sizeBox.getBounds(), juce::Rectangle<float> (0.0f, 0.0f, 100.0f, 60.0f));

    const auto tab = kelframes::tabOutline();
    EXPECT_EQ (tab.getBounds(), juce::Rectangle<float> (0.0f, 0.0f, 69.0f, 15.0f));
    // The point is half a unit from the bottom-right corner of the bounds: inside 69 by 15, but
    // cut off by the bevel.
    EXPECT_FALSE (tab.contains (68.5f, 14.5f)) << "the bevelled corner";
    EXPECT_TRUE (tab.contains (1.0f, 14.0f));
}
