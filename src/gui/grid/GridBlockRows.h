#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <optional>
#include <vector>

// The blocks of one grid pattern as the block grid edits them: sixteen rows
// of single-cell blocks, each row in the order its blocks were added. This is
// the block grid's logic apart from its components, so that its rules can be
// checked without a screen.
//
// Stored form: one text per block, row, start and length joined by "_"
// ("3_12_1"), in row order and within a row in list order.
class GridBlockRows
{
public:
    static constexpr int numRows = 16;
    static constexpr int numCells = 32;

    struct Block
    {
        int start = 0;
        int length = 1;

        int end() const noexcept { return juce::jmax (start, start + length); }
        bool covers (int cell) const noexcept { return start <= cell && cell < end(); }
        bool operator== (const Block& other) const noexcept { return start == other.start && length == other.length; }
    };

    struct Edit
    {
        int row = -1, start = -1, length = -1;   // a negative length runs leftwards from start
    };

    enum class Mode { create, move };

    enum RowOperation { randomize = 0, reset = 1, shiftLeft = 2, shiftRight = 3 };

    const std::vector<Block>& row (int r) const;
    int numBlocks (int r) const { return (int) row (r).size(); }
    int totalBlocks() const noexcept;

    // Index in the row's list of the first block covering the cell, -1 for none.
    int blockAt (int r, int cell) const;

    // Removes every block of the row starting at `start`; false when none did.
    bool removeBlock (int r, int start);

    // Adds one single-cell block per cell of the edit's span. In create mode
    // nothing happens when one block already covers the whole span;
    // otherwise the blocks on the span are replaced. An edit outside the
    // rows or cells, or of length 0, changes nothing. Cells beyond the row's
    // ends are left out, so a row never holds more than its 32 cells.
    bool apply (Edit edit, Mode mode);

    void clear();

    // A track's row operation on steps 0..lastStep (clamped to 0..31):
    // randomize refills the row, each step with a chance of one half; reset
    // empties it; shiftLeft and shiftRight move every block one step,
    // wrapping within 0..lastStep (a start beyond lastStep wraps into it).
    void rowOperation (int op, int lastStep, int r, juce::Random& random);

    juce::StringArray storedValues() const;

    // Replaces the blocks by the stored texts, each read as a create edit.
    // Texts are checked: not exactly three whole numbers, a row outside
    // 0..15, a start outside 0..31 or a length below 1 are skipped; a length
    // past the row's end is cut at it.
    void load (const juce::StringArray& values);

    // A stored text as its edit, nullopt when it is to be skipped.
    static std::optional<Edit> parseStored (const juce::String& text);

    // The length of a create drag from `start` to the column under the mouse:
    // the distance plus one to the right, minus one to the left, 1 on the start.
    static int dragLength (int start, int column) noexcept;

    // The span of cells an edit covers, as first cell and one past the last.
    static juce::Range<int> spanOf (Edit edit) noexcept;

private:
    void addBlock (int r, int cell);

    std::array<std::vector<Block>, numRows> rows;
};
