#pragma once

#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

// The Standalone's own transport: it tells the processor what a host's play
// head tells it (playing, the position in samples and quarter notes, the
// tempo, 4/4 and where the bar started), so the step clock runs without a
// host.
//
// The window asks for Play, Stop and a tempo; the audio thread takes those
// requests at the end of a block, so that every block is reported as it was
// rendered and a change shows from the next block on. Requests and the
// position cross threads as relaxed atomics: the audio thread never waits.
//
// The transport is registered with the Standalone's device manager after the
// holder, whose player renders the processor: the device manager calls the
// callback registered first before the others, so the processor reads the
// position of the block it renders and the transport then moves on by that
// block. (The holder would split a device block longer than the device
// announced and render both parts from one position; desktop devices never
// send one.)
class StandaloneTransport : public juce::AudioPlayHead,
                            public juce::AudioIODeviceCallback
{
public:
    static constexpr double minimumTempo = 20.0, maximumTempo = 300.0, defaultTempo = 120.0;
    static constexpr int beatsPerBar = 4;

    //==============================================================================
    // Message thread.

    // Play starts from bar 1; Stop keeps the position where it stopped.
    void play() noexcept;
    void stop() noexcept;
    bool isPlayRequested() const noexcept { return playRequested.load (std::memory_order_relaxed); }

    // Limited to 20..300 BPM; a value that is not a number is ignored.
    void setTempo (double bpm) noexcept;
    double getRequestedTempo() const noexcept { return requestedTempo.load (std::memory_order_relaxed); }

    // Bars and beats counted from 1, as a host's counter shows them.
    struct BarAndBeat
    {
        int bar, beat;
        bool operator== (const BarAndBeat& other) const noexcept { return bar == other.bar && beat == other.beat; }
    };
    static BarAndBeat barAndBeatAt (double quarterNotes) noexcept;
    BarAndBeat getBarAndBeat() const noexcept { return barAndBeatAt (ppqPosition.load (std::memory_order_relaxed)); }

    //==============================================================================
    // Audio thread, or while no audio runs.

    // Takes the device's sample rate and the requests waiting, so that a
    // transport asked to play before the audio starts plays from its first
    // block.
    void prepare (double newSampleRate) noexcept;

    // After a block of numSamples was rendered: moves the position on while
    // playing, then takes the requests for the next block.
    void advance (int numSamples) noexcept;

    juce::Optional<PositionInfo> getPosition() const override;

    //==============================================================================
    // The device callback: the output it is handed is summed into the
    // device's, so it stays silent.
    void audioDeviceIOCallbackWithContext (const float* const* inputChannelData, int numInputChannels,
                                           float* const* outputChannelData, int numOutputChannels, int numSamples,
                                           const juce::AudioIODeviceCallbackContext& context) override;
    void audioDeviceAboutToStart (juce::AudioIODevice* device) override;
    void audioDeviceStopped() override {}

private:
    void takeRequests() noexcept;
    void startTempoSegment() noexcept;

    // Written by the message thread.
    std::atomic<bool> playRequested { false };
    std::atomic<juce::uint32> startRequests { 0 };
    std::atomic<double> requestedTempo { defaultTempo };

    // Written by the audio thread only; the window reads the position.
    std::atomic<bool> playing { false };
    std::atomic<double> tempo { defaultTempo };
    std::atomic<double> sampleRate { 44100.0 };
    std::atomic<juce::int64> samplePosition { 0 };
    std::atomic<double> ppqPosition { 0.0 };

    // Audio thread: the quarter notes count from the last change of tempo or
    // rate, so that they never drift from the samples.
    juce::uint32 startsTaken = 0;
    juce::int64 segmentStartSample = 0;
    double segmentStartPpq = 0.0;
};
