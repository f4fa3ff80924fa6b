/*
 * Holds the blocks of each grid row and edits them by signed spans, whole-row operations and
 * stored text. Edits go through apply, which clears the blocks a span touches and refills it with
 * one-cell blocks; loading and shifting use it too, so they follow the same overlap rules. New
 * blocks are appended, so a row is in order of insertion, not of step.
 */
#include "gui/grid/GridBlockRows.h"

#include <algorithm>
#include <limits>

namespace
{
// A whole decimal number and nothing else (blanks around it allowed),
// saturating at the int limits; nullopt for anything else.
std::optional<int> gridBlockWholeNumber (const juce::String& token)
{
    const auto text = token.trim();
    auto p = text.getCharPointer();
    const bool negative = *p == '-';

    if (negative || *p == '+')
        ++p;

    // Rejects an empty text and a lone sign.
    if (! p.isDigit())
        return std::nullopt;

    juce::int64 value = 0;
    // Capping at every digit keeps value * 10 + 9 well inside 64 bits however long the text is;
    // "-99999999999" ends as -2147483647.
    for (; p.isDigit(); ++p)
        value = std::min<juce::int64> (value * 10 + (*p - '0'), std::numeric_limits<int>::max());

    if (! p.isEmpty())
        return std::nullopt;

    return (int) (negative ? -value : value);
}

// Gives row() something to return by reference when the index is out of range.
const std::vector<GridBlockRows::Block> gridBlockRowsEmptyRow;
} // namespace

const std::vector<GridBlockRows::Block>& GridBlockRows::row (int r) const
{
    return juce::isPositiveAndBelow (r, numRows) ? rows[(size_t) r] : gridBlockRowsEmptyRow;
}

int GridBlockRows::totalBlocks() const noexcept
{
    int n = 0;
    for (const auto& r : rows)
        n += (int) r.size();
    return n;
}

// Returns an index into row (r), valid until that row is edited, or -1 if no block covers the cell
// or the row does not exist.
int GridBlockRows::blockAt (int r, int cell) const
{
    const auto& list = row (r);

    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].covers (cell))
            return (int) i;

    return -1;
}

bool GridBlockRows::removeBlock (int r, int start)
{
    if (! juce::isPositiveAndBelow (r, numRows))
        return false;

    auto& list = rows[(size_t) r];
    const auto before = list.size();
    // Matches the block's first cell only; another cell that it covers does not count.
    list.erase (std::remove_if (list.begin(), list.end(), [start] (const Block& b) { return b.start == start; }), list.end());
    return list.size() != before;
}

// The start cell is part of the span in both directions: start 5 with length 3 gives [5, 8), with
// length -3 it gives [3, 6). The 64-bit sums keep extreme lengths from overflowing before the
// limits apply.
juce::Range<int> GridBlockRows::spanOf (Edit edit) noexcept
{
    const auto s = (juce::int64) edit.start, n = (juce::int64) edit.length;
    const auto first = n > 0 ? s : s + n + 1;
    const auto last = n > 0 ? s + n - 1 : s;
    return { (int) juce::jlimit<juce::int64> (-1, numCells + 1, first), (int) juce::jlimit<juce::int64> (-1, numCells + 1, last + 1) };
}

// Callers must have checked both the row and the cell.
void GridBlockRows::addBlock (int r, int cell)
{
    rows[(size_t) r].push_back ({ cell, 1 });
}

bool GridBlockRows::apply (Edit edit, Mode mode)
{
    if (! juce::isPositiveAndBelow (edit.row, numRows) || ! juce::isPositiveAndBelow (edit.start, numCells) || edit.length == 0)
        return false;

    const auto span = spanOf (edit);
    auto& list = rows[(size_t) edit.row];

    // Creating inside a block that already covers the whole span changes nothing and reports
    // false.
    if (mode == Mode::create)
        for (const auto& b : list)
            if (b.start <= span.getStart() && b.end() >= span.getEnd())
                return false;

    // Both ends are half-open, so blocks that merely touch the span survive. With blocks at 4 and
    // 6, an edit at 3 of length 3 spans [3, 6): it removes 4, keeps 6 and then adds 3, 4 and 5.
    list.erase (std::remove_if (list.begin(), list.end(), [span] (const Block& b)
                                { return b.start < span.getEnd() && b.end() > span.getStart(); }),
                list.end());

    const int count = span.getLength();
    for (int k = 0; k < count; ++k)
    {
        const int cell = edit.length > 0 ? edit.start + k : edit.start - k;

        // The span may reach one cell beyond the grid, and that cell is skipped. Start 1 with
        // length -5 is limited to [-1, 2) and visits 1, 0 and -1, adding the first two.
        if (juce::isPositiveAndBelow (cell, numCells))
            addBlock (edit.row, cell);
    }

    return true;
}

void GridBlockRows::clear()
{
    for (auto& r : rows)
        r.clear();
}

void GridBlockRows::rowOperation (int op, int lastStep, int r, juce::Random& random)
{
    if (! juce::isPositiveAndBelow (r, numRows))
        return;

    const int last = juce::jlimit (0, numCells - 1, lastStep);
    auto& list = rows[(size_t) r];

    std::vector<int> starts;
    // The starts are copied because a shift empties the row before placing the blocks again.
    for (const auto& b : list)
        starts.push_back (b.start);

    switch (op)
    {
        case randomize:
        case reset:
            // Clears the whole row, including steps beyond the last one, which randomize does not
            // refill.
            list.clear();

            if (op == randomize)
                for (int i = 0; i <= last; ++i)
                    if (random.nextFloat() > 0.5f)
                        addBlock (r, i);
            break;

        case shiftLeft:
        case shiftRight:
        {
            if (starts.empty())
                break;

            list.clear();
            // Adding last, modulo last + 1, equals stepping back by one without going negative.
            // With last = 15, a left shift takes 5 to 4 and 0 to 15; a right shift takes 15 to 0.
            // A block beyond the last step is folded into range: 20 shifted left lands on 3.
            const int k = op == shiftLeft ? last : 1;

            // Two blocks wrapped onto one step keep one block there.
            for (int s : starts)
                apply ({ r, (k + s) % (last + 1), 1 }, Mode::create);
            break;
        }

        default:
            break;
    }
}

juce::StringArray GridBlockRows::storedValues() const
{
    juce::StringArray values;

    // Row 2 with a block at step 5 gives "2_5_1", the form that parseStored reads.
    for (int r = 0; r < numRows; ++r)
        for (const auto& b : rows[(size_t) r])
            values.add (juce::String (r) + "_" + juce::String (b.start) + "_" + juce::String (b.length));

    return values;
}

std::optional<GridBlockRows::Edit> GridBlockRows::parseStored (const juce::String& text)
{
    juce::StringArray tokens;
    tokens.addTokens (text, "_", "\"");

    if (tokens.size() != 3)
        return std::nullopt;

    const auto r = gridBlockWholeNumber (tokens[0]);
    const auto s = gridBlockWholeNumber (tokens[1]);
    const auto n = gridBlockWholeNumber (tokens[2]);

    if (! r || ! s || ! n || ! juce::isPositiveAndBelow (*r, numRows) || ! juce::isPositiveAndBelow (*s, numCells) || *n < 1)
        return std::nullopt;

    // A length running past the row's end is cut to the cells left, not rejected.
    return Edit { *r, *s, juce::jmin (*n, numCells - *s) };
}

void GridBlockRows::load (const juce::StringArray& values)
{
    // Loading replaces all rows; malformed entries are skipped and the rest still load. An entry
    // "2_5_3" becomes three one-cell blocks at 5, 6 and 7.
    clear();

    for (const auto& text : values)
        if (const auto edit = parseStored (text))
            apply (*edit, Mode::create);
}

int GridBlockRows::dragLength (int start, int column) noexcept
{
    const auto d = (juce::int64) column - start;
    // Counts both end cells, as spanOf expects: from start 5, column 8 gives 4, column 3 gives -3
    // and column 5 gives 1. The result is never 0, a length that apply refuses.
    return (int) juce::jlimit<juce::int64> (-numCells, numCells, d >= 1 ? d + 1 : (d < 0 ? d - 1 : 1));
}
