/*
 * Splits an id into characters that can be queried by position, and builds ids of the same scheme.
 * Queries answer 0 or -1 where the key does not fit, so callers can test a result without checking
 * the length first. Step numbers are written with 10 or 100 added, and the readers subtract the
 * same amount, so both sides must change together.
 */
#include "model/ModelKey.h"

ModelKey::ModelKey (const juce::String& id) noexcept
{
    assign (id.getCharPointer());
}

// A null pointer gives an empty key.
ModelKey::ModelKey (const char* id) noexcept
{
    assign (juce::CharPointer_UTF8 (id != nullptr ? id : ""));
}

void ModelKey::assign (juce::CharPointer_UTF8 text) noexcept
{
    size = 0;

    while (! text.isEmpty())
    {
        const auto c = text.getAndAdvance();

        // No key of the scheme is this long or leaves plain ASCII: such an id
        // names nothing, so it decodes as empty and is ignored.
        if (size == maxLength || c <= 0 || c > 127)
        {
            size = 0;
            return;
        }

        chars[size++] = (char) c;
    }
}

char ModelKey::at (int position) const noexcept
{
    // Returning 0 past the end lets the routers ask for position 10 of a short key.
    return juce::isPositiveAndBelow (position, size) ? chars[position] : 0;
}

// With first "A" and a count of 5, "C" gives 2 and "F" gives -1.
int ModelKey::letterIndex (int position, char first, int count) const noexcept
{
    const int index = at (position) - first;
    return juce::isPositiveAndBelow (index, count) ? index : -1;
}

int ModelKey::numberAt (int position, int digits) const noexcept
{
    // All the digits must lie inside the key; a key that ends early gives -1 and not a shorter
    // number.
    if (position < 0 || position + digits > size)
        return -1;

    int number = 0;
    for (int i = position; i < position + digits; ++i)
    {
        if (chars[i] < '0' || chars[i] > '9')
            return -1;
        number = number * 10 + (chars[i] - '0');
    }
    return number;
}

int ModelKey::trailingStep() const noexcept
{
    // A third digit before the two would make a different number ("B_C_A_S_a110").
    if (size >= 3 && at (size - 3) >= '0' && at (size - 3) <= '9')
        return -1;

    // "12" gives step 2. The -1 of a failed read becomes -11, which the range test turns back into
    // -1.
    const int step = numberAt (size - 2, 2) - 10;
    return juce::isPositiveAndBelow (step, ModelLimits::numSteps) ? step : -1;
}

int ModelKey::insertedStep() const noexcept
{
    // "105" at positions 6 to 8 gives step 5; a failed read gives -101 and is rejected.
    const int step = numberAt (6, 3) - 100;
    return juce::isPositiveAndBelow (step, ModelLimits::numSteps) ? step : -1;
}

// Also returns 0 when the key does not end in a digit, so the result alone cannot tell that from a
// final "0".
int ModelKey::lastDigit() const noexcept
{
    const char c = last();
    return c >= '0' && c <= '9' ? c - '0' : 0;
}

bool ModelKey::operator== (const char* other) const noexcept
{
    // The lengths are compared first, so a mere prefix does not match and memcmp stays within both
    // texts.
    return other != nullptr && std::strlen (other) == (size_t) size && std::memcmp (chars, other, (size_t) size) == 0;
}

//==============================================================================
namespace ModelKeys
{
juce::String trackLetter (int track)
{
    return juce::String::charToString ((juce::juce_wchar) ('A' + track));
}

juce::String trackKey (int track, const char* tail)
{
    return "B_C_" + trackLetter (track) + "_" + tail;
}

juce::String laneKey (int track, int lane, const char* tail)
{
    // Lane index 1..11 is the letter "A".."K".
    return "B_C_" + trackLetter (track) + "_" + juce::String::charToString ((juce::juce_wchar) ('A' + lane - 1)) + tail;
}

// Adding 10 keeps the number at two digits for steps 0 to 89, the width trailingStep expects.
juce::String stepNumber (int step)
{
    return juce::String (step + 10);
}

juce::String stepSampleKey (char group, int track, int step, const char* suffix)
{
    // Three digits here, for insertedStep: group "A", track 0, step 5 and suffix "a" give
    // "B_A_A_105_a".
    return juce::String ("B_") + group + "_" + trackLetter (track) + "_" + juce::String (step + 100) + "_" + suffix;
}

juce::String fxSlotKey (int slot, const char* tail)
{
    return "B_C_" + juce::String::charToString ((juce::juce_wchar) ('M' + slot)) + "_" + tail;
}

juce::String fxOrderKey (int track)
{
    return trackKey (track, "R_Z_a");
}

juce::String trackVolumeKey (int track)
{
    return "J_" + trackLetter (track) + "_a";
}

juce::String trackOutputKey (int track)
{
    return "Z_" + juce::String::charToString ((juce::juce_wchar) ('r' + track));
}

juce::String trackFxSwitchKey (int track)
{
    return "B_H_" + trackLetter (track) + "_v";
}

// Patterns are numbered from 0 in their names, unlike the units below, where unit 0 is
// "unit1tree".
juce::String patternTreeType (int pattern)
{
    return "ptrn" + juce::String (pattern);
}

juce::String unitTreeType (int unit)
{
    return "unit" + juce::String (unit + 1) + "tree";
}
} // namespace ModelKeys
