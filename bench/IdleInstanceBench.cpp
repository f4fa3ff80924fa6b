// An instance at rest: the processor's own block loop at 48 kHz in blocks of
// 128 with the transport playing at 120 BPM and nothing programmed, once as
// the host builds it (no state ever sent) and once after the host restored
// the default state. The two must cost the same: a fresh instance in a
// project that was never saved plays exactly like a reopened one.
//
// Both first let the message thread run for longer than every start-up timer
// (as a host's would while it plays), then time the blocks.
#include "BenchProcessor.h"
#include "EngineBench.h"

#include <benchmark/benchmark.h>

namespace
{
using EngineBench::blockSize;
using EngineBench::sampleRate;

class IdleBenchPlayHead : public juce::AudioPlayHead
{
public:
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setIsPlaying (true);
        info.setBpm (120.0);
        info.setPpqPosition ((double) sample * 2.0 / sampleRate);
        info.setTimeInSamples (sample);
        return info;
    }

    juce::int64 sample = 0;
};

struct IdleInstance : EngineBench::BenchProcessor
{
    explicit IdleInstance (bool restoreDefaultState)
    {
        processor.setPlayHead (&head);
        processor.prepareToPlay (sampleRate, blockSize);

        if (restoreDefaultState)
        {
            TembrixAudioProcessor source;
            juce::MemoryBlock state;
            source.getStateInformation (state);
            processor.setStateInformation (state.getData(), (int) state.getSize());
        }

        // Longer than the restore phase and the editor binding delay.
        const auto settled = juce::Time::getMillisecondCounter() + 3000;
        while (juce::Time::getMillisecondCounter() < settled)
        {
            juce::MessageManager::getInstance()->runDispatchLoopUntil (2);
            render();
        }
    }

    void render()
    {
        processor.processBlock (buffer, midi);
        head.sample += buffer.getNumSamples();
    }

    IdleBenchPlayHead head;
    juce::AudioBuffer<float> buffer { 2, blockSize };
    juce::MidiBuffer midi;
};

void runIdleInstance (benchmark::State& state, bool restoreDefaultState)
{
    IdleInstance instance (restoreDefaultState);

    for (auto _ : state)
    {
        instance.render();
        benchmark::DoNotOptimize (instance.buffer.getReadPointer (0)[0]);
        benchmark::ClobberMemory();
    }

    EngineBench::reportFramesAndCoreShare (state);
}

void BM_IdleFreshInstance (benchmark::State& state) { runIdleInstance (state, false); }
void BM_IdleRestoredDefaultState (benchmark::State& state) { runIdleInstance (state, true); }
} // namespace

BENCHMARK (BM_IdleFreshInstance)->Unit (benchmark::kMicrosecond)->MinTime (2.0);
BENCHMARK (BM_IdleRestoredDefaultState)->Unit (benchmark::kMicrosecond)->MinTime (2.0);
