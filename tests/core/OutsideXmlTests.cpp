#include "core/OutsideXml.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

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
        // The reader gives up at the malformed start tag, before any of them.
        { "tags after a stray quote", "<r \"" + nested (500) + "\">", true },
        { "tags in a cut-off start tag", "<r " + nested (500), true },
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

// Every text judged safe goes through the framework's reader: should the
// check let through one the reader loops on, the test runner's time limit
// ends the run.
TEST (OutsideXml, RefusesAnInstructionThatTheReaderWouldFindTextAfter)
{
    struct Case { const char* what; juce::String text; bool safe; };
    const Case cases[] = {
        { "instruction then text", "<a><?x?>b</a>", false },
        { "text, instruction, text", "<a>t<?x?>b</a>", false },
        { "a line, then instruction and text", "<a>\n<?x?>b</a>", false },
        { "the state fuzzer's find", "<B><?\?>>", false },
        { "a comment between", "<a><?x?><!-- c -->b</a>", false },
        { "a comment before", "<a><!-- c --><?x?>b</a>", false },
        { "two instructions, then an entity", "<a><?x?> <?y?>&amp;</a>", false },
        { "deeper, after a child", "<?xml version=\"1.0\"?><a><b/><c><?x?>b</c></a>", false },

        { "instruction then white space", "<a><?x?> </a>", true },
        { "instruction then an element", "<a><?x?><b/></a>", true },
        { "instruction then a comment and the end tag", "<a><?x?><!-- c --></a>", true },
        { "a comment then text", "<a><!-- c -->b</a>", true },
        { "only an instruction", "<?x?>", true },
        { "instructions before the root", "<?xml version=\"1.0\"?>\n<?x?>\n<a>b</a>", true },
        { "text before the root", "<?x?>b<a><?y?>c</a>", true },
        { "an instruction that never ends", "<a><?x b</a>", true },
        { "an instruction at the end", "<a><?x?>", true },
        { "a settings file", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n\n<PROPERTIES>\n  <VALUE name=\"k\" val=\"&lt;?x?&gt;b\"/>\n</PROPERTIES>\n", true },
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (OutsideXml::isSafeToParse (c.text), c.safe) << c.what;

        if (OutsideXml::isSafeToParse (c.text))
            juce::parseXML (c.text);
    }

    EXPECT_EQ (OutsideXml::parse ("<a><?x?>b</a>"), nullptr);
    const auto kept = OutsideXml::parse ("<?xml version=\"1.0\"?><a><?x?><b/></a>");
    ASSERT_NE (kept, nullptr);
    EXPECT_NE (kept->getChildByName ("b"), nullptr);
}

// Every text of up to six pieces: each one let through is read to its end,
// and only texts with an instruction are refused by it.
TEST (OutsideXml, EveryShortTextItLetsThroughTheReaderReadsToTheEnd)
{
    const char* const pieces[] = { "<a>", "</a>", "<?x?>", "b", " ", "<!--c-->", "<b/>", "&amp;", "<?", "?>" };
    constexpr int numPieces = (int) std::size (pieces);
    constexpr int length = 6;

    int refused = 0;
    int combination[length] = {};

    for (int count = 1; count <= length; ++count)
    {
        std::fill (std::begin (combination), std::end (combination), 0);

        for (;;)
        {
            juce::String text ("<r>");
            for (int i = 0; i < count; ++i)
                text << pieces[combination[i]];

            if (OutsideXml::isSafeToParse (text))
                juce::parseXML (text);
            else
            {
                ++refused;
                EXPECT_TRUE (text.contains ("<?")) << text;
            }

            int digit = 0;
            while (digit < count && ++combination[digit] == numPieces)
                combination[digit++] = 0;

            if (digit == count)
                break;
        }
    }

    EXPECT_GT (refused, 0);
}
