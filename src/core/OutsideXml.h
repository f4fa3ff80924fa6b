#pragma once

#include <juce_core/juce_core.h>

#include <memory>

// XML text from outside the program (a host's state, a preset, the settings
// file and its bookmarks, an audio file's metadata) passes here before the
// framework's reader sees it. The reader as this program builds it gives up
// on a text nested deeper than it can read safely and on text it would never
// get past; what it still cannot take is a document type, whose entities it
// follows into themselves without end, and broken UTF-8, whose sequences it
// walks past the end of. This program writes neither, no instruction but the
// header and nothing nested a tenth as deep as allowed.
namespace OutsideXml
{
    constexpr int maxDepth = juce::XmlDocument::maxNestingDepth;

    // The most attributes an element of a parsed text may hold, and the most
    // in all. A restore sets a tree's properties one by one, each after a
    // search of those set before it: an element of a hundred thousand would
    // take minutes. The program writes some two thousand at most on one
    // element and some seventy thousand in all.
    constexpr int maxAttributesPerElement = 4096;
    constexpr int maxAttributes = 1 << 20;

    // True when `text` is UTF-8 with no document type declaration and the
    // framework's reader reads it without giving up on it as unsafe. A text
    // that is merely malformed is safe: the reader refuses it.
    bool isSafeToParse (const juce::String& text);

    // The element `text` holds, its numbers made readable
    // (OutsideNumber::makeReadable); null when it is not safe to parse, not
    // XML, or holds more attributes than allowed.
    std::unique_ptr<juce::XmlElement> parse (const juce::String& text);

    // The same from UTF-8 bytes; null when they are not valid UTF-8.
    std::unique_ptr<juce::XmlElement> parseUtf8 (const char* text, int numBytes);
} // namespace OutsideXml
