/*
 * Keeps a play position in samples and quarter notes and reports it as a play head. Play, stop and
 * tempo calls only leave requests; the audio side picks them up in prepare and at the end of
 * advance. Quarter notes are worked out from the start of the current tempo segment, so a new
 * segment has to begin whenever the tempo or sample rate changes or the position jumps.
 */
#include "standalone/StandaloneTransport.h"

#include <cmath>
#include <limits>

void StandaloneTransport::play() noexcept
{
    // A counter rather than a flag, so that Play during playback, or Stop and Play within one
    // block, still restarts from bar 1. Several presses within a block give one restart.
    startRequests.fetch_add (1, std::memory_order_relaxed);
    playRequested.store (true, std::memory_order_relaxed);
}

void StandaloneTransport::stop() noexcept
{
    playRequested.store (false, std::memory_order_relaxed);
}

void StandaloneTransport::setTempo (double bpm) noexcept
{
    // Infinity is dropped like NaN, not limited to the maximum; the last request stays in force.
    if (std::isfinite (bpm))
        requestedTempo.store (juce::jlimit (minimumTempo, maximumTempo, bpm), std::memory_order_relaxed);
}

StandaloneTransport::BarAndBeat StandaloneTransport::barAndBeatAt (double quarterNotes) noexcept
{
    // Written as a negated comparison so that NaN also lands on bar 1, beat 1 and never reaches
    // the integer cast.
    if (! (quarterNotes > 0.0))
        return { 1, 1 };

    // At 9.5 quarter notes, 9 whole beats have passed: 9 / 4 + 1 is bar 3 and 9 % 4 + 1 is beat 2.
    const auto beats = (juce::int64) std::floor (quarterNotes);
    return { (int) juce::jmin ((juce::int64) std::numeric_limits<int>::max(), beats / beatsPerBar + 1),
             (int) (beats % beatsPerBar) + 1 };
}

//==============================================================================
void StandaloneTransport::prepare (double newSampleRate) noexcept
{
    if (newSampleRate > 0.0 && std::isfinite (newSampleRate))
        sampleRate.store (newSampleRate, std::memory_order_relaxed);

    // Fixes the quarter notes reached so far before samples are counted at the new rate; otherwise
    // the whole segment would be rescaled.
    startTempoSegment();
    takeRequests();
}

void StandaloneTransport::advance (int numSamples) noexcept
{
    if (playing.load (std::memory_order_relaxed) && numSamples > 0)
    {
        const auto samples = samplePosition.load (std::memory_order_relaxed) + numSamples;
        samplePosition.store (samples, std::memory_order_relaxed);

        // At 120 BPM and 48000 Hz this is 1/24000, so a block of 480 samples adds 0.02 quarter
        // notes.
        const auto beatsPerSample = tempo.load (std::memory_order_relaxed) / 60.0 / sampleRate.load (std::memory_order_relaxed);
        ppqPosition.store (segmentStartPpq + (double) (samples - segmentStartSample) * beatsPerSample,
                           std::memory_order_relaxed);
    }

    // Taken after the move, so the finished block counts with the tempo and play state it was
    // rendered with. This also runs while stopped, or Play would never be noticed.
    takeRequests();
}

void StandaloneTransport::takeRequests() noexcept
{
    const auto starts = startRequests.load (std::memory_order_relaxed);
    if (starts != startsTaken)
    {
        startsTaken = starts;
        samplePosition.store (0, std::memory_order_relaxed);
        ppqPosition.store (0.0, std::memory_order_relaxed);
        // Must follow the two resets, because the segment starts from the stored position.
        startTempoSegment();
    }

    playing.store (playRequested.load (std::memory_order_relaxed), std::memory_order_relaxed);

    const auto newTempo = requestedTempo.load (std::memory_order_relaxed);
    if (newTempo != tempo.load (std::memory_order_relaxed))
    {
        // The beats counted so far stay; the new tempo counts from here.
        startTempoSegment();
        tempo.store (newTempo, std::memory_order_relaxed);
    }
}

void StandaloneTransport::startTempoSegment() noexcept
{
    segmentStartSample = samplePosition.load (std::memory_order_relaxed);
    segmentStartPpq = ppqPosition.load (std::memory_order_relaxed);
}

juce::Optional<juce::AudioPlayHead::PositionInfo> StandaloneTransport::getPosition() const
{
    const auto samples = samplePosition.load (std::memory_order_relaxed);
    const auto ppq = ppqPosition.load (std::memory_order_relaxed);
    // At 9.5 quarter notes the bar started at 8.
    const auto barStart = std::floor (ppq / beatsPerBar) * beatsPerBar;

    PositionInfo info;
    info.setIsPlaying (playing.load (std::memory_order_relaxed));
    info.setBpm (tempo.load (std::memory_order_relaxed));
    info.setTimeSignature (TimeSignature { beatsPerBar, 4 });
    info.setTimeInSamples (samples);
    info.setTimeInSeconds ((double) samples / sampleRate.load (std::memory_order_relaxed));
    info.setPpqPosition (ppq);
    info.setPpqPositionOfLastBarStart (barStart);
    // Counted from 0, unlike barAndBeatAt: a bar start of 8 gives 2 here and bar 3 there.
    info.setBarCount ((juce::int64) barStart / beatsPerBar);
    return info;
}

//==============================================================================
void StandaloneTransport::audioDeviceIOCallbackWithContext (const float* const*, int, float* const* outputChannelData,
                                                            int numOutputChannels, int numSamples,
                                                            const juce::AudioIODeviceCallbackContext&)
{
    // A channel pointer may be null for an inactive output, so each is checked before clearing.
    for (int channel = 0; channel < numOutputChannels; ++channel)
        if (outputChannelData[channel] != nullptr)
            juce::FloatVectorOperations::clear (outputChannelData[channel], numSamples);

    advance (numSamples);
}

void StandaloneTransport::audioDeviceAboutToStart (juce::AudioIODevice* device)
{
    if (device != nullptr)
        prepare (device->getCurrentSampleRate());
}
