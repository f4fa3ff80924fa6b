#include "BenchProcessor.h"

#include <benchmark/benchmark.h>

namespace
{
using EngineBench::BenchProcessor;

// A restored state as the fuzzer mostly sees it: the skeleton, no patterns.
void BM_LoadModelFromFreshTree (benchmark::State& state)
{
    BenchProcessor bench;
    for (auto _ : state)
        bench.processor.masterData->loadModelFromTree();
}

// Every pattern stored with all its keys: the largest state a user can make.
void BM_LoadModelFromFullTree (benchmark::State& state)
{
    BenchProcessor bench;
    auto& processor = bench.processor;
    processor.patterns->clearStepPattern (0);
    for (int p = 1; p < 32; ++p)
        processor.patterns->copyStepPattern (0, p);

    for (auto _ : state)
        processor.masterData->loadModelFromTree();
}
} // namespace

BENCHMARK (BM_LoadModelFromFreshTree)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_LoadModelFromFullTree)->Unit (benchmark::kMillisecond);
