/*
 * Reads the host's play head into a plain snapshot and decides whether a block at a given beat
 * position may run. read fills a field only once its value proves usable; evaluate changes nothing
 * itself, so the caller must store the returned state.
 */
#include "engine/HostTransport.h"

#include <cmath>

HostTransport HostTransport::read (const juce::Optional<juce::AudioPlayHead::PositionInfo>& info) noexcept
{
    HostTransport t;

    if (! info.hasValue() || ! info->getIsPlaying())
        return t;

    const auto ppq = info->getPpqPosition();
    if (! ppq.hasValue() || ! std::isfinite (*ppq))
        return t;

    t.playing = true;
    t.position = *ppq;

    if (const auto bpm = info->getBpm(); bpm.hasValue() && std::isfinite (*bpm) && *bpm > 0.0)
    {
        t.hasTempo = true;
        t.tempo = *bpm;
    }

    if (info->getIsLooping())
    {
        if (const auto loop = info->getLoopPoints(); loop.hasValue())
        {
            if (std::isfinite (loop->ppqStart) && std::isfinite (loop->ppqEnd) && loop->ppqStart <= loop->ppqEnd)
            {
                t.looping = true;
                t.loopStart = loop->ppqStart;
                t.loopEnd = loop->ppqEnd;
            }
        }
    }

    return t;
}

StartGate::Result StartGate::evaluate (double position) const noexcept
{
    // Rounding down also suits negative positions: -0.05 counts as 0.95 into its beat.
    const double intoBeat = position - std::floor (position);
    Result r { false, *this };

    if (waitingForStart)
    {
        r.next.waitingForStart = false;
        r.next.started = false;

        // A first block at 4.095 is refused, but a later one at that offset passes the wider limit
        // below.
        if (intoBeat < 0.09)
        {
            r.runs = true;
            r.next.started = true;
        }

        return r;
    }

    if (started || intoBeat < (double) 0.1f)
    {
        r.runs = true;
        r.next.started = true;
    }

    return r;
}
