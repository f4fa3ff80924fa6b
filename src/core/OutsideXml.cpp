#include "core/OutsideXml.h"

#include "core/OutsideNumber.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace
{
using XmlChars = juce::String::CharPointerType;

bool startsWithText (XmlChars p, const char* text) noexcept
{
    return p.compareUpTo (juce::CharPointer_ASCII (text), (int) std::strlen (text)) == 0;
}

// Past the first `end` at or after `p`, or at the end of the text.
XmlChars skipPast (XmlChars p, const char* end) noexcept
{
    const int found = p.indexOf (juce::CharPointer_ASCII (end));
    if (found < 0)
        return p.findTerminatingNull();

    return p + (found + (int) std::strlen (end));
}

// Past the '>' that ends a start tag (or at the text's end or another '<',
// where the reader gives up on the tag), with `selfClosing` telling whether
// it was "/>". Only a value after '=' is quoted, as the reader reads it.
XmlChars skipStartTag (XmlChars p, bool& selfClosing) noexcept
{
    selfClosing = false;
    bool afterEquals = false;
    juce::juce_wchar previous = 0;

    while (! p.isEmpty())
    {
        const auto c = *p;

        if (c == '<')
            return p;

        if (afterEquals && (c == '"' || c == '\''))
        {
            p = skipPast (p + 1, c == '"' ? "\"" : "'");
            afterEquals = false;
            previous = 0;
            continue;
        }

        ++p;

        if (c == '>')
        {
            selfClosing = previous == '/';
            return p;
        }

        if (c == '=')
            afterEquals = true;
        else if (! juce::CharacterFunctions::isWhitespace (c))
            afterEquals = false;

        previous = c;
    }

    return p;
}
// The framework's reader skips white space, comments and processing
// instructions (<?...?>) alike wherever it looks for markup. Inside an
// element, an instruction followed by text makes it step back to read that
// text from before the instruction, stop at the instruction having read
// nothing, and start again, for ever. Where the reader stands is not
// followed here (its handling of a broken entity in a quoted value alone
// would take its own copy): every instruction from the root's start tag on
// is looked at, in a comment or a value too. What the program writes has
// none there.
class InstructionScan
{
public:
    explicit InstructionScan (const juce::String& textToScan)
        : text (textToScan.toRawUTF8()), size ((int) textToScan.getNumBytesAsUTF8())
    {
        for (int i = 0; i + 1 < size; ++i)
        {
            if (text[i] == '?' && text[i + 1] == '>')
                instructionEnds.push_back (i);
            else if (text[i] == '-' && text[i + 1] == '-' && i + 2 < size && text[i + 2] == '>')
                commentEnds.push_back (i);
        }

        afterInstruction.assign (instructionEnds.size(), unknown);
        afterComment.assign (commentEnds.size(), unknown);
    }

    bool someInstructionMeetsText()
    {
        // Text before the root reads as no element at all.
        const auto root = skipFrom (0);
        if (root < 0 || text[root] != '<')
            return false;

        for (auto* start = std::strstr (text + root, "<?"); start != nullptr; start = std::strstr (start + 1, "<?"))
        {
            const auto end = firstAtOrAfter (instructionEnds, (int) (start - text) + 2);
            if (end < 0)
                return false; // no later instruction ends either

            const auto next = skipPastInstruction ((size_t) end);
            if (next >= 0 && text[next] != '<')
                return true;
        }

        return false;
    }

private:
    static constexpr int unknown = -2, outOfText = -1;

    static int firstAtOrAfter (const std::vector<int>& positions, int from)
    {
        const auto found = std::lower_bound (positions.begin(), positions.end(), from);
        return found == positions.end() ? -1 : (int) (found - positions.begin());
    }

    int endOfWhitespace (int position) const
    {
        auto p = juce::CharPointer_UTF8 (text + position);
        p.incrementToEndOfWhitespace();
        return (int) (p.getAddress() - text);
    }

    bool startsWith (int position, const char* token) const
    {
        return std::strncmp (text + position, token, std::strlen (token)) == 0;
    }

    // Where the reader's skip stops when it starts just after instruction
    // `index` ends.
    int skipPastInstruction (size_t index)
    {
        if (afterInstruction[index] == unknown)
            afterInstruction[index] = skipFrom (instructionEnds[index] + 2);

        return afterInstruction[index];
    }

    // The reader's skip past white space, comments and instructions from
    // `position`: where it stops, or outOfText where it runs out of text or
    // meets a comment or instruction that never ends. Every end the walk
    // passes learns where it stops, so no stretch of text is walked twice.
    int skipFrom (int position)
    {
        passed.clear();
        auto stop = outOfText;

        for (;;)
        {
            const auto at = endOfWhitespace (position);
            if (at >= size)
                break;

            const bool comment = startsWith (at, "<!--");
            if (! comment && ! startsWith (at, "<?"))
            {
                stop = at;
                break;
            }

            const auto& ends = comment ? commentEnds : instructionEnds;
            auto& known = comment ? afterComment : afterInstruction;
            const auto end = firstAtOrAfter (ends, at + (comment ? 4 : 2));
            if (end < 0)
                break;

            if (known[(size_t) end] != unknown)
            {
                stop = known[(size_t) end];
                break;
            }

            passed.push_back (&known[(size_t) end]);
            position = ends[(size_t) end] + (comment ? 3 : 2);
        }

        for (auto* slot : passed)
            *slot = stop;

        return stop;
    }

    const char* text;
    int size;
    std::vector<int> instructionEnds, commentEnds, afterInstruction, afterComment;
    std::vector<int*> passed;
};
} // namespace

namespace OutsideXml
{
bool isSafeToParse (const juce::String& text)
{
    // Every check here reads the text as the reader does, which only UTF-8
    // text allows (the reader's steps cross a broken sequence's neighbours).
    if (! juce::CharPointer_UTF8::isValidString (text.toRawUTF8(), (int) text.getNumBytesAsUTF8())
        || text.contains ("<!DOCTYPE")
        || InstructionScan (text).someInstructionMeetsText())
        return false;

    int depth = 0;
    auto p = text.getCharPointer();

    while (! p.isEmpty())
    {
        if (*p != '<')
        {
            ++p;
            continue;
        }

        const auto next = p + 1;

        if (startsWithText (next, "!--"))
        {
            p = skipPast (next, "-->");
        }
        else if (startsWithText (next, "![CDATA["))
        {
            p = skipPast (next, "]]>");
        }
        else if (*next == '/')
        {
            depth = juce::jmax (0, depth - 1);
            p = skipPast (next, ">");
        }
        else if (*next == '?' || *next == '!')
        {
            p = skipPast (next, ">");
        }
        else
        {
            if (++depth > maxDepth)
                return false;

            bool selfClosing = false;
            p = skipStartTag (next, selfClosing);

            if (selfClosing)
                --depth;
        }
    }

    return true;
}

std::unique_ptr<juce::XmlElement> parse (const juce::String& text)
{
    if (! isSafeToParse (text))
        return {};

    auto xml = juce::parseXML (text);
    if (xml != nullptr)
        OutsideNumber::makeReadable (*xml);

    return xml;
}

std::unique_ptr<juce::XmlElement> parseUtf8 (const char* text, int numBytes)
{
    if (text == nullptr || numBytes <= 0 || ! juce::CharPointer_UTF8::isValidString (text, numBytes))
        return {};

    return parse (juce::String::fromUTF8 (text, numBytes));
}
} // namespace OutsideXml
