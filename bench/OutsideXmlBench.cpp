#include "core/OutsideXml.h"

#include <benchmark/benchmark.h>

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

// The same size of what a hostile file holds: text the reader meets a
// broken reference in at every tenth byte.
juce::String largestHostileText()
{
    return "<TEMBRIX>" + juce::String::repeatedString ("<a/>&#x;b", stateBytes / 9) + "</TEMBRIX>";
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
    const auto text = largestHostileText();
    for (auto _ : state)
        benchmark::DoNotOptimize (OutsideXml::parse (text));
    state.SetBytesProcessed ((int64_t) state.iterations() * text.getNumBytesAsUTF8());
}
} // namespace

BENCHMARK (BM_ParseTheLargestState)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_CheckTheLargestState)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_ParseTheLargestHostileText)->Unit (benchmark::kMillisecond);
