#pragma once

#include <juce_dsp/juce_dsp.h>

#include <array>
#include <atomic>
#include <memory>

// One decoded sample: two channels of 32-bit floats in storage of its own,
// each channel starting on a 16-byte boundary for vector reads. Once handed
// to a UnitSampleSlot it is never written again, so the message thread and
// the audio thread may read it at the same time.
class UnitSample
{
public:
    static constexpr int numChannels = 2;

    // A cleared sample of `numSamples` (0 or more) at `sampleRate`, or nullptr
    // when the memory cannot be had.
    static std::unique_ptr<UnitSample> allocate (int numSamples, double sampleRate);

    juce::dsp::AudioBlock<float> getBlock() const noexcept;
    float* getChannel (int channel) noexcept { return channels[(size_t) channel]; }
    const float* getChannel (int channel) const noexcept { return channels[(size_t) channel]; }
    int getNumSamples() const noexcept { return numSamples; }
    double getSampleRate() const noexcept { return sampleRate; }

private:
    UnitSample() = default;

    juce::HeapBlock<char> memory;
    std::array<float*, numChannels> channels {};
    int numSamples = 0;
    double sampleRate = 0.0;

    JUCE_DECLARE_NON_COPYABLE (UnitSample)
};

//==============================================================================
// Hands samples from the message thread to the audio thread and back for
// freeing, without a lock and without the audio thread ever allocating or
// freeing.
//
// The message thread publishes; a publication the audio thread has not taken
// yet is simply replaced (and freed), so at most one load waits per slot. The
// audio thread takes the waiting sample at a block boundary and retires the
// one it played until then; the message thread frees retired samples. While a
// retired sample waits to be freed the audio thread takes nothing new, so it
// never has to hold two.
class UnitSampleSlot
{
public:
    UnitSampleSlot() = default;
    ~UnitSampleSlot();

    // Before any other thread uses the slot: the sample both sides start with.
    void initialise (std::unique_ptr<UnitSample> sample);

    // Message thread.
    void publish (std::unique_ptr<UnitSample> sample);
    const UnitSample* newest() const noexcept { return newestSample; }
    void releaseRetired();

    // Any thread.
    bool isPending() const noexcept { return pending.load (std::memory_order_acquire) != nullptr; }

    // Audio thread: makes the waiting sample live and returns it, or returns
    // nullptr when nothing waits or the last retired sample is not freed yet.
    const UnitSample* takeOver() noexcept;
    const UnitSample* live() const noexcept { return liveSample; }

private:
    std::atomic<UnitSample*> pending { nullptr };
    std::atomic<UnitSample*> retired { nullptr };
    UnitSample* liveSample = nullptr;     // owned; audio thread
    const UnitSample* newestSample = nullptr;   // not owned; message thread

    JUCE_DECLARE_NON_COPYABLE (UnitSampleSlot)
};
