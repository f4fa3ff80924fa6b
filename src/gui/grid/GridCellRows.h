#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <vector>

// The grid mode's cell geometry: sixteen rows (one per grid track) of 32
// step cells, each row an ordered list of float rectangles, every row below
// the one before. The grid main panel computes it in its own coordinates;
// the block grid, its background and its step lights each keep a copy
// moved into their own.
using GridCellRows = std::array<std::vector<juce::Rectangle<float>>, 16>;

namespace gridcells
{
inline constexpr int numRows = 16;
inline constexpr int numCells = 32;

// The cells of the area: row r, column c at (x + c × w/32, y + r × h/16, w/32, h/16).
inline GridCellRows cellsOf (juce::Rectangle<float> area)
{
    GridCellRows rows;
    const auto cw = area.getWidth() / (float) numCells;
    const auto rh = area.getHeight() / (float) numRows;

    for (int r = 0; r < numRows; ++r)
    {
        auto& row = rows[(size_t) r];
        row.reserve ((size_t) numCells);

        for (int c = 0; c < numCells; ++c)
            row.push_back ({ area.getX() + (float) c * cw, area.getY() + (float) r * rh, cw, rh });
    }

    return rows;
}

inline GridCellRows translated (GridCellRows rows, juce::Point<float> delta)
{
    for (auto& row : rows)
        for (auto& cell : row)
            cell = cell + delta;

    return rows;
}

// True when every row holds its 32 cells.
inline bool isComplete (const GridCellRows& rows)
{
    for (const auto& row : rows)
        if ((int) row.size() != numCells)
            return false;

    return true;
}
} // namespace gridcells
