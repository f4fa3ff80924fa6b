/*
 * Passes restores and saves between threads using ticket numbers under one mutex. A waiting call
 * raises its queued counter and sleeps on the shared condition variable until the matching done
 * counter reaches its ticket, which happens only in serve. The callbacks run outside the lock, so
 * other threads can queue work meanwhile.
 */
#include "core/HostStateExchange.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <chrono>

bool HostStateExchange::handOverRestore (std::unique_ptr<juce::XmlElement> state, int timeoutMs)
{
    std::unique_lock<std::mutex> lock (mutex);

    pendingRestore = std::move (state);
    // If tickets 1 and 2 are queued before serve runs, the second state replaces the first;
    // applying it sets restoresApplied to 2, which releases both waiters.
    const auto ticket = ++restoresQueued;
    restoreWaiting = true;

    return progress.wait_for (lock, std::chrono::milliseconds (timeoutMs),
                              [&] { return restoresApplied >= ticket; });
}

bool HostStateExchange::requestSave (juce::MemoryBlock& destination, int timeoutMs)
{
    std::unique_lock<std::mutex> lock (mutex);

    const auto ticket = ++savesRequested;
    const bool served = progress.wait_for (lock, std::chrono::milliseconds (timeoutMs),
                                           [&] { return savesServed >= ticket; });

    // The wait returns with the lock held again, so serve cannot take or swap either state while
    // it is copied.
    if (! served && pendingRestore != nullptr)
        juce::AudioProcessor::copyXmlToBinary (*pendingRestore, destination);
    else
        destination = newestKnownState;

    return served;
}

void HostStateExchange::serve (const std::function<void (const juce::XmlElement&)>& restore,
                               const std::function<void (juce::MemoryBlock&)>& save)
{
    std::unique_ptr<juce::XmlElement> restoreNow;
    juce::uint64 restoreTicket = 0, saveTicket = 0;
    {
        const std::lock_guard<std::mutex> lock (mutex);
        restoreNow = std::move (pendingRestore);
        restoreTicket = restoresQueued;
        saveTicket = savesRequested;
    }

    if (restoreNow != nullptr)
    {
        restore (*restoreNow);

        // Until the next save, the restored state is the best fallback.
        juce::MemoryBlock restored;
        juce::AudioProcessor::copyXmlToBinary (*restoreNow, restored);

        const std::lock_guard<std::mutex> lock (mutex);
        newestKnownState.swapWith (restored);
        restoresApplied = restoreTicket;
        // A restore queued while the callback ran has a higher ticket, so the flag stays true
        // until a later serve applies it.
        restoreWaiting = restoresApplied < restoresQueued;
        progress.notify_all();
    }

    if (saveTicket == savesServed)
        return;

    // One save answers every request made before it started.
    juce::MemoryBlock blob;
    save (blob);

    const std::lock_guard<std::mutex> lock (mutex);
    newestKnownState.swapWith (blob);
    savesServed = saveTicket;
    progress.notify_all();
}

void HostStateExchange::rememberSave (const juce::MemoryBlock& blob)
{
    juce::MemoryBlock copy (blob);

    const std::lock_guard<std::mutex> lock (mutex);
    newestKnownState.swapWith (copy);
}
