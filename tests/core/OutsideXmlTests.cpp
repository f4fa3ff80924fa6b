#include "core/OutsideXml.h"

#include <gtest/gtest.h>

TEST (OutsideXml, RefusesADocumentTypeAndNestingBeyondTheLimit)
{
    const auto nested = [] (int depth) { return juce::String::repeatedString ("<a>", depth); };

    struct Case { const char* what; juce::String text; bool safe; };
    const Case cases[] = {
        { "a state", "<?xml version=\"1.0\"?><TEMBRIX W_k=\"1\"><mastertree><x y=\"a/>b\"/></mastertree></TEMBRIX>", true },
        { "as deep as allowed", nested (OutsideXml::maxDepth), true },
        { "one deeper", nested (OutsideXml::maxDepth + 1), false },
        { "many closed siblings", juce::String::repeatedString ("<a></a><b/>", 1000), true },
        { "a document type", "<!DOCTYPE T [<!ENTITY a \"x&a;\">]><T>&a;</T>", false },
        { "tags in a comment", "<r><!--" + nested (500) + "--></r>", true },
        { "tags in CDATA", "<r><![CDATA[" + nested (500) + "]]></r>", true },
        { "tags in a quoted value", "<r v=\"" + nested (500) + "\"/>", true },
        { "a stray quote hides nothing", "<r \"" + nested (500) + "\">", false },
        { "tags in a cut-off start tag", "<r " + nested (500), false },
    };

    for (const auto& c : cases)
        EXPECT_EQ (OutsideXml::isSafeToParse (c.text), c.safe) << c.what;
}

TEST (OutsideXml, ParsesOnlySafeUtf8AndMakesItsNumbersReadable)
{
    const juce::String good ("<TEMBRIX W_k=\"2e99999999999\"><mastertree/></TEMBRIX>");
    const auto xml = OutsideXml::parseUtf8 (good.toRawUTF8(), (int) good.getNumBytesAsUTF8());
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getStringAttribute ("W_k"), "inf");

    const char brokenUtf8[] = "<TEMBRIX a=\"\xe2\x82\"/>";
    EXPECT_EQ (OutsideXml::parseUtf8 (brokenUtf8, (int) sizeof (brokenUtf8) - 1), nullptr);

    const auto deep = "<TEMBRIX>" + juce::String::repeatedString ("<a>", 1000);
    EXPECT_EQ (OutsideXml::parseUtf8 (deep.toRawUTF8(), (int) deep.getNumBytesAsUTF8()), nullptr);
    EXPECT_EQ (OutsideXml::parse ("not xml"), nullptr);
}
