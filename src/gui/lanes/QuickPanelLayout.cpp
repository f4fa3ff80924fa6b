/*
 * Computes where the panel's controls go from its width and height alone. compute first splits the
 * width into strips and columns, then the height into a caption band and knob rows, and finally
 * fills each column from those numbers; the row helpers read the finished divisions, so that order
 * must hold. Lengths are mostly taken from what is left, which makes a panel that is too small
 * produce empty rectangles instead of negative ones. Two separate helpers fit text to a box and
 * turn the float rectangles into whole pixels.
 */
#include "gui/lanes/QuickPanelLayout.h"

#include "gui/look/KelFonts.h"

#include <cmath>

namespace
{
using QuickKnob = QuickPanelKnobs::Knob;

// Every length is kept non-negative where it is made.
juce::Rectangle<float> quickRect (float x, float y, float w, float h) noexcept
{
    // Only the size is clamped, not the position: a cell 6 wide with insets of 5 on each side
    // becomes an empty rectangle 5 to the right of the cell's edge.
    return { x, y, juce::jmax (w, 0.0f), juce::jmax (h, 0.0f) };
}

// The vertical slots of one column, made by quickRowsOf and read by quickCell.
struct QuickColumnRows
{
    // Room for four rows, so quickRowsOf must not be asked for more. Rows beyond its count stay at
    // zero.
    std::array<float, 4> y {}, height {};
    float bottom = 0, rest = 0;   // below the rows used, and the area left there
};

// Rows follow one another from the knob top, each a row unit or what is left.
QuickColumnRows quickRowsOf (const QuickPanelLayout& l, int count) noexcept
{
    // Needs knobTop, knobArea and rowUnit to be set. With a panel height of 410 they are 31, 374
    // and 92: three rows end at 307 and leave 98 for a display, four end at 399 and leave 6.
    QuickColumnRows rows;
    float used = 0;

    for (int k = 0; k < count; ++k)
    {
        rows.y[(size_t) k] = l.knobTop + used;
        // The last rows shrink, down to zero, if the area runs out.
        rows.height[(size_t) k] = juce::jmin ((float) l.rowUnit, juce::jmax (l.knobArea - used, 0.0f));
        used += rows.height[(size_t) k];
    }

    rows.bottom = l.knobTop + used;
    rows.rest = juce::jmax (l.knobArea - used, 0.0f);
    return rows;
}

// The inner span of a column: a margin of `edge` on each side.
struct QuickInner { float x, width; };

QuickInner quickInnerOf (const QuickPanelLayout& l, int section, float edge) noexcept
{
    // A column narrower than both margins gets width 0, though its x still moves in by one margin.
    return { l.columnX[(size_t) section] + edge, juce::jmax (l.columnWidth[(size_t) section] - 2.0f * edge, 0.0f) };
}

// The caption row's height in a knob cell of height h.
float quickCaptionRow (float h) noexcept
{
    // Two pixels are set aside, then 41 percent of the rest is cut to whole pixels: a cell 88 high
    // gives 86, then 35. A height of 2 or less gives 0. controlBlock and the small buttons beside
    // captions both use this, which keeps them in the same row.
    const float h2 = h - juce::jmin (h, 2.0f);
    return juce::jmin (h2, (float) (int) (0.41f * h2));
}

juce::Rectangle<float> quickCell (float cellX, float cellWidth, const QuickColumnRows& rows, int row, float inset) noexcept
{
    // The cell leaves two pixels free above and below, so a row of 92 gives a cell of 88 and
    // neighbouring rows stand 4 apart. The row must be one that quickRowsOf filled.
    return quickRect (cellX + inset, rows.y[(size_t) row] + 2.0f, cellWidth - 2.0f * inset,
                      rows.height[(size_t) row] - 4.0f);
}
} // namespace

// Puts a square button and a caption side by side, inside a margin of `fraction` of the width. The
// button is as large as the height or the remaining width allows, and the caption takes what is
// left to its right.
QuickPanelLayout::Labelled QuickPanelLayout::labelledControl (juce::Rectangle<float> r, float fraction) noexcept
{
    const float x = r.getX(), y = r.getY(), w = r.getWidth(), h = r.getHeight();
    // For a band of 100 by 15 and a fraction of 0.3, the margin is 30 and the square 15, so the
    // button is 13 by 13 and starts 31 from the left.
    const float a = (float) (int) (w * fraction);
    const float s = juce::jmin (juce::jmax (w - 2.0f * a, 0.0f), juce::jmax (h, 0.0f));
    // Below 3 the one-pixel border would leave less than a pixel of button, so it becomes empty
    // but keeps its corner.
    const bool room = s >= 3.0f && h >= 3.0f;

    Labelled result;
    result.button = room ? quickRect (x + a + 1.0f, y + 1.0f, s - 2.0f, h - 2.0f) : quickRect (x + a + 1.0f, y + 1.0f, 0, 0);

    // In the same example 25 remain. Half the square, cut to 7, stays free at the right and 2 more
    // come off, so the caption is 16 wide.
    const float left = w - 2.0f * a - s;
    result.caption = quickRect (x + a + s + 1.0f, y, left - juce::jmin (left, (float) (int) (0.5f * s)) - 2.0f, h);
    return result;
}

// Stacks a caption above its knob in one cell. extraWidth is kept free at the right of the caption
// row only, for a button there; the knob below keeps the full width.
QuickPanelLayout::Block QuickPanelLayout::controlBlock (juce::Rectangle<float> cell, float extraWidth) noexcept
{
    const float x = cell.getX(), y = cell.getY(), w = cell.getWidth(), h = cell.getHeight();
    const float h2 = h - juce::jmin (h, 2.0f);
    const float mc = quickCaptionRow (h);
    const float wc = w - extraWidth;

    // For a cell of 60 by 88 the caption is 33 high and the knob starts at 36 with a height of 48.
    // An extraWidth of 38 narrows the caption from 56 to 18.
    return { quickRect (x + 2.0f, y + 1.0f, wc - 4.0f, mc - 2.0f), quickRect (x + 2.0f, y + mc + 1.0f, w - 4.0f, h2 - mc - 3.0f) };
}

float QuickPanelLayout::fittedTextSize (const juce::StringArray& texts, const juce::String& faceName, float size,
                                        float width, float height)
{
    // Nothing can be measured in an empty box, so the size comes back as given. Written as a
    // negated test, it also catches NaN, which fails the comparisons.
    if (! (size > 0.0f && width > 0.0f && height > 0.0f))
        return size;

    const juce::Font face (typefaceForFaceName (faceName));
    float fitted = size;

    for (const auto& text : texts)
    {
        const auto lines = juce::StringArray::fromLines (text);
        // size is a fraction of the box height, shared by the lines of a text: 0.5 in a box of 40
        // gives a two-line text 10 per line. The lower limit of 1 avoids a division by zero for a
        // text without lines.
        const float lineHeight = size * height / (float) juce::jmax (1, lines.size());

        for (const auto& line : lines)
        {
            const float w = face.withHeight (lineHeight).getStringWidthFloat (line);

            if (w > width)
                fitted = juce::jmin (fitted, size * width / w);
        }
    }

    return fitted;
}

juce::Rectangle<int> QuickPanelLayout::toPixels (juce::Rectangle<float> r) noexcept
{
    // Halves go to the even number by default, so 2.5 gives 2 and 3.5 gives 4. The finite test
    // comes first because converting NaN or infinity to int is undefined.
    const auto pixels = [] (float v) { return std::isfinite (v) ? (int) std::nearbyint (v) : 0; };
    return { pixels (r.getX()), pixels (r.getY()), juce::jmax (pixels (r.getWidth()), 0), juce::jmax (pixels (r.getHeight()), 0) };
}

QuickPanelLayout QuickPanelLayout::compute (float W, float H)
{
    // Infinite, NaN or negative sizes count as 0, so the subtractions below start from usable
    // numbers.
    W = std::isfinite (W) ? juce::jmax (W, 0.0f) : 0.0f;
    H = std::isfinite (H) ? juce::jmax (H, 0.0f) : 0.0f;

    QuickPanelLayout l;

    // The label strips take their width first, then the areas share the rest.
    l.margin = juce::jmin (W, 1.0f);
    // A width of 1001 leaves 1000 after the margin. The left part is 501, of which 499 are usable:
    // 22 for the strip and 477 for the MAIN columns, ending at 500.
    const float R = W - l.margin;
    const float leftPart = juce::jmin (R, 0.5f * R + 1.0f);
    const float leftUsable = leftPart - juce::jmin (leftPart, 2.0f);
    l.mainStrip = juce::jmin (leftUsable, 22.0f);
    l.mainX = l.margin + l.mainStrip;
    l.mainWidth = leftUsable - l.mainStrip;

    // The effects follow at 504 in that example, with a strip of 22 and 475 for their columns,
    // which end at the panel's right edge, 1001. Each step takes at most what remains.
    const float gap = juce::jmin (R - leftPart, 2.0f);
    l.fxStripX = l.margin + leftPart + gap;
    l.fxStrip = juce::jmin (R - leftPart - gap, 22.0f);
    l.fxX = l.fxStripX + l.fxStrip;
    l.fxWidth = R - leftPart - gap - l.fxStrip;

    // Each third is limited by the width still free, so rounding cannot push the last column past
    // the area; 477 gives about 159 each.
    const float mW = l.mainWidth, third = 0.333333f * mW;
    const float c1 = juce::jmin (mW, third);
    const float c2 = juce::jmin (mW - c1, third);
    const float c3 = juce::jmin (mW - c1 - c2, third);
    l.columnX[pitchSection] = l.mainX;            l.columnWidth[pitchSection] = c1;
    l.columnX[ampSection] = l.mainX + c1;         l.columnWidth[ampSection] = c2;
    l.columnX[filterSection] = l.mainX + c1 + c2; l.columnWidth[filterSection] = c3;

    // Tilt takes 17 percent, compressor and lofi 33 each, and drive the remainder, so the four
    // fill the width whatever the rounding. Of 475 they get about 80.75, 156.75, 156.75 and 80.75.
    const float tW = l.fxWidth;
    const float T = juce::jmin (tW, 0.17f * tW);
    const float C = juce::jmin (tW - T, 0.33f * tW);
    const float Lf = juce::jmin (tW - T - C, 0.33f * tW);
    l.columnX[tiltSection] = l.fxX;               l.columnWidth[tiltSection] = T;
    l.columnX[compSection] = l.fxX + T;           l.columnWidth[compSection] = C;
    l.columnX[lofiSection] = l.fxX + T + C;       l.columnWidth[lofiSection] = Lf;
    l.columnX[driveSection] = l.fxX + T + C + Lf; l.columnWidth[driveSection] = tW - T - C - Lf;

    // Vertical division: the caption band from y 5, the knob area below it.
    l.tabHeight = juce::jmin (H, 23.0f);
    // Five pixels stay free at the top and five at the bottom. For a height of 410 the body is
    // 400; the caption band takes 16 and the gap 10, which puts the knobs at 31 with 374 to share.
    const float body = juce::jmax (H - 10.0f, 0.0f);
    l.captionBand = juce::jmin (body, 16.0f);
    const float captionGap = juce::jmin (body - l.captionBand, 10.0f);
    l.knobTop = 5.0f + l.captionBand + captionGap;
    l.knobArea = body - l.captionBand - captionGap;
    // Cut to whole pixels, 374 gives 92. Four rows use at most 99.2 percent of the area, so the
    // columns with four rows fit.
    l.rowUnit = (int) (0.248f * l.knobArea);

    // Labels and the effect-order strip.
    const float labelSpan = H - l.tabHeight - 6.0f;
    // The label starts 3 below the tab and leaves 23 free under it. When the span is negative jmin
    // returns the span itself, so the height becomes 0.
    l.mainLabel = quickRect (l.margin + 1.0f, l.tabHeight + 3.0f, l.mainStrip - 2.0f, labelSpan - juce::jmin (labelSpan, 23.0f));
    const float fxSpan = H - 6.0f;
    // The order strip takes the lower 65 percent in whole pixels: for a height of 410, 262 of 404,
    // which leaves 142 for the label above it.
    const float orderHeight = juce::jmin (fxSpan, (float) (int) (0.65f * fxSpan));
    l.fxLabel = quickRect (l.fxStripX + 1.0f, 3.0f, l.fxStrip - 2.0f, fxSpan - orderHeight);
    l.orderPanel = quickRect (l.fxStripX + 3.0f, 3.0f + fxSpan - orderHeight, l.fxStrip - 6.0f, orderHeight);

    // Captions over the columns; the effects share theirs with the power button.
    const float fractions[] = { 0.09f, 0.28f, 0.3f, 0.03f };

    // Relies on the section numbers running through the three MAIN columns first and then the four
    // effects, since both fractions and powerButtons are indexed from tiltSection.
    for (int s = 0; s < numSections; ++s)
    {
        const auto band = quickRect (l.columnX[(size_t) s] + 2.0f, 5.0f, l.columnWidth[(size_t) s] - 4.0f, l.captionBand - 1.0f);

        if (s < tiltSection)
        {
            l.captions[(size_t) s] = band;
        }
        else
        {
            const auto shared = labelledControl (band, fractions[s - tiltSection]);
            l.captions[(size_t) s] = shared.caption;
            l.powerButtons[(size_t) (s - tiltSection)] = shared.button;
        }
    }

    // Stores a knob and its caption under the same enum number, the one that also selects its row
    // in the knob table.
    const auto place = [&l] (QuickKnob knob, juce::Rectangle<float> cell, float extraWidth = 0.0f)
    {
        const auto block = controlBlock (cell, extraWidth);
        l.knobCaptions[(size_t) knob] = block.caption;
        l.knobs[(size_t) knob] = block.knob;
    };

    // The right-hand control of a caption row: o of the cell's width.
    const auto extraOf = [] (juce::Rectangle<float> cell) { return juce::jmin (cell.getWidth(), (float) (int) (0.64f * cell.getWidth())); };

    using namespace QuickPanelKnobs;

    {   // PITCH/ETC: four rows.
        // Two knobs share a row, each in half the inner width; the right half of the second row
        // stays empty.
        const auto in = quickInnerOf (l, pitchSection, 6.0f);
        const auto rows = quickRowsOf (l, 4);
        const float hw = 0.5f * in.width, inset = 5.0f;
        place (level, quickCell (in.x, hw, rows, 0, inset));
        place (pan, quickCell (in.x + hw, hw, rows, 0, inset));
        place (chance, quickCell (in.x, hw, rows, 1, inset));
        // The button stands in the third row beside its probability knob, 14 in from the top and
        // bottom: a row of 92 leaves it 64, and a row of 28 or less leaves nothing.
        l.reverseButton = quickRect (in.x + 4.0f, rows.y[2] + 14.0f, hw - 8.0f, rows.height[2] - 28.0f);
        place (reverseChance, quickCell (in.x + hw, hw, rows, 2, inset));
        place (tune, quickCell (in.x, hw, rows, 3, inset));
        place (fine, quickCell (in.x + hw, hw, rows, 3, inset));
    }

    {   // AMP: three rows and the envelope graph.
        const auto in = quickInnerOf (l, ampSection, 6.0f);
        const auto rows = quickRowsOf (l, 3);
        const float hw = 0.5f * in.width, inset = 3.0f;
        place (ampAttack, quickCell (in.x, hw, rows, 0, inset));
        place (hold, quickCell (in.x + hw, hw, rows, 0, inset));
        place (decay, quickCell (in.x, hw, rows, 1, inset));
        place (sendDelay, quickCell (in.x, hw, rows, 2, inset));
        place (sendReverb, quickCell (in.x + hw, hw, rows, 2, inset));
        // The graph takes the area under the three rows, 96 high in the example of 410.
        l.envelopeGraph = quickRect (in.x + 12.0f, rows.bottom + 2.0f, in.width - 24.0f, rows.rest - 2.0f);
    }

    {   // FILTER: the type selector, two rows of knobs and the response.
        const auto in = quickInnerOf (l, filterSection, 6.0f);
        const auto rows = quickRowsOf (l, 3);
        const float hw = 0.5f * in.width, inset = 3.0f;
        // The selector fills the first of the three rows, inset by 12, which is why the knobs here
        // start at row 1.
        l.filterTypeButton = quickRect (in.x + 12.0f, l.knobTop + 12.0f, in.width - 24.0f, (float) l.rowUnit - 24.0f);
        place (cutoff, quickCell (in.x, hw, rows, 1, inset));
        place (reso, quickCell (in.x + hw, hw, rows, 1, inset));
        place (filterDrive, quickCell (in.x, hw, rows, 2, inset));
        l.filterDisplay = quickRect (in.x + 12.0f, rows.bottom, in.width - 24.0f, rows.rest);
    }

    {   // TILT: one knob a row and the response.
        const auto in = quickInnerOf (l, tiltSection, 2.0f);
        const auto rows = quickRowsOf (l, 3);
        const float inset = 5.0f;
        place (centre, quickCell (in.x, in.width, rows, 0, inset));
        place (tilt, quickCell (in.x, in.width, rows, 1, inset));
        place (q, quickCell (in.x, in.width, rows, 2, inset));
        // The narrow effect columns use an edge of 2 instead of 6, and the display adds 2 more on
        // each side.
        l.tiltDisplay = quickRect (in.x + 2.0f, rows.bottom + 2.0f, in.width - 4.0f, rows.rest - 4.0f);
    }

    {   // COMP: three rows, "Makeup" beside the gain caption, the curve below.
        const auto in = quickInnerOf (l, compSection, 6.0f);
        const auto rows = quickRowsOf (l, 3);
        const float hw = 0.5f * in.width, inset = 3.0f;
        place (threshold, quickCell (in.x, hw, rows, 0, inset));
        place (ratio, quickCell (in.x + hw, hw, rows, 0, inset));
        place (compAttack, quickCell (in.x, hw, rows, 1, inset));
        place (compRelease, quickCell (in.x + hw, hw, rows, 1, inset));

        // The cell is kept because the button is measured from it. At 60 wide, o is 38: the
        // caption ends at 20 and the button runs from 24 to 59.
        const auto gainCell = quickCell (in.x, hw, rows, 2, inset);
        const float o = extraOf (gainCell);
        place (compGain, gainCell, o);
        // This is the same height that controlBlock gives the caption row, so the button cannot
        // reach down into the knob.
        const float mc = quickCaptionRow (gainCell.getHeight());
        l.makeupButton = quickRect (gainCell.getRight() - o + 2.0f, gainCell.getY() + 2.0f, o - 3.0f, mc - 4.0f);

        place (compMix, quickCell (in.x + hw, hw, rows, 2, inset));
        l.compDisplay = quickRect (in.x + 28.0f, rows.bottom, in.width - 56.0f, rows.rest);
    }

    {   // LOFI: three rows, the bit-depth mode beside the Bit caption.
        const auto in = quickInnerOf (l, lofiSection, 6.0f);
        const auto rows = quickRowsOf (l, 3);
        const float hw = 0.5f * in.width, inset = 3.0f;
        place (sampleRate, quickCell (in.x, hw, rows, 0, inset));

        // Built like the gain cell of the compressor, but the button is two pixels taller, 33 for
        // a caption row of 35.
        const auto bitCell = quickCell (in.x + hw, hw, rows, 0, inset);
        const float o = extraOf (bitCell);
        place (bitDepth, bitCell, o);
        const float mc = quickCaptionRow (bitCell.getHeight());
        l.lofiTypeButton = quickRect (bitCell.getRight() - o + 2.0f, bitCell.getY() + 1.0f, o - 3.0f, mc - 2.0f);

        place (quality, quickCell (in.x, hw, rows, 1, inset));
        place (lofiMix, quickCell (in.x + hw, hw, rows, 1, inset));
        place (highPass, quickCell (in.x, hw, rows, 2, inset));
        place (lowPass, quickCell (in.x + hw, hw, rows, 2, inset));
        l.lofiDisplay = quickRect (in.x + 28.0f, rows.bottom, in.width - 56.0f, rows.rest);
    }

    {   // DRIVE: the mode selector, then one knob a row.
        const auto in = quickInnerOf (l, driveSection, 2.0f);
        const auto rows = quickRowsOf (l, 4);
        const float inset = 5.0f;
        // The selector takes the height of row 0 but sits a pixel higher, so it ends one pixel
        // above row 1, where the knobs begin.
        l.driveModeButton = quickRect (in.x + 4.0f, l.knobTop - 1.0f, in.width - 8.0f, rows.height[0]);
        place (drive, quickCell (in.x, in.width, rows, 1, inset));
        place (driveGain, quickCell (in.x, in.width, rows, 2, inset));
        place (driveMix, quickCell (in.x, in.width, rows, 3, inset));
    }

    return l;
}
