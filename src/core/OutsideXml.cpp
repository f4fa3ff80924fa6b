/*
 * Text from outside is screened, read by JUCE, checked for its number of attributes and only then
 * has its numbers rewritten; parseUtf8 joins the same path once its bytes prove to be UTF-8.
 */
#include "core/OutsideXml.h"

#include "core/OutsideNumber.h"

namespace
{
bool mayReachTheReader (const juce::String& text)
{
    return juce::CharPointer_UTF8::isValidString (text.toRawUTF8(), (int) text.getNumBytesAsUTF8())
        && ! text.contains ("<!DOCTYPE");
}

bool holdsNoMoreAttributesThanAllowed (const juce::XmlElement& element, int& total)
{
    const auto count = element.getNumAttributes();
    // One total runs through the whole recursion, so the caller starts it at 0. Each element is
    // counted before its children are visited, and the first breach ends the walk.
    total += count;

    if (count > OutsideXml::maxAttributesPerElement || total > OutsideXml::maxAttributes)
        return false;

    for (auto* child : element.getChildIterator())
        if (! holdsNoMoreAttributesThanAllowed (*child, total))
            return false;

    return true;
}
} // namespace

namespace OutsideXml
{
bool isSafeToParse (const juce::String& text)
{
    if (! mayReachTheReader (text))
        return false;

    juce::XmlDocument document (text);
    // The element is discarded: the call runs the reader so that the flag read next speaks for
    // this text.
    document.getDocumentElement();
    return ! document.stoppedOnUnsafeText();
}

std::unique_ptr<juce::XmlElement> parse (const juce::String& text)
{
    if (! mayReachTheReader (text))
        return {};

    auto xml = juce::parseXML (text);
    int attributes = 0;
    if (xml == nullptr || ! holdsNoMoreAttributesThanAllowed (*xml, attributes))
        return {};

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
