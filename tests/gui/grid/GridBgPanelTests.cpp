/*
 * Checks the grid's background by rendering it and sampling pixels, and the LED panel by asking
 * the path it builds which points lie inside. Both panels get cells cut from a grid placed at (40,
 * 30) and are then read from (0, 0), so the shift to local coordinates is covered too.
 */
#include "gui/grid/GridBgPanel.h"

#include "gui/GuiTestHelpers.h"
#include "gui/grid/GridTestHelpers.h"

TEST (GridBackground, StepGroupsOfFourAlternateInShade)
{
    GridBgPanel background;
    background.setBounds (40, 30, 320, 160);
    background.setGrid ({ 40.0f, 30.0f, 320.0f, 160.0f }, gridcells::cellsOf ({ 40.0f, 30.0f, 320.0f, 160.0f }));

    const auto image = guitest::renderComponent (background);
    // Samples a cell's centre: 320 / 32 and 160 / 16 make cells of 10 by 10, so row 3, cell 3 is
    // read at (35, 35).
    const auto at = [&] (int row, int cell) { return image.getPixelAt (cell * 10 + 5, row * 10 + 5); };

    EXPECT_NE (at (0, 0), at (0, 4)) << "steps 1-4 and 5-8 differ";
    EXPECT_EQ (at (0, 0), at (0, 8));
    EXPECT_EQ (at (0, 4), at (15, 28));
    EXPECT_EQ (at (3, 3), at (12, 27));
    EXPECT_NE (image.getPixelAt (10, 5), at (0, 0)) << "a dark border between cells";
}

TEST (GridLeds, EachTracksStepLightsItsCell)
{
    GridPlayPositions positions;
    GridLedPanel leds (positions);
    leds.setSize (320, 160);
    leds.setCells ({ 40.0f, 30.0f }, gridcells::cellsOf ({ 40.0f, 30.0f, 320.0f, 160.0f }));

    std::array<int, 16> steps;
    steps.fill (-1);
    steps[0] = 0;
    steps[15] = 40;   // past the row: its last cell

    const auto path = leds.ledPath (steps);
    EXPECT_TRUE (path.contains (5.0f, 5.0f));
    EXPECT_TRUE (path.contains (315.0f, 155.0f));
    EXPECT_FALSE (path.contains (15.0f, 5.0f));
    // A lit cell is inset by 1 on each side, so the path runs from 1 to 320 - 1 across and to 160
    // - 1 down.
    EXPECT_EQ (path.getBounds(), juce::Rectangle<float> (1.0f, 1.0f, 318.0f, 158.0f));

    // The poll takes a published change once.
    positions.publish (3, 2);
    positions.markChanged();
    leds.timerCallback (GridLedPanel::pollTimer);
    // Track 3 on step 2 lights the cell centred on (2 * 10 + 5, 3 * 10 + 5).
    EXPECT_TRUE (leds.getLeds().getPath().contains (25.0f, 35.0f));
    std::array<int, 16> again {};
    EXPECT_FALSE (positions.take (again));
}
