/*
 * Times the small building blocks that the effects and tracks rest on: the gate frame of an
 * engine, the dry/wet mixer, the panner, the envelope and the phasor. Each benchmark sets up its
 * object once and then hands a per-block function to the shared noise harness, which feeds it
 * fresh input and reports the time per stereo sample. Where a parameter ramp is part of the cost,
 * the function changes the parameter before processing, as a settled ramp could hide that work.
 */
#include "EngineBench.h"

#include "dsp/EnvelopeGenerator.h"
#include "dsp/Phasor.h"
#include "dsp/RampDryWetMixer.h"
#include "dsp/RampPanner.h"

namespace
{
    // The gate frame every step-effect engine pays for, around an empty effect.
    class FrameOnlyEngine final : public KelFxEngineBase
    {
    public:
        FrameOnlyEngine() : KelFxEngineBase (0, 0) {}

        // beginFrame comes first because addDry needs the dry signal it returns. A real effect
        // would do its work between the two calls.
        void process (const juce::dsp::ProcessContextReplacing<float>& context) override
        {
            auto io = context.getOutputBlock();
            const auto dry = beginFrame (io);
            addDry (io, dry);
        }
    };

    void BM_BypassEngine (benchmark::State& state)
    {
        KelBypassEngine engine (0);
        EngineBench::runEngine (state, engine, EngineBench::onInputs());
    }

    void BM_EngineGateFrame (benchmark::State& state)
    {
        FrameOnlyEngine engine;
        auto inputs = EngineBench::onInputs();
        EngineBench::runEngine (state, engine, inputs);
    }

    // Prepares the engine by hand, because runEngine takes fixed inputs and here the gate must
    // flip before every block. The change falls at sample 40 of 128, inside the block and not on
    // its edge.
    void BM_EngineGateFrameToggling (benchmark::State& state)
    {
        FrameOnlyEngine engine;
        auto inputs = EngineBench::onInputs();
        engine.prepare (EngineBench::spec());
        inputs.gate.sampleOffset = 40;

        EngineBench::run (state, [&] (juce::dsp::AudioBlock<float>& block)
        {
            inputs.gate.on = ! inputs.gate.on;
            engine.setBlockInputs (inputs);
            engine.process (juce::dsp::ProcessContextReplacing<float> (block));
        });
    }

    // Range 0 turns the wet latency on, 32 samples out of a maximum of 64; range 1 makes the mix
    // move. The mixer gets a view of the storage and not a copy, so the buffer must live as long
    // as the mixer is used.
    void BM_RampDryWetMixer (benchmark::State& state)
    {
        const bool latency = state.range (0) != 0;
        const bool moving = state.range (1) != 0;
        RampDryWetMixer mixer (latency ? 64 : 0);
        juce::AudioBuffer<float> storage (2, EngineBench::blockSize);
        mixer.prepare (EngineBench::spec());
        mixer.setDryStorage (juce::dsp::AudioBlock<float> (storage));
        mixer.setRule (RampDryWetMixer::squareRoot3dB);
        mixer.setWetLatency (latency ? 32.0f : 0.0f);
        float mix = 0.3f;

        EngineBench::run (state, [&] (juce::dsp::AudioBlock<float>& block)
        {
            // A new mix every block keeps the gain ramps moving.
            if (moving)
                mix = mix > 0.6f ? 0.3f : mix + 0.01f;

            mixer.setMix (mix);
            // The dry signal has to be handed over before the block is changed in place. Halving
            // the block stands for the effect and makes wet differ from dry.
            mixer.pushDrySamples (block);
            block.multiplyBy (0.5f);
            mixer.mixWetSamples (block);
        });
    }

    void BM_RampPanner (benchmark::State& state)
    {
        RampPanner panner;
        panner.prepare (EngineBench::sampleRate);
        float pan = -0.5f;

        EngineBench::run (state, [&] (juce::dsp::AudioBlock<float>& block)
        {
            // Sweeps from -0.5 to just past 0.5 in about a hundred blocks and then jumps back, so
            // the panner gets a new target every block.
            pan = pan > 0.5f ? -0.5f : pan + 0.01f;
            panner.setPan (pan, true);
            panner.process (juce::dsp::ProcessContextReplacing<float> (block));
        });
    }

    void BM_EnvelopeGenerator (benchmark::State& state)
    {
        EnvelopeGenerator envelope;
        envelope.setSampleRate (EngineBench::sampleRate);
        envelope.setTargetRatio (0.5f);
        envelope.setAttack (0.005f);
        envelope.setDecay (0.2f);
        envelope.setSustain (0.0f);
        envelope.setRelease (0.005f);
        envelope.updateCoefficients();

        EngineBench::run (state, [&] (juce::dsp::AudioBlock<float>& block)
        {
            // The stage is checked once per block, so an envelope that runs out inside a block
            // starts again at the next one.
            if (envelope.getStage() == EnvelopeGenerator::idle)
                envelope.start (EnvelopeGenerator::attack, 0.0f, 100);

            auto* left = block.getChannelPointer (0);
            auto* right = block.getChannelPointer (1);

            for (size_t i = 0; i < block.getNumSamples(); ++i)
            {
                // One envelope step serves both channels, so it advances once per stereo frame.
                const auto gain = envelope.getNextSample();
                left[i] *= gain;
                right[i] *= gain;
            }
        });
    }

    void BM_StereoPhasor (benchmark::State& state)
    {
        StereoPhasor phasor;
        phasor.prepare (EngineBench::spec());
        phasor.setFrequency (3.0f);
        phasor.setStereoOffset (0.25f);

        EngineBench::run (state, [&] (juce::dsp::AudioBlock<float>& block) { phasor.process (block); });
    }
}

BENCHMARK (BM_BypassEngine);
BENCHMARK (BM_EngineGateFrame);
BENCHMARK (BM_EngineGateFrameToggling);
// The pairs are read as range 0 and range 1 and cover all four combinations of latency and moving
// mix.
BENCHMARK (BM_RampDryWetMixer)->ArgNames ({ "latency", "moving" })->Args ({ 0, 0 })->Args ({ 0, 1 })->Args ({ 1, 0 })->Args ({ 1, 1 });
BENCHMARK (BM_RampPanner);
BENCHMARK (BM_EnvelopeGenerator);
BENCHMARK (BM_StereoPhasor);
