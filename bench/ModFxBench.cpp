#include "EngineBench.h"

#include "effects/KelFreqShifterEngine.h"
#include "effects/KelLadderEngine.h"
#include "effects/KelPulseModEngine.h"
#include "effects/KelReverseRepeatEngines.h"
#include "dsp/KelRingMod.h"
#include "effects/KelRingModEngine.h"
#include "effects/KelTapeStopEngine.h"

namespace
{
    template <typename Engine>
    void runOn (benchmark::State& state, KelFxBlockInputs inputs = EngineBench::onInputs())
    {
        Engine engine (0);
        EngineBench::runEngine (state, engine, inputs);
    }

    void BM_PulseModEngine (benchmark::State& state)     { runOn<KelPulseModEngine> (state); }
    void BM_RingModEngine (benchmark::State& state)      { runOn<KelRingModEngine> (state); }
    void BM_FreqShifterEngine (benchmark::State& state)
    {
        // An offset away from the centre keeps both carriers running.
        auto inputs = EngineBench::onInputs();
        inputs.values.p0 = 0.7f;
        inputs.values.p2 = 0.8f;
        runOn<KelFreqShifterEngine> (state, inputs);
    }
    void BM_LadderEngine (benchmark::State& state)       { runOn<KelLadderEngine> (state); }

    // The stop runs the whole time: a 4 s stop that the bench never finishes.
    void BM_TapeStopEngine (benchmark::State& state)
    {
        auto inputs = EngineBench::onInputs();
        inputs.values.p0 = 1.0f;
        runOn<KelTapeStopEngine> (state, inputs);
    }

    // A short passage, so the loop plays for nearly all of the run.
    void BM_ReverseEngine (benchmark::State& state)
    {
        auto inputs = EngineBench::onInputs();
        inputs.values.p0 = 0.1f;
        runOn<KelReverseEngine> (state, inputs);
    }

    void BM_RepeatEngine (benchmark::State& state)
    {
        auto inputs = EngineBench::onInputs();
        inputs.values.p0 = 0.1f;
        runOn<KelRepeatEngine> (state, inputs);
    }

    // A voice's ring modulator and overdrive with an offset right carrier.
    void BM_VoiceRingMod (benchmark::State& state)
    {
        KelRingMod ringMod;
        juce::AudioBuffer<float> dryStorage (EngineBench::numChannels, EngineBench::blockSize);
        ringMod.setDryStorage (juce::dsp::AudioBlock<float> (dryStorage));
        ringMod.prepare (EngineBench::spec());

        EngineBench::run (state, [&] (juce::dsp::AudioBlock<float>& block)
        {
            ringMod.setParameters (0.7f, 0.5f, 0.8f, 0.5f);
            ringMod.process (juce::dsp::ProcessContextReplacing<float> (block));
        });
    }
}

BENCHMARK (BM_PulseModEngine);
BENCHMARK (BM_RingModEngine);
BENCHMARK (BM_FreqShifterEngine);
BENCHMARK (BM_LadderEngine);
BENCHMARK (BM_TapeStopEngine);
BENCHMARK (BM_ReverseEngine);
BENCHMARK (BM_RepeatEngine);
BENCHMARK (BM_VoiceRingMod);
