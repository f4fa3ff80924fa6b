#include "core/OutsideXml.h"

#include <benchmark/benchmark.h>

#include <cstring>

namespace
{
constexpr int largestStateBytes = 8 * 1024 * 1024; // the largest state a preset may hold

// Each text is read at 1, 2, 4 and 8 MB: the time must grow in proportion.
void overSizes (benchmark::internal::Benchmark* b)
{
    b->RangeMultiplier (2)->Range (largestStateBytes / 8, largestStateBytes)->Complexity (benchmark::oN)->Unit (benchmark::kMillisecond);
}

// A state of `stateBytes` as the program writes one: elements of attributes,
// a few levels deep.
juce::String stateOfSize (int stateBytes)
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

// Texts of that size that a hostile file may hold, each a shape the
// framework's reader once took time growing with the square of its length
// on, or builds the most elements from.
juce::String hostileTextOfSize (int shape, int stateBytes)
{
    const auto fill = [stateBytes] (const char* piece) { return juce::String::repeatedString (piece, stateBytes / (int) std::strlen (piece)); };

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

void BM_ParseAState (benchmark::State& state)
{
    const auto text = stateOfSize ((int) state.range (0));
    for (auto _ : state)
        benchmark::DoNotOptimize (OutsideXml::parse (text));
    state.SetBytesProcessed ((int64_t) state.iterations() * text.getNumBytesAsUTF8());
    state.SetComplexityN (state.range (0));
}

void BM_CheckAState (benchmark::State& state)
{
    const auto text = stateOfSize ((int) state.range (0));
    for (auto _ : state)
        benchmark::DoNotOptimize (OutsideXml::isSafeToParse (text));
    state.SetBytesProcessed ((int64_t) state.iterations() * text.getNumBytesAsUTF8());
    state.SetComplexityN (state.range (0));
}

void BM_ParseAHostileText (benchmark::State& state, int shape)
{
    const auto text = hostileTextOfSize (shape, (int) state.range (0));
    for (auto _ : state)
        benchmark::DoNotOptimize (OutsideXml::parse (text));
    state.SetBytesProcessed ((int64_t) state.iterations() * text.getNumBytesAsUTF8());
    state.SetComplexityN (state.range (0));
}
} // namespace

BENCHMARK (BM_ParseAState)->Apply (overSizes);
BENCHMARK (BM_CheckAState)->Apply (overSizes);
BENCHMARK_CAPTURE (BM_ParseAHostileText, referencesInOneValue, 0)->Apply (overSizes);
BENCHMARK_CAPTURE (BM_ParseAHostileText, ampersandsWithoutSemicolon, 1)->Apply (overSizes);
BENCHMARK_CAPTURE (BM_ParseAHostileText, nestingThroughBrokenReferences, 2)->Apply (overSizes);
BENCHMARK_CAPTURE (BM_ParseAHostileText, newAttributeNames, 3)->Apply (overSizes);
BENCHMARK_CAPTURE (BM_ParseAHostileText, anElementAndATextEveryNineBytes, 4)->Apply (overSizes);
