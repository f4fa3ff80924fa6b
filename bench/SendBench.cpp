#include "BenchProcessor.h"
#include "EngineBench.h"

#include "effects/FxEngineFactory.h"
#include "engine/SendFX_Delay.h"
#include "engine/SendFX_Reverb.h"
#include "engine/StepMode_StepFx.h"

// The send delay and reverb on the harness's stereo noise (with the noise
// itself as the main pair that keys the ducker), the same with no track
// sending once their tails have died, and the four step-effect slots.

namespace
{
template <typename Send>
struct SendBench
{
    SendFxSettings settings;
    Relaxed<float> minutesPerBeat { 1.0f / 120.0f };
    juce::AudioBuffer<float> key { 2, EngineBench::blockSize };

    template <typename... Args>
    std::unique_ptr<Send> make (Args&&... args)
    {
        auto send = std::make_unique<Send> (std::forward<Args> (args)...);
        send->prepare (EngineBench::spec());
        send->reset();
        return send;
    }

    // The noise block is also the main pair that keys the ducker.
    void keyFrom (const juce::dsp::AudioBlock<float>& block)
    {
        key.copyFrom (0, 0, block.getChannelPointer (0), EngineBench::blockSize);
        key.copyFrom (1, 0, block.getChannelPointer (1), EngineBench::blockSize);
    }

    void run (benchmark::State& state, Send& send)
    {
        EngineBench::run (state, [&] (juce::dsp::AudioBlock<float>& block)
        {
            keyFrom (block);
            send.processBlock (block, juce::dsp::AudioBlock<const float> (key));
        });
    }

    // No track sends: the send gets silence, the main pair still plays.
    void runIdle (benchmark::State& state, Send& send)
    {
        juce::AudioBuffer<float> silence (2, EngineBench::blockSize);

        for (int i = 0; i < 48000 * 60 / EngineBench::blockSize && ! send.isIdle(); ++i)
        {
            silence.clear();
            send.processBlock (juce::dsp::AudioBlock<float> (silence), juce::dsp::AudioBlock<const float> (key));
        }

        if (! send.isIdle())
            state.SkipWithError ("the tail never died away");

        EngineBench::run (state, [&] (juce::dsp::AudioBlock<float>& block)
        {
            keyFrom (block);
            block.clear();
            send.processBlock (block, juce::dsp::AudioBlock<const float> (key));
        });
    }
};

// An idle send first runs on silence until its tail has died.
void runDelay (benchmark::State& state, bool pingPong, bool duck, bool idle)
{
    SendBench<SendFX_Delay> bench;
    bench.settings.delayModDepth = 0.5f;
    bench.settings.delayPingPong = pingPong;
    bench.settings.delayDuckSens = duck ? 0.5f : 0.0f;
    auto send = bench.make (bench.settings, bench.minutesPerBeat);
    idle ? bench.runIdle (state, *send) : bench.run (state, *send);
}

void runReverb (benchmark::State& state, bool duck, bool idle)
{
    SendBench<SendFX_Reverb> bench;
    bench.settings.reverbModDepth = 0.5f;
    bench.settings.reverbDuckSens = duck ? 0.5f : 0.0f;
    auto send = bench.make (bench.settings);
    idle ? bench.runIdle (state, *send) : bench.run (state, *send);
}

void BM_SendDelay (benchmark::State& state)      { runDelay (state, state.range (0) != 0, state.range (1) != 0, false); }
void BM_SendDelayIdle (benchmark::State& state)  { runDelay (state, false, state.range (0) != 0, true); }
void BM_SendReverb (benchmark::State& state)     { runReverb (state, state.range (0) != 0, false); }
void BM_SendReverbIdle (benchmark::State& state) { runReverb (state, state.range (0) != 0, true); }

// Delay, chorus, state-variable filter and reverb, every slot on.
void BM_StepFxFourSlots (benchmark::State& state)
{
    EngineBench::BenchProcessor bench;
    auto& md = bench.md;
    const int types[] = { 2, 3, 7, 14 };

    for (int k = 0; k < 4; ++k)
    {
        md.stepMode.patternTable.setSlotType (k, types[k]);
        md.fxSlotGate[(size_t) k].on = true;
        md.fxSlotGate[(size_t) k].sampleOffset = 0;
        auto& record = md.stepMode.patternTable.slots[(size_t) k][0];
        record.mix = 0.5f;
        for (auto& p : record.p)
            p = 0.5f;
    }

    StepMode_StepFx chain (md);
    chain.prepare (EngineBench::spec());
    chain.reset();

    EngineBench::run (state, [&] (juce::dsp::AudioBlock<float>& block)
    {
        chain.process (juce::dsp::ProcessContextReplacing<float> (block));
    });
}

// What the builder does for a pattern switch that changes all four types:
// build and prepare four engines, off the audio thread.
void BM_BuildFourSlotEngines (benchmark::State& state)
{
    const int types[] = { 14, 3, 2, 7 };

    for (auto _ : state)
    {
        std::unique_ptr<KelFxEngineBase> engines[4];

        for (int k = 0; k < 4; ++k)
        {
            engines[k] = FxEngineFactory::createEngine (types[k], k);
            engines[k]->prepare (EngineBench::spec());
        }

        benchmark::DoNotOptimize (engines[3].get());
        state.PauseTiming();
        for (auto& e : engines)
            e.reset();
        state.ResumeTiming();
    }
}
} // namespace

BENCHMARK (BM_SendDelay)->ArgNames ({ "pingpong", "duck" })->Args ({ 0, 0 })->Args ({ 1, 0 })->Args ({ 0, 1 });
BENCHMARK (BM_SendDelayIdle)->ArgName ("duck")->Arg (0)->Arg (1);
BENCHMARK (BM_SendReverb)->ArgName ("duck")->Arg (0)->Arg (1);
BENCHMARK (BM_SendReverbIdle)->ArgName ("duck")->Arg (0)->Arg (1);
BENCHMARK (BM_StepFxFourSlots);
BENCHMARK (BM_BuildFourSlotEngines)->Unit (benchmark::kMillisecond);
