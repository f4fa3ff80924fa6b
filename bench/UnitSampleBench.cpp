#include "core/OnsetDetector.h"
#include "core/UnitSampleStorage.h"

#include <benchmark/benchmark.h>

#include <random>

// The automatic slicing of a freshly loaded sample, and what the block loop
// pays per block to look for a waiting unit.

namespace
{
void BM_OnsetDetectorTenSeconds (benchmark::State& state)
{
    constexpr double rate = 44100.0;
    const int length = (int) (rate * 10.0);
    std::vector<float> left ((size_t) length), right ((size_t) length);

    // A hit every 250 ms: a noise burst decaying over 30 ms.
    std::minstd_rand random (1);
    std::uniform_real_distribution<float> noise (-1.0f, 1.0f);
    for (int hit = 0; hit < length; hit += (int) (rate * 0.25))
        for (int i = 0; i < (int) (rate * 0.03) && hit + i < length; ++i)
        {
            const float level = std::exp (-(float) i / (float) (rate * 0.008));
            left[(size_t) (hit + i)] = right[(size_t) (hit + i)] = level * noise (random);
        }

    const float* channels[] = { left.data(), right.data() };
    const juce::dsp::AudioBlock<const float> block (channels, 2, (size_t) length);
    OnsetDetector detector;

    for (auto _ : state)
    {
        detector.detectOnsets (block, rate);
        benchmark::DoNotOptimize (detector.getOnsets().data());
    }
}
BENCHMARK (BM_OnsetDetectorTenSeconds)->Unit (benchmark::kMillisecond);

void BM_UnitSlotTakeOverWithNothingWaiting (benchmark::State& state)
{
    UnitSampleSlot slot;
    slot.initialise (UnitSample::allocate (512, 44100.0));

    for (auto _ : state)
        benchmark::DoNotOptimize (slot.takeOver());
}
BENCHMARK (BM_UnitSlotTakeOverWithNothingWaiting);
} // namespace
