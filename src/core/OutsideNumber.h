#pragma once

#include <juce_core/juce_core.h>

#include <cmath>

// Numbers from outside the program (a state, a preset, the settings file, a
// host parameter or its text, MIDI) become integer indices and counts here.
// Converting a floating-point value that an int cannot hold is undefined, and
// so is the framework's reading of "-2147483648" as text: the value is read
// and clamped in double precision first, and only then converted.
namespace OutsideNumber
{
    // `value` limited to lowest..highest and truncated toward zero; a NaN or
    // an infinity reads as `fallback` (limited the same way).
    inline int toInt (double value, int lowest, int highest, int fallback) noexcept
    {
        jassert (lowest <= highest);

        if (! std::isfinite (value))
            value = (double) fallback;

        return (int) juce::jlimit ((double) lowest, (double) highest, value);
    }

    // The number at the start of `text` (as String::getDoubleValue reads it,
    // 0 when there is none), converted as above.
    inline int toInt (const juce::String& text, int lowest, int highest, int fallback) noexcept
    {
        return toInt (text.getDoubleValue(), lowest, highest, fallback);
    }
} // namespace OutsideNumber
