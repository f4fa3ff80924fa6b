#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

// Lets the host save and restore the state from any thread while only the
// message thread touches the state tree: a call from another thread hands its
// work to the message thread and waits for it, up to a limit, so a message
// thread that is itself waiting for the host can never hang the host.
class HostStateExchange
{
public:
    // Host thread: queues a restore for the message thread (replacing one it
    // has not applied yet) and waits until it, or a later one, is applied.
    // Returns false when the wait timed out; the restore is applied later.
    bool handOverRestore (std::unique_ptr<juce::XmlElement> state, int timeoutMs);

    // Host thread: asks the message thread for a save and waits for it. When
    // the wait times out, the newest state known is served instead (a restore
    // still waiting, else the last state saved or restored there) and the
    // result is false.
    bool requestSave (juce::MemoryBlock& destination, int timeoutMs);

    // Message thread: applies a restore that waits, then answers the save
    // requests with one save.
    void serve (const std::function<void (const juce::XmlElement&)>& restore,
                const std::function<void (juce::MemoryBlock&)>& save);

    // Message thread: a save made there directly, the fallback for a request
    // that times out later.
    void rememberSave (const juce::MemoryBlock& blob);

    // Any thread, without a lock: a handed-over restore is not applied yet.
    bool hasRestoreWaiting() const noexcept { return restoreWaiting.load(); }

private:
    std::mutex mutex;
    std::condition_variable progress;
    std::atomic<bool> restoreWaiting { false };

    std::unique_ptr<juce::XmlElement> pendingRestore;
    juce::uint64 restoresQueued = 0, restoresApplied = 0;
    juce::uint64 savesRequested = 0, savesServed = 0;
    juce::MemoryBlock newestKnownState;
};
