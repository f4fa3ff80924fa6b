/*
 * Passes samples from the message thread to the audio thread without locks. A published sample
 * waits in `pending` until takeOver makes it live and parks the old one in `retired`, where
 * releaseRetired frees it. The audio thread therefore only swaps pointers.
 */
#include "core/UnitSampleStorage.h"

namespace
{
constexpr size_t channelAlignment = 16;

constexpr size_t alignUp (size_t bytes) noexcept
{
    // Rounds up to a multiple of 16, which must be a power of two for the mask: 20 gives 35 & ~15
    // = 32, and 32 stays 32.
    return (bytes + channelAlignment - 1) & ~(channelAlignment - 1);
}
} // namespace

std::unique_ptr<UnitSample> UnitSample::allocate (int numSamples, double sampleRate)
{
    if (numSamples < 0)
        return {};

    const size_t channelBytes = alignUp ((size_t) numSamples * sizeof (float));
    // The extra 16 bytes leave room to move the base up to an aligned address.
    const size_t totalBytes = channelBytes * numChannels + channelAlignment;

    std::unique_ptr<UnitSample> sample (new UnitSample());
    sample->memory.allocate (totalBytes, true);

    if (sample->memory.get() == nullptr)
        return {};

    auto* base = reinterpret_cast<char*> (alignUp (reinterpret_cast<size_t> (sample->memory.get())));

    for (size_t channel = 0; channel < numChannels; ++channel)
        sample->channels[channel] = reinterpret_cast<float*> (base + channel * channelBytes);

    sample->numSamples = numSamples;
    sample->sampleRate = sampleRate;
    return sample;
}

juce::dsp::AudioBlock<float> UnitSample::getBlock() const noexcept
{
    return { channels.data(), (size_t) numChannels, (size_t) numSamples };
}

//==============================================================================
UnitSampleSlot::~UnitSampleSlot()
{
    delete pending.exchange (nullptr);
    delete retired.exchange (nullptr);
    delete liveSample;
}

void UnitSampleSlot::initialise (std::unique_ptr<UnitSample> sample)
{
    // Frees the live sample at once, so the audio thread must not be using this slot.
    delete liveSample;
    liveSample = sample.release();
    newestSample = liveSample;
}

void UnitSampleSlot::publish (std::unique_ptr<UnitSample> sample)
{
    newestSample = sample.get();

    // Whatever comes back was never taken by the audio thread.
    delete pending.exchange (sample.release(), std::memory_order_acq_rel);
}

void UnitSampleSlot::releaseRetired()
{
    delete retired.exchange (nullptr, std::memory_order_acq_rel);
}

const UnitSample* UnitSampleSlot::takeOver() noexcept
{
    // A full `retired` postpones the swap: overwriting it would leak that sample, so the new one
    // stays in `pending` for a later call.
    if (pending.load (std::memory_order_acquire) == nullptr
        || retired.load (std::memory_order_acquire) != nullptr)
        return nullptr;

    // Only this thread empties `pending`, so the exchange returns a sample.
    auto* incoming = pending.exchange (nullptr, std::memory_order_acq_rel);
    retired.store (liveSample, std::memory_order_release);
    liveSample = incoming;
    return incoming;
}
