#pragma once

#include <juce_core/juce_core.h>

// A text that one thread replaces while another reads it (paths handed between
// the host's state thread, the message thread and the loaders). Copying a
// juce::String only bumps a reference count, so the lock is held for a few
// instructions and never around an allocation.
class SharedText
{
public:
    SharedText() = default;
    explicit SharedText (juce::String initial) : text (std::move (initial)) {}

    juce::String get() const
    {
        const juce::SpinLock::ScopedLockType lock (mutex);
        return text;
    }

    void set (juce::String newText)
    {
        {
            const juce::SpinLock::ScopedLockType lock (mutex);
            std::swap (text, newText);
        }
        // the old text is released here, outside the lock
    }

private:
    mutable juce::SpinLock mutex;
    juce::String text;

    JUCE_DECLARE_NON_COPYABLE (SharedText)
};
