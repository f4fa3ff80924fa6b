#include "core/OutsideXml.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <vector>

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

namespace
{
int depthOf (const juce::XmlElement& element)
{
    int deepest = 0;
    for (auto* child : element.getChildIterator())
        deepest = juce::jmax (deepest, depthOf (*child));
    return deepest + 1;
}

// The pieces the framework's reader reads unlike a plain XML reader: broken
// character references (which step over the next character), bare
// ampersands (which skip to the next ';'), quotes and '=' (which open a value
// only after a name), comments, instructions and CDATA (which end at their
// own closing marks), and lone brackets.
const char* const gadgetPieces[] = { "<a>", "</a>", "&#x", "&#1", "&#", "&", "\"", "'", "=", " b=", "<!--", "-->",
                                     "<?", "?>", "<![CDATA[", "]]>", "<", ">", ";", " ", "x" };
constexpr int numGadgetPieces = (int) std::size (gadgetPieces);
// Enough that a reader following every level would need several times the
// small stack below.
constexpr int gadgetRepeats = 1000;

juce::String repeatedInRoot (const juce::String& gadget)
{
    return "<r>" + juce::String::repeatedString (gadget, gadgetRepeats) + "</r>";
}

// Runs `work` on a thread whose stack holds the reader's 100 levels several
// times over (some 370 bytes a level), but not the thousand and more levels
// a repeated gadget can nest: a reader that followed them would crash the
// test.
void onASmallStack (std::function<void()> work)
{
    struct Runner : juce::Thread
    {
        explicit Runner (std::function<void()> w) : juce::Thread ("small stack", 192 * 1024), job (std::move (w)) {}
        void run() override { job(); }
        std::function<void()> job;
    };

    Runner runner (std::move (work));
    ASSERT_TRUE (runner.startThread());
    ASSERT_TRUE (runner.waitForThreadToExit (-1));
}
} // namespace

// Gadgets of pieces, each repeated a thousand times inside a root: every one
// of up to three pieces and a fixed sample of longer ones. The framework's
// reader, as every outside text meets it, returns from each on a small stack,
// and what it reads is no deeper than the limit.
TEST (OutsideXml, WhatItLetsThroughTheReaderReadsOnASmallStackNoDeeperThanTheLimit)
{
    std::vector<juce::String> gadgets;
    for (int a = 0; a < numGadgetPieces; ++a)
    {
        gadgets.push_back (gadgetPieces[a]);
        for (int b = 0; b < numGadgetPieces; ++b)
        {
            gadgets.push_back (juce::String (gadgetPieces[a]) + gadgetPieces[b]);
            for (int c = 0; c < numGadgetPieces; ++c)
                gadgets.push_back (juce::String (gadgetPieces[a]) + gadgetPieces[b] + gadgetPieces[c]);
        }
    }

    juce::Random random (72);
    for (int i = 0; i < 5000; ++i)
    {
        juce::String gadget;
        for (int n = 4 + random.nextInt (5); --n >= 0;)
            gadget << gadgetPieces[random.nextInt (numGadgetPieces)];
        gadgets.push_back (gadget);
    }

    std::vector<juce::String> tooDeep;
    int read = 0, refused = 0;

    onASmallStack ([&]
    {
        for (const auto& gadget : gadgets)
        {
            const auto xml = OutsideXml::parse (repeatedInRoot (gadget));
            if (xml == nullptr)
            {
                ++refused;
                continue;
            }

            ++read;
            if (depthOf (*xml) > OutsideXml::maxDepth)
                tooDeep.push_back (gadget);
        }
    });

    EXPECT_TRUE (tooDeep.empty()) << tooDeep.size() << " gadgets nest too deep, the first: " << tooDeep.front();
    EXPECT_GT (read, 0);
    EXPECT_GT (refused, 0);
}

// Families that read one level deep to anything that does not read exactly
// as the framework's reader does, and nest once per repetition to it.
TEST (OutsideXml, RefusesGadgetsThatLookShallowButNestOncePerRepetition)
{
    const char* const gadgets[] = {
        "<a>&#x</a>",
        "&#x</a><a>",
        "<a>&#x<!--",
        "&#x<![CDATA[<a><a>",
        "&#1<![CDATA[</a><a>",
        "x;<a>&</a>",
        "<a><?</a>x<![CDATA[<?x?>",
        "<a b='?><a><?><![CDATA[x",
        "<a b=<!---->\"</a>\">",
    };

    for (const auto* gadget : gadgets)
    {
        const auto text = repeatedInRoot (gadget);
        EXPECT_FALSE (OutsideXml::isSafeToParse (text)) << gadget;
        EXPECT_EQ (OutsideXml::parse (text), nullptr) << gadget;
    }

    // The reader's own limit, on what nests plainly.
    const auto nested = [] (int depth)
    { return juce::String::repeatedString ("<a>", depth) + juce::String::repeatedString ("</a>", depth); };
    const auto deepest = OutsideXml::parse (nested (OutsideXml::maxDepth));
    ASSERT_NE (deepest, nullptr);
    EXPECT_EQ (depthOf (*deepest), OutsideXml::maxDepth);
    EXPECT_EQ (OutsideXml::parse (nested (OutsideXml::maxDepth + 1)), nullptr);
}

// A restore sets a tree's properties one by one, each after a search of
// those already set: elements of more attributes than the program writes
// would keep it busy for minutes.
TEST (OutsideXml, RefusesMoreAttributesThanTheProgramWrites)
{
    const auto element = [] (int attributes)
    {
        juce::MemoryOutputStream text;
        text << "<x";
        for (int i = 0; i < attributes; ++i)
            text << " a" << i << "=\"1\"";
        text << "/>";
        return text.toString();
    };

    const auto widest = OutsideXml::parse (element (OutsideXml::maxAttributesPerElement));
    ASSERT_NE (widest, nullptr);
    EXPECT_EQ (widest->getNumAttributes(), OutsideXml::maxAttributesPerElement);
    EXPECT_EQ (OutsideXml::parse (element (OutsideXml::maxAttributesPerElement + 1)), nullptr);

    const auto full = element (OutsideXml::maxAttributesPerElement);
    const auto elements = OutsideXml::maxAttributes / OutsideXml::maxAttributesPerElement;
    EXPECT_NE (OutsideXml::parse ("<r>" + juce::String::repeatedString (full, elements) + "</r>"), nullptr);
    EXPECT_EQ (OutsideXml::parse ("<r>" + juce::String::repeatedString (full, elements) + "<y b=\"1\"/></r>"), nullptr);
}

// Every attribute name a text holds joins the framework's string pool, which
// must give one string per name (asked for in any form) however many new
// names a text brings, and keep what is in use when it collects the rest.
TEST (OutsideXml, TheStringPoolKeepsOneStringPerNameAndWhatIsInUse)
{
    juce::StringPool pool;
    const char* const names[] = { "W_k", "a10", "a9", "B_A_A_100_slu", "" };

    std::vector<juce::String> pooled;
    for (auto* name : names)
    {
        const juce::String text (name);
        pooled.push_back (pool.getPooledString (name));
        EXPECT_EQ (pooled.back(), text);
        EXPECT_EQ (pool.getPooledString (text).getCharPointer(), pooled.back().getCharPointer()) << name;
        EXPECT_EQ (pool.getPooledString (juce::StringRef (name)).getCharPointer(), pooled.back().getCharPointer()) << name;
        EXPECT_EQ (pool.getPooledString (text.getCharPointer(), text.getCharPointer().findTerminatingNull()).getCharPointer(),
                   pooled.back().getCharPointer()) << name;
    }

    pool.getPooledString ("no longer used");
    pool.garbageCollect();

    for (size_t i = 0; i < pooled.size(); ++i)
        EXPECT_EQ (pool.getPooledString (names[i]).getCharPointer(), pooled[i].getCharPointer()) << names[i];
}
