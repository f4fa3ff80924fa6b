#include "core/OutsideNumber.h"

#include <string>
#include <unordered_set>

namespace
{
// Beyond these the framework's reader goes wrong: exponent digits are summed
// in an int, and each integer digit past its eighteenth adds one to an
// exponent it writes with three digits.
constexpr int firstUnreadableExponentDigits = 10;
constexpr int mostIntegerDigits = 309;

// Decimal exponents a double can take, with room for the digits before the
// point: a value of 10^(point - 1) or more than 10^309 is infinite, one below
// 10^-400 is zero (and already so to the framework's reader below 10^-308).
constexpr juce::int64 firstInfinitePoint = 310;
constexpr juce::int64 lastZeroPoint = -400;

// An exponent is summed no further than this; the point stays far from any
// integer limit, and nothing this large is a double.
constexpr juce::int64 exponentCeiling = 1000000000000000;

// The framework keeps this many significant digits; more change nothing.
constexpr int keptDigits = 18;

bool isDecimalDigit (char c) noexcept
{
    return c >= '0' && c <= '9';
}

// A quick look before any copy is made: both faults need a run of at least
// ten digits.
bool hasLongDigitRun (const juce::String& text) noexcept
{
    int run = 0;

    for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
    {
        run = (*p >= '0' && *p <= '9') ? run + 1 : 0;

        if (run >= firstUnreadableExponentDigits)
            return true;
    }

    return false;
}

// One unsigned number as the framework's reader sees it: digits, an
// optional point and digits, an optional exponent with at least one digit.
struct NumberSpan
{
    size_t end = 0;               // one past the number's last character
    size_t pointIndex = 0;        // where the integer digits end
    size_t mantissaEnd = 0;       // where the fraction digits end
    size_t exponentDigits = 0;    // where the exponent's digits start; 0 when it has none
};

NumberSpan spanAt (const std::string& text, size_t start)
{
    NumberSpan span;
    auto i = start;

    while (i < text.size() && isDecimalDigit (text[i]))
        ++i;

    span.pointIndex = i;

    if (i < text.size() && text[i] == '.')
        for (++i; i < text.size() && isDecimalDigit (text[i]);)
            ++i;

    span.mantissaEnd = span.end = i;

    if (i < text.size() && (text[i] == 'e' || text[i] == 'E'))
    {
        auto digits = i + 1;
        if (digits < text.size() && (text[digits] == '+' || text[digits] == '-'))
            ++digits;

        if (digits < text.size() && isDecimalDigit (text[digits]))
        {
            span.exponentDigits = digits;
            for (span.end = digits; span.end < text.size() && isDecimalDigit (text[span.end]);)
                ++span.end;
        }
    }

    return span;
}

size_t significantDigits (const std::string& text, size_t begin, size_t end) noexcept
{
    while (begin < end && text[begin] == '0')
        ++begin;

    return end - begin;
}

bool isUnreadable (const std::string& text, size_t start, const NumberSpan& span) noexcept
{
    return significantDigits (text, start, span.pointIndex) > (size_t) mostIntegerDigits
        || (span.exponentDigits != 0
            && significantDigits (text, span.exponentDigits, span.end) >= (size_t) firstUnreadableExponentDigits);
}

// The value of the number, sign aside, in a form the framework's reader
// reads exactly as it would have read the original.
std::string rewritten (const std::string& text, size_t start, const NumberSpan& span)
{
    std::string digits;
    juce::int64 point = 0;   // the value is 0.<digits> * 10^point
    bool seenNonZero = false;

    for (auto i = start; i < span.mantissaEnd; ++i)
    {
        if (! isDecimalDigit (text[i]))
            continue;

        const bool integerDigit = i < span.pointIndex;

        if (! seenNonZero && text[i] == '0')
        {
            if (! integerDigit)
                --point;
            continue;
        }

        seenNonZero = true;

        if (integerDigit)
            ++point;

        if (digits.size() < (size_t) keptDigits)
            digits += text[i];
    }

    if (digits.empty())
        return "0";

    if (span.exponentDigits != 0)
    {
        juce::int64 exponent = 0;
        for (auto i = span.exponentDigits; i < span.end; ++i)
            exponent = juce::jmin (exponentCeiling, exponent * 10 + (text[i] - '0'));

        point += text[span.exponentDigits - 1] == '-' ? -exponent : exponent;
    }

    if (point >= firstInfinitePoint)
        return "inf";

    if (point <= lastZeroPoint)
        return "0";

    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();

    auto result = digits.substr (0, 1);
    if (digits.size() > 1)
        result += "." + digits.substr (1);

    return result + "e" + std::to_string (point - 1);
}
} // namespace

namespace OutsideNumber
{
juce::String readable (const juce::String& text)
{
    if (! hasLongDigitRun (text))
        return text;

    // Digits, points and exponents are single bytes in UTF-8, and no byte of
    // a longer character is one of them.
    const auto source = text.toStdString();
    std::string result;
    result.reserve (source.size());
    bool changed = false;

    // Readers take a number from the start of a value (after blanks and a
    // sign), or from anywhere in a value made of numbers alone (lists joined
    // by '_', versions by '.'). Any other text, a file path or a name, keeps
    // the digits inside it: a folder named by a random identifier may hold
    // what looks like an endless exponent.
    const bool numbersOnly = text.containsOnly ("0123456789+-.eE_,;: \t\r\n");
    size_t leadingNumber = 0;

    while (leadingNumber < source.size() && juce::CharacterFunctions::isWhitespace (source[leadingNumber]))
        ++leadingNumber;

    if (leadingNumber < source.size() && (source[leadingNumber] == '+' || source[leadingNumber] == '-'))
        ++leadingNumber;

    for (size_t i = 0; i < source.size();)
    {
        const bool startsNumber = (numbersOnly || i == leadingNumber)
                               && (isDecimalDigit (source[i])
                                   || (source[i] == '.' && i + 1 < source.size() && isDecimalDigit (source[i + 1])));

        if (! startsNumber)
        {
            result += source[i++];
            continue;
        }

        const auto span = spanAt (source, i);

        if (isUnreadable (source, i, span))
        {
            result += rewritten (source, i, span);
            changed = true;
        }
        else
        {
            result.append (source, i, span.end - i);
        }

        i = span.end;
    }

    return changed ? juce::String::fromUTF8 (result.data(), (int) result.size()) : text;
}

void makeReadable (juce::XmlElement& element)
{
    // A name given twice is read from its first attribute by the element,
    // but from its last once the element becomes a value tree: only the
    // first is kept, which this program, writing no name twice, reads alike.
    std::unordered_set<const void*> seen;

    element.updateAttributes ([&seen] (const juce::Identifier& name, juce::String& value)
    {
        if (name.toString().startsWith ("base64:") || ! seen.insert (name.getCharPointer().getAddress()).second)
            return false;

        value = readable (value);
        return true;
    });

    for (auto* child : element.getChildIterator())
        makeReadable (*child);
}
} // namespace OutsideNumber
