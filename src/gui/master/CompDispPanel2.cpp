/*
 * Binds the shared compressor display to one track's meter queue and reduction figure.
 */
#include "gui/master/CompDispPanel2.h"

#include "model/MasterData.h"

namespace
{
// Called for each array index as well, because the base is constructed before track.
int compDisplayTrack (int trackIndex)
{
    return juce::jlimit (0, ModelLimits::numTracks - 1, trackIndex);
}
} // namespace

CompDispPanel2::CompDispPanel2 (int trackIndex, MasterData& md)
    : CompMeterDisplay (md.stepMode.trackMeterQueues[(size_t) compDisplayTrack (trackIndex)],
                        md.stepMode.trackGainReduction[(size_t) compDisplayTrack (trackIndex)],
                        CompDisplayStyle::track()),
      track (compDisplayTrack (trackIndex))
{
}
