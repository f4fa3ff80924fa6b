/*
 * Binds a compressor display to one grid track's meter queue and gain reduction, clamping the
 * track number first so both lookups stay in range.
 */
#include "gui/grid/GridFxDisplays.h"

#include "model/MasterData.h"

namespace
{
int gridCompTrack (int t)
{
    return juce::jlimit (0, ModelLimits::numGridTracks - 1, t);
}
} // namespace

CompDispPanel::CompDispPanel (int t, MasterData& md)
    : CompMeterDisplay (md.gridTracks[(size_t) gridCompTrack (t)].compMeterQueue,
                        md.gridTracks[(size_t) gridCompTrack (t)].compGainReduction, CompDisplayStyle::gridTrack()),
      track (gridCompTrack (t))
{
}
