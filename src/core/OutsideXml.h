#pragma once

#include <juce_core/juce_core.h>

#include <memory>

// XML text from outside the program (a host's state, a preset, the settings
// file and its bookmarks, an audio file's metadata) passes here before the
// framework's reader sees it. That reader follows a document type's entities
// into themselves without end, reads nested elements by recursion, one pair
// of stack frames per level, and loops for ever inside an element on a
// processing instruction followed by text: any of them takes a host down
// with a text of a few bytes. This program writes no document type, no
// instruction but the header and nothing nested a tenth as deep as allowed.
namespace OutsideXml
{
    constexpr int maxDepth = 100;

    // True when `text` is UTF-8 with no document type declaration, no
    // processing instruction after the root's start that the reader would
    // find text after (past white space, comments and more instructions), and
    // no element nested deeper than maxDepth, counted as the reader counts:
    // start tags that are not closed yet, outside comments, CDATA and quoted
    // values.
    bool isSafeToParse (const juce::String& text);

    // The element `text` holds, its numbers made readable
    // (OutsideNumber::makeReadable); null when it is not safe to parse or
    // not XML.
    std::unique_ptr<juce::XmlElement> parse (const juce::String& text);

    // The same from UTF-8 bytes; null when they are not valid UTF-8 (the
    // reader walks past the end of a broken multi-byte sequence).
    std::unique_ptr<juce::XmlElement> parseUtf8 (const char* text, int numBytes);
} // namespace OutsideXml
