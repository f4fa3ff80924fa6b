#pragma once

// Texts the XML tests share: what a hostile file holds, and what a user's
// names and paths may hold.

#include <juce_core/juce_core.h>

#include <vector>

namespace xmltexts
{
// "<a>&#x</a>" repeated: the broken reference makes the framework's reader
// step over the '<' of each closing tag, so every one opens a level that
// never closes, while the text looks one level deep.
inline juce::String brokenReferenceNesting (int levels)
{
    return juce::String::repeatedString ("<a>&#x</a>", levels) + juce::String::repeatedString ("</a>", levels);
}

// A state's text whose content is `content`, as the state's own writer heads it.
inline juce::String stateTextHolding (const juce::String& content)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<TEMBRIX pluginVersion=\"1.12\">" + content + "</TEMBRIX>\r\n";
}

struct AwkwardText
{
    const char* what;
    juce::String text;
};

// Characters the framework's writer escapes, or that mean something to an
// XML reader, in names and paths a user can give.
inline std::vector<AwkwardText> awkwardTexts()
{
    juce::String controls;
    for (juce::juce_wchar c = 1; c < 32; ++c)
        controls += juce::String::charToString (c);
    controls += juce::String::charToString (127);

    std::vector<AwkwardText> texts {
        { "control characters", "a" + controls + "b" },
        { "markup", "Kick & Snare <1> \"take\" 'two'" },
        { "a CDATA end", "loop ]]> end" },
        { "an instruction", "intro <?x?>b" },
        { "a comment end", "fill --> out" },
        { "a broken reference", "broken &#x and &#1 and &" },
        { "an accented letter", juce::String (juce::CharPointer_UTF8 ("caf\xc3\xa9")) },
        { "a non-character", "x" + juce::String::charToString (0xfffe) + "y" },
        { "a face beyond the basic plane", juce::String (juce::CharPointer_UTF8 ("grin \xf0\x9f\x98\x80")) },
    };

    juce::String all;
    for (const auto& t : texts)
        all += t.text;
    texts.push_back ({ "all of them", all });
    return texts;
}
} // namespace xmltexts
