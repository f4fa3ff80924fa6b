#pragma once

#include "core/OutsideNumber.h"

#include <juce_core/juce_core.h>

#include <cmath>

// Small pieces shared by the host parameter texts and the effect knob texts.
namespace ValueTextHelpers
{
    // Truncates toward zero. Hosts may ask for the text of any value, so a
    // non-finite or huge input is kept out of the undefined float-to-int cast.
    inline int truncated (double value) noexcept
    {
        return OutsideNumber::toInt (value, -1000000000, 1000000000, 0);
    }

    inline juce::String plusAbove (bool positive)
    {
        return positive ? "+" : "";
    }

    // Rate readouts keep "Hz" in one column: the number is padded with blanks
    // to five characters, and a longer number runs straight into the unit.
    inline juce::String rateText (double rate)
    {
        return juce::String (rate).paddedRight (' ', 5) + "Hz";
    }
}
