/*
 * Draws two layers for the block grid: a static background of shaded cells and a moving layer of
 * step lights. Both receive the cell rectangles from outside, shift them into their own
 * coordinates and turn them into paths. The light layer runs a slow timer that checks visibility,
 * and this starts or stops a faster one that fetches the playing steps and rebuilds the light
 * path.
 */
#include "gui/grid/GridBgPanel.h"

GridBgPanel::GridBgPanel()
{
    setInterceptsMouseClicks (false, false);
    addAndMakeVisible (group);
}

void GridBgPanel::paint (juce::Graphics& g)
{
    const auto background = palette->operator[] (0);

    if (! background.isTransparent())
        g.fillAll (background);
}

void GridBgPanel::setGrid (juce::Rectangle<float> area, const GridCellRows& rows)
{
    // Subtracting the area's position assumes this panel is placed at that position in its parent.
    const auto local = gridcells::translated (rows, -area.getPosition());
    juce::Path a, b;

    for (const auto& row : local)
        for (size_t j = 0; j < row.size(); ++j)
        {
            // Each cell shrinks by a pixel per side, so 10 x 20 becomes 8 x 18; cells under 2
            // pixels end at zero size, not negative. Index j counts from 0, so remainders 0 to 3
            // are the first four steps of each eight.
            const auto& c = row[j];
            const juce::Rectangle<float> inner (c.getX() + 1.0f, c.getY() + 1.0f, juce::jmax (c.getWidth() - 2.0f, 0.0f),
                                                juce::jmax (c.getHeight() - 2.0f, 0.0f));
            (j % 8 <= 3 ? a : b).addRectangle (inner);
        }

    group.setBounds (getLocalBounds());
    for (auto* shape : { &darkCells, &lightCells, &borders })
        group.removeChildComponent (shape);

    // The cell shades are fixed here, so a changed palette colour reaches them at the next
    // setGrid, whereas paint reads it each time.
    const auto base = palette->operator[] (0);
    darkCells.setPath (a);
    darkCells.setFill (base.brighter (0.05f));
    lightCells.setPath (b);
    lightCells.setFill (base.brighter (0.09f));

    juce::Path both (a);
    both.addPath (b);
    juce::Path stroked;
    // Converts the outlines into a shape that can itself be filled, which is why the border colour
    // is set as a fill.
    juce::PathStrokeType (0.5f, juce::PathStrokeType::curved, juce::PathStrokeType::butt).createStrokedPath (stroked, both);
    borders.setPath (stroked);
    borders.setFill (juce::Colour (0xff060606));

    // Later children are drawn on top, so the borders must be added last.
    for (auto* shape : { &darkCells, &lightCells, &borders })
        group.addAndMakeVisible (shape);
}

//==============================================================================
GridLedPanel::GridLedPanel (GridPlayPositions& p) : positions (p)
{
    setInterceptsMouseClicks (false, false);
    leds.setFill (juce::Colour (0x80e0e0e0));
    addAndMakeVisible (leds);
    startTimer (visibilityTimer, visibilityIntervalMs);
}

GridLedPanel::~GridLedPanel()
{
    stopTimer (pollTimer);
    stopTimer (visibilityTimer);
}

void GridLedPanel::setCells (juce::Point<float> origin, const GridCellRows& rows)
{
    cells = gridcells::translated (rows, -origin);
    leds.setBounds (getLocalBounds());
}

juce::Path GridLedPanel::ledPath (const std::array<int, GridPlayPositions::numTracks>& steps) const
{
    juce::Path path;

    for (size_t t = 0; t < steps.size(); ++t)
    {
        const auto& row = cells[t];
        // A negative step means no light for that track.
        if (steps[t] < 0 || row.empty())
            continue;

        // The limit is the row's own length: in a row of 16 cells, step 20 lights cell 15.
        const auto& c = row[(size_t) juce::jmin (steps[t], (int) row.size() - 1)];
        path.addRectangle (c.getX() + 1.0f, c.getY() + 1.0f, juce::jmax (c.getWidth() - 2.0f, 0.0f),
                           juce::jmax (c.getHeight() - 2.0f, 0.0f));
    }

    return path;
}

void GridLedPanel::timerCallback (int timerId)
{
    if (timerId == visibilityTimer)
    {
        if (isShowing())
        {
            // Starting a running timer would reset its count, so it is started only when stopped.
            if (! isTimerRunning (pollTimer))
                startTimer (pollTimer, pollIntervalMs);
        }
        else
        {
            stopTimer (pollTimer);
            // Clears the lights so that old steps do not reappear when the layer is shown again.
            leds.setPath (juce::Path());
        }
        return;
    }

    std::array<int, GridPlayPositions::numTracks> steps {};

    // Positions are not taken until the cells are complete, and when take returns false the
    // previous lights stay.
    if (timerId == pollTimer && gridcells::isComplete (cells) && positions.take (steps))
        leds.setPath (ledPath (steps));
}
