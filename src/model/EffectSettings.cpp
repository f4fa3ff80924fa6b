#include "model/EffectSettings.h"

void MeterQueue::push (float value) noexcept
{
    // The compressor stages push from the audio thread, which must never wait
    // for a display that is reading: a value that meets a read is dropped.
    const juce::SpinLock::ScopedTryLockType sl (lock);

    if (! sl.isLocked())
        return;

    if (count == capacity)
        count = 0;

    values[(size_t) count++] = value;
}

int MeterQueue::takeAll (float* destination, int maximum) noexcept
{
    const juce::SpinLock::ScopedLockType sl (lock);

    const int taken = juce::jmin (count, juce::jmax (0, maximum));
    std::copy (values.begin(), values.begin() + taken, destination);
    count = 0;
    return taken;
}

void MeterQueue::clear() noexcept
{
    const juce::SpinLock::ScopedTryLockType sl (lock);

    if (sl.isLocked())
        count = 0;
}

int MeterQueue::size() const noexcept
{
    const juce::SpinLock::ScopedLockType sl (lock);
    return count;
}

void SendFxSettings::clear() noexcept
{
    *this = SendFxSettings();
    delayFlagA = true;
    reverbFlagA = true;
}
