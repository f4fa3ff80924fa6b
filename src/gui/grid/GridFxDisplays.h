#pragma once

#include "gui/master/CompMeterDisplay.h"
#include "gui/master/LofiDispPanel2.h"
#include "gui/master/TiltEqDispPanel2.h"

class MasterData;

// The grid tracks' effect displays: the quick panel's displays with the grid
// mode's own proportions and colours (see each live class for the rest).

// The tilt EQ display with a finer curve that runs one step past its last
// point, a handle held inside the display, darker grid lines; a change of
// enablement only shows or hides the curve. A drag sets the tilt knobs of the
// grid's tilt section above it.
class TiltEqDispPanel : public TiltEqDispPanel2
{
public:
    TiltEqDispPanel() : TiltEqDispPanel2 (Style::grid()) {}
};

// The compressor display of one grid track (0..15): its meter queue and
// reduction figure in the track's record, and a dot a tenth of the inner width.
class CompDispPanel : public CompMeterDisplay
{
public:
    CompDispPanel (int gridTrack, MasterData& model);

    int getTrackIndex() const noexcept { return track; }

private:
    const int track;
};

// The lofi display on a darker grid.
class LofiDispPanel : public LofiDispPanel2
{
public:
    static constexpr juce::uint32 gridColour = 0xff383838;

    LofiDispPanel() : LofiDispPanel2 (juce::Colour (gridColour)) {}
};

// The lofi bit-depth mode as a column of the three buttons.
class LofiTypeButton : public LofiTypeButton2
{
public:
    LofiTypeButton() : LofiTypeButton2 (true) {}
};
