#include "core/OutsideNumber.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();
constexpr double infinity = std::numeric_limits<double>::infinity();
constexpr int intMin = std::numeric_limits<int>::min();
constexpr int intMax = std::numeric_limits<int>::max();
} // namespace

TEST (OutsideNumber, ClampsInDoubleThenTruncatesAndReadsNonFiniteAsTheFallback)
{
    struct Case { double value; int lowest, highest, fallback, expected; };
    const Case cases[] = {
        { 2.0, 0, 7, 0, 2 },
        { 2.9, 0, 7, 0, 2 },
        { -0.9, -3, 3, 1, 0 },          // toward zero, as a cast would
        { -2.5, -3, 3, 1, -2 },
        { 9.0, 0, 3, 0, 3 },
        { -4.0, 0, 7, 0, 0 },
        { 1.1e54, 0, 3, 0, 3 },         // far beyond int: limited, never converted as is
        { -1.0e300, 0, 3, 2, 0 },
        { 1.0e300, intMin, intMax, 0, intMax },
        { -1.0e300, intMin, intMax, 0, intMin },
        { notANumber, 0, 7, 5, 5 },
        { infinity, 0, 7, 5, 5 },
        { -infinity, 0, 7, 5, 5 },
        { notANumber, 0, 3, 9, 3 },            // the fallback keeps to the range too
    };

    for (const auto& c : cases)
        EXPECT_EQ (OutsideNumber::toInt (c.value, c.lowest, c.highest, c.fallback), c.expected)
            << c.value << " in " << c.lowest << ".." << c.highest;
}

TEST (OutsideNumber, TextIsReadAsANumberFirst)
{
    struct Case { const char* text; int lowest, highest, fallback, expected; };
    const Case cases[] = {
        { "5", 0, 127, 36, 5 },
        { " 12abc", 0, 127, 36, 12 },
        { "3.7", 0, 127, 36, 3 },
        { "-2147483648", intMin, intMax, 0, intMin },   // the framework's integer reading overflows here
        { "99999999999999999999", intMin, intMax, 0, intMax },
        { "-99999999999999999999", 0, 127, 36, 0 },
        { "1111111111111111111111111111111111111111111111111111111.0", 0, 3, 0, 3 },
        { "", 0, 127, 36, 0 },
        { "abc", 0, 127, 36, 0 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (OutsideNumber::toInt (juce::String (c.text), c.lowest, c.highest, c.fallback), c.expected)
            << "\"" << c.text << "\"";
}

TEST (OutsideNumber, NumbersTheFrameworkWouldMisreadAreWrittenAsTheirValue)
{
    const auto digits = [] (char first, int count) { return juce::String::charToString (first) + juce::String::repeatedString ("0", count - 1); };

    struct Case { juce::String text; juce::String expected; double value; };
    const Case cases[] = {
        // The state fuzzer's bank number: the exponent alone has 55 digits.
        { "1111111111111e111111111111111111111111111111111111055555.0", "inf.0", infinity },
        { "-1e99999999999", "-inf", -infinity },
        { "+2E+12345678901", "+inf", infinity },
        { "1e-99999999999", "0", 0.0 },
        { "-0.5e-12345678901", "-0", 0.0 },
        { "0e12345678901", "0", 0.0 },
        { "0.0000e99999999999", "0", 0.0 },
        { digits ('1', 400), "inf", infinity },                          // more digits than a double's range
        { digits ('1', 400) + "e-395", "1e4", 1.0e4 },
        { digits ('3', 310) + ".25e-9999999999", "0", 0.0 },
        { "7_5e12345678901_2", "7_inf_2", 7.0 },                        // a number inside the text
        { "1.2.3e99999999999", "1.2inf", 1.2 },
        // Readable numbers and other text stay exactly as they are.
        { "2.5e0000000000000000001", "2.5e0000000000000000001", 25.0 },
        { "12345678901234567890", "12345678901234567890", 12345678901234567890.0 },
        { "1e999999999", "1e999999999", infinity },
        { "/samples/take 12345678901.wav", "/samples/take 12345678901.wav", 0.0 },
        // Text that is not numbers alone keeps the digits inside it: a folder
        // named by a random identifier, a file name; only its leading number
        // is one a reader takes.
        { "/tmp/tembrix-e2e-f159b18d3e1234567890f1ee/click1.wav", "/tmp/tembrix-e2e-f159b18d3e1234567890f1ee/click1.wav", 0.0 },
        { "C:\\Samples\\kick_1e1234567890.wav", "C:\\Samples\\kick_1e1234567890.wav", 0.0 },
        { " -1e99999999999 beat 2e99999999999", " -inf beat 2e99999999999", -infinity },
        { "", "", 0.0 },
    };

    for (const auto& c : cases)
    {
        const auto readable = OutsideNumber::readable (c.text);
        EXPECT_EQ (readable, c.expected) << "\"" << c.text << "\"";
        EXPECT_EQ (readable.getDoubleValue(), c.value) << "\"" << c.text << "\"";
        EXPECT_EQ (OutsideNumber::toDouble (c.text), c.value) << "\"" << c.text << "\"";
    }

    // An endless exponent is an infinite number: it reads as the fallback.
    EXPECT_EQ (OutsideNumber::toInt (juce::String ("3e99999999999"), 0, 7, 5), 5);
}

TEST (OutsideNumber, AParsedElementIsMadeReadableThroughout)
{
    auto xml = juce::parseXML ("<TEMBRIX W_k=\"1e99999999999\" W_l=\"2.0\" base64:blob=\"3.ZeVB\">"
                               "<mastertree><gridtree Y_G_1=\"15_1e-12345678901_9\" name=\"pad 1e5\"/></mastertree>"
                               "</TEMBRIX>");
    ASSERT_NE (xml, nullptr);

    OutsideNumber::makeReadable (*xml);

    EXPECT_EQ (xml->getStringAttribute ("W_k"), "inf");
    EXPECT_EQ (xml->getStringAttribute ("W_l"), "2.0");
    EXPECT_FALSE (xml->hasAttribute ("base64:blob"));   // would become a binary property of any text

    const auto* grid = xml->getChildByName ("mastertree")->getChildByName ("gridtree");
    EXPECT_EQ (grid->getStringAttribute ("Y_G_1"), "15_0_9");
    EXPECT_EQ (grid->getStringAttribute ("name"), "pad 1e5");
}

// The VST3 state fuzzer's find: a name given twice, its second value with an
// endless exponent. The element reads the first; a value tree made from it
// took the second, unreadable, and the model's reading of it overflowed.
TEST (OutsideNumber, OnlyTheFirstOfANameGivenTwiceIsKept)
{
    auto xml = juce::parseXML ("<mastertree W_k=\"1\" V_a=\"0\" W_k=\"1111111111111e11111111111111111111.0\" V_a=\"1\"/>");
    ASSERT_NE (xml, nullptr);
    ASSERT_EQ (xml->getNumAttributes(), 4);

    OutsideNumber::makeReadable (*xml);

    const auto tree = juce::ValueTree::fromXml (*xml);
    EXPECT_EQ (tree.getNumProperties(), 2);
    EXPECT_EQ (tree["W_k"].toString(), "1");
    EXPECT_EQ (tree["V_a"].toString(), "0");
}
