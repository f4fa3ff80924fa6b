/*
 * Turns mouse gestures into edits of the pattern's blocks and keeps the screen and the stored tree
 * in step with them. A press starts a move or a new span, a drag changes only the overlay and the
 * pending edit, and the release applies the result to the block list. The block components are
 * then rebuilt from that list and a timer is started that writes it to the pattern tree; loading
 * runs the other way. Cell rows must be set and laid out before any position can be matched to a
 * row or cell.
 */
#include "gui/grid/GridPanel.h"

#include "gui/grid/GridMainPanel.h"

namespace
{
// Converts the line into an area one pixel wide, so the outline can be coloured with a fill just
// like the body.
juce::Path gridPanelStroke (const juce::Path& path)
{
    juce::Path stroked;
    juce::PathStrokeType (1.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt).createStrokedPath (stroked, path);
    return stroked;
}

// Inset by a pixel on each side, which leaves room for the half of the stroke that falls outside
// the path. A 36 × 35 component gets a 34 × 33 box.
juce::Path gridPanelInsetBox (int width, int height, float corner)
{
    juce::Path p;
    p.addRoundedRectangle (1.0f, 1.0f, (float) juce::jmax (width - 2, 0), (float) juce::jmax (height - 2, 0), corner);
    return p;
}
} // namespace

//==============================================================================
GridComp::GridComp (GridPanel& o, int r, int s, int n) : row (r), start (s), length (n), owner (o)
{
    addAndMakeVisible (fill);
    addAndMakeVisible (outline);
}

// Doubles as the hover report: the panel learns which block lies under the point, and the false
// result lets the mouse event fall through to the panel, which handles all gestures itself.
bool GridComp::hitTest (int, int)
{
    owner.setHoveredBlock (row, start, length);
    return false;
}

void GridComp::resized()
{
    const auto box = gridPanelInsetBox (getWidth(), getHeight(), 4.0f);
    fill.setPath (box);
    fill.setFill (palette->operator[] (7).brighter (0.1f));
    outline.setPath (gridPanelStroke (box));
    outline.setFill (palette->operator[] (7).darker (0.9f));
}

//==============================================================================
void GridOverlayConstrainer::checkBounds (juce::Rectangle<int>& bounds, const juce::Rectangle<int>&,
                                          const juce::Rectangle<int>&, bool, bool, bool, bool)
{
    if (bounds.getWidth() <= 0 || bounds.getHeight() <= 0)
        return;

    // The outer jmax wins when the box is larger than the limits, so its left and top edges stay
    // inside.
    const int x = juce::jmax (limits.getX(), juce::jmin (bounds.getX(), limits.getRight() - bounds.getWidth()));
    const int y = juce::jmax (limits.getY(), juce::jmin (bounds.getY(), limits.getBottom() - bounds.getHeight()));

    // Snaps to the first row, then the first cell, whose middle is not before the clamped corner.
    // With cells 36 wide the middles are 18, 54 and so on: x = 18 snaps to cell 0, x = 20 to cell
    // 1. Only the position changes, never the size.
    for (const auto& row : cells)
    {
        if (row.empty() || row.front().getY() + row.front().getHeight() / 2 < y)
            continue;

        for (const auto& cell : row)
        {
            if (cell.getX() + cell.getWidth() / 2 >= x)
            {
                bounds.setPosition (cell.getPosition());
                return;
            }
        }

        return;
    }
}

//==============================================================================
GridOverlayComp::GridOverlayComp()
{
    setInterceptsMouseClicks (false, false);
    addAndMakeVisible (fill);
    addAndMakeVisible (outline);
}

void GridOverlayComp::resized()
{
    const auto box = gridPanelInsetBox (getWidth(), getHeight(), 2.0f);
    fill.setPath (box);
    fill.setFill (juce::Colour (0x60bbbbbb));
    outline.setPath (gridPanelStroke (box));
    outline.setFill (juce::Colour (0xcceeeeee));
}

//==============================================================================
GridPanel::GridPanel()
{
    random.setSeedRandomly();
}

GridPanel::~GridPanel()
{
    stopTimer (saveTimer);
}

// Without a GridMainPanel above it, the panel works on pattern 0.
int GridPanel::currentPattern() const
{
    auto* main = findParentComponentOfClass<GridMainPanel>();
    return main != nullptr ? main->currentPatternIndex() : 0;
}

// Moves the rows so that the first cell starts at 0, 0. Running it again on rows already moved
// subtracts zero, so repeated layouts do no harm. The cells are not scaled to the new size; the
// caller supplies fitting rows beforehand.
void GridPanel::resized()
{
    if (gridcells::isComplete (cellRows))
        cellRows = gridcells::translated (cellRows, -cellRows[0].front().getPosition());

    for (size_t r = 0; r < cellRows.size(); ++r)
    {
        integerRows[r].clear();
        for (const auto& cell : cellRows[r])
            integerRows[r].push_back (cell.toNearestInt());

        // The first cell can stand for its row because rowAt probes at the centre x of row 0's
        // first cell.
        rowRects[r] = cellRows[r].empty() ? juce::Rectangle<float>() : cellRows[r].front();
    }

    if (gridcells::isComplete (cellRows))
    {
        const auto& first = cellRows[0].front();
        dragLeft = first.getX();
        dragRight = juce::jmax (dragLeft, cellRows[0].back().getRight());

        const auto a = first.getPosition().roundToInt();
        const auto b = cellRows[gridcells::numRows - 1].back().getBottomRight().roundToInt();
        gridArea = juce::Rectangle<int> (a, b);
    }
    else
    {
        dragLeft = dragRight = 0.0f;
        gridArea = {};
    }

    overlay.constrainer.limits = gridArea;
    overlay.constrainer.cells = integerRows;
    layOutBlocks();
}

// Looks at y alone, so a point left or right of the cells still names a row; cellAt then answers
// -1.
int GridPanel::rowAt (juce::Point<int> p) const
{
    if (! gridcells::isComplete (cellRows))
        return -1;

    // Every row is searched: the top pixel row of row 8 lies on row 7's
    // bottom edge, which a search of one half only would never reach.
    const auto probe = juce::Point<float> (rowRects[0].getCentreX(), (float) p.y);

    for (int r = 0; r < gridcells::numRows; ++r)
        if (rowRects[(size_t) r].contains (probe))
            return r;

    return -1;
}

int GridPanel::cellAt (juce::Point<int> p, int row) const
{
    if (! juce::isPositiveAndBelow (row, gridcells::numRows))
        return -1;

    const auto& cells = cellRows[(size_t) row];
    for (size_t c = 0; c < cells.size(); ++c)
        if (cells[c].contains (p.toFloat()))
            return (int) c;

    return -1;
}

// The span's end is exclusive: 4 to 7 covers cells 4, 5 and 6. Ends outside the row are pulled to
// its first or last cell.
juce::Rectangle<float> GridPanel::spanRectangle (int row, juce::Range<int> span) const
{
    const auto& cells = cellRows[(size_t) row];
    if ((int) cells.size() != gridcells::numCells || span.isEmpty())
        return {};

    const auto& left = cells[(size_t) juce::jlimit (0, gridcells::numCells - 1, span.getStart())];
    const auto& right = cells[(size_t) juce::jlimit (0, gridcells::numCells - 1, span.getEnd() - 1)];
    return { left.getX(), left.getY(), right.getRight() - left.getX(), left.getHeight() };
}

// Components are added in the order of the block list, and mouseDown relies on this when it uses a
// block's index to find its component.
void GridPanel::rebuildBlockComponents()
{
    for (int r = 0; r < gridcells::numRows; ++r)
    {
        auto& comps = blockComps[(size_t) r];
        comps.clear();

        for (const auto& b : blocks.row (r))
            addAndMakeVisible (comps.add (new GridComp (*this, r, b.start, b.length)));
    }

    // The overlay stays above the blocks while it shows.
    if (overlay.getParentComponent() == this)
        overlay.toFront (false);

    layOutBlocks();
}

void GridPanel::layOutBlocks()
{
    for (int r = 0; r < gridcells::numRows; ++r)
    {
        const auto& cells = integerRows[(size_t) r];

        for (auto* comp : blockComps[(size_t) r])
        {
            const int first = comp->start, last = comp->start + comp->length - 1;

            if ((int) cells.size() != gridcells::numCells || ! juce::isPositiveAndBelow (first, gridcells::numCells)
                || ! juce::isPositiveAndBelow (last, gridcells::numCells))
            {
                // A block that cannot be placed keeps its component but gets empty bounds, which
                // hides it and makes mouseDown refuse to drag it. Before the first complete layout
                // this applies to every block.
                comp->setBounds ({});
                continue;
            }

            const auto& a = cells[(size_t) first];
            comp->setBounds (a.getX(), a.getY(), cells[(size_t) last].getRight() - a.getX(), a.getHeight());
        }
    }
}

// Stored as numbers, not as a pointer, since each rebuild replaces the components.
void GridPanel::setHoveredBlock (int row, int start, int length)
{
    hoveredRow = row;
    hoveredStart = start;
    hoveredLength = length;
}

// The hover record is not cleared when the mouse moves on to an empty cell, so the block must
// still exist and its bounds must contain the mouse. mouseExit relies on the same test by setting
// a position outside the panel.
void GridPanel::updateCursor()
{
    bool overBlock = false;

    if (juce::isPositiveAndBelow (hoveredRow, gridcells::numRows))
        for (auto* comp : blockComps[(size_t) hoveredRow])
            if (comp->start == hoveredStart && comp->getBounds().contains (mousePosition))
                overBlock = true;

    setMouseCursor (overBlock ? juce::MouseCursor::UpDownLeftRightResizeCursor : juce::MouseCursor::NormalCursor);
}

void GridPanel::mouseMove (const juce::MouseEvent& e)
{
    mousePosition = e.getPosition();
    updateCursor();
}

void GridPanel::mouseEnter (const juce::MouseEvent& e)
{
    mousePosition = e.getPosition();
    updateCursor();
}

void GridPanel::mouseExit (const juce::MouseEvent&)
{
    mousePosition = { -1, -1 };
    updateCursor();
}

void GridPanel::showOverlay (juce::Rectangle<int> bounds)
{
    addAndMakeVisible (overlay);
    overlay.toFront (false);
    overlay.setBounds (bounds);
}

void GridPanel::mouseDown (const juce::MouseEvent& e)
{
    dragMode = 0;
    // The default edit has row -1, which apply ignores. A press that returns early therefore
    // creates nothing when the button is released.
    pending = {};
    movingRow = -1;

    const int row = rowAt (e.getPosition());
    if (row < 0)
        return;

    lastRow = row;
    const int cell = cellAt (e.getPosition(), row);
    const int index = blocks.blockAt (row, cell);

    if (e.mods.isRightButtonDown())
    {
        if (index >= 0)
        {
            blocks.removeBlock (row, blocks.row (row)[(size_t) index].start);
            rebuildBlockComponents();
            // Starting a running timer restarts its delay, so a quick series of edits ends in one
            // save.
            startTimer (saveTimer, saveDelayMs);
        }
        return;
    }

    if (index >= 0)
    {
        auto* comp = blockComps[(size_t) row][index];
        if (comp == nullptr || comp->getWidth() <= 0 || comp->getHeight() <= 0)
            return;

        showOverlay (comp->getBounds());
        dragMode = 1;
        movingRow = row;
        movingBlock = blocks.row (row)[(size_t) index];
        dragger.startDraggingComponent (&overlay, e.getEventRelativeTo (&overlay));
        return;
    }

    if (cell >= 0)
    {
        showOverlay (cellRows[(size_t) row][(size_t) cell].toNearestInt());
        // Length 1 makes a plain click, without a drag, add a single step on release.
        pending = { row, cell, 1 };
    }
}

void GridPanel::mouseDrag (const juce::MouseEvent& e)
{
    if (! e.mouseWasDraggedSinceMouseDown())
        return;

    if (dragMode == 1)
    {
        dragger.dragComponent (&overlay, e.getEventRelativeTo (&overlay), &overlay.constrainer);
        return;
    }

    if (pending.row < 0 || pending.start < 0 || ! gridcells::isComplete (cellRows))
        return;

    const auto x = juce::jlimit (dragLeft, dragRight, (float) e.x);
    // The probe stays at row 0's height whatever the mouse's y, as all rows share their columns. A
    // create drag thus keeps to the row it began in.
    const juce::Point<float> probe (x, cellRows[0].front().getCentreY());
    int column = -1;

    for (size_t c = 0; c < cellRows[0].size() && column < 0; ++c)
        if (cellRows[0][c].contains (probe))
            column = (int) c;

    if (column < 0)
        return;

    // From start 10, column 12 gives length 3 and cells 10 to 12; column 7 gives length -4 and
    // cells 7 to 10.
    pending.length = GridBlockRows::dragLength (pending.start, column);

    const auto bounds = spanRectangle (pending.row, GridBlockRows::spanOf (pending)).toNearestInt();
    if (bounds != overlay.getBounds())
        overlay.setBounds (bounds);
}

void GridPanel::mouseUp (const juce::MouseEvent&)
{
    removeChildComponent (&overlay);

    if (dragMode == 1)
    {
        // One pixel inside the left edge, because the overlay has whole-pixel bounds and the cells
        // do not: a cell starting at 36.12 is snapped to 36, which still belongs to the cell
        // before it, while 37 is inside.
        const juce::Point<int> anchor (overlay.getX() + 1, overlay.getY() + overlay.getHeight() / 2);
        const int row = rowAt (anchor);
        const int cell = row >= 0 ? cellAt (anchor, row) : -1;

        if (row >= 0 && cell >= 0 && movingRow >= 0)
        {
            // The old block is removed before the new one is placed. In the reverse order,
            // dropping a block back on its own cell would delete it.
            blocks.removeBlock (movingRow, movingBlock.start);
            blocks.apply ({ row, cell, movingBlock.length }, GridBlockRows::Mode::move);
            lastRow = row;
        }
    }
    else
    {
        blocks.apply (pending, GridBlockRows::Mode::create);
    }

    pending = {};
    movingRow = -1;
    dragMode = 0;
    rebuildBlockComponents();
    startTimer (saveTimer, saveDelayMs);
}

void GridPanel::timerCallback (int timerId)
{
    if (timerId != saveTimer)
        return;

    // The timer repeats until stopped, so this makes it fire once per round of edits.
    stopTimer (saveTimer);
    saveBlocks();
}

void GridPanel::saveBlocks()
{
    if (! patternTree.isValid())
        return;

    const auto name = patternPrefix + juce::String (currentPattern() + 1);
    auto child = patternTree.getChildWithName (name);

    if (! child.isValid())
    {
        child = juce::ValueTree (name);
        patternTree.appendChild (child, nullptr);
    }

    // Cleared first, or a pattern going from five blocks to three would keep its fourth and fifth
    // texts and load them again.
    child.removeAllProperties (nullptr);

    const auto values = blocks.storedValues();
    for (int k = 0; k < values.size(); ++k)
        child.setProperty ("Y_G_" + juce::String (k + 1), values[k], nullptr);

    // Saving also moves the focus to the row last pressed, dropped on or changed by a row
    // operation. Without a valid pattern tree neither happens.
    if (auto* main = findParentComponentOfClass<GridMainPanel>())
        main->setFocusTrack (lastRow);
}

void GridPanel::loadBlocks()
{
    juce::StringArray values;
    const auto child = patternTree.getChildWithName (patternPrefix + juce::String (currentPattern() + 1));

    // Takes the properties in their stored order and ignores their names. A pattern with no child
    // yet has none, so the grid is emptied.
    for (int i = 0; i < child.getNumProperties(); ++i)
        values.add (child[child.getPropertyName (i)].toString());

    blocks.load (values);
    rebuildBlockComponents();
}

void GridPanel::rowOperation (int op, int lastStep, int row)
{
    if (! juce::isPositiveAndBelow (row, gridcells::numRows))
        return;

    lastRow = row;

    if (op == GridBlockRows::randomize)
        random.setSeedRandomly();

    blocks.rowOperation (op, lastStep, row, random);
    rebuildBlockComponents();
    // Saved at once, without the timer's delay, so the focus follows immediately too.
    saveBlocks();
}
