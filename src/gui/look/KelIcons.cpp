/*
 * Builds the interface's icons as vector outlines and hands them out by enum value or by the name
 * a control uses. buildAll makes the whole set once, mostly through Shape, which turns solids and
 * holes in opposite directions; library keeps the finished array until the module unloads.
 * kelicons::get returns references into that array, so fitting, filling and mirroring work on
 * copies. The KelIconNames tables translate text names, one table for each kind of control. The
 * frame paths and addValueShape at the end do not use the stored set; they are drawn from
 * constants or from their arguments.
 */
#include "gui/look/KelIcons.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>
#include <vector>

namespace
{
using Point = juce::Point<float>;
using Polygon = std::vector<Point>;

// Angles in this file follow the framework's arcs: 0 is twelve o'clock and they grow clockwise,
// hence x uses the sine and y the negated cosine.
constexpr float iconPi = juce::MathConstants<float>::pi;

// Appends the points as one sub-path, closed or left open.
void addPolyline (juce::Path& path, const Polygon& points, bool closed)
{
    // The list must hold at least one point, because front() on an empty vector is undefined.
    // Shape::add guarantees this for stored polygons; the other callers pass literal lists.
    path.startNewSubPath (points.front());

    for (size_t i = 1; i < points.size(); ++i)
        path.lineTo (points[i]);

    if (closed)
        path.closeSubPath();
}

// Shoelace formula, whose sign tells the direction. With y pointing down, a positive area means
// clockwise on the screen: (0,0), (1,0), (1,1), (0,1) gives +1, and the same points reversed give
// -1. The sum is kept in double because some icons use coordinates near 1000, whose products would
// lose digits in float.
float signedArea (const Polygon& polygon)
{
    double sum = 0.0;

    for (size_t i = 0; i < polygon.size(); ++i)
    {
        const auto& a = polygon[i];
        // The modulo joins the last point back to the first, so polygons are passed without a
        // repeated closing point.
        const auto& b = polygon[(i + 1) % polygon.size()];
        sum += (double) a.x * b.y - (double) b.x * a.y;
    }

    return (float) (sum * 0.5);
}

// Collects an icon as solid outlines and holes. Outlines are filled with the
// non-zero rule, so a hole only shows when it runs against the solids: the
// builder orients every solid one way and every hole the other, whatever order
// its points came in, and overlapping solids (a stroke crossing a frame) stay
// filled.
class Shape
{
public:
    // Each call returns the builder so that calls can be chained, and their order does not affect
    // the picture: the fill adds +1 for each solid covering a point and -1 for each hole. A detail
    // inside a hole, such as the padlock's disc, counts 1 - 1 + 1 = 1 and is filled again.
    Shape& solid (Polygon polygon)   { add (std::move (polygon), true);  return *this; }
    // A hole must lie within a solid. Where it sticks out, the count is -1, which the non-zero
    // rule fills just like +1, so the part outside would appear as ink.
    Shape& hole (Polygon polygon)    { add (std::move (polygon), false); return *this; }

    Shape& solidPolygon (std::initializer_list<float> xy)  { return solid (pointsOf (xy)); }
    Shape& holePolygon (std::initializer_list<float> xy)   { return hole (pointsOf (xy)); }

    Shape& solidRect (float x0, float y0, float x1, float y1)  { return solid (rect (x0, y0, x1, y1)); }
    Shape& holeRect (float x0, float y0, float x1, float y1)   { return hole (rect (x0, y0, x1, y1)); }

    Shape& solidRounded (float x0, float y0, float x1, float y1, float r)  { return solid (rounded (x0, y0, x1, y1, r)); }
    Shape& holeRounded (float x0, float y0, float x1, float y1, float r)   { return hole (rounded (x0, y0, x1, y1, r)); }

    Shape& solidDisc (float cx, float cy, float r)  { return solid (ellipse (cx, cy, r, r)); }
    Shape& holeDisc (float cx, float cy, float r)   { return hole (ellipse (cx, cy, r, r)); }
    Shape& holeEllipse (float cx, float cy, float rx, float ry) { return hole (ellipse (cx, cy, rx, ry)); }

    Shape& ringShape (float cx, float cy, float outer, float inner)
    {
        // inner has to be smaller than outer; with the two swapped, the band between the circles
        // would count -1 and still be filled, but the centre would count 0 as before, so the
        // mistake would not show.
        return solidDisc (cx, cy, outer).holeDisc (cx, cy, inner);
    }

    // Every sub-path of the stroke outline of an open path is a solid.
    Shape& stroke (const juce::Path& centreLine, float thickness,
                   juce::PathStrokeType::JointStyle joint = juce::PathStrokeType::curved,
                   juce::PathStrokeType::EndCapStyle cap = juce::PathStrokeType::rounded)
    {
        juce::Path outline;
        juce::PathStrokeType (thickness, joint, cap).createStrokedPath (outline, centreLine);

        // The tolerance follows the stroke width, so curves look equally smooth in a 24-unit and a
        // 960-unit drawing: a width of 3 allows an error of 0.03, a width of 125 one of 1.25. The
        // centre line must stay open. A closed one yields an inner and an outer outline, and since
        // both are added as solids the middle would be filled in.
        for (auto& polygon : flatten (outline, thickness * 0.01f))
            solid (std::move (polygon));

        return *this;
    }

    Shape& strokeLine (float x0, float y0, float x1, float y1, float thickness,
                       juce::PathStrokeType::EndCapStyle cap = juce::PathStrokeType::rounded)
    {
        juce::Path line;
        line.startNewSubPath (x0, y0);
        line.lineTo (x1, y1);
        return stroke (line, thickness, juce::PathStrokeType::curved, cap);
    }

    Shape& strokePolyline (std::initializer_list<float> xy, float thickness,
                           juce::PathStrokeType::JointStyle joint = juce::PathStrokeType::curved,
                           juce::PathStrokeType::EndCapStyle cap = juce::PathStrokeType::rounded)
    {
        juce::Path line;
        // The centre line is left open here for that reason; repeat the first point only if the
        // middle is meant to be filled.
        addPolyline (line, pointsOf (xy), false);
        return stroke (line, thickness, joint, cap);
    }

    // An arc of the circle (cx, cy, r) from angle a0 to a1, in radians clockwise
    // from twelve o'clock.
    Shape& strokeArc (float cx, float cy, float r, float a0, float a1, float thickness,
                      juce::PathStrokeType::EndCapStyle cap = juce::PathStrokeType::rounded)
    {
        juce::Path arc;
        // The final true starts a new sub-path at a0. Without it the arc would be joined to
        // whatever the path held before.
        arc.addCentredArc (cx, cy, r, r, 0.0f, a0, a1, true);
        return stroke (arc, thickness, juce::PathStrokeType::curved, cap);
    }

    juce::Path build() const
    {
        juce::Path path;

        for (const auto& polygon : polygons)
            addPolyline (path, polygon, true);

        return path;
    }

    static Polygon pointsOf (std::initializer_list<float> xy)
    {
        // Coordinates come in x, y pairs. The check exists in debug builds alone; with an odd
        // count the loop below would step past the end of the list.
        jassert (xy.size() % 2 == 0);
        Polygon points;

        for (auto it = xy.begin(); it != xy.end(); it += 2)
            points.push_back ({ *it, *(it + 1) });

        return points;
    }

    static std::vector<Polygon> flatten (const juce::Path& path, float tolerance)
    {
        std::vector<Polygon> result;
        // The floor keeps the tolerance above zero, which a very thin stroke could otherwise
        // approach; the flattening would then split curves into a huge number of segments.
        juce::PathFlatteningIterator it (path, {}, juce::jmax (tolerance, 0.0001f));

        // Starting as "closed" makes the first segment open an outline. Later the flag separates
        // two sub-paths of which the second happens to begin exactly where the first ended;
        // comparing points alone would merge them.
        bool previousClosed = true;
        Point previousEnd;

        while (it.next())
        {
            // A segment that does not continue the last one starts a new outline.
            const Point start (it.x1, it.y1);

            // Exact comparison of floats is sound here, since consecutive segments of one sub-path
            // hand on the same stored coordinates.
            if (result.empty() || previousClosed || start != previousEnd)
                result.push_back ({ start });

            result.back().push_back ({ it.x2, it.y2 });
            previousEnd = { it.x2, it.y2 };
            previousClosed = it.closesSubPath;
        }

        // A closed sub-path ends on its starting point. The duplicate is dropped because build
        // closes each polygon itself, and it would otherwise add an edge of no length.
        for (auto& polygon : result)
            if (polygon.size() > 1 && polygon.front() == polygon.back())
                polygon.pop_back();

        return result;
    }

private:
    // Each stored polygon has at least three points and already runs the right way: solids
    // clockwise on the screen, holes anticlockwise. build relies on this and does no checking, so
    // polygons should enter through add.
    std::vector<Polygon> polygons;

    void add (Polygon polygon, bool isSolid)
    {
        // Fewer than three points enclose nothing, so they are dropped without a message.
        if (polygon.size() < 3)
            return;

        // A solid needs a positive area and a hole a negative one; the polygon is reversed when
        // sign and purpose disagree. A zero area counts as not positive, which does no harm since
        // such a polygon covers nothing.
        if ((signedArea (polygon) > 0.0f) != isSolid)
            std::reverse (polygon.begin(), polygon.end());

        polygons.push_back (std::move (polygon));
    }

    static Polygon rect (float x0, float y0, float x1, float y1)
    {
        return { { x0, y0 }, { x1, y0 }, { x1, y1 }, { x0, y1 } };
    }

    static Polygon ellipse (float cx, float cy, float rx, float ry)
    {
        // Starts at the top and goes clockwise: i = 12 gives a quarter turn and the point (cx +
        // rx, cy). With 48 chords the outline falls short of the true circle by about 0.2 % of the
        // radius, roughly one unit for the 461.5 radius of infoDisc, which is 923 units wide.
        const int segments = 48;
        Polygon points;

        for (int i = 0; i < segments; ++i)
        {
            const auto a = 2.0f * iconPi * (float) i / (float) segments;
            points.push_back ({ cx + rx * std::sin (a), cy - ry * std::cos (a) });
        }

        return points;
    }

    static Polygon rounded (float x0, float y0, float x1, float y1, float r)
    {
        // A radius above half the shorter side would make the corner arcs overlap. Clamping it
        // also gives fully round ends: a bar of 700 by 100 with radius 50 becomes two half circles
        // joined by straight edges. A zero radius falls back to the plain rectangle instead of
        // repeating each corner nine times.
        r = juce::jmin (r, (x1 - x0) * 0.5f, (y1 - y0) * 0.5f);

        if (r <= 0.0f)
            return rect (x0, y0, x1, y1);

        const int steps = 8;
        Polygon points;
        // The order of the centres, top right, bottom right, bottom left, top left, matches the
        // angle of the loop, which begins at twelve o'clock and adds a quarter turn for each
        // corner. Changing one without the other would tie the outline into a knot. Each corner
        // contributes nine points, and the straight edges arise between the last point of one
        // corner and the first of the next.
        const Point centres[] = { { x1 - r, y0 + r }, { x1 - r, y1 - r }, { x0 + r, y1 - r }, { x0 + r, y0 + r } };

        for (int corner = 0; corner < 4; ++corner)
        {
            for (int i = 0; i <= steps; ++i)
            {
                const auto a = (float) corner * 0.5f * iconPi + 0.5f * iconPi * (float) i / (float) steps;
                points.push_back ({ centres[corner].x + r * std::sin (a), centres[corner].y - r * std::cos (a) });
            }
        }

        return points;
    }
};

// Scales a drawn shape so that its extent is exactly the box its icon is
// drawn for; only the proportions matter once it is fitted, and this keeps
// them right however the outline was drawn.
juce::Path toBox (juce::Path path, float width, float height)
{
    const auto b = path.getBounds();

    // A shape without width or height cannot be stretched to a box; it is returned as it was to
    // avoid dividing by zero.
    if (b.getWidth() <= 0.0f || b.getHeight() <= 0.0f)
        return path;

    // Moves the top left corner to the origin first, so that the scaling does not shift the shape,
    // then stretches each axis by its own factor. The undo arrow, drawn about 7.9 by 5.6, is
    // stretched by about 1.01 across and 1.07 down to become 8 by 6.
    path.applyTransform (juce::AffineTransform::translation (-b.getX(), -b.getY())
                             .scaled (width / b.getWidth(), height / b.getHeight()));
    return path;
}

juce::Path polygonPath (std::initializer_list<float> xy)
{
    return Shape().solidPolygon (xy).build();
}

// A diagonal cross around (cx, cy) reaching e along both axes, its bars k√2 wide.
Polygon crossPolygon (float cx, float cy, float e, float k)
{
    // Twelve points around the cross: two at the end of each bar and four inner corners at
    // distance k from the centre. With e = 6 and k = 1.414, as in the erase key, the cross spans
    // 12 units and its bars are 1.414 × √2 = 2 wide. k must stay below e, or the bar ends fold
    // over.
    return Shape::pointsOf ({ cx - (e - k), cy + e, cx - e, cy + (e - k), cx - k, cy,
                              cx - e, cy - (e - k), cx - (e - k), cy - e, cx, cy - k,
                              cx + (e - k), cy - e, cx + e, cy - (e - k), cx + k, cy,
                              cx + e, cy + (e - k), cx + (e - k), cy + e, cx, cy + k });
}

// An upright plus around (cx, cy): arms of half-length e, bars 2h wide.
Polygon plusPolygon (float cx, float cy, float e, float h)
{
    // In the addSquare icon e = 5 and h = 1 around (9, 9) give a plus from 4 to 14 on both axes
    // with bars 2 wide. h has to be smaller than e.
    return Shape::pointsOf ({ cx - h, cy - e, cx + h, cy - e, cx + h, cy - h, cx + e, cy - h,
                              cx + e, cy + h, cx + h, cy + h, cx + h, cy + e, cx - h, cy + e,
                              cx - h, cy + h, cx - e, cy + h, cx - e, cy - h, cx - h, cy - h });
}

// Ring open at the top around (cx, cy), its ends `gap` radians either side of
// twelve o'clock, with an upright bar with round ends through the gap.
juce::Path powerSymbol (float cx, float cy, float inner, float outer,
                        float barX0, float barX1, float barY0, float barY1, float gap)
{
    // Ring and bar are strokes, so the wanted edges are turned into centre lines and widths. For
    // KelIcon::power the ring from 6.7 to 9.85 becomes an arc of radius 8.275 with width 3.15, and
    // the bar from 10.425 to 13.575 a line at x = 12.
    const auto ringThickness = outer - inner;
    const auto barThickness = barX1 - barX0;
    const auto barX = 0.5f * (barX0 + barX1);

    // The round caps add half a width at each end, so the bar's line is shortened by that much:
    // 2.15 to 13 is drawn from 3.725 to 11.425. The ring's ends grow in the same way, into the
    // gap. For KelIcon::power they start 8.275 × sin 45° = 5.85 from the bar's axis, and two half
    // widths of 1.575 leave about 2.7 units free. A smaller gap or a thicker stroke eats into
    // that.
    return Shape()
        .strokeArc (cx, cy, 0.5f * (inner + outer), gap, 2.0f * iconPi - gap, ringThickness)
        .strokeLine (barX, barY0 + 0.5f * barThickness, barX, barY1 - 0.5f * barThickness, barThickness)
        .build();
}

juce::Path dieFace()
{
    Shape s;
    s.solidRounded (4.708f, 4.708f, 35.292f, 35.292f, 3.167f);

    // Five pips on a square centred at (20, 20), cut out as holes so that the background shows
    // through them. They lie well inside the solid face, as holes must.
    for (auto [x, y] : { std::pair { 12.667f, 12.667f }, { 27.333f, 12.667f }, { 20.0f, 20.0f },
                         { 12.667f, 27.333f }, { 27.333f, 27.333f } })
        s.holeDisc (x, y, 2.208f);

    return s.build();
}

juce::Path reverseChevronShape (float tipX, float innerX, float top, float bottom, float thickness)
{
    // The miter of the tip sits half-way between the outer tip and the inner
    // corner; the arms' round ends reach top and bottom.
    const auto half = 0.5f * thickness;
    // A mitred tip lies half / sin(halfAngle) beyond the centre line's vertex, so the angle is
    // found from the wanted distance. With tipX 6.125, innerX 10.025 and thickness 3 the vertex is
    // at 8.075, the sine is 1.5 / 1.95 = 0.77 and the half angle about 50°.
    const auto vertexX = 0.5f * (tipX + innerX);
    const auto sinHalfAngle = half / (vertexX - tipX);
    // The limits keep the arcsine defined if innerX - tipX is smaller than the thickness, and keep
    // the angle from nearing zero. innerX must still be greater than tipX, since the line above
    // divides by their half distance.
    const auto halfAngle = std::asin (juce::jlimit (0.05f, 1.0f, sinHalfAngle));
    // The tip is fixed at y = 12, and the rise is measured from the top arm alone, so top and
    // bottom have to lie symmetrically about 12. For top 2.2 and thickness 3 the rise is 8.3,
    // which puts the arm ends at x of about 14.97.
    const auto rise = 12.0f - (top + half);
    const auto endX = vertexX + rise / std::tan (halfAngle);

    juce::Path line;
    line.startNewSubPath (endX, top + half);
    line.lineTo (vertexX, 12.0f);
    line.lineTo (endX, bottom - half);

    return Shape().stroke (line, thickness, juce::PathStrokeType::mitered, juce::PathStrokeType::rounded).build();
}

juce::Path padlock (bool open)
{
    Shape s;
    // The hole leaves a rim about three units thick, and the disc is a solid inside that hole, so
    // it is filled again.
    s.solidRounded (6.375f, 13.208f, 33.625f, 36.917f, 3.2f)
     .holeRounded (9.542f, 16.333f, 30.458f, 33.75f, 0.6f)
     .solidDisc (20.0f, 25.04f, 3.25f);

    // r and cy belong to the shackle's centre line; the stroke adds 1.5625 on either side. Both
    // legs start at y = 14.5, within the top rim that runs from 13.208 to 16.333. Even the open
    // padlock's round cap, which reaches 16.06, stays inside the rim and does not show in the
    // hole.
    const float thickness = 3.125f, r = 6.604f, cx = 20.0f, cy = 9.6f;
    juce::Path shackle;

    if (open)
    {
        // Rises from the right leg only and ends in the air above the body.
        shackle.startNewSubPath (cx + r, 14.5f);
        shackle.lineTo (cx + r, cy);
        // Going from a positive to a negative angle carries the arc anticlockwise over the top,
        // and false continues it from the leg so that both are stroked as one line. It ends near
        // (13.56, 8.16), about five units above the body.
        shackle.addCentredArc (cx, cy, r, r, 0.0f, 0.5f * iconPi, -0.43f * iconPi, false);
        s.stroke (shackle, thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);
    }
    else
    {
        shackle.startNewSubPath (cx - r, 14.5f);
        shackle.lineTo (cx - r, cy);
        // Half a circle clockwise from the left leg to the right. The legs end in the rim, so flat
        // caps suffice here, whereas the open shackle's free end is visible and gets a round one.
        shackle.addCentredArc (cx, cy, r, r, 0.0f, -0.5f * iconPi, 0.5f * iconPi, false);
        shackle.lineTo (cx + r, 14.5f);
        s.stroke (shackle, thickness, juce::PathStrokeType::curved, juce::PathStrokeType::butt);
    }

    return s.build();
}

juce::Path questionMarkShape()
{
    // Drawn directly as a path, without Shape. The hook ends at y = 16 and the dot starts at 18,
    // so the two parts do not overlap and their directions do not matter.
    juce::Path p;
    p.startNewSubPath (11.07f, 12.85f);
    p.cubicTo (11.84f, 11.46f, 13.32f, 10.64f, 14.18f, 9.41f);
    p.cubicTo (15.09f, 8.12f, 14.58f, 5.71f, 12.0f, 5.71f);
    p.cubicTo (10.31f, 5.71f, 9.48f, 6.99f, 9.13f, 8.05f);
    p.lineTo (6.54f, 6.96f);
    p.cubicTo (7.25f, 4.83f, 9.18f, 3.0f, 11.99f, 3.0f);
    p.cubicTo (14.34f, 3.0f, 15.95f, 4.07f, 16.77f, 5.41f);
    p.cubicTo (17.47f, 6.56f, 17.88f, 8.71f, 16.8f, 10.31f);
    p.cubicTo (15.6f, 12.08f, 14.45f, 12.62f, 13.83f, 13.76f);
    p.cubicTo (13.58f, 14.22f, 13.48f, 14.52f, 13.48f, 16.0f);
    p.lineTo (10.59f, 16.0f);
    p.cubicTo (10.58f, 15.22f, 10.46f, 13.95f, 11.07f, 12.85f);
    p.closeSubPath();
    p.addEllipse (10.0f, 18.0f, 4.0f, 4.0f);
    return p;
}

juce::Path pencilShape()
{
    // Two separate closed parts, shaft and end piece, with a gap between them. The coordinates
    // start far from the origin; that has no effect on the drawing, because fitInto works from the
    // path's bounds.
    juce::Path p;
    p.startNewSubPath (710.92f, 486.23f);
    p.lineTo (281.15f, 916.0f);
    p.lineTo (146.16f, 916.0f);
    p.lineTo (146.16f, 781.0f);
    p.lineTo (575.93f, 351.23f);
    p.closeSubPath();

    p.startNewSubPath (754.31f, 442.23f);
    p.lineTo (619.31f, 308.46f);
    p.lineTo (671.85f, 255.93f);
    p.quadraticTo (689.08f, 238.70f, 714.31f, 238.70f);
    p.quadraticTo (739.54f, 238.70f, 756.77f, 255.93f);
    p.lineTo (806.23f, 305.39f);
    p.quadraticTo (823.46f, 322.62f, 824.08f, 347.23f);
    p.quadraticTo (824.69f, 371.85f, 807.46f, 389.08f);
    p.closeSubPath();
    return p;
}

juce::Path fadersShape()
{
    // Three tracks, each drawn as a plain bar and a second piece that includes the upright handle.
    // A gap of 1.9 units separates the two, for example from 9.05 to 10.95 in the bottom row. Keep
    // it when changing the coordinates, otherwise handle and track run together.
    return Shape()
        .solidRect (2.85f, 17.0f, 9.05f, 19.17f)
        .solidPolygon ({ 10.95f, 21.17f, 10.95f, 15.0f, 13.15f, 15.0f, 13.15f, 17.0f,
                         21.15f, 17.0f, 21.15f, 19.17f, 13.15f, 19.17f, 13.15f, 21.17f })
        .solidPolygon ({ 6.85f, 15.1f, 6.85f, 13.1f, 2.85f, 13.1f, 2.85f, 10.9f,
                         6.85f, 10.9f, 6.85f, 8.9f, 9.05f, 8.9f, 9.05f, 15.1f })
        .solidRect (10.95f, 10.9f, 21.15f, 13.1f)
        .solidRect (2.85f, 4.82f, 13.05f, 7.0f)
        .solidPolygon ({ 14.95f, 9.0f, 14.95f, 2.83f, 17.15f, 2.83f, 17.15f, 4.82f,
                         21.15f, 4.82f, 21.15f, 7.0f, 17.15f, 7.0f, 17.15f, 9.0f })
        .build();
}

juce::Path metronomeShape()
{
    // The pendulum is a solid that crosses both the frame and the opening, and is visible in both.
    // Its start is written as 14.5 + 1.25 so that the round cap's edge lands on 14.5. The whole
    // drawing is then 35.5 by 64, and toBox in buildAll widens it slightly to 36.14.
    return Shape()
        .solidPolygon ({ 16.0f, 62.0f, 50.0f, 62.0f, 37.6f, 3.2f, 33.0f, 0.0f, 28.4f, 3.2f })
        .solidRect (18.0f, 61.0f, 22.0f, 64.0f)
        .solidRect (44.0f, 61.0f, 48.0f, 64.0f)
        .holePolygon ({ 22.0f, 47.0f, 44.0f, 47.0f, 36.3f, 12.0f, 29.7f, 12.0f })
        .holePolygon ({ 21.0f, 57.5f, 45.0f, 57.5f, 44.0f, 51.0f, 22.0f, 51.0f })
        .strokeLine (14.5f + 1.25f, 17.5f + 1.25f, 27.5f, 37.3f, 2.5f)
        .solidDisc (20.2f, 26.8f, 3.0f)
        .build();
}

juce::Path pingPongShape()
{
    // The highlight is cut from the disc as a hole, while the small ring stands clear of the disc:
    // their centres are about 170 apart and the radii add up to 160. A ring moved closer would
    // fuse with the disc. toBox then widens the drawing by about 9 %.
    Shape s;
    s.solidDisc (148.0f, 119.0f, 117.0f)
     .holeEllipse (120.0f, 92.0f, 34.0f, 22.0f)
     .strokeLine (92.0f, 198.0f, 40.0f, 262.0f, 34.0f)
     .ringShape (253.9f, 251.6f, 43.0f, 23.0f);
    return toBox (s.build(), 297.98f, 292.41f);
}

juce::Path infinityShape()
{
    // Two rings joined by a cross of flat-ended strokes. The strokes start about 204 units from
    // the nearest ring centre, inside the band from 122 to 240, and so join the rings without a
    // seam. They pass that centre at about 197; less half their width of 62.5 that leaves about
    // 135, so they stay clear of the ring's opening of 122. A wider stroke would begin to close
    // it.
    return Shape()
        .ringShape (216.6f, -480.0f, 240.0f, 122.0f)
        .ringShape (742.0f, -480.0f, 240.0f, 122.0f)
        .strokeLine (330.0f, -650.0f, 628.0f, -310.0f, 125.0f, juce::PathStrokeType::butt)
        .strokeLine (330.0f, -310.0f, 628.0f, -650.0f, 125.0f, juce::PathStrokeType::butt)
        .build();
}

juce::Path tabGridShape()
{
    Shape s;

    // Three columns of 235 units with gaps of 80, each holding an upper and a lower cell 355 units
    // high.
    for (auto left : { 47.5f, 362.5f, 677.5f })
    {
        s.solidRect (left, 185.5f, left + 235.0f, 540.5f);
        s.solidRect (left, 611.0f, left + 235.0f, 966.0f);
    }

    // Three of the six cells are hollowed out in a chequered pattern. Each hole is inset by 75
    // units on every side of its cell, so the holes have to move along if the cells do.
    s.holeRect (122.5f, 260.5f, 207.5f, 465.5f)
     .holeRect (752.5f, 260.5f, 837.5f, 465.5f)
     .holeRect (437.5f, 686.0f, 522.5f, 891.0f);
    return s.build();
}

juce::Path undoShape()
{
    // Hook at the right, arrow head at the lower left pointing left.
    juce::Path hook;
    hook.startNewSubPath (1.6f, 1.2f);
    hook.lineTo (5.2f, 1.2f);
    hook.quadraticTo (7.4f, 1.2f, 7.4f, 3.0f);
    hook.quadraticTo (7.4f, 4.7f, 5.2f, 4.7f);
    hook.lineTo (2.0f, 4.7f);

    Shape s;
    // The arrow head covers the hook's lower end at x = 2, which hides the round cap there and
    // leaves the upper one visible.
    s.stroke (hook, 1.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded)
     .solidPolygon ({ 0.0f, 4.7f, 2.4f, 3.1f, 2.4f, 6.3f });
    return toBox (s.build(), 8.0f, 6.0f);
}

juce::Path returnArrowShape()
{
    // The first line starts half a width below 6.46 so that its round cap reaches exactly that
    // height. Shaft and head are two strokes meeting at (8.8, 25.125); both are solids, so the
    // shared spot is filled once more and leaves no hole.
    const float t = 3.17f;
    return Shape()
        .strokePolyline ({ 30.295f, 6.46f + 0.5f * t, 30.295f, 25.125f, 8.8f, 25.125f }, t)
        .strokePolyline ({ 16.2f, 17.6f, 8.8f, 25.125f, 16.2f, 32.6f }, t)
        .build();
}

juce::Path chevronBold()
{
    // Centre line of the thick chevron; its round ends and tip give the outline.
    return toBox (Shape().strokePolyline ({ 280.0f, 58.6f, 56.6f, 292.0f, 280.0f, 525.4f }, 113.2f).build(),
                  347.3f, 582.0f);
}

juce::Path eraseKeyShape()
{
    Shape s;
    // A key shape pointing left: the tip, the upper edge, two rounded corners on the right and the
    // lower edge, listed clockwise. The two loops cover the angles 0 to 90° and 90° to 180°, so
    // the first ends at (35.33, 11.16) and the second begins at (35.33, 28.84), with a straight
    // side between them.
    Polygon outline { { 5.42f, 20.0f }, { 15.12f, 8.04f } };
    const float r = 3.12f;

    for (int i = 0; i <= 8; ++i)   // top right corner
    {
        const auto a = 0.5f * iconPi * (float) i / 8.0f;
        outline.push_back ({ 35.33f - r + r * std::sin (a), 8.04f + r - r * std::cos (a) });
    }

    for (int i = 0; i <= 8; ++i)   // bottom right corner
    {
        const auto a = 0.5f * iconPi + 0.5f * iconPi * (float) i / 8.0f;
        outline.push_back ({ 35.33f - r + r * std::sin (a), 31.96f - r - r * std::cos (a) });
    }

    outline.push_back ({ 15.12f, 31.96f });
    s.solid (outline).hole (crossPolygon (23.33f, 20.0f, 6.0f, 1.414f));
    return s.build();
}

juce::Path folderOutlineShape()
{
    // Rounds the corners and returns the outline as points, since Shape accepts polygons and not
    // curves. The list describes one closed sub-path, so flatten gives one polygon and front()
    // picks it.
    const auto roundedPolygon = [] (std::initializer_list<float> xy, float radius)
    {
        juce::Path p;
        addPolyline (p, Shape::pointsOf (xy), true);
        return Shape::flatten (p.createPathWithRoundedCorners (radius), 0.02f).front();
    };

    Shape s;
    s.solid (roundedPolygon ({ 4.375f, 8.417f, 15.0f, 8.417f, 18.2f, 11.6f, 35.667f, 11.6f,
                               35.667f, 32.333f, 4.375f, 32.333f }, 2.0f))
     .hole (roundedPolygon ({ 6.6f, 14.8f, 33.45f, 14.8f, 33.45f, 30.1f, 6.6f, 30.1f }, 1.0f))
     .solidRect (6.6f, 10.6f, 14.2f, 12.6f);
    return s.build();
}

juce::Path fileWaveShape()
{
    Shape s;
    s.solidPolygon ({ 8.417f, 3.375f, 24.0f, 3.375f, 31.625f, 11.0f, 31.625f, 36.583f, 8.417f, 36.583f })
     .holePolygon ({ 10.5f, 5.5f, 22.0f, 5.5f, 22.0f, 13.0f, 29.5f, 13.0f, 29.5f, 34.5f, 10.5f, 34.5f })
     .solidPolygon ({ 24.0f, 5.8f, 29.2f, 11.0f, 24.0f, 11.0f })
     .strokePolyline ({ 13.0f, 24.0f, 15.5f, 19.0f, 18.0f, 29.0f, 20.5f, 17.0f, 23.0f, 30.0f, 25.5f, 21.0f, 27.0f, 24.0f },
                      1.4f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt);
    return s.build();
}

std::array<juce::Path, (size_t) KelIcon::count> buildAll()
{
    std::array<juce::Path, (size_t) KelIcon::count> icons;
    // Each icon is stored under its enum value, so the order of the calls below is free, except
    // that the mirrored icons at the end read entries stored earlier. An enum value without a call
    // keeps an empty path; fitInto refuses that and nothing is drawn.
    auto set = [&icons] (KelIcon icon, juce::Path path) { icons[(size_t) icon] = std::move (path); };

    set (KelIcon::stepEdit, Shape()
                                .solidRounded (0.0f, 0.0f, 16.0f, 16.0f, 3.0f)
                                .holeRounded (1.5f, 1.5f, 14.5f, 14.5f, 1.6f)
                                .solidRect (4.3f, 8.0f, 5.7f, 12.5f)
                                .solidRect (7.3f, 3.5f, 8.7f, 12.5f)
                                .solidRect (10.3f, 6.0f, 11.7f, 12.5f)
                                .build());

    set (KelIcon::dice, dieFace());

    // The slash is a solid running over the ring. Where they cross the count is 2, which still
    // fills; with the even-odd rule those places would be blank.
    set (KelIcon::phi, Shape()
                           .ringShape (138.65f, 137.65f, 137.65f, 113.65f)
                           .solidPolygon ({ 0.0f, 257.3f, 18.0f, 275.3f, 277.3f, 18.0f, 259.3f, 0.0f })
                           .build());

    set (KelIcon::chevronLeft, polygonPath ({ 15.41f, 7.41f, 14.0f, 6.0f, 8.0f, 12.0f, 14.0f, 18.0f, 15.41f, 16.59f, 10.83f, 12.0f }));
    set (KelIcon::chevronLeftWide, polygonPath ({ 28.05f, 36.0f, 16.0f, 23.95f, 28.05f, 11.9f, 30.2f, 14.05f, 20.3f, 23.95f, 30.2f, 33.85f }));
    set (KelIcon::chevronLeftBold, chevronBold());

    // The shape is already 19.6 high but about 10.35 wide, so toBox mainly stretches it sideways
    // to 11.5. The arms' angle on screen is therefore a little flatter than the one computed in
    // reverseChevronShape.
    set (KelIcon::reverseChevron, toBox (reverseChevronShape (6.125f, 10.025f, 2.2f, 21.8f, 3.0f), 11.5f, 19.6f));
    set (KelIcon::reverseChevron2, toBox (reverseChevronShape (6.3f, 9.75f, 2.4f, 21.6f, 2.8f), 11.1f, 19.2f));

    set (KelIcon::power, powerSymbol (12.0f, 12.0f, 6.7f, 9.85f, 10.425f, 13.575f, 2.15f, 13.0f, 0.25f * iconPi));
    set (KelIcon::powerStep, powerSymbol (20.0f, 20.04f, 12.125f, 15.29f, 18.417f, 21.583f, 4.583f, 21.708f, 0.24f * iconPi));
    set (KelIcon::powerLarge, powerSymbol (480.0f, -480.0f, 268.0f, 394.0f, 417.0f, 543.0f, -874.0f, -440.0f, 0.23f * iconPi));

    set (KelIcon::eraseKey, eraseKeyShape());

    set (KelIcon::addSquare, Shape()
                                 .solidRounded (0.0f, 0.0f, 18.0f, 18.0f, 3.0f)
                                 .hole (plusPolygon (9.0f, 9.0f, 5.0f, 1.0f))
                                 .build());

    set (KelIcon::menuPage, Shape()
                                .solidRounded (0.0f, 0.0f, 330.0f, 330.0f, 45.0f)
                                .holeRounded (25.0f, 25.0f, 305.0f, 305.0f, 22.0f)
                                .solidRect (85.0f, 98.0f, 245.0f, 120.0f)
                                .solidRect (85.0f, 154.0f, 245.0f, 176.0f)
                                .solidRect (85.0f, 210.0f, 245.0f, 232.0f)
                                .build());

    set (KelIcon::menuLinesThin, Shape()
                                     .solidRect (3.25f, 6.375f, 20.75f, 7.875f)
                                     .solidRect (3.25f, 11.25f, 20.75f, 12.75f)
                                     .solidRect (3.25f, 16.125f, 20.75f, 17.625f)
                                     .build());

    set (KelIcon::menuLinesThick, Shape()
                                      .solidRect (3.0f, 6.0f, 21.0f, 8.0f)
                                      .solidRect (3.0f, 11.0f, 21.0f, 13.0f)
                                      .solidRect (3.0f, 16.0f, 21.0f, 18.0f)
                                      .build());

    set (KelIcon::menuBarsRound, Shape()
                                     .solidRounded (0.0f, 0.0f, 700.0f, 100.0f, 50.0f)
                                     .solidRounded (0.0f, 200.0f, 700.0f, 300.0f, 50.0f)
                                     .solidRounded (0.0f, 400.0f, 700.0f, 500.0f, 50.0f)
                                     .build());

    set (KelIcon::menuLinesBrowser, Shape()
                                        .solidRounded (0.0f, 0.0f, 36.4f, 3.7f, 1.85f)
                                        .solidRounded (0.0f, 10.5f, 36.4f, 14.2f, 1.85f)
                                        .solidRounded (0.0f, 21.0f, 36.4f, 24.7f, 1.85f)
                                        .build());

    set (KelIcon::threeDots, Shape().solidDisc (6.0f, 12.0f, 2.0f).solidDisc (12.0f, 12.0f, 2.0f).solidDisc (18.0f, 12.0f, 2.0f).build());

    set (KelIcon::faders, fadersShape());

    set (KelIcon::barChart, Shape()
                                .solidRect (180.0f, 596.0f, 300.0f, 876.0f)
                                .solidRect (420.0f, 276.0f, 540.0f, 876.0f)
                                .solidRect (660.0f, 476.0f, 780.0f, 876.0f)
                                .build());

    set (KelIcon::pencil, pencilShape());

    {
        Shape keys;
        keys.solidRounded (0.0f, 0.0f, 680.0f, 680.0f, 80.0f)
            .holeRounded (50.0f, 50.0f, 630.0f, 630.0f, 40.0f);

        // The three lines are 145 units apart and divide the opening from 50 to 630 into four
        // equal white keys. Around each line the wider rectangle, 80 units across and ending at
        // 400, makes the black key. Both overlap, which is allowed for solids.
        for (auto x : { 195.0f, 340.0f, 485.0f })
            keys.solidRect (x - 10.0f, 50.0f, x + 10.0f, 630.0f)
                .solidRect (x - 40.0f, 50.0f, x + 40.0f, 400.0f);

        set (KelIcon::keyboard, keys.build());
    }

    set (KelIcon::crossThin, polygonPath ({ 10.458f, 31.458f, 8.542f, 29.542f, 18.042f, 20.0f, 8.542f, 10.458f,
                                            10.458f, 8.542f, 20.0f, 18.042f, 29.542f, 8.542f, 31.458f, 10.458f,
                                            21.958f, 20.0f, 31.458f, 29.542f, 29.542f, 31.458f, 20.0f, 21.958f }));

    set (KelIcon::crossBold, polygonPath ({ 19.0f, 6.41f, 17.59f, 5.0f, 12.0f, 10.59f, 6.41f, 5.0f, 5.0f, 6.41f,
                                            10.59f, 12.0f, 5.0f, 17.59f, 6.41f, 19.0f, 12.0f, 13.41f, 17.59f, 19.0f,
                                            19.0f, 17.59f, 13.41f, 12.0f }));

    set (KelIcon::returnArrow, returnArrowShape());
    set (KelIcon::padlockClosed, padlock (false));
    set (KelIcon::padlockOpen, padlock (true));
    set (KelIcon::metronome, toBox (metronomeShape(), 36.14f, 64.0f));
    set (KelIcon::pingPong, pingPongShape());

    set (KelIcon::play, Shape()
                            .ringShape (16.65f, 16.65f, 16.65f, 14.15f)
                            .solidPolygon ({ 13.0f, 10.6f, 13.0f, 22.7f, 23.2f, 16.65f })
                            .build());

    set (KelIcon::stop, Shape()
                            .ringShape (16.65f, 16.65f, 16.65f, 14.15f)
                            .solidRect (11.9f, 11.9f, 21.4f, 21.4f)
                            .build());

    set (KelIcon::ring, Shape().ringShape (20.0f, 20.0f, 20.0f, 18.0f).build());

    // The arc runs clockwise from 54° right of the top round to twelve o'clock, where it meets the
    // middle of the arrow head's base at (13.35, 3.35). The flat cap keeps it from poking through
    // the head. Head and arc cover about 22.6 by 26.25 units before toBox makes them a square.
    set (KelIcon::refresh, toBox (Shape()
                                      .strokeArc (13.35f, 13.35f, 10.0f, 0.3f * iconPi, 2.0f * iconPi, 2.6f, juce::PathStrokeType::butt)
                                      .solidPolygon ({ 13.35f, -1.6f, 19.2f, 3.35f, 13.35f, 8.3f })
                                      .build(),
                                  26.7f, 26.7f));

    set (KelIcon::infoRing, Shape()
                                .ringShape (16.65f, 16.65f, 16.65f, 14.15f)
                                .solidDisc (16.65f, 10.2f, 1.9f)
                                .solidRect (15.25f, 14.0f, 18.05f, 24.2f)
                                .build());

    set (KelIcon::up, polygonPath ({ 12.95f, 0.0f, 25.9f, 12.9f, 23.8f, 15.0f, 14.45f, 5.65f, 14.45f, 26.8f,
                                     11.45f, 26.8f, 11.45f, 5.65f, 2.1f, 15.0f, 0.0f, 12.9f }));

    // The bracket's stroke reaches 1.2 units beyond its centre line, so the drawing already
    // measures 20.4 by 16.6 and toBox hardly changes it. When altering a coordinate, adjust the
    // box with it or the icon is distorted.
    set (KelIcon::read, toBox (Shape()
                                   .strokePolyline ({ 7.0f, 1.2f, 19.2f, 1.2f, 19.2f, 15.4f, 7.0f, 15.4f }, 2.4f,
                                                    juce::PathStrokeType::curved, juce::PathStrokeType::butt)
                                   .strokeLine (0.0f, 8.3f, 10.0f, 8.3f, 2.4f, juce::PathStrokeType::butt)
                                   .solidPolygon ({ 13.6f, 8.3f, 8.6f, 3.6f, 8.6f, 13.0f })
                                   .build(),
                               20.4f, 16.6f));

    set (KelIcon::folder, polygonPath ({ 0.0f, 40.0f, 40.0f, 0.0f, 290.0f, 0.0f, 350.0f, 80.0f, 760.0f, 80.0f,
                                         800.0f, 120.0f, 800.0f, 600.0f, 760.0f, 640.0f, 40.0f, 640.0f, 0.0f, 600.0f }));

    set (KelIcon::swapArrows, Shape()
                                  .solidPolygon ({ 6.99f, 11.0f, 3.0f, 15.0f, 6.99f, 19.0f, 6.99f, 16.0f, 14.0f, 16.0f, 14.0f, 14.0f, 6.99f, 14.0f })
                                  .solidPolygon ({ 21.0f, 9.0f, 17.01f, 5.0f, 17.01f, 8.0f, 10.0f, 8.0f, 10.0f, 10.0f, 17.01f, 10.0f, 17.01f, 13.0f })
                                  .build());

    set (KelIcon::swapArrowsDotted, Shape()
                                        .solidPolygon ({ 17.0f, 4.0f, 21.0f, 8.0f, 17.0f, 12.0f, 17.0f, 9.0f, 13.0f, 9.0f, 13.0f, 7.0f, 17.0f, 7.0f })
                                        .solidPolygon ({ 7.0f, 17.0f, 11.0f, 17.0f, 11.0f, 15.0f, 7.0f, 15.0f, 7.0f, 12.0f, 3.0f, 16.0f, 7.0f, 20.0f })
                                        .solidRect (17.0f, 15.0f, 19.0f, 17.0f)
                                        .solidRect (13.0f, 15.0f, 15.0f, 17.0f)
                                        .solidRect (9.0f, 7.0f, 11.0f, 9.0f)
                                        .solidRect (5.0f, 7.0f, 7.0f, 9.0f)
                                        .build());

    set (KelIcon::questionMark, questionMarkShape());

    set (KelIcon::arrowRight, polygonPath ({ 14.05f, 17.65f, 13.0f, 16.575f, 16.825f, 12.75f, 4.3f, 12.75f, 4.3f, 11.25f,
                                             16.825f, 11.25f, 13.0f, 7.425f, 14.05f, 6.35f, 19.7f, 12.0f }));
    set (KelIcon::arrowUpRight, polygonPath ({ 5.4f, 19.65f, 4.35f, 18.6f, 16.2f, 6.75f, 9.25f, 6.75f, 9.25f, 5.25f,
                                               18.75f, 5.25f, 18.75f, 14.75f, 17.25f, 14.75f, 17.25f, 7.8f }));
    set (KelIcon::arrowDownRight, polygonPath ({ 9.25f, 18.75f, 9.25f, 17.25f, 16.2f, 17.25f, 4.35f, 5.4f, 5.4f, 4.35f,
                                                 17.25f, 16.2f, 17.25f, 9.25f, 18.75f, 9.25f, 18.75f, 18.75f }));

    {
        juce::Path triangle;
        triangle.addTriangle (12.0f, 3.9f, 21.9f, 19.5f, 2.1f, 19.5f);
        // The corners have to be rounded while the triangle is still a path; the curves are then
        // turned into points for Shape.
        const auto roundedTriangle = Shape::flatten (triangle.createPathWithRoundedCorners (2.0f), 0.01f);
        Shape s;

        for (auto polygon : roundedTriangle)
            s.solid (std::move (polygon));

        set (KelIcon::menuArrowUp, toBox (s.build(), 17.0f, 13.75f));
    }

    set (KelIcon::undo, undoShape());
    set (KelIcon::tabGrid, tabGridShape());
    set (KelIcon::loop, infinityShape());

    // Two bars crossing in the middle. Both are solids, so the crossing stays filled, and a radius
    // of 1 on a bar 2 wide gives round ends.
    set (KelIcon::plus, Shape()
                            .solidRounded (5.0f, 11.0f, 19.0f, 13.0f, 1.0f)
                            .solidRounded (11.0f, 5.0f, 13.0f, 19.0f, 1.0f)
                            .build());

    set (KelIcon::infoDisc, Shape()
                                .solidDisc (462.0f, 461.5f, 461.5f)
                                .holeEllipse (495.0f, 220.0f, 74.0f, 67.0f)
                                .holePolygon ({ 472.0f, 361.0f, 567.0f, 361.0f, 488.0f, 680.0f, 545.0f, 668.0f,
                                                538.0f, 712.0f, 470.0f, 747.0f, 405.0f, 747.0f, 389.0f, 712.0f })
                                .build());

    {
        Shape bars;
        const float heights[] = { 8.0f, 15.0f, 21.05f, 12.0f, 6.0f };

        for (int i = 0; i < 5; ++i)
        {
            // Bars are centred on y = 10.525, half of the tallest one: height 21.05 spans 0 to
            // 21.05, and height 8 spans 6.525 to 14.525. The fifth bar starts at x = 20.55 and
            // ends at 23.15.
            const auto x = 5.1375f * (float) i;
            const auto h = heights[i];
            bars.solidRounded (x, 10.525f - 0.5f * h, x + 2.6f, 10.525f + 0.5f * h, 1.3f);
        }

        set (KelIcon::waveformBars, bars.build());
    }

    set (KelIcon::flatLine, Shape().solidRect (160.0f, 536.0f, 800.0f, 616.0f).build());
    set (KelIcon::folderOutline, folderOutlineShape());
    set (KelIcon::fileWave, fileWaveShape());

    // The bracket's centre line runs at 40 and 680 with a width of 80, so its outer edge is 0 to
    // 720, the same square the arrow head's corner touches. The diagonal ends inside the head,
    // which hides its flat cap.
    set (KelIcon::popOut, Shape()
                              .strokePolyline ({ 330.0f, 40.0f, 40.0f, 40.0f, 40.0f, 680.0f, 680.0f, 680.0f, 680.0f, 390.0f },
                                               80.0f, juce::PathStrokeType::curved, juce::PathStrokeType::butt)
                              .strokeLine (340.0f, 380.0f, 610.0f, 110.0f, 80.0f, juce::PathStrokeType::butt)
                              .solidPolygon ({ 720.0f, 0.0f, 720.0f, 290.0f, 430.0f, 0.0f })
                              .build());

    set (KelIcon::toolbarChevronDown, Shape().strokePolyline ({ 3.0f, 8.0f, 12.0f, 17.0f, 21.0f, 8.0f }, 3.0f).build());

    // Mirror images share their outline with the shape they mirror.
    set (KelIcon::chevronRight, kelicons::mirroredHorizontally (icons[(size_t) KelIcon::chevronLeft]));
    set (KelIcon::chevronRightWide, kelicons::mirroredHorizontally (icons[(size_t) KelIcon::chevronLeftWide]));
    // The mirror of the left chevron would be 347.3 wide; fitting it again makes this one 346, so
    // the two differ slightly in width.
    set (KelIcon::chevronRightBold, toBox (kelicons::mirroredHorizontally (icons[(size_t) KelIcon::chevronLeftBold]), 346.0f, 582.0f));
    set (KelIcon::redo, kelicons::mirroredHorizontally (icons[(size_t) KelIcon::undo]));
    set (KelIcon::toolbarChevronUp, kelicons::mirroredVertically (icons[(size_t) KelIcon::toolbarChevronDown]));

    return icons;
}

const std::array<juce::Path, (size_t) KelIcon::count>& library()
{
    // Built once, on first use, whichever thread asks first.
    static const auto icons = buildAll();
    return icons;
}
} // namespace

namespace kelicons
{
const juce::Path& get (KelIcon icon)
{
    static const juce::Path none;
    // A negative enum value becomes a very large size_t, so one comparison catches values on both
    // sides of the range, count itself included. The reference stays valid until the module
    // unloads, for the empty path too.
    const auto index = (size_t) icon;
    return index < (size_t) KelIcon::count ? library()[index] : none;
}

const char* nameOf (KelIcon icon)
{
    // The names are looked up by position and must stand in the order of the enum. The assertion
    // below compares the number of entries, so two swapped names would still compile; insert a new
    // name at the same place as its enum value.
    static const char* const names[] = {
        "stepEdit", "dice", "phi", "chevronLeft", "chevronRight", "chevronLeftWide", "chevronRightWide",
        "chevronLeftBold", "chevronRightBold", "reverseChevron", "reverseChevron2", "power", "powerStep",
        "powerLarge", "eraseKey", "addSquare", "menuPage", "menuLinesThin", "menuLinesThick", "menuBarsRound",
        "menuLinesBrowser", "threeDots", "faders", "barChart", "pencil", "keyboard", "crossThin", "crossBold",
        "returnArrow", "padlockClosed", "padlockOpen", "metronome", "pingPong", "play", "stop", "ring",
        "refresh", "infoRing", "up", "read", "folder", "swapArrows", "swapArrowsDotted", "questionMark",
        "arrowRight", "arrowUpRight", "arrowDownRight", "menuArrowUp", "undo", "redo", "tabGrid", "loop",
        "plus", "infoDisc", "waveformBars", "flatLine", "folderOutline", "fileWave", "popOut",
        "toolbarChevronDown", "toolbarChevronUp"
    };

    static_assert (std::size (names) == (size_t) KelIcon::count);
    const auto index = (size_t) icon;
    return index < std::size (names) ? names[index] : "";
}

bool fitInto (juce::Path& path, juce::Rectangle<float> area, float scale)
{
    // On failure the path is left unchanged and the caller should not draw it. Both extents are
    // required, so a perfectly straight horizontal or vertical line is refused as well.
    const auto bounds = path.getBounds();

    // An empty area or a path without extent has nothing to be fitted to; the
    // framework's fit would divide by zero.
    if (area.getWidth() <= 0.0f || area.getHeight() <= 0.0f
        || bounds.getWidth() <= 0.0f || bounds.getHeight() <= 0.0f)
        return false;

    // The path is first fitted with its proportions kept and centred, then scaled about the area's
    // centre so that it stays centred. A 24 by 12 path in a 48 by 48 area grows to 48 by 24, and a
    // scale of 0.5 brings it back to 24 by 12. A scale above 1 can run over the area's edges.
    path.applyTransform (path.getTransformToScaleToFit (area, true, juce::Justification::centred)
                             .followedBy (juce::AffineTransform::scale (scale, scale, area.getCentreX(), area.getCentreY())));
    return true;
}

void fillFitted (juce::Graphics& g, const juce::Path& icon, juce::Rectangle<float> area,
                 juce::Colour colour, float scale)
{
    // Works on a copy, because the icon is usually a shared path from the library. If it cannot be
    // fitted, the context's colour is not touched either.
    auto path = icon;

    if (! fitInto (path, area, scale))
        return;

    g.setColour (colour);
    g.fillPath (path);
}

juce::Path mirroredHorizontally (const juce::Path& path)
{
    auto mirrored = path;
    const auto b = path.getBounds();
    // Maps x to left + right - x, which swaps the two edges and keeps the bounds: a chevron from 8
    // to 15.41 uses 23.41 - x, so 8 becomes 15.41. Mirroring reverses solids and holes alike, so
    // they still run against each other and the holes remain open.
    mirrored.applyTransform (juce::AffineTransform (-1.0f, 0.0f, b.getX() + b.getRight(), 0.0f, 1.0f, 0.0f));
    return mirrored;
}

juce::Path mirroredVertically (const juce::Path& path)
{
    auto mirrored = path;
    const auto b = path.getBounds();
    // The same with the vertical edges: y becomes top + bottom - y, and the shape stays in its
    // place.
    mirrored.applyTransform (juce::AffineTransform (1.0f, 0.0f, 0.0f, 0.0f, -1.0f, b.getY() + b.getBottom()));
    return mirrored;
}

juce::Rectangle<float> flatButtonIconArea (int width, int height)
{
    // Drops one pixel from each side length and starts at 0.5, so the area is centred in the
    // button. The inset is 1 % of the height in both directions: a 41 by 21 button gives 0.2 and
    // an area at (0.7, 0.7) of 39.6 by 19.6. Tiny buttons end at zero and not at a negative size,
    // which fitInto then refuses.
    const auto w = (float) juce::jmax (width - 1, 0);
    const auto h = (float) juce::jmax (height - 1, 0);
    const auto inset = 0.01f * h;
    return { 0.5f + inset, 0.5f + inset, juce::jmax (w - 2.0f * inset, 0.0f), juce::jmax (h - 2.0f * inset, 0.0f) };
}
} // namespace kelicons

namespace KelIconNames
{
const juce::Path* Vocabulary::find (const juce::String& name) const
{
    // Searches in table order, so the first of two equal names wins. An unknown name gives a null
    // pointer, which the caller has to handle; otherwise the pointer leads into the shared library
    // and must not be deleted.
    for (size_t i = 0; i < size; ++i)
        if (name == entries[i].name)   // exact: "Dice" is not "dice"
            return &kelicons::get (entries[i].icon);

    return nullptr;
}

namespace
{
// A name has meaning only within its own table: "menu" is menuPage here, menuLinesThin in
// flatButton3 and menuLinesBrowser in browserButton. Look a name up in the vocabulary of the
// control that draws it.
const Entry flatButtonEntries[] = {
    { "stepedit", KelIcon::stepEdit }, { "dice", KelIcon::dice }, { "phi", KelIcon::phi },
    { "rev", KelIcon::reverseChevron2 }, { "pwr", KelIcon::power }, { "<", KelIcon::chevronLeft },
    { ">", KelIcon::chevronRight }, { "erase", KelIcon::eraseKey }, { "add", KelIcon::addSquare },
    { "menu", KelIcon::menuPage }, { "menu2", KelIcon::menuLinesThin }, { "menu3", KelIcon::menuLinesThick },
    { "menu4", KelIcon::threeDots }, { "step", KelIcon::faders }, { "stp", KelIcon::barChart },
    { "E", KelIcon::pencil }, { "key", KelIcon::keyboard }
};

const Entry flatButton3Entries[] = {
    { "close", KelIcon::crossThin }, { "menu", KelIcon::menuLinesThin }, { "pwr", KelIcon::power }
};

const Entry flatTextButtonEntries[] = {
    { "<", KelIcon::chevronLeftWide }, { ">", KelIcon::chevronRightWide }, { "close", KelIcon::crossThin }
};

const Entry browserButtonEntries[] = {
    { "play", KelIcon::play }, { "stop", KelIcon::stop }, { "auto", KelIcon::ring },
    { "refresh", KelIcon::refresh }, { "info", KelIcon::infoRing }, { "menu", KelIcon::menuLinesBrowser },
    { "up", KelIcon::up }, { "read", KelIcon::read }, { "pwr", KelIcon::power }, { "folder", KelIcon::folder }
};

const Entry stepButtonEntries[] = {
    { "onoff", KelIcon::powerStep }, { "lock", KelIcon::padlockClosed },
    { "connect", KelIcon::returnArrow }, { "rev", KelIcon::reverseChevron2 }
};

const Entry rsButtonEntries[] = {
    { "dice", KelIcon::dice }, { "reset", KelIcon::eraseKey }
};

// Distinct names may lead to the same icon, as "?1" and "?2" do, so an icon cannot be translated
// back to one name.
const Entry directionEntries[] = {
    { "<", KelIcon::chevronLeft }, { ">", KelIcon::chevronRight }, { "?", KelIcon::dice },
    { "x", KelIcon::crossBold }, { "?1", KelIcon::questionMark }, { "?2", KelIcon::questionMark },
    { "><1", KelIcon::swapArrows }, { "><2", KelIcon::swapArrowsDotted }
};

const Entry directionButtonEntries[] = {
    { "<", KelIcon::chevronLeftBold }, { ">", KelIcon::chevronRightBold }, { "><1", KelIcon::swapArrows },
    { "><2", KelIcon::swapArrowsDotted }, { "Menu", KelIcon::menuBarsRound },
    { "Undo", KelIcon::undo }, { "Redo", KelIcon::redo }
};

const Entry stepMenuEntries[] = {
    { "Flat", KelIcon::arrowRight }, { "Up", KelIcon::arrowUpRight }, { "Down", KelIcon::arrowDownRight }
};

const Entry connectButtonEntries[] = {
    { "Sync", KelIcon::metronome }, { "Ppng", KelIcon::pingPong }, { "Rev", KelIcon::reverseChevron }
};
} // namespace

// Each vocabulary refers to its array and takes the length from it, so a new entry needs no change
// here. The arrays are defined above and last as long as the program, which keeps the stored
// references valid.
const Vocabulary flatButton     { flatButtonEntries, std::size (flatButtonEntries) };
const Vocabulary flatButton3    { flatButton3Entries, std::size (flatButton3Entries) };
const Vocabulary flatTextButton { flatTextButtonEntries, std::size (flatTextButtonEntries) };
const Vocabulary browserButton  { browserButtonEntries, std::size (browserButtonEntries) };
const Vocabulary stepButton     { stepButtonEntries, std::size (stepButtonEntries) };
const Vocabulary rsButton       { rsButtonEntries, std::size (rsButtonEntries) };
const Vocabulary direction      { directionEntries, std::size (directionEntries) };
const Vocabulary directionButton { directionButtonEntries, std::size (directionButtonEntries) };
const Vocabulary stepMenu       { stepMenuEntries, std::size (stepMenuEntries) };
const Vocabulary connectButton  { connectButtonEntries, std::size (connectButtonEntries) };
} // namespace KelIconNames

//==============================================================================
namespace kelframes
{
// Four open angles, one at each corner, each drawn from the end of the vertical arm through the
// corner to the end of the horizontal arm. With arms of 10 the first runs (0,10), (0,0), (10,0).
// They are centre lines for stroking; filling them would give four triangles. Arms longer than
// half a side would overlap their neighbours.
juce::Path cornerBrackets (float width, float height, float verticalArm, float horizontalArm)
{
    const float a = verticalArm, b = horizontalArm, w = width, h = height;
    juce::Path p;

    p.startNewSubPath (0.0f, a);          p.lineTo (0.0f, 0.0f);  p.lineTo (b, 0.0f);
    p.startNewSubPath (0.0f, h - a);      p.lineTo (0.0f, h);     p.lineTo (b, h);
    p.startNewSubPath (w, a);             p.lineTo (w, 0.0f);     p.lineTo (w - b, 0.0f);
    p.startNewSubPath (w, h - a);         p.lineTo (w, h);        p.lineTo (w - b, h);
    return p;
}

juce::Path tabOutline()
{
    juce::Path p;
    // A 69 by 15 box whose lower right corner is cut off by 4 units, from (69, 11) to (65, 15).
    // The last line returns to the start, but the sub-path is not marked closed, so a stroke
    // treats that corner as two ends and not as a joint.
    p.startNewSubPath (0.0f, 0.0f);
    p.lineTo (69.0f, 0.0f);
    p.lineTo (69.0f, 11.0f);
    p.lineTo (65.0f, 15.0f);
    p.lineTo (0.0f, 15.0f);
    p.lineTo (0.0f, 0.0f);
    return p;
}
} // namespace kelframes

KnobFramePaths::KnobFramePaths()
{
    // Index 0 holds the finished outline of one-unit strokes and is ready to be filled. Its mitred
    // corners reach half a unit outside the 0 to 100 square.
    juce::PathStrokeType (1.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt)
        .createStrokedPath (paths[0], kelframes::cornerBrackets (100.0f, 100.0f, 10.0f, 10.0f));

    // Indices 1 and 3 are bare centre lines that need a stroke, unlike index 0. Index 4 is a
    // closed triangle pointing down.
    paths[1] = kelframes::cornerBrackets (100.0f, 100.0f, 20.0f, 20.0f);
    paths[3] = kelframes::cornerBrackets (100.0f, 100.0f, 10.0f, 15.000001f);
    paths[4].addTriangle (0.0f, 0.0f, 120.0f, 0.0f, 60.0f, 100.0f);
}

juce::Path KnobFramePaths::getPath (int index) const
{
    // Returns a copy, so callers may transform it freely. An index outside the range gives an
    // empty path and no error.
    return juce::isPositiveAndBelow (index, numPaths) ? paths[(size_t) index] : juce::Path();
}

//==============================================================================
void addValueShape (juce::Path& path, KelValueShape shape, float v, juce::Rectangle<float> r)
{
    const float x = r.getX(), y = r.getY(), w = r.getWidth(), h = r.getHeight();
    const float bottom = y + h;
    // y grows downwards, so a larger v gives a smaller level. For a rectangle at the origin, 100
    // by 50, v = 0.25 gives level 37.5 above a bottom of 50; v = 0 puts it on the bottom and v = 1
    // at the top. v is not limited here, so callers pass a value from 0 to 1.
    const float level = (1.0f - v) * h;

    const auto polyline = [&path] (std::initializer_list<float> xy)
    {
        // The line is left open on purpose of its use: a fill closes it by itself along the
        // bottom, while a stroke draws no edge between its last and first point.
        addPolyline (path, Shape::pointsOf (xy), false);
    };

    const auto roundedPolyline = [&path] (std::initializer_list<float> xy)
    {
        // The corners are rounded in a separate path, so whatever the caller's path already holds
        // keeps its own corners.
        juce::Path open;
        addPolyline (open, Shape::pointsOf (xy), false);
        path.addPath (open.createPathWithRoundedCorners (2.0f));
    };

    switch (shape)
    {
        case KelValueShape::level:
            // The upright sides stand one unit outside the rectangle, left and right; several
            // shapes below do the same on their high side.
            polyline ({ x - 1, bottom, x - 1, level, x + w + 1, level, x + w + 1, bottom });
            break;

        case KelValueShape::polylineFromRight:
            // A zigzag and not a steady climb: from the right it rises to 0.65 v, falls back to
            // 0.35 v and then goes up to v. In a 100 by 50 rectangle at the origin, v = 1 gives
            // (100,50), (65,17.5), (35,32.5), (-1,0) and (-1,50). polylineFromLeft is its mirror
            // image.
            roundedPolyline ({ x + w, bottom, 0.65f * w, (1 - 0.65f * v) * h, 0.35f * w, (1 - 0.35f * v) * h,
                               x - 1, level, x - 1, bottom });
            break;

        case KelValueShape::polylineFromLeft:
            roundedPolyline ({ x, bottom, 0.35f * w, (1 - 0.65f * v) * h, 0.65f * w, (1 - 0.35f * v) * h,
                               x + w + 1, level, x + w + 1, bottom });
            break;

        case KelValueShape::stepDown:
            // The left half stands at the level and the right half on a base line one unit above
            // the bottom. stepUp exchanges the halves.
            polyline ({ x - 1, bottom - 1, x - 1, level, x + w / 2, level, x + w / 2, bottom - 1, x + w + 1, bottom - 1 });
            break;

        case KelValueShape::stepUp:
            polyline ({ x - 1, bottom - 1, x + w / 2, bottom - 1, x + w / 2, level, x + w + 1, level, x + w + 1, bottom - 1 });
            break;

        case KelValueShape::fallingSCurve:
            path.startNewSubPath (x + w, bottom);
            // The control points pass each other, 0.4 w belonging to the right end and 0.6 w to
            // the left, which flattens both ends and makes the middle steep. The line after it
            // drops to the bottom to complete the area.
            path.cubicTo (0.4f * w, bottom, 0.6f * w, level, x - 1, level);
            path.lineTo (x - 1, bottom);
            break;

        case KelValueShape::risingSCurve:
            path.startNewSubPath (x, bottom);
            path.cubicTo (0.6f * w, bottom, 0.4f * w, level, x + w + 1, level);
            path.lineTo (x + w + 1, bottom);
            break;

        case KelValueShape::fallingRamp:
            polyline ({ x - 1, bottom, x - 1, level, x + w, bottom });
            break;

        case KelValueShape::risingRamp:
            polyline ({ x, bottom, x + w + 1, level, x + w + 1, bottom });
            break;

        case KelValueShape::valley:
            polyline ({ x - 1, h, x - 1, level, x + w / 2, h, x + w + 1, level, x + w + 1, h });
            break;

        case KelValueShape::peak:
            polyline ({ x, bottom, x + w / 2, level, x + w, bottom });
            break;

        case KelValueShape::curvedValley:
            // A quadratic curve passes through the mean of its control point and its ends' middle.
            // Here that is half of (1 + v)h plus half of (1 - v)h, which is h for any v, so the
            // dip touches h while the sides rise with the value. The sides begin at (1 + v)h,
            // below that point.
            path.startNewSubPath (x - 1, (1 + v) * h);
            path.lineTo (x - 1, level);
            path.quadraticTo (x + w / 2, (1 + v) * h, x + w + 1, level);
            path.lineTo (x + w + 1, (1 + v) * h);
            break;

        case KelValueShape::arch:
        {
            // Both branches give (1 - 2v)h, so they meet without a jump at v = 0.5, where the
            // control point is 0. For a rectangle at the origin the crown lies half-way between it
            // and the bottom, which is the level: with h = 50 and v = 0.75 the control point is
            // -25 and the crown 12.5.
            const auto c = v <= 0.5f ? (1 - 2 * v) * h : -(2 * v - 1) * h;
            path.startNewSubPath (x, bottom);
            path.quadraticTo (x + w / 2, c, x + w, bottom);
            break;
        }
    }
}
