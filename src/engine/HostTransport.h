#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// What the engine takes from the host's play head for one block. A missing
// play head, a missing or non-finite position and a host that is not playing
// all read as stopped; a missing or unusable tempo keeps the last one; loop
// points count only when both are there, finite and in order.
struct HostTransport
{
    bool playing = false;
    double position = 0.0;            // quarter notes
    bool hasTempo = false;
    double tempo = 0.0;               // finite and above 0 when hasTempo
    bool looping = false;             // the host loops and gave usable loop points
    double loopStart = 0.0, loopEnd = 0.0;

    static HostTransport read (const juce::Optional<juce::AudioPlayHead::PositionInfo>& info) noexcept;
};

// The start gate of hosts that start their transport a little before the
// beat: the sequencer starts only on a block that begins just after a whole
// beat (within 0.09 beat on the first block after a stop, within 0.1 beat on
// later ones). Once started it stays open until the transport stops.
struct StartGate
{
    bool waitingForStart = true;
    bool started = false;

    // Whether a block that starts at `position` may run, and the gate's state
    // after it.
    struct Result;
    Result evaluate (double position) const noexcept;
};

struct StartGate::Result
{
    bool runs;
    StartGate next;
};
