#include "core/OutsideXml.h"

#include "core/OutsideNumber.h"

#include <cstring>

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
} // namespace

namespace OutsideXml
{
bool isSafeToParse (const juce::String& text)
{
    if (text.contains ("<!DOCTYPE"))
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
