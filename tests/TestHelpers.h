#pragma once

#include <juce_events/juce_events.h>

#include <functional>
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
