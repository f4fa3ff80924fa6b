#pragma once

#include <juce_core/juce_core.h>

#include <cmath>

// Numbers from outside the program (a state, a preset, the settings file, a
// host parameter or its text, MIDI) become integer indices and counts here.
// Converting a floating-point value that an int cannot hold is undefined, and
// so is the framework's reading of "-2147483648" as text: the value is read
// and clamped in double precision first, and only then converted.
//
// The framework's reading of a number's text adds up the digits of its
// exponent in an int, which overflows (undefined) past ten digits, and
// misreads an integer part of more than about a thousand digits. Outside
// text is made readable where it enters (a parsed state or preset, the
// settings, a host's text for a parameter value), and everything that reads
// its numbers later trusts it.
namespace OutsideNumber
{
    // `text` with every number whose exponent has ten or more digits, or
    // whose integer part has more digits than a double's range (309), written
    // again as the value it denotes: at most 18 significant digits and a
    // short exponent, "inf" when beyond a double's range (read as infinity,
    // as any larger number is) and "0" when too small for one. Only numbers
    // a reader takes are rewritten: the one at the start of the text, and
    // every one in a text of numbers alone (digits, signs, points, exponents,
    // '_', ',', ';', ':' and blanks). Signs and all other text stay as they
    // are; text without such a number is returned unchanged.
    juce::String readable (const juce::String& text);

    // Every attribute of `element` and of all elements inside it made
    // readable, in time linear in their number. Attributes that would become
    // binary properties ("base64:" names) are removed: this program stores
    // none, and the text such a value reads as is a count followed by
    // arbitrary characters. So is every attribute but the first of a name
    // given twice, which this program never writes.
    void makeReadable (juce::XmlElement& element);

    // The number at the start of `text`, as String::getDoubleValue reads its
    // readable form.
    inline double toDouble (const juce::String& text)
    {
        return readable (text).getDoubleValue();
    }

    // `value` limited to lowest..highest and truncated toward zero; a NaN or
    // an infinity reads as `fallback` (limited the same way).
    inline int toInt (double value, int lowest, int highest, int fallback) noexcept
    {
        jassert (lowest <= highest);

        if (! std::isfinite (value))
            value = (double) fallback;

        return (int) juce::jlimit ((double) lowest, (double) highest, value);
    }

    // The number at the start of `text` (as toDouble reads it, 0 when there
    // is none), converted as above.
    inline int toInt (const juce::String& text, int lowest, int highest, int fallback)
    {
        return toInt (toDouble (text), lowest, highest, fallback);
    }
} // namespace OutsideNumber
