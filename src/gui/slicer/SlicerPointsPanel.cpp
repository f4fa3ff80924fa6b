/*
 * Keeps a unit's slice points as child components and turns mouse gestures into adding, moving,
 * deleting, previewing and dragging out slices. A point component sets draggedPoint and then
 * forwards its mouse events in panel coordinates; the panel's handlers look at draggedPoint to
 * choose between moving that point and acting on the waveform. The components hold the working
 * positions: an edit starts a timer that later writes the whole list to the tree, while loading
 * from the tree cancels that timer and rebuilds the components. Each point's index must match its
 * place in the list, so insertions and removals renumber.
 */
#include "gui/slicer/SlicerPointsPanel.h"

#include "gui/editor/EditorAccess.h"
#include "gui/slicer/SliceDrag.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
const juce::String slicePointPrefix { "E_slp" };

juce::ValueTree slicePointTreeOf (const juce::ValueTree& model, int unit)
{
    return slicerunits::unitTree (model, unit).getChildWithName ("sliceptree");
}

// The number n of a property named "E_slp<n>" (n from 1), or 0 for any
// other name.
int slicePointNumber (const juce::Identifier& name)
{
    const auto text = name.toString();

    if (! text.startsWith (slicePointPrefix))
        return 0;

    const auto digits = text.substring (slicePointPrefix.length());

    // Nine digits fit an int, ten might not. "E_slp12" gives 12 and "E_slp" gives 0; "E_slp0"
    // passes this test but its value 0 also means no point.
    if (digits.isEmpty() || digits.length() > 9 || ! digits.containsOnly ("0123456789"))
        return 0;

    return digits.getIntValue();
}

// A text such as "0.5" would convert to an equal double, so the type is tested as well; write then
// replaces the text with a real number. Integers count, as 0 and 1 are valid positions.
bool isStoredSlicePointNumber (const juce::var& value)
{
    return value.isDouble() || value.isInt() || value.isInt64();
}
} // namespace

//==============================================================================
namespace slicepoints
{
// Indices count from 0 and names from 1, so index 0 is "E_slp1".
juce::Identifier key (int index)
{
    return slicePointPrefix + juce::String (index + 1);
}

std::vector<double> read (const juce::ValueTree& slicePointTree)
{
    struct Stored
    {
        double position;
        int number;
    };

    std::vector<Stored> stored;

    for (int i = 0; i < slicePointTree.getNumProperties(); ++i)
    {
        const auto name = slicePointTree.getPropertyName (i);
        const int number = slicePointNumber (name);
        // The default of -1 lies outside the accepted range, so a value that is no finite number
        // is dropped by the test below.
        const auto position = slicerunits::readFinite (slicePointTree[name], -1.0);

        if (number > 0 && position >= 0.0 && position <= 1.0)
            stored.push_back ({ position, number });
    }

    // Position decides the order, not the number in the name: "E_slp1" at 0.6 and "E_slp2" at 0.2
    // give 0.2, 0.6. Equal positions are both kept and fall back to the number, so the order does
    // not depend on how the properties are stored.
    std::sort (stored.begin(), stored.end(), [] (const Stored& a, const Stored& b)
    {
        return a.position != b.position ? a.position < b.position : a.number < b.number;
    });

    std::vector<double> positions;
    positions.reserve (stored.size());

    for (const auto& s : stored)
        positions.push_back (s.position);

    return positions;
}

bool isStoredAs (const juce::ValueTree& slicePointTree, const std::vector<double>& points)
{
    // With equal counts, finding every expected key below also proves that no other property is
    // present.
    if (slicePointTree.getNumProperties() != (int) points.size())
        return false;

    for (size_t i = 0; i < points.size(); ++i)
    {
        const auto* value = slicePointTree.getPropertyPointer (key ((int) i));

        // Compared exactly: an unchanged point is the very same double, and the smallest move has
        // to count as a change.
        if (value == nullptr || ! isStoredSlicePointNumber (*value) || (double) *value != points[i])
            return false;
    }

    return true;
}

void write (juce::ValueTree slicePointTree, const std::vector<double>& points)
{
    // Leaving early spares the tree's listeners a removal and re-adding of properties that would
    // end up the same.
    if (! slicePointTree.isValid() || isStoredAs (slicePointTree, points))
        return;

    // Going from five points to three would otherwise leave "E_slp4" and "E_slp5" behind, and the
    // next read would bring them back.
    slicePointTree.removeAllProperties (nullptr);

    for (size_t i = 0; i < points.size(); ++i)
        slicePointTree.setProperty (key ((int) i), points[i], nullptr);
}

int sliceAt (const std::vector<double>& points, double q)
{
    for (size_t i = 0; i < points.size(); ++i)
    {
        const double next = i + 1 < points.size() ? points[i + 1] : 1.0;

        if (points[i] <= q && q < juce::jmax (next, points[i]))
            return (int) i;
    }

    return -1;
}
} // namespace slicepoints

//==============================================================================
SlicerPointComp::SlicerPointComp (SlicerPointsPanel& ownerPanel, int pointIndex, double pointPosition)
    : index (pointIndex), position (pointPosition), owner (ownerPanel)
{
    normalColour = slicerunits::scaled ((*palette)[KelGuiPalette::firstUnitColour], 0.2222222f);
    setTooltip ("Slice point ( right click to delete )");
}

void SlicerPointComp::resized()
{
    const auto h = (float) getHeight();
    const auto flagHeight = SlicerPointsPanel::bandFraction * (h - 1.0f);

    // A stem one pixel wide marks the position at the left edge, with a triangular flag at its
    // top. Drawing is clipped to the component's width, which the panel sets.
    shape.clear();
    shape.addRectangle (0.0f, 1.0f, 1.0f, h - 1.0f);
    shape.startNewSubPath (0.0f, 1.0f);
    shape.lineTo (13.0f, 1.0f);
    shape.lineTo (0.0f, 1.0f + flagHeight);
    shape.closeSubPath();

    hotArea = { 0.0f, 1.0f, 13.0f, 1.0f + flagHeight };
}

void SlicerPointComp::paint (juce::Graphics& g)
{
    g.setColour (pressed ? pressedColour : normalColour);
    g.fillPath (shape);
}

void SlicerPointComp::mouseMove (const juce::MouseEvent& e)
{
    const bool overFlag = hotArea.contains (e.position);

    setMouseCursor (overFlag ? juce::MouseCursor::LeftRightResizeCursor : juce::MouseCursor::NormalCursor);
    // Has to come before the forwarded move, whose hover update reads this flag to keep the guide
    // line away from a point.
    owner.setOverFlag (overFlag);
    owner.mouseMove (e.getEventRelativeTo (&owner));
}

void SlicerPointComp::mouseDown (const juce::MouseEvent& e)
{
    pressed = false;

    if (e.mods.isRightButtonDown())
    {
        // Deletes this component: nothing of it may be touched afterwards.
        owner.removePoint (index);
        return;
    }

    if (hotArea.contains (e.position))
    {
        // Taken once at the press, as the neighbours stay where they are during the drag.
        setDragLimits();
        // The panel's mouseDown tests the dragged point, so it must be set before the event is
        // forwarded.
        owner.setDraggedPoint (this);
        owner.mouseDown (e.getEventRelativeTo (&owner));
        pressed = true;
    }
    else
    {
        // Below the flag the point is part of the waveform: the panel takes
        // the click as its own.
        owner.setDraggedPoint (nullptr);
        owner.mouseDown (e.getEventRelativeTo (&owner));
    }

    repaint();
}

void SlicerPointComp::mouseDrag (const juce::MouseEvent& e)
{
    // The panel moves this point if it was pressed on its flag, and otherwise may start dragging
    // the slice.
    owner.mouseDrag (e.getEventRelativeTo (&owner));
}

void SlicerPointComp::mouseUp (const juce::MouseEvent& e)
{
    // Cleared first, because the hover update in the panel's mouseUp takes a set point for a drag
    // still going on.
    owner.setDraggedPoint (nullptr);
    owner.mouseUp (e.getEventRelativeTo (&owner));
    pressed = false;
    repaint();
}

void SlicerPointComp::mouseEnter (const juce::MouseEvent&)
{
    repaint();
}

void SlicerPointComp::mouseExit (const juce::MouseEvent&)
{
    if (! isMouseOverOrDragging())
        repaint();

    setMouseCursor (juce::MouseCursor::NormalCursor);
    owner.setDraggedPoint (nullptr);
    owner.setOverFlag (false);
}

void SlicerPointComp::setDragLimits()
{
    const int w = getWidth();
    const auto* previous = owner.getPoint (index - 1);
    const auto* next = owner.getPoint (index + 1);

    // Half a width is kept from each neighbour. With points 7 wide and neighbours at x 100 and
    // 200, left is 100 + 3 = 103 and right is 200 + 7 - 10 = 197. The first point may go down to
    // 0, and the last up to the panel's width less 10.
    const int left = previous != nullptr ? previous->getX() + (int) (0.5f * (float) w) : 0;
    const int right = next != nullptr ? next->getX() + next->getWidth() - (int) (1.5f * (float) w)
                                      : owner.getWidth() - (int) (1.5f * (float) w);

    // Neighbours too close for the gap hold the point at the right limit.
    const int lower = juce::jmin (left, right);
    constrainer.area = { lower, getY(), right - lower, getHeight() };
}

//==============================================================================
SlicerPointsPanel::SlicerPointsPanel (const slicerunits::Thumbnails& unitThumbnails, int unitIndex)
    : unit (slicerunits::isUnit (unitIndex) ? unitIndex : -1), thumbnails (unitThumbnails)
{
    highlight.setFill (juce::Colour (0x1fffffff));
    guideLine.setFill (juce::Colour (0xfff0f0f0));

    for (auto* drawable : { &highlight, &guideLine })
    {
        // They are children of the panel and would otherwise catch clicks meant for it.
        drawable->setInterceptsMouseClicks (false, false);
        addAndMakeVisible (drawable);
    }

    guideLine.setVisible (false);
}

SlicerPointsPanel::~SlicerPointsPanel()
{
    stopTimer (hoverTimer);
    stopTimer (writeTimer);
}

void SlicerPointsPanel::setTree (juce::ValueTree model)
{
    modelTree = model;
    loadPointsFromTree();
}

void SlicerPointsPanel::loadPointsFromTree()
{
    // A write still waiting holds the points the tree has just replaced.
    stopTimer (writeTimer);

    // Must not outlive the component it points to, which the clear below deletes.
    draggedPoint = nullptr;
    overFlag = false;
    points.clear();

    const auto slicePointTree = slicePointTreeOf (modelTree, unit);
    const auto positions = slicepoints::read (slicePointTree);
    // Writing back what was read tidies the tree: invalid entries go and names follow the
    // position. "E_slp3" at 0.6 and "E_slp7" at 0.2 become "E_slp1" at 0.2 and "E_slp2" at 0.6. A
    // missing subtree is left missing.
    slicepoints::write (slicePointTree, positions);

    for (size_t i = 0; i < positions.size(); ++i)
        addPointComponent ((int) i, positions[i]);

    // New components have no bounds until this lays them out; it also rebuilds the slice areas.
    resized();
}

void SlicerPointsPanel::writePointsToTree()
{
    if (! slicerunits::isUnit (unit) || ! modelTree.isValid())
        return;

    // The first write to a unit creates the subtree, again without undo.
    auto slicePointTree = slicerunits::unitTreeForWriting (modelTree, unit)
                              .getOrCreateChildWithName ("sliceptree", nullptr);
    slicepoints::write (slicePointTree, getPositions());
}

std::vector<double> SlicerPointsPanel::getPositions() const
{
    std::vector<double> positions;
    positions.reserve ((size_t) points.size());

    for (const auto* point : points)
        positions.push_back (point->position);

    return positions;
}

void SlicerPointsPanel::timerCallback (int timerId)
{
    if (timerId == writeTimer)
    {
        // JUCE timers repeat until stopped, so this makes the write happen once per delay.
        stopTimer (writeTimer);
        writePointsToTree();
    }
    else if (timerId == hoverTimer && ! isMouseOverOrDragging())
    {
        stopTimer (hoverTimer);
        clearHover();
    }
}

//==============================================================================
void SlicerPointsPanel::resized()
{
    const auto W = (float) getWidth();
    const auto H = (float) getHeight();

    // Used as a divisor wherever a mouse x becomes a fraction, so it must not be 0.
    fractionWidth = juce::jmax ((double) W, 1.0);
    band = { 0.0f, 0.0f, W, juce::jmax (bandFraction * H, 0.0f) };

    const int pointWidth = juce::roundToInt (juce::jmax (0.012f * W, 5.0f));

    // The left edge is the exact place of the point: 0.25 in a panel 600 wide puts it at x 150.
    // The width there is 7 and never falls below 5.
    for (auto* point : points)
        point->setBounds (juce::roundToInt ((double) W * point->position), 0, pointWidth, getHeight());

    updateSliceAreas();
}

void SlicerPointsPanel::addPointComponent (int index, double position)
{
    // The list takes ownership of the component.
    auto* point = points.insert (index, new SlicerPointComp (*this, index, position));
    addAndMakeVisible (point);
}

void SlicerPointsPanel::renumber()
{
    // removePoint and setDragLimits find a point and its neighbours through this index.
    for (int i = 0; i < points.size(); ++i)
        points.getUnchecked (i)->index = i;
}

void SlicerPointsPanel::addPoint (float x)
{
    const double q = (double) x / fractionWidth;

    if (slicerunits::isUnit (unit) && q >= 0.0 && q < 1.0)
    {
        int index = 0;
        // Keeps the list ordered by position, with a new point after any equal ones. Between
        // points at 0.2 and 0.6, a click at x 180 of 600 gives 0.3 and index 1.
        while (index < points.size() && points.getUnchecked (index)->position <= q)
            ++index;

        addPointComponent (index, q);
        renumber();
        resized();
    }

    // Starting a running timer restarts its delay, so a burst of edits ends in a single write. If
    // no point was added, write finds nothing changed.
    startTimer (writeTimer, writeDelayMs);
}

void SlicerPointsPanel::removePoint (int index)
{
    if (! juce::isPositiveAndBelow (index, points.size()))
        return;

    points.remove (index);
    renumber();
    // Both may stem from the component just deleted, which can no longer reset them itself.
    draggedPoint = nullptr;
    overFlag = false;
    resized();
    startTimer (writeTimer, writeDelayMs);
}

void SlicerPointsPanel::updateSliceAreas()
{
    sliceAreas.clear();

    const auto W = (float) getWidth();
    const auto H = (float) getHeight();

    // Points at 0.2 and 0.6 in a panel 600 wide give areas from 120 to 360 and from 360 to 599.
    // The part before the first point belongs to no slice.
    for (int i = 0; i < points.size(); ++i)
    {
        const auto x = W * (float) points.getUnchecked (i)->position;
        const auto right = i + 1 < points.size() ? W * (float) points.getUnchecked (i + 1)->position : W - 1.0f;

        // Points that coincide leave no area between them, so an area's place in this list can
        // differ from its point's index, which is why the index is stored.
        if (right > x)
            sliceAreas.push_back ({ juce::Rectangle<float>::leftTopRightBottom (x, 0.0f, right, H), i });
    }
}

std::optional<juce::Range<double>> SlicerPointsPanel::previewRangeAt (juce::Point<float> position) const
{
    for (const auto& area : sliceAreas)
    {
        if (! area.bounds.contains (position))
            continue;

        // Start and end come from the points, not from the area's pixels, and so keep full
        // precision. The list gives null past its end, which marks the last slice.
        const auto start = points.getUnchecked (area.index)->position;
        const auto* next = points[area.index + 1];
        const auto end = next != nullptr ? juce::jmax (next->position, start) : juce::jmax (0.999999, start);
        return juce::Range<double> (start, end);
    }

    return std::nullopt;
}

//==============================================================================
void SlicerPointsPanel::showGuideLine (float x)
{
    const auto H = (float) getHeight();
    // Dashes and gaps are 7.5 % of the height, 15 pixels at a height of 201; the floor keeps a
    // very low panel from asking for dashes of no length.
    const auto dash = juce::jmax (0.075f * (H - 1.0f), 1.0f);
    const float dashes[] = { dash, dash };

    juce::Path line;
    line.startNewSubPath (x - 0.5f, 0.5f);
    line.lineTo (x - 0.5f, H - 0.5f);

    juce::Path dashed;
    juce::PathStrokeType (1.0f).createDashedStroke (dashed, line, dashes, 2);

    guideLine.setPath (dashed);
    guideLine.setVisible (true);
}

void SlicerPointsPanel::updateHover (juce::Point<float> position)
{
    // Below the band the slice under the pointer lights up. In the band, away from flags and
    // drags, the guide line shows where a click would add a point. Otherwise just the guide line
    // goes.
    if (! points.isEmpty() && ! isInBand (position))
    {
        guideLine.setVisible (false);

        // Stays empty when the pointer is before the first point, which puts the highlight out.
        juce::Path area;
        for (const auto& slice : sliceAreas)
        {
            if (slice.bounds.contains (position))
            {
                area.addRectangle (slice.bounds);
                break;
            }
        }

        highlight.setPath (area);
    }
    else if (isInBand (position) && ! overFlag && draggedPoint == nullptr)
    {
        highlight.setPath ({});
        showGuideLine (position.x);
    }
    else
    {
        guideLine.setVisible (false);
    }

    // Runs only while something is lit, so a quiet display costs nothing.
    if (! isTimerRunning (hoverTimer))
        startTimer (hoverTimer, hoverCheckMs);
}

void SlicerPointsPanel::clearHover()
{
    guideLine.setVisible (false);
    highlight.setPath ({});
}

//==============================================================================
void SlicerPointsPanel::mouseMove (const juce::MouseEvent& e)
{
    updateHover (e.position);
}

void SlicerPointsPanel::mouseExit (const juce::MouseEvent&)
{
    clearHover();
}

void SlicerPointsPanel::mouseDown (const juce::MouseEvent& e)
{
    // Set by the point component just before it forwarded this event, so the press was on a flag.
    if (draggedPoint != nullptr)
    {
        highlight.setPath ({});
        dragger.startDraggingComponent (draggedPoint, e);
        return;
    }

    const bool inBand = isInBand (e.position);

    // Either button adds a point in the band; below it a right click does nothing, and a left
    // click previews the slice.
    if (e.mods.isRightButtonDown())
    {
        if (inBand)
            addPoint (e.position.x);

        return;
    }

    if (inBand)
    {
        addPoint (e.position.x);
        return;
    }

    if (const auto range = previewRangeAt (e.position); range.has_value() && slicerunits::isUnit (unit))
        if (auto* editor = findEditorAbove (*this))
            editor->startSlicePreview (unit, (float) range->getStart(), (float) range->getEnd());
}

void SlicerPointsPanel::mouseDrag (const juce::MouseEvent& e)
{
    if (draggedPoint != nullptr)
    {
        dragger.dragComponent (draggedPoint, e, &draggedPoint->constrainer);
        // Read back after the constrainer had its say, so the position is a whole pixel. In a
        // panel 600 wide the steps are 1/600; zooming in widens the panel and makes them finer.
        draggedPoint->position = (double) draggedPoint->getX() / fractionWidth;
        startTimer (writeTimer, writeDelayMs);
        return;
    }

    startSliceDrag (e);
}

void SlicerPointsPanel::mouseUp (const juce::MouseEvent& e)
{
    // The areas still show where a moved point was before the drag, and the hover update looks
    // them up, so they are rebuilt first.
    updateSliceAreas();
    updateHover (e.position);
}

//==============================================================================
std::optional<SlicerPointsPanel::SliceDragStart> SlicerPointsPanel::prepareSliceDrag (float x)
{
    if (! slicerunits::isUnit (unit))
        return std::nullopt;

    const auto positions = getPositions();
    const int slice = slicepoints::sliceAt (positions, (double) x / fractionWidth);

    // A press before the first point has no slice to carry.
    if (slice < 0)
        return std::nullopt;

    SliceDragStart drag;
    drag.start = positions[(size_t) slice];
    drag.end = (size_t) slice + 1 < positions.size() ? juce::jmax (positions[(size_t) slice + 1], drag.start) : 1.0;

    // The image is sized from what the user sees of the waveform, so a deep
    // zoom does not drag a picture wider than the screen.
    auto sizeBasis = (float) getWidth();
    if (auto* viewport = findParentComponentOfClass<juce::Viewport>())
        sizeBasis = juce::jmin (sizeBasis, (float) viewport->getViewWidth());

    // A view 599 wide and 174 high gives an image of 23 by 52.
    const int imageWidth = (int) (0.04f * sizeBasis);
    const int imageHeight = (int) (0.3f * (float) getHeight());

    if (imageWidth >= 1 && imageHeight >= 1)
    {
        drag.image = juce::Image (juce::Image::ARGB, imageWidth, imageHeight, true);

        if (auto* thumbnail = slicerunits::thumbnailOf (thumbnails, unit))
        {
            const auto length = thumbnail->getTotalLength();
            juce::Graphics g (drag.image);
            g.setColour (slicerunits::towardsWhite (slicerunits::colourOf (*palette, unit), 0.9090909f));
            // Fractions become seconds of the sample: a start of 0.25 in 8 seconds is 2. The
            // limits hold rounding within the sample.
            thumbnail->drawChannels (g, drag.image.getBounds(), juce::jlimit (0.0, length, drag.start * length),
                                     juce::jlimit (0.0, length, drag.end * length), 1.0f);
        }
    }
    else
    {
        // Too small to show: a transparent pixel keeps the framework from
        // dragging a snapshot of the whole (possibly zoomed) waveform instead.
        drag.image = juce::Image (juce::Image::ARGB, 1, 1, true);
    }

    // This component is passed as the drag's source, so the target reads the slice from these
    // properties. They must be set before the drag starts, and each new drag overwrites them.
    auto& properties = getProperties();
    properties.set (slicedrag::startProperty, drag.start);
    properties.set (slicedrag::endProperty, drag.end);
    properties.set (slicedrag::unitProperty, unit);

    drag.description = slicedrag::makeDescription (*this);
    return drag;
}

void SlicerPointsPanel::startSliceDrag (const juce::MouseEvent& e)
{
    auto* container = juce::DragAndDropContainer::findParentDragContainerFor (this);

    // Runs for each mouse movement while the button is down, so a drag already under way has to be
    // ruled out. A movement of one pixel or less still counts as a click, and nothing starts while
    // the pointer is in the band.
    if (container == nullptr || e.getDistanceFromDragStart() <= 1 || isInBand (e.position)
        || e.mods.isRightButtonDown() || container->isDragAndDropActive())
        return;

    // The slice the user pressed is the one they drag: by the time a quick
    // movement is recognised as a drag the pointer may already be over the
    // next slice.
    if (auto drag = prepareSliceDrag (e.mouseDownPosition.x))
        container->startDragging (drag->description, this, juce::ScaledImage (drag->image), true);
}
