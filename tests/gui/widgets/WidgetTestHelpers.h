#pragma once

// Synthetic mouse input and timer stepping for the widget tests: events are
// built by hand and handed to the component's handlers, and animation timers
// are stepped by calling their callbacks, so nothing depends on real time.

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

namespace widgettest
{
inline const juce::ModifierKeys left { juce::ModifierKeys::leftButtonModifier };
inline const juce::ModifierKeys right { juce::ModifierKeys::rightButtonModifier };
inline const juce::ModifierKeys none {};

// An event on `c` at `position` (in c's coordinates).
inline juce::MouseEvent mouseAt (juce::Component& c, juce::Point<float> position, juce::ModifierKeys mods = left,
                                 int clicks = 1, bool wasDragged = false,
                                 juce::Point<float> downPosition = { -1.0f, -1.0f })
{
    const auto now = juce::Time::getCurrentTime();
    const auto down = downPosition.x < 0.0f ? position : downPosition;
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position, mods,
                             juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f,
                             &c, &c, now, down, now, clicks, wasDragged);
}

inline juce::MouseEvent mouseAt (juce::Component& c, float x, float y, juce::ModifierKeys mods = left)
{
    return mouseAt (c, { x, y }, mods);
}

// Steps a timer by its callback until it stops (at most `limit` ticks) and
// returns what `read` gave after each tick that left the timer running or
// stopped it; the count of ticks is the vector's size.
inline std::vector<double> stepUntilStopped (juce::Timer& timer, const std::function<double()>& read, int limit = 30)
{
    std::vector<double> values;

    for (int i = 0; i < limit && timer.isTimerRunning(); ++i)
    {
        timer.timerCallback();
        values.push_back (read());
    }

    return values;
}

inline double fadeOf (const juce::Component& c)
{
    return (double) c.getProperties()["fade"];
}

// Counts the property writes that reach a tree's listeners.
struct WriteCounter : juce::ValueTree::Listener
{
    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override { ++writes; }
    int writes = 0;
};

} // namespace widgettest
