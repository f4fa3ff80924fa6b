#pragma once

#include <juce_events/juce_events.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <ostream>

namespace testhelpers
{
// Lets the message loop run (timers, async updates) until the condition holds
// or the time runs out; returns the condition's last value.
inline bool runMessageLoopUntil (const std::function<bool()>& condition, int timeoutMs)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;

    while (! condition())
    {
        if (juce::Time::getMillisecondCounter() >= end)
            return condition();

        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
    }

    return true;
}

// Bound controls hear a tree change through an asynchronous message; this
// waits until every message posted before it was delivered.
inline void deliverPendingMessages()
{
    bool delivered = false;
    juce::MessageManager::callAsync ([&delivered] { delivered = true; });
    runMessageLoopUntil ([&delivered] { return delivered; }, 5000);
}

// The same for a chain of `links` messages, each posted while the one before
// it was delivered: one delivery per link.
inline void deliverPendingMessages (int links)
{
    for (int i = 0; i < links; ++i)
        deliverPendingMessages();
}

// Lets every timer started before this call with an interval of at most
// `intervalMs` fire, and every message posted before it arrive. The framework
// counts all timers down together and fires the due ones in the order they
// fall due, so a timer started now with that interval fires after all of
// them; a fixed wait would not be enough on a busy machine. False when it has
// not fired within five seconds more.
inline bool runUntilEarlierTimersFired (int intervalMs)
{
    auto fired = std::make_shared<bool> (false);
    juce::Timer::callAfterDelay (intervalMs, [fired] { *fired = true; });
    return runMessageLoopUntil ([fired] { return *fired; }, intervalMs + 5000);
}

// Sets a variable of this process's environment, or removes it when the
// value is empty.
inline void setEnvironmentVariable (const char* name, const juce::String& value)
{
   #if JUCE_WINDOWS
    _putenv_s (name, value.toRawUTF8());   // an empty value removes it
   #else
    if (value.isEmpty())
        unsetenv (name);
    else
        setenv (name, value.toRawUTF8(), 1);
   #endif
}

// The variable that moves the framework's temporary folder.
inline const char* temporaryFolderVariable()
{
   #if JUCE_WINDOWS
    return "TMP";
   #else
    return "TMPDIR";
   #endif
}

inline void runMessageLoopFor (int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}
} // namespace testhelpers

namespace juce
{
// Lets test failures show the texts of a StringArray rather than its bytes.
inline void PrintTo (const StringArray& texts, std::ostream* out)
{
    *out << "{ \"" << texts.joinIntoString ("\", \"") << "\" }";
}
} // namespace juce
