/*
 * Checks the row of sixteen step numbers on its own, by resizing it inside the fixture's panel and
 * reading back its cells. The first test covers how a width is shared among the cells, including
 * widths too small or too large. The second covers what a full-size cell draws.
 */
#include "gui/step/StepTestHelpers.h"

using namespace steptest;

namespace
{
using StepNumbers = StepPanelFixture;
} // namespace

TEST_F (StepNumbers, SixteenColumnsOfFiftyEightPixels)
{
    auto& row = panel.ledPanel;

    struct Case { int width; std::vector<int> widths; };
    // Cells take 58 px each from the left until the width runs out. At 100 the first gets 58, the
    // second the remaining 42, and the others nothing. At 1000 the last 72 px stay unused.
    const Case cases[] = {
        { 928, std::vector<int> (16, 58) },
        { 100, { 58, 42, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 } },
        { 0, std::vector<int> (16, 0) },
        { 1000, std::vector<int> (16, 58) },
    };

    for (const auto& c : cases)
    {
        row.setSize (c.width, 24);
        int x = 0;

        for (int i = 0; i < 16; ++i)
        {
            const auto& cell = row.getCell (i);
            // The position counts for empty cells too: at width 100, cells 2 to 15 must all sit at
            // x 100 with the full height.
            EXPECT_EQ (cell.getBounds(), juce::Rectangle<int> (x, 0, c.widths[(size_t) i], 24)) << c.width << ", cell " << i;
            x += c.widths[(size_t) i];
        }
    }
}

TEST_F (StepNumbers, EachCellShowsItsStepNumberInsideItsFrame)
{
    auto& row = panel.ledPanel;
    row.setSize (928, 24);

    for (int i : { 0, 8, 15 })
    {
        auto& cell = row.getCell (i);
        EXPECT_EQ (cell.index, i);
        // The frame is the 58 x 24 cell drawn in by 1 px on each side.
        EXPECT_EQ (cell.background.getPath().getBounds(), juce::Rectangle<float> (1.0f, 1.0f, 56.0f, 22.0f));

        const auto number = cell.number.getPath().getBounds();
        EXPECT_FALSE (number.isEmpty()) << i;
        EXPECT_TRUE (juce::Rectangle<float> (1.0f, 1.0f, 56.0f, 22.0f).expanded (0.5f).contains (number)) << i << " " << number.toString();
        // 29 is half of 58. One pixel of play is allowed because a digit's outline need not be
        // centred within its own advance width.
        EXPECT_NEAR (number.getCentreX(), 29.0f, 1.0f) << i;
    }

    // Two digits take more room than one.
    EXPECT_GT (row.getCell (15).number.getPath().getBounds().getWidth(),
               row.getCell (0).number.getPath().getBounds().getWidth());
}
