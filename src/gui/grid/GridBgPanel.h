#pragma once

#include "gui/grid/GridCellRows.h"
#include "gui/widgets/KelGuiBase.h"
#include "model/GridPlayPositions.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The block grid's background: the cells of steps 1-4, 9-12, 17-20 and
// 25-28 in one shade, the others in a brighter one, with thin dark borders.
class GridBgPanel : public KelGuiBase
{
public:
    GridBgPanel();

    void paint (juce::Graphics&) override;

    // The cells in the parent's coordinates, and the area they lie in.
    void setGrid (juce::Rectangle<float> area, const GridCellRows& rows);

private:
    juce::DrawableComposite group;
    juce::DrawablePath darkCells, lightCells, borders;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GridBgPanel)
};

// The step lights over the block grid: each grid track's playing step, read
// from the grid playback's position record every 45 ms while the layer shows.
// It takes no mouse input, so the block grid below it receives every click.
class GridLedPanel : public KelGuiBase,
                     public juce::MultiTimer
{
public:
    enum TimerId { pollTimer = 0, visibilityTimer = 1 };
    static constexpr int pollIntervalMs = 45;
    static constexpr int visibilityIntervalMs = 200;

    explicit GridLedPanel (GridPlayPositions& positions);
    ~GridLedPanel() override;

    void setCells (juce::Point<float> origin, const GridCellRows& rows);

    // The lights for the sixteen tracks' steps: each step's cell of the
    // track's row (a step past 31 lights cell 31), less a pixel all round.
    juce::Path ledPath (const std::array<int, GridPlayPositions::numTracks>& steps) const;

    const juce::DrawablePath& getLeds() const noexcept { return leds; }

    void timerCallback (int timerId) override;

private:
    GridPlayPositions& positions;
    GridCellRows cells;
    juce::DrawablePath leds;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GridLedPanel)
};
