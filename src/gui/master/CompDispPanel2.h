#pragma once

#include "gui/master/CompMeterDisplay.h"

class MasterData;

// The compressor display of one step track, on the quick panel's compressor
// page: it polls that track compressor's meter queue and published reduction
// figure in the data model. The owner calls setThresholdAndRatio with its
// threshold and ratio knob values whenever one changes, and disables the
// display while the track's compressor is off.
class CompDispPanel2 : public CompMeterDisplay
{
public:
    // trackIndex 0..4 (held to that range).
    CompDispPanel2 (int trackIndex, MasterData& masterData);

    int getTrackIndex() const noexcept { return track; }

private:
    const int track;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CompDispPanel2)
};
