#pragma once

#include <juce_core/juce_core.h>

#include <memory>

// XML text from outside the program (a host's state, a preset, the settings'
// bookmarks, an audio file's metadata) passes here before the framework's
// reader sees it. That reader follows a document type's entities into
// themselves without end, and reads nested elements by recursion, one pair
// of stack frames per level: either takes a host down with a text of a few
// hundred bytes. This program writes neither a document type nor anything
// nested a tenth as deep as allowed.
namespace OutsideXml
{
    constexpr int maxDepth = 100;

    // True when `text` has no document type declaration and no element
    // nested deeper than maxDepth, counted as the reader counts: start tags
    // that are not closed yet, outside comments, CDATA and quoted values.
    bool isSafeToParse (const juce::String& text);

    // The element `text` holds, its numbers made readable
    // (OutsideNumber::makeReadable); null when it is not safe to parse or
    // not XML.
    std::unique_ptr<juce::XmlElement> parse (const juce::String& text);

    // The same from UTF-8 bytes; null when they are not valid UTF-8 (the
    // reader walks past the end of a broken multi-byte sequence).
    std::unique_ptr<juce::XmlElement> parseUtf8 (const char* text, int numBytes);
} // namespace OutsideXml
