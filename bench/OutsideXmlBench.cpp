#include "core/OutsideXml.h"

#include <benchmark/benchmark.h>

#include <cstring>

namespace
{
constexpr int stateBytes = 8 * 1024 * 1024; // the largest state a preset may hold

// A state of that size as the program writes one: elements of attributes,
// a few levels deep.
juce::String largestState()
{
    juce::String pattern ("<ptrn7");
    for (int step = 0; step < 16; ++step)
        pattern << " B_A_A_" << (100 + step) << "_slu=\"0.37500000000000000\"";
    pattern << "/>";

    juce::MemoryOutputStream text;
    text << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<TEMBRIX pluginVersion=\"1.12\"><mastertree><stepmodetree>";
    while ((int) text.getDataSize() < stateBytes)
        text << pattern;
    text << "</stepmodetree></mastertree></TEMBRIX>";
    return text.toString();
}

// Texts of the same size that a hostile file may hold, each a shape the
// framework's reader once took time growing with the square of its length
// on, or builds the most elements from.
juce::String largestHostileText (int shape)
{
    const auto fill = [] (const char* piece) { return juce::String::repeatedString (piece, stateBytes / (int) std::strlen (piece)); };

    switch (shape)
    {
        case 0:  return "<TEMBRIX a=\"" + fill ("&amp;") + "\"/>";          // references in one value
        case 1:  return "<TEMBRIX>" + fill ("&x") + "</TEMBRIX>";           // ampersands with no ';' after them
        case 2:  return "<TEMBRIX>" + fill ("<a>&#x</a>") + "</TEMBRIX>";   // nesting through broken references
        case 3:
        {
            // Elements of new attribute names, each name before all earlier
            // ones in the framework's string pool.
            juce::MemoryOutputStream elements;
            for (int i = 99999999; (int) elements.getDataSize() < stateBytes; --i)
                elements << ((i % 1000) == 0 ? "/><x" : "") << " a" << i << "=\"1\"";
            return "<TEMBRIX><x" + elements.toString() + "/></TEMBRIX>";
        }
        default: return "<TEMBRIX>" + fill ("<a/>&#x;b") + "</TEMBRIX>";    // an element and a text every nine bytes
    }
}

void BM_ParseTheLargestState (benchmark::State& state)
{
    const auto text = largestState();
    for (auto _ : state)
        benchmark::DoNotOptimize (OutsideXml::parse (text));
    state.SetBytesProcessed ((int64_t) state.iterations() * text.getNumBytesAsUTF8());
}

void BM_CheckTheLargestState (benchmark::State& state)
{
    const auto text = largestState();
    for (auto _ : state)
        benchmark::DoNotOptimize (OutsideXml::isSafeToParse (text));
    state.SetBytesProcessed ((int64_t) state.iterations() * text.getNumBytesAsUTF8());
}

void BM_ParseTheLargestHostileText (benchmark::State& state)
{
    const auto text = largestHostileText ((int) state.range (0));
    for (auto _ : state)
        benchmark::DoNotOptimize (OutsideXml::parse (text));
    state.SetBytesProcessed ((int64_t) state.iterations() * text.getNumBytesAsUTF8());
}
} // namespace

BENCHMARK (BM_ParseTheLargestState)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_CheckTheLargestState)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_ParseTheLargestHostileText)->DenseRange (0, 4)->Unit (benchmark::kMillisecond);
