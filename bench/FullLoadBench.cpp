// The whole instrument under load: the processor's own block loop at 48 kHz in
// blocks of 128 with the transport playing at 120 BPM, on a restored state.
//
// Full load: five tracks playing all sixteen steps with rolls, a second of
// audio per step so every track keeps its four voices sounding (twenty in
// all), every track-effect stage on, sends from every track, all four
// step-effect slots gated on, the master chain on.
// Typical: five tracks, one short voice each, two slots gated, sends on.
//
// Reported as time per stereo sample and as the share of one core.
#include "BenchProcessor.h"
#include "EngineBench.h"

#include "core/TembrixAudioProcessor.h"
#include "model/ModelKey.h"

#include <benchmark/benchmark.h>
#include <juce_audio_formats/juce_audio_formats.h>

#include <cmath>

namespace
{
using EngineBench::blockSize;
using EngineBench::sampleRate;

struct SceneSettings
{
    int sampleLength;         // samples of each unit's audio
    int stepEvery;            // a track plays every n-th step
    int rolls;                // roll count of every step
    bool trackEffects;
    int gatedSlots;           // slots 0..n-1 gated on every step
};

class PlayingHead : public juce::AudioPlayHead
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

// The private HOME is a base, so it is in place before anything reads the
// settings.
struct Scene : private EngineBench::PrivateHome
{
    explicit Scene (const SceneSettings& settings)
    {
        folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("tembrix-bench-" + juce::Uuid().toString());
        folder.createDirectory();

        processor = std::make_unique<TembrixAudioProcessor>();
        processor->enableAllBuses();
        processor->setPlayHead (&head);
        processor->prepareToPlay (sampleRate, blockSize);

        const auto state = buildState (settings);
        processor->setStateInformation (state.getData(), (int) state.getSize());

        // The reload and the engine's start delay run on the message thread.
        juce::AudioBuffer<float> buffer (16, blockSize);
        juce::MidiBuffer midi;
        const auto deadline = juce::Time::getMillisecondCounter() + 10000;
        while (juce::Time::getMillisecondCounter() < deadline
               && (processor->unitSamples.waitingForSamples || ! processor->mainEngine->getStepEngine().isReady()))
        {
            juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
            render (buffer, midi);
        }

        // Two seconds in, every voice and tail is sounding.
        for (int i = 0; i < (int) sampleRate * 2 / blockSize; ++i)
            render (buffer, midi);
    }

    ~Scene()
    {
        processor.reset();
        folder.deleteRecursively();
    }

    void render (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
    {
        processor->processBlock (buffer, midi);
        head.sample += buffer.getNumSamples();
    }

    juce::MemoryBlock buildState (const SceneSettings& settings)
    {
        TembrixAudioProcessor source;
        auto slicer = source.modelTree.getChildWithName ("slicertree");
        for (int u = 0; u < 8; ++u)
            slicer.getChild (u).setProperty ("E_0_fname", writeUnit (u, settings.sampleLength).getFullPathName(), nullptr);

        auto live = source.modelTree.getChildWithName ("stepmodetree");
        const auto set = [&] (const juce::String& key, const juce::var& value) { live.setProperty (key, value, nullptr); };

        for (int t = 0; t < 5; ++t)
        {
            for (int s = 0; s < 16; ++s)
            {
                set (ModelKeys::stepSampleKey ('A', t, s, "slu"), (t + s) % 8);
                set (ModelKeys::stepSampleKey ('A', t, s, "slp1"), 0.0);
                set (ModelKeys::stepSampleKey ('A', t, s, "slp2"), 1.0);
                set (ModelKeys::trackKey (t, "S_a") + ModelKeys::stepNumber (s), (s + t) % settings.stepEvery == 0 ? 1 : 0);
                set (ModelKeys::laneKey (t, 5, "_a") + ModelKeys::stepNumber (s), settings.rolls);
                set (ModelKeys::laneKey (t, 5, "_b") + ModelKeys::stepNumber (s), 1 + s % 3);
                set (ModelKeys::laneKey (t, 8, "_a") + ModelKeys::stepNumber (s), 0.3 + 0.04 * s);
            }

            set (ModelKeys::laneKey (t, 5, "_y"), settings.rolls > 1 ? 1 : 0);
            set (ModelKeys::laneKey (t, 8, "_y"), 1);
            set (ModelKeys::laneKey (t, 8, "_i"), 0.4);   // resonance: the filters run
            set (ModelKeys::laneKey (t, 10, "_h"), 0.4);  // delay send
            set (ModelKeys::laneKey (t, 11, "_h"), 0.3);  // reverb send
            set (ModelKeys::trackFxSwitchKey (t), 1.0);

            if (settings.trackEffects)
                for (const char* unit : { "R_A_a", "R_B_a", "R_C_a", "R_D_a" })
                    set (ModelKeys::trackKey (t, unit), 1);
        }

        const int types[] = { 14, 3, 7, 18 };   // reverb, chorus, filter, distortion
        for (int k = 0; k < 4; ++k)
        {
            set (ModelKeys::fxSlotKey (k, "b"), types[k]);
            for (int s = 0; s < 16; ++s)
                set (ModelKeys::fxSlotKey (k, "l") + ModelKeys::stepNumber (s), k < settings.gatedSlots ? 1.0 : 0.0);
        }

        for (int index : { 3, 10, 18, 111 })   // master EQ, compressor, clipper, limiter
            source.setParameterValue (index, 1.0f);

        juce::MemoryBlock state;
        source.getStateInformation (state);
        return state;
    }

    juce::File writeUnit (int unit, int length)
    {
        juce::AudioBuffer<float> audio (2, length);
        juce::Random random (unit + 1);
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < length; ++i)
                audio.setSample (c, i, 0.5f * (random.nextFloat() * 2.0f - 1.0f) * std::exp (-3.0f * (float) i / (float) length));

        auto file = folder.getChildFile ("unit" + juce::String (unit) + ".wav");
        std::unique_ptr<juce::AudioFormatWriter> writer (juce::WavAudioFormat().createWriterFor (
            new juce::FileOutputStream (file), sampleRate, 2, 24, {}, 0));
        writer->writeFromAudioSampleBuffer (audio, 0, length);
        return file;
    }

    juce::ScopedJuceInitialiser_GUI juce;
    juce::File folder;
    PlayingHead head;
    std::unique_ptr<TembrixAudioProcessor> processor;
};

void runScene (benchmark::State& state, const SceneSettings& settings)
{
    Scene scene (settings);
    juce::AudioBuffer<float> buffer (16, blockSize);
    juce::MidiBuffer midi;
    double voices = 0.0;

    for (auto _ : state)
    {
        scene.render (buffer, midi);
        benchmark::DoNotOptimize (buffer.getReadPointer (0)[0]);
        benchmark::ClobberMemory();

        auto& sampler = scene.processor->mainEngine->getStepEngine().getSampler();
        int active = 0;
        for (int v = 0; v < sampler.getNumVoices(); ++v)
            active += sampler.getVoice (v)->isVoiceActive() ? 1 : 0;
        voices += active;
    }

    EngineBench::reportFramesAndCoreShare (state);
    state.counters["voices"] = voices / (double) state.iterations();
}

void BM_FullLoadScene (benchmark::State& state)
{
    runScene (state, { (int) sampleRate, 1, 3, true, 4 });
}

void BM_TypicalScene (benchmark::State& state)
{
    runScene (state, { 4000, 4, 1, false, 2 });
}
} // namespace

BENCHMARK (BM_FullLoadScene)->Unit (benchmark::kMicrosecond)->MinTime (2.0);
BENCHMARK (BM_TypicalScene)->Unit (benchmark::kMicrosecond)->MinTime (2.0);
