// The editor's own cost on the message thread, with a programmed session: all
// five tracks playing every step from loaded, sliced units, three lanes of
// every track under step control, all four step-effect slots gated.
//
//   BM_EditorOpen               the editor built, bound to the state and
//                               painted once into an image (what a host's
//                               "open the window" costs before it shows);
//                               the three parts as counters, in ms
//   BM_EditorFullRepaint/<pct>  a full repaint of the bound editor into an
//                               image at the window size of the menu's
//                               100 % and 200 %; /1000 is the 100 % window
//                               on a display at twice the density
//   BM_EditorWhilePlaying/<tab> ten seconds of the editor on screen (Xvfb)
//                               while an audio thread plays the transport in
//                               real time; tab 0 shows the step-effect panel,
//                               1 the level lane of track A. Counters: the
//                               message thread's share of one core (timers,
//                               repaints and everything else it ran), the
//                               screen area repainted per second (in pixels
//                               of the window and in whole windows), and the
//                               paints per second.
//
// Run it under a virtual X server:
//     xvfb-run -a -s "-screen 0 1920x1080x24" build/test/bench/tembrix_bench --benchmark_filter=Editor
#include "BenchProcessor.h"
#include "EngineBench.h"
#include "../tests/XErrorTolerance.h"

#include "core/TembrixAudioProcessor.h"
#include "gui/editor/PresetMenus.h"
#include "gui/editor/TembrixAudioProcessorEditor.h"
#include "gui/lanes/PrmLaneUnit.h"
#include "model/ModelKey.h"

#include <benchmark/benchmark.h>
#include <juce_audio_formats/juce_audio_formats.h>

#include <atomic>
#include <cmath>
#include <sys/resource.h>
#include <thread>
#include <functional>

namespace
{
using EngineBench::blockSize;
using EngineBench::sampleRate;

// Covers the measured stretch only, not the half second of run-up before it. The rates divide by
// the wall time actually measured, so changing this leaves the units of the counters as they are.
constexpr int editorBenchPlaySeconds = 10;

// User plus system CPU time of the calling thread, in milliseconds. RUSAGE_THREAD leaves out the
// other threads, so both readings of a difference must come from the same thread. For example 2 s
// and 500000 microseconds give 2000 + 500 = 2500 ms.
double threadCpuMs()
{
    rusage usage {};
    getrusage (RUSAGE_THREAD, &usage);
    return 1000.0 * (double) (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
           + 0.001 * (double) (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec);
}

// A transport driven by the scene: render() moves the position and the benchmark flips the playing
// flag. Both are atomic because the audio thread uses them while the message thread is running
// too.
class EditorBenchHead : public juce::AudioPlayHead
{
public:
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setIsPlaying (playing.load());
        info.setBpm (120.0);
        // 120 BPM is two quarter notes a second, hence the factor 2: sample 24000 at 48 kHz is
        // quarter note 1.0.
        info.setPpqPosition ((double) sample.load() * 2.0 / sampleRate);
        info.setTimeInSamples (sample.load());
        return info;
    }

    std::atomic<juce::int64> sample { 0 };
    std::atomic<bool> playing { false };
};

// The programmed session, settled: samples loaded and handed over, the
// editor binding delay past.
struct EditorScene : private EngineBench::PrivateHome
{
    // Order matters here: the processor is prepared first, then given its state, and then blocks
    // and messages are run in turn until it has settled.
    EditorScene()
    {
        // The random name gives each scene a folder of its own, so the destructor can delete the
        // whole folder without touching another scene's units.
        folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("tembrix-editor-bench-" + juce::Uuid().toString());
        folder.createDirectory();

        processor = std::make_unique<TembrixAudioProcessor>();
        processor->enableAllBuses();
        processor->setPlayHead (&head);
        processor->prepareToPlay (sampleRate, blockSize);

        // The state goes in through the same call a host uses to restore a session, so loading the
        // samples is part of the setup and not of any timing.
        const auto state = buildState();
        processor->setStateInformation (state.getData(), (int) state.getSize());

        // A limit of ten seconds keeps the wait from running forever when one of the three
        // conditions is not met.
        const auto deadline = juce::Time::getMillisecondCounter() + 10000;
        while (juce::Time::getMillisecondCounter() < deadline
               && (processor->unitSamples.waitingForSamples || ! processor->mainEngine->getStepEngine().isReady()
                   || ! processor->editorBindingReady))
        {
            // This one thread has to play both roles: the dispatch lets timers and posted messages
            // run, and the render lets the audio side move on. Waiting on either alone could leave
            // the other half of the handover undone.
            juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
            render();
        }
        // 200 blocks of 128 are 25600 samples, a little over half a second of audio. The head is
        // not playing yet, so the position stays at 0.
        for (int i = 0; i < 200; ++i)
            render();
        juce::MessageManager::getInstance()->runDispatchLoopUntil (200);
    }

    // The processor goes before the folder, so the unit files are not deleted under a processor
    // that still refers to them.
    ~EditorScene()
    {
        processor.reset();
        folder.deleteRecursively();
    }

    // Runs one block and moves the transport only while it plays. The buffer and the MIDI list are
    // shared without a lock, so only one thread at a time may call this: the message thread while
    // settling, the audio thread while playing.
    void render()
    {
        processor->processBlock (buffer, midi);
        if (head.playing)
            head.sample += blockSize;
    }

    // Programs a second, temporary processor and returns its saved state. The units are written
    // into the folder on the way, so the folder must exist before this is called.
    juce::MemoryBlock buildState()
    {
        TembrixAudioProcessor source;
        auto slicer = source.modelTree.getChildWithName ("slicertree");
        for (int u = 0; u < 8; ++u)
        {
            auto unit = slicer.getChild (u);
            unit.setProperty ("E_0_fname", writeUnit (u).getFullPathName(), nullptr);
            // Eight slice points an eighth apart: E_slp1 is 0.0, E_slp2 is 0.125, and E_slp8 is
            // 0.875.
            auto points = unit.getOrCreateChildWithName ("sliceptree", nullptr);
            for (int p = 0; p < 8; ++p)
                points.setProperty ("E_slp" + juce::String (p + 1), p / 8.0, nullptr);
        }

        auto live = source.modelTree.getChildWithName ("stepmodetree");
        const auto set = [&] (const juce::String& key, const juce::var& value) { live.setProperty (key, value, nullptr); };

        for (int t = 0; t < 5; ++t)
        {
            for (int s = 0; s < 16; ++s)
            {
                // The sum spreads the eight units over tracks and steps, so neighbouring tracks
                // differ on the same step: track 2, step 7 takes unit 9 % 8 = 1. The two slp
                // values below bound one eighth; step 9 gets 0.125 and 0.25.
                set (ModelKeys::stepSampleKey ('A', t, s, "slu"), (t + s) % 8);
                set (ModelKeys::stepSampleKey ('A', t, s, "slp1"), (s % 8) / 8.0);
                set (ModelKeys::stepSampleKey ('A', t, s, "slp2"), (s % 8 + 1) / 8.0);
                set (ModelKeys::stepSampleKey ('B', t, s, "a"), 0.0);
                set (ModelKeys::stepSampleKey ('B', t, s, "b"), 1.0);
                set (ModelKeys::trackKey (t, "S_a") + ModelKeys::stepNumber (s), 1);
                // The lane values change from step to step, so the lanes have something to draw:
                // level climbs from 0.3 to 0.9 at step 15, pan cycles through -45, -15, 15 and 45,
                // and tune cycles through 0 to 4.
                set (prmlane::keyPrefix (t, prmlane::levelLane) + "_a" + ModelKeys::stepNumber (s), 0.3 + 0.04 * s);
                set (prmlane::keyPrefix (t, prmlane::panLane) + "_a" + ModelKeys::stepNumber (s), 30.0 * (s % 4) - 45.0);
                set (prmlane::keyPrefix (t, prmlane::tuneLane) + "_a" + ModelKeys::stepNumber (s), (double) (s % 5));
            }

            for (int lane : { prmlane::levelLane, prmlane::panLane, prmlane::tuneLane })
                set (prmlane::keyPrefix (t, lane) + "_y", 1);
            set (ModelKeys::trackFxSwitchKey (t), 1.0);
        }

        // The same four types as the full-load scene: reverb, chorus, filter and distortion.
        const int types[] = { 14, 3, 7, 18 };
        for (int k = 0; k < 4; ++k)
        {
            set (ModelKeys::fxSlotKey (k, "b"), types[k]);
            // Gates a slot on every third step, shifted by the slot number. Slots 0 and 3 share
            // steps 0, 3, 6 and so on, slot 1 has 2, 5, 8 and slot 2 has 1, 4, 7, so every step
            // has at least one slot on.
            for (int s = 0; s < 16; ++s)
                set (ModelKeys::fxSlotKey (k, "l") + ModelKeys::stepNumber (s), (s + k) % 3 == 0 ? 1.0 : 0.0);
        }

        juce::MemoryBlock state;
        source.getStateInformation (state);
        return state;
    }

    // Writes half a second of stereo noise as a 24-bit WAV. The seed depends on the unit alone, so
    // units differ from each other but are the same in every run.
    juce::File writeUnit (int unit)
    {
        const int length = (int) sampleRate / 2;
        juce::AudioBuffer<float> audio (2, length);
        juce::Random random (unit + 1);
        // The decay restarts every 6000 samples, which makes four bursts of 125 ms in the 24000
        // samples, each falling to about exp(-8), or 0.0003 of its start.
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < length; ++i)
                audio.setSample (c, i, 0.5f * (random.nextFloat() * 2.0f - 1.0f) * std::exp (-8.0f * (float) (i % 6000) / 6000.0f));

        auto file = folder.getChildFile ("unit" + juce::String (unit) + ".wav");
        // The writer owns the stream. Both are destroyed on return, which completes the file
        // before the caller stores its path.
        std::unique_ptr<juce::AudioFormatWriter> writer (juce::WavAudioFormat().createWriterFor (
            new juce::FileOutputStream (file), sampleRate, 2, 24, {}, 0));
        writer->writeFromAudioSampleBuffer (audio, 0, length);
        return file;
    }

    // Builds an editor that the caller owns. createEditorIfNeeded hands back an editor that is
    // still open, so the previous one must be destroyed before this is called again.
    std::unique_ptr<TembrixAudioProcessorEditor> openEditor()
    {
        std::unique_ptr<TembrixAudioProcessorEditor> editor (
            dynamic_cast<TembrixAudioProcessorEditor*> (processor->createEditorIfNeeded()));
        // The command that BM_EditorOpen times as its bind part. Calling the handler directly runs
        // it here instead of through the message queue.
        editor->handleCommandMessage (4000);
        return editor;
    }

    // Tab 0 selects track -1, which brings up the step-effect panel; tab 1 selects track 0, which
    // is track A. Only a track has a lane area, so the level lane is opened for tabs above 0.
    static void showTab (TembrixAudioProcessorEditor& editor, int tab)
    {
        auto& stepPanel = editor.getMainPanel()->centerMainPanel.stepModePanel;
        stepPanel.selectEditTrack (tab - 1, true);
        if (tab > 0)
            if (auto* lanes = stepPanel.getLaneArea (tab - 1))
                lanes->showLane (prmlane::levelLane, true);
    }

    // Members are destroyed in reverse order, so the declaration order is a rule: JUCE must
    // outlive everything below it, and the head must outlive the processor that holds a pointer to
    // it.
    juce::ScopedJuceInitialiser_GUI juce;
    juce::File folder;
    EditorBenchHead head;
    std::unique_ptr<TembrixAudioProcessor> processor;
    juce::AudioBuffer<float> buffer { 16, blockSize };
    juce::MidiBuffer midi;
};

double msSince (double start) { return juce::Time::getMillisecondCounterHiRes() - start; }

// Paints the whole component into a new image. The scale enlarges the drawing and not the
// component, so the layout stays that of the logical size: at scale 2 a width of 900 fills 1800
// pixels. Allocating and clearing the image is part of the time a caller measures.
juce::Image paintIntoImage (juce::Component& c, float displayScale)
{
    juce::Image image (juce::Image::ARGB, juce::roundToInt ((float) c.getWidth() * displayScale),
                       juce::roundToInt ((float) c.getHeight() * displayScale), true);
    juce::Graphics g (image);
    g.addTransform (juce::AffineTransform::scale (displayScale));
    c.paintEntireComponent (g, true);
    return image;
}

// One scene serves every iteration, so the counters hold the cost of the editor alone and not that
// of loading the session.
void BM_EditorOpen (benchmark::State& state)
{
    EditorScene scene;
    double construct = 0.0, bind = 0.0, firstPaint = 0.0;

    for (auto _ : state)
    {
        const auto t0 = juce::Time::getMillisecondCounterHiRes();
        // The steps of openEditor() are written out here so that a clock reading fits between
        // building and binding.
        std::unique_ptr<TembrixAudioProcessorEditor> editor (
            dynamic_cast<TembrixAudioProcessorEditor*> (scene.processor->createEditorIfNeeded()));
        const auto t1 = juce::Time::getMillisecondCounterHiRes();
        editor->handleCommandMessage (4000);
        const auto t2 = juce::Time::getMillisecondCounterHiRes();
        auto image = paintIntoImage (*editor, 1.0f);
        const auto t3 = juce::Time::getMillisecondCounterHiRes();
        benchmark::DoNotOptimize (image.getPixelAt (1, 1));

        construct += t1 - t0;
        bind += t2 - t1;
        firstPaint += t3 - t2;
        // Only the three parts count as iteration time; the teardown below lies outside it.
        state.SetIterationTime ((t3 - t0) / 1000.0);

        // Without this the next createEditorIfNeeded would return the same editor and nothing
        // would be built. The short dispatch then works off messages left from closing, so they do
        // not fall into the next timing.
        editor.reset();
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    }

    const auto n = (double) state.iterations();
    state.counters["construct_ms"] = construct / n;
    state.counters["bind_ms"] = bind / n;
    state.counters["first_paint_ms"] = firstPaint / n;
}

void BM_EditorFullRepaint (benchmark::State& state)
{
    EditorScene scene;
    auto editor = scene.openEditor();
    EditorScene::showTab (*editor, 1);

    // 1000 is a marker and not a percentage. Arguments 100 and 200 give factors 0.6 and 1.2 at
    // scale 1, while 1000 keeps factor 0.6 and paints at scale 2.
    const bool denseDisplay = state.range (0) == 1000;
    const float factor = denseDisplay ? 0.6f : 0.6f * (float) state.range (0) / 100.0f;
    const auto size = editorSizeForFactor (factor);
    editor->setSize (size.x, size.y);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    paintIntoImage (*editor, denseDisplay ? 2.0f : 1.0f);   // the first paint fills the caches

    for (auto _ : state)
    {
        auto image = paintIntoImage (*editor, denseDisplay ? 2.0f : 1.0f);
        benchmark::DoNotOptimize (image.getPixelAt (1, 1));
    }

    // Reports the size of the painted image in pixels, so the doubled display shows twice the
    // window's width and height.
    state.counters["width"] = (double) size.x * (denseDisplay ? 2.0 : 1.0);
    state.counters["height"] = (double) size.y * (denseDisplay ? 2.0 : 1.0);
}

// The top-level window around the editor: after every paint of the window
// it measures the repainted region on an 8-pixel grid (the region itself is
// only visible to the painter, as the clip).
struct PaintMeter : juce::Component
{
    // Takes its size from the content once and does not own it; whoever creates the meter must
    // detach the content again.
    explicit PaintMeter (juce::Component& content)
    {
        addAndMakeVisible (content);
        setSize (content.getWidth(), content.getHeight());
        setOpaque (true);
    }

    // JUCE calls this after the children have painted, with the clip still set to the region being
    // repainted, so the editor's own painting is finished when the measuring starts.
    void paintOverChildren (juce::Graphics& g) override
    {
        const auto start = juce::Time::getMillisecondCounterHiRes();
        const auto clip = g.getClipBounds();
        constexpr int cell = 8;

        // Starts on the grid line at or before the clip and trims each touched cell to the clip
        // bounds. A clip from x = 13 to 30 starts at 8 and counts widths 3, 8 and 6, together 17.
        // A cell the region only partly covers counts in full, so scattered small regions come out
        // slightly large.
        for (int y = clip.getY() / cell * cell; y < clip.getBottom(); y += cell)
            for (int x = clip.getX() / cell * cell; x < clip.getRight(); x += cell)
                if (g.clipRegionIntersects ({ x, y, cell, cell }))
                    area += (double) (juce::Rectangle<int> (x, y, cell, cell).getIntersection (clip).getWidth()
                                      * juce::Rectangle<int> (x, y, cell, cell).getIntersection (clip).getHeight());

        ++paints;
        meterMs += msSince (start);
    }

    // Running totals; the benchmark sets them to zero before it measures. meterMs is the time
    // spent on the grid, kept so that it can be taken off the message thread's share.
    double area = 0.0, meterMs = 0.0;
    int paints = 0;
};

void BM_EditorWhilePlaying (benchmark::State& state)
{
    testhelpers::tolerateXErrors();
    EditorScene scene;
    auto editor = scene.openEditor();
    EditorScene::showTab (*editor, (int) state.range (0));

    PaintMeter window (*editor);
    window.addToDesktop (0);
    window.setVisible (true);
    // Lets the window appear and finish its first paints before anything is measured.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (500);

    for (auto _ : state)
    {
        // An audio thread plays the transport in real time, 128 samples a
        // block, while this (message) thread runs the editor.
        std::atomic<bool> stop { false };
        // Set before the thread starts and cleared after it has joined, so every block of the run
        // sees a playing transport.
        scene.head.playing = true;
        std::thread audio ([&]
        {
            const auto start = juce::Time::getMillisecondCounterHiRes();
            juce::int64 rendered = 0;
            while (! stop)
            {
                // Each block is due at a time counted from the start and not from the block
                // before, so a late wake-up does not add up: after 384 samples the next block is
                // due at 8 ms. A thread that has fallen behind renders without sleeping until it
                // has caught up.
                const auto due = start + 1000.0 * (double) rendered / sampleRate;
                const auto now = juce::Time::getMillisecondCounterHiRes();
                if (now < due)
                {
                    std::this_thread::sleep_for (std::chrono::microseconds ((int) (1000.0 * (due - now))));
                    continue;
                }
                scene.render();
                rendered += blockSize;
            }
        });

        juce::MessageManager::getInstance()->runDispatchLoopUntil (500);   // the transport is running

        // Drops what the run-up painted, so the totals cover the same stretch as the two clocks
        // read next.
        window.area = 0.0;
        window.meterMs = 0.0;
        window.paints = 0;
        const auto cpu0 = threadCpuMs();
        const auto wall0 = juce::Time::getMillisecondCounterHiRes();
        juce::MessageManager::getInstance()->runDispatchLoopUntil (editorBenchPlaySeconds * 1000);
        const auto wall = msSince (wall0);
        const auto cpu = threadCpuMs() - cpu0;

        // The thread refers to this iteration's stop flag and to the scene, so it has to be joined
        // before either can change or go away.
        stop = true;
        audio.join();
        scene.head.playing = false;
        state.SetIterationTime (wall / 1000.0);

        const double windowArea = (double) window.getWidth() * window.getHeight();
        // The meter's own time is taken off first: 1500 ms of CPU with 100 ms of metering over
        // 10000 ms of wall time gives 14 percent.
        state.counters["msg_thread_core_pct"] = 100.0 * (cpu - window.meterMs) / wall;
        state.counters["repaint_px_per_s"] = window.area * 1000.0 / wall;
        state.counters["repaint_windows_per_s"] = window.area * 1000.0 / wall / windowArea;
        state.counters["paints_per_s"] = window.paints * 1000.0 / wall;
    }

    // The editor belongs to its unique_ptr, so the window lets go of it before both are destroyed.
    window.removeFromDesktop();
    window.removeAllChildren();
}
} // namespace

BENCHMARK (BM_EditorOpen)->UseManualTime()->Iterations (10)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_EditorFullRepaint)->Arg (100)->Arg (200)->Arg (1000)->Iterations (300)->Unit (benchmark::kMillisecond);
// One iteration already plays for the full stretch, and the counters are overwritten in each
// iteration, so more would only lengthen the run and report the last.
BENCHMARK (BM_EditorWhilePlaying)->Arg (0)->Arg (1)->UseManualTime()->Iterations (1)->Unit (benchmark::kMillisecond);
