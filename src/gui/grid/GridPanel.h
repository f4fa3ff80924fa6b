#pragma once

#include "gui/grid/GridBlockRows.h"
#include "gui/grid/GridCellRows.h"
#include "gui/widgets/KelGuiBase.h"

#include <juce_gui_basics/juce_gui_basics.h>

class GridPanel;

// One block of the block grid. It takes no mouse input: its hit test tells
// the grid which block the mouse is over and answers no, so every click and
// drag reaches the grid itself.
class GridComp : public juce::Component
{
public:
    GridComp (GridPanel& owner, int row, int start, int length);

    bool hitTest (int x, int y) override;
    void resized() override;

    const int row, start, length;

private:
    GridPanel& owner;
    juce::SharedResourcePointer<KelGuiPalette> palette;
    juce::DrawablePath fill, outline;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GridComp)
};

// Keeps a dragged overlay inside the grid and on whole cells: its position
// snaps to the first row and cell whose centres lie at or past it.
class GridOverlayConstrainer : public juce::ComponentBoundsConstrainer
{
public:
    void checkBounds (juce::Rectangle<int>& bounds, const juce::Rectangle<int>& previousBounds,
                      const juce::Rectangle<int>& limits, bool isStretchingTop, bool isStretchingLeft,
                      bool isStretchingBottom, bool isStretchingRight) override;

    juce::Rectangle<int> limits;
    std::array<std::vector<juce::Rectangle<int>>, gridcells::numRows> cells;
};

// The translucent rectangle shown while a block is created or moved.
class GridOverlayComp : public juce::Component
{
public:
    GridOverlayComp();

    void resized() override;

    GridOverlayConstrainer constrainer;

private:
    juce::DrawablePath fill, outline;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GridOverlayComp)
};

// The editing layer of the grid mode's block grid: sixteen rows (grid tracks
// "A".."P") of 32 cells on which the user places single-cell blocks (a click,
// or a drag over several cells), moves them (a drag from a block) and deletes
// them (a right-click). The blocks of grid pattern P are stored in
// "gridtree" / "gridptrnmaintree" / "gridptrn<P + 1>", one property
// "Y_G_<k>" = "row_start_length" per block, 10 ms after each edit.
class GridPanel : public KelGuiBase,
                  public juce::MultiTimer
{
public:
    static constexpr int saveTimer = 0;
    static constexpr int saveDelayMs = 10;
    static inline const juce::String patternPrefix { "gridptrn" };

    GridPanel();
    ~GridPanel() override;

    // The cells in the parent's coordinates; set them before the bounds (the
    // layout makes them local).
    void setCellRows (const GridCellRows& rows) { cellRows = rows; }

    // The node that holds the patterns' block nodes ("gridptrnmaintree").
    void setPatternTree (juce::ValueTree tree) { patternTree = tree; }

    void loadBlocks();
    void saveBlocks();
    void rowOperation (int op, int lastStep, int row);

    // The grid pattern edited: the enclosing grid main panel's, else 0.
    int currentPattern() const;

    // Hit tests in the panel's coordinates: the row under a point (-1 for
    // none), and the cell of a row under a point (-1 for none).
    int rowAt (juce::Point<int> p) const;
    int cellAt (juce::Point<int> p, int row) const;

    const GridBlockRows& getBlocks() const noexcept { return blocks; }
    int getLastRow() const noexcept { return lastRow; }
    const GridCellRows& getCellRows() const noexcept { return cellRows; }
    juce::Rectangle<int> getGridArea() const noexcept { return gridArea; }
    GridOverlayComp& getOverlay() noexcept { return overlay; }

    void resized() override;
    void paint (juce::Graphics&) override {}
    void mouseMove (const juce::MouseEvent&) override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override {}
    void timerCallback (int timerId) override;

private:
    friend class GridComp;

    void setHoveredBlock (int row, int start, int length);
    void rebuildBlockComponents();
    void layOutBlocks();
    void updateCursor();
    void showOverlay (juce::Rectangle<int> bounds);
    juce::Rectangle<float> spanRectangle (int row, juce::Range<int> span) const;

    GridCellRows cellRows;
    std::array<std::vector<juce::Rectangle<int>>, gridcells::numRows> integerRows;
    std::array<juce::Rectangle<float>, gridcells::numRows> rowRects;
    float dragLeft = 0.0f, dragRight = 0.0f;
    juce::Rectangle<int> gridArea;

    GridBlockRows blocks;
    std::array<juce::OwnedArray<GridComp>, gridcells::numRows> blockComps;

    GridBlockRows::Edit pending;
    GridBlockRows::Block movingBlock;
    int movingRow = -1;
    int hoveredRow = -1, hoveredStart = -1, hoveredLength = -1;
    int dragMode = 0;   // 0 none or creating, 1 moving a block
    int lastRow = 0;
    juce::Point<int> mousePosition { -1, -1 };

    GridOverlayComp overlay;
    juce::ComponentDragger dragger;
    juce::ValueTree patternTree;
    juce::Random random;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GridPanel)
};
