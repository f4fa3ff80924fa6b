// The instrument as a user meets it: the built VST3 loaded through JUCE's own
// VST3 hosting, a programmed state restored into it, and the host transport
// played at 120 BPM. Every check is on what a listener would hear: steps on
// the grid on the routed buses, pattern and step-effect notes, stops, loop
// jumps and tempo changes that keep time, finite output, no allocation in
// the audio callback, offline renders that sound alike at any block size and
// that are whole and at full level from their first beat when they begin
// right after a restore, and real-time blocks that never wait for one.
#include "AllocationCounter.h"
#include "TestHelpers.h"
#include "XErrorTolerance.h"
#include "core/TembrixAudioProcessor.h"
#include "gui/lanes/FxTypeLabelTable.h"
#include "host/HostTestHelpers.h"
#include "model/ModelKey.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <ostream>
#include <random>
#include <thread>
#include <vector>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int numChannels = 16;           // "Main Out" and "Bus1".."Bus7", all enabled
constexpr double stepBeats = 0.25;        // clock speed "1/16": a 16-step cycle a bar
constexpr int stepSamples = 6000;         // one step at 120 BPM
constexpr int cycleSamples = 16 * stepSamples;
constexpr int toleranceSamples = 48;      // 1 ms

using Mask = juce::uint16;
bool has (Mask mask, int step) { return (mask >> step) & 1; }
Mask steps (std::initializer_list<int> list)
{
    Mask m = 0;
    for (int s : list)
        m = (Mask) (m | (1 << s));
    return m;
}

// What each track plays. Track A goes to "Main Out" through the step effects,
// the sends and the master chain; the others each have a bus of their own so
// their onsets can be heard apart.
struct TrackPlan
{
    int outputBus;       // 0 "Main Out", k "Bus<k>"
    Mask pattern0, pattern1;
};

const TrackPlan plans[5] = {
    { 0, steps ({ 0, 2, 4, 6, 8, 10, 12, 14 }), steps ({ 0, 2, 4, 6, 8, 10, 12, 14 }) },
    { 1, steps ({ 0, 4, 8, 12 }), steps ({ 2, 6, 10, 14 }) },
    { 3, steps ({ 1, 5, 9, 13 }), steps ({ 0, 8 }) },
    { 5, steps ({ 0, 3, 6, 9, 12, 15 }), steps ({ 1, 7, 13 }) },
    { 7, steps ({ 2, 10 }), steps ({ 4, 12 }) },
};

// A click with a short noise tail and silence after it: its onset is sharp
// and it dies long before the next step. Both channels carry the same click,
// so a centred track plays the same on left and right.
juce::File writeClick (const juce::File& folder, int unit)
{
    const int length = 4000;
    juce::AudioBuffer<float> audio (2, length);
    audio.clear();
    std::mt19937 random ((unsigned) (unit + 1));
    std::uniform_real_distribution<float> noise (-1.0f, 1.0f);

    for (int i = 0; i < 2000; ++i)
    {
        const float envelope = i < 100 ? 0.9f : 0.3f * std::exp (-(float) (i - 100) / 300.0f);
        const float value = envelope * (i == 0 ? 1.0f : noise (random));
        for (int c = 0; c < 2; ++c)
            audio.setSample (c, i, value);
    }

    auto file = folder.getChildFile ("click" + juce::String (unit + 1) + ".wav");
    std::unique_ptr<juce::AudioFormatWriter> writer (juce::WavAudioFormat().createWriterFor (
        new juce::FileOutputStream (file), sampleRate, 2, 24, {}, 0));
    writer->writeFromAudioSampleBuffer (audio, 0, length);
    return file;
}

struct StateOptions
{
    bool midiPatternTrigger = false;   // patterns chosen by notes, step effects gated by notes
    bool sends = true;
    bool otherSlotTypes = false;       // the first pattern's slots take the second one's types
    bool patternsSwapped = false;      // the live pattern plays what the stored one would
};

// Writes one pattern's track programming into `tree` (the live tree for
// pattern 0, a stored pattern child for the others).
void programPattern (juce::ValueTree tree, int pattern, const StateOptions& options)
{
    const auto set = [&] (const juce::String& key, const juce::var& value) { tree.setProperty (key, value, nullptr); };
    const auto lane = [] (int t, int laneIndex, const char* tail) { return ModelKeys::laneKey (t, laneIndex, tail); };

    for (int t = 0; t < 5; ++t)
    {
        const Mask mask = pattern == 0 ? plans[t].pattern0 : plans[t].pattern1;
        for (int s = 0; s < 16; ++s)
        {
            set (ModelKeys::stepSampleKey ('A', t, s, "slu"), (t + 3 * s + pattern) % 8);   // all eight units play
            set (ModelKeys::stepSampleKey ('A', t, s, "slp1"), 0.0);
            set (ModelKeys::stepSampleKey ('A', t, s, "slp2"), 1.0);
            set (ModelKeys::stepSampleKey ('B', t, s, "a"), 0.0);
            set (ModelKeys::stepSampleKey ('B', t, s, "b"), 1.0);
            set (ModelKeys::trackKey (t, "S_a") + ModelKeys::stepNumber (s), has (mask, s) ? 1 : 0);
        }
    }

    // Lanes: rolls on the main track, tune, pan, cutoff, hold and per-step
    // level on the bus tracks.
    set (lane (0, 5, "_y"), 1);
    for (int s = 0; s < 16; ++s)
    {
        set (lane (0, 5, "_a") + ModelKeys::stepNumber (s), s % 4 == 2 ? 3 : 1);
        set (lane (0, 5, "_b") + ModelKeys::stepNumber (s), s % 8 == 2 ? 1 : 0);
        set (lane (1, 6, "_a") + ModelKeys::stepNumber (s), s % 8 == 4 ? 12 : 0);
        set (lane (2, 7, "_a") + ModelKeys::stepNumber (s), (s % 3) * 0.4);
        set (lane (3, 8, "_a") + ModelKeys::stepNumber (s), 0.6 + 0.1 * (s % 4));
        set (lane (3, 9, "_a") + ModelKeys::stepNumber (s), 0.5);
        set (lane (4, 1, "_a") + ModelKeys::stepNumber (s), s % 2 == 0 ? 0.35 : 0.6667);
    }
    set (lane (1, 6, "_y"), 1);
    set (lane (2, 7, "_y"), 1);
    set (lane (3, 8, "_y"), 1);
    set (lane (3, 9, "_y"), 1);
    set (lane (4, 1, "_y"), 1);

    // Track chains: every stage on the main track, one stage on each bus track.
    for (const char* unit : { "R_A_a", "R_B_a", "R_C_a", "R_D_a" })
        set (ModelKeys::trackKey (0, unit), 1);
    set (ModelKeys::trackKey (1, "R_B_a"), 1);
    set (ModelKeys::trackKey (2, "R_A_a"), 1);
    set (ModelKeys::trackKey (3, "R_D_a"), 1);
    set (ModelKeys::trackKey (4, "R_C_a"), 1);

    // Sends from the main track.
    set (lane (0, 10, "_h"), options.sends ? 0.6 : 0.0);
    set (lane (0, 11, "_h"), options.sends ? 0.5 : 0.0);

    // Step effects: all four slots, each gated on its own quarter of the
    // cycle; patterns 0 and 1 use different effect types. Where notes gate
    // the slots, each runs the filter, which at its middle cutoff takes a
    // click down by tens of decibels: a gate that opens is plain to hear.
    // Each slot holds the switches, knobs and mix that choosing its type in
    // an effect unit writes.
    const int types[2][4] = { { 7, 12, 18, 9 }, { 3, 6, 14, 17 } };
    const juce::SharedResourcePointer<FxTypeLabelTable> typeTable;
    for (int k = 0; k < 4; ++k)
    {
        const int row = options.otherSlotTypes ? 1 : juce::jmin (pattern, 1);
        const int type = options.midiPatternTrigger ? 7 : types[row][k];
        const auto& defaults = typeTable->row (type);
        set (ModelKeys::fxSlotKey (k, "b"), type);
        for (int i = 0; i < 4; ++i)
        {
            const auto item = [i] (char first) { return juce::String::charToString ((juce::juce_wchar) (first + i)).toStdString(); };
            set (ModelKeys::fxSlotKey (k, item ('c').c_str()), defaults.toggleStates[(size_t) i] == 1);
            set (ModelKeys::fxSlotKey (k, item ('g').c_str()), juce::jlimit (0.0f, 1.0f, defaults.knobDefaults[(size_t) i]));
        }
        set (ModelKeys::fxSlotKey (k, "k"), juce::jlimit (0.0f, 1.0f, defaults.mixDefault));
        if (options.midiPatternTrigger)
            set (ModelKeys::fxSlotKey (k, "g"), 0.5);
        for (int s = 0; s < 16; ++s)
            set (ModelKeys::fxSlotKey (k, "l") + ModelKeys::stepNumber (s), s / 4 == k ? 1.0 : 0.0);
    }
    set (ModelKeys::trackFxSwitchKey (0), 1.0);
}

// The state of a programmed session, built through the processor's own state
// XML: samples in all eight units, two patterns, routing, master chain on.
juce::MemoryBlock buildState (const juce::File& folder, const StateOptions& options)
{
    TembrixAudioProcessor source;

    auto slicer = source.modelTree.getChildWithName ("slicertree");
    for (int u = 0; u < 8; ++u)
        slicer.getChild (u).setProperty ("E_0_fname", writeClick (folder, u).getFullPathName(), nullptr);

    auto live = source.modelTree.getChildWithName ("stepmodetree");
    programPattern (live, options.patternsSwapped ? 1 : 0, options);
    juce::ValueTree stored ("ptrn1");
    programPattern (stored, options.patternsSwapped ? 0 : 1, options);
    live.appendChild (stored, nullptr);

    for (int t = 0; t < 5; ++t)
        live.setProperty (ModelKeys::trackOutputKey (t), plans[t].outputBus + 1, nullptr);

    live.setProperty ("Z_o", options.midiPatternTrigger ? 1 : 0, nullptr);
    live.setProperty ("Z_y", options.midiPatternTrigger ? 1 : 0, nullptr);
    live.setProperty ("Z_q", options.midiPatternTrigger ? 1 : 0, nullptr);   // silent until the first pattern note

    for (int index : { 3, 10, 18, 111 })   // master EQ, compressor, clipper, limiter
        source.setParameterValue (index, 1.0f);

    juce::MemoryBlock state;
    source.getStateInformation (state);
    return state;
}

//==============================================================================
// A stretch of the host's timeline: the transport at `ppq` and `bpm` for
// `samples`, playing or stopped, inside a loop or not.
struct Segment
{
    double ppq;
    double bpm;
    int samples;
    bool playing = true;
    bool looping = false;
    double loopStart = 0.0, loopEnd = 0.0;
};

class ScriptedPlayHead : public juce::AudioPlayHead
{
public:
    juce::Optional<PositionInfo> getPosition() const override { return info; }
    PositionInfo info;
};

struct Note
{
    juce::int64 sample;
    int note;
    bool on;
};

struct Render
{
    juce::AudioBuffer<float> audio;
    bool finite = true;
    int allocations = 0;
};

class Host
{
public:
    bool load (bool offline, int blockSize)
    {
        juce::VST3PluginFormat format;
        juce::OwnedArray<juce::PluginDescription> types;
        format.findAllTypesForFile (types, hosttest::vst3PluginPath());
        if (types.isEmpty())
            return false;

        juce::String error;
        plugin = format.createInstanceFromDescription (*types[0], sampleRate, blockSize, error);
        if (plugin == nullptr || ! plugin->enableAllBuses())
            return false;

        plugin->setPlayHead (&head);
        plugin->setNonRealtime (offline);
        plugin->prepareToPlay (sampleRate, blockSize);
        block = blockSize;
        return plugin->getTotalNumOutputChannels() == numChannels;
    }

    // Restores the state and plays until the restored samples sound (the
    // reload and the engine's start delay run on the plug-in's own message
    // thread), then lets everything ring out with the transport stopped.
    bool restore (const juce::MemoryBlock& state)
    {
        setState (state);
        return playUntilHeard();
    }

    void setState (const juce::MemoryBlock& state)
    {
        const auto hostState = hosttest::hostStateOf (state);
        plugin->setStateInformation (hostState.getData(), (int) hostState.getSize());
    }

    bool playUntilHeard()
    {
        const auto deadline = juce::Time::getMillisecondCounter() + 20000;
        double ppq = 0.0;
        while (juce::Time::getMillisecondCounter() < deadline)
        {
            const auto r = render ({ { ppq, 120.0, block } });
            ppq += block * 2.0 / sampleRate;
            if (r.audio.getMagnitude (2, 0, r.audio.getNumSamples()) > 0.0f)
            {
                render ({ { ppq, 120.0, (int) sampleRate * 2, false } });
                return true;
            }
            if ((int) (ppq * 24000.0) % 512 < block)
                testhelpers::runMessageLoopFor (1);
        }
        return false;
    }

    // Plays the segments one after another; `countFrom` is the sample from
    // which allocations in the audio callback are counted; `beforeBlock` may
    // automate parameters.
    Render render (const std::vector<Segment>& segments, const std::vector<Note>& notes = {},
                   juce::int64 countFrom = -1,
                   const std::function<void (juce::int64)>& beforeBlock = {})
    {
        int total = 0;
        for (const auto& s : segments)
            total += s.samples;

        Render r;
        r.audio.setSize (numChannels, total);
        r.audio.clear();
        juce::MidiBuffer midi;
        juce::int64 at = 0;

        for (const auto& s : segments)
        {
            for (int done = 0; done < s.samples;)
            {
                const int n = juce::jmin (block, s.samples - done);
                auto& info = head.info;
                info.setIsPlaying (s.playing);
                info.setBpm (s.bpm);
                info.setTimeSignature (juce::AudioPlayHead::TimeSignature { 4, 4 });
                info.setPpqPosition (s.ppq + (s.playing ? done * s.bpm / 60.0 / sampleRate : 0.0));
                info.setTimeInSamples (timeline + at);
                info.setTimeInSeconds ((double) (timeline + at) / sampleRate);
                info.setIsLooping (s.looping);
                info.setLoopPoints (juce::AudioPlayHead::LoopPoints { s.loopStart, s.loopEnd });

                midi.clear();
                for (const auto& note : notes)
                    if (note.sample >= at && note.sample < at + n)
                        midi.addEvent (note.on ? juce::MidiMessage::noteOn (1, note.note, (juce::uint8) 100)
                                               : juce::MidiMessage::noteOff (1, note.note),
                                       (int) (note.sample - at));

                if (beforeBlock)
                    beforeBlock (at);

                juce::AudioBuffer<float> view (r.audio.getArrayOfWritePointers(), numChannels, (int) at, n);
                if (countFrom >= 0 && at >= countFrom)
                {
                    testhelpers::ScopedAllocationCount count;
                    plugin->processBlock (view, midi);
                    r.allocations += count.count();
                }
                else
                {
                    plugin->processBlock (view, midi);
                }

                for (int c = 0; c < numChannels && r.finite; ++c)
                    for (int i = 0; i < n; ++i)
                        if (! std::isfinite (view.getSample (c, i)))
                            r.finite = false;

                done += n;
                at += n;
            }
        }

        timeline += at;
        return r;
    }

    std::unique_ptr<juce::AudioPluginInstance> plugin;
    ScriptedPlayHead head;
    int block = 128;
    juce::int64 timeline = 0;
};

//==============================================================================
// Samples at which a track's steps should start: wherever the host position
// crosses a step of the grid that the track plays.
std::vector<double> expectedOnsets (const std::vector<Segment>& segments, Mask mask)
{
    std::vector<double> onsets;
    double offset = 0.0;

    for (const auto& s : segments)
    {
        if (s.playing)
        {
            const double beatsPerSample = s.bpm / 60.0 / sampleRate;
            const double end = s.ppq + s.samples * beatsPerSample;
            for (double q = std::ceil (s.ppq / stepBeats - 1.0e-9) * stepBeats; q < end - 1.0e-9; q += stepBeats)
            {
                const int step = (int) std::llround (q / stepBeats) % 16;
                if (has (mask, step))
                    onsets.push_back (offset + (q - s.ppq) / beatsPerSample);
            }
        }
        offset += s.samples;
    }

    return onsets;
}

// Starts of sound on a stereo pair: the first sample above a low threshold
// after a stretch of near silence, when a clear peak follows it.
std::vector<int> detectOnsets (const juce::AudioBuffer<float>& audio, int bus, int from = 0, int to = -1)
{
    const int end = to < 0 ? audio.getNumSamples() : to;
    const auto level = [&] (int i)
    {
        return juce::jmax (std::abs (audio.getSample (2 * bus, i)), std::abs (audio.getSample (2 * bus + 1, i)));
    };

    std::vector<int> onsets;
    int quiet = 1000;

    for (int i = from; i < end; ++i)
    {
        const bool sounds = level (i) > 0.002f;

        if (sounds && quiet >= 1000)
        {
            float peak = 0.0f;
            for (int j = i; j < juce::jmin (end, i + 300); ++j)
                peak = juce::jmax (peak, level (j));
            if (peak > 0.02f)
                onsets.push_back (i);
        }

        quiet = sounds ? 0 : quiet + 1;
    }

    return onsets;
}

// Every expected onset is heard within the tolerance, and nothing else starts.
void expectOnsetsMatch (const std::vector<int>& heard, const std::vector<double>& expected, double tolerance,
                        const std::string& what)
{
    EXPECT_EQ (heard.size(), expected.size()) << what;

    double worst = 0.0;
    for (size_t i = 0; i < juce::jmin (heard.size(), expected.size()); ++i)
    {
        const double error = heard[i] - expected[i];
        worst = juce::jmax (worst, std::abs (error));
        EXPECT_LE (std::abs (error), tolerance) << what << ": onset " << i << " heard at " << heard[i]
                                                << ", due at " << expected[i];
    }
    ::testing::Test::RecordProperty (what + " worst onset error", juce::String (worst, 2).toStdString());
}

float levelDb (const juce::AudioBuffer<float>& audio, int bus, int start, int length)
{
    double sum = 0.0;
    for (int c = 2 * bus; c < 2 * bus + 2; ++c)
        for (int i = start; i < start + length; ++i)
            sum += (double) audio.getSample (c, i) * audio.getSample (c, i);

    return (float) (10.0 * std::log10 (sum / (2.0 * length) + 1.0e-20));
}

// Every bus that sounds is centred: the tracks play at the default pan.
void expectCentred (const juce::AudioBuffer<float>& audio, int start, int length, const std::string& what)
{
    for (int bus = 0; bus < numChannels / 2; ++bus)
        EXPECT_TRUE (hosttest::centred (audio, bus, start, length)) << what;
}

// How a host that reopens a project brings the state in: processing held
// back for a while (hosts often stop calling process while they load), with
// or without suspending the plug-in around the restore.
enum class Reopen { pauseOnly, suspendAroundRestore };

constexpr int reopenPauseMs = 1500;

// Restores `state` as such a host does, then plays `samples` with the
// transport running from the song start in 128-sample blocks paced in real
// time: each block leaves when the wall clock reaches it, so blocks never
// come 10 ms apart (the plug-in's timers keep running meanwhile; on Windows
// they run on this thread, which the waits pump).
Render reopenAndPlay (Host& host, const juce::MemoryBlock& state, Reopen how, int samples)
{
    const auto hostState = hosttest::hostStateOf (state);

    if (how == Reopen::suspendAroundRestore)
        host.plugin->releaseResources();

    host.plugin->setStateInformation (hostState.getData(), (int) hostState.getSize());

    if (how == Reopen::suspendAroundRestore)
        host.plugin->prepareToPlay (sampleRate, host.block);

    // The pause is for the plug-in's message thread, which reads the units a
    // little after the restore and hands them to the engines a little after
    // that. The host saves half way and at the end: a save waits for that
    // thread to answer, which it does once it has run the timers due before,
    // so a busy machine that holds the thread up lengthens the pause to
    // match rather than shortening what the plug-in gets of it.
    juce::MemoryBlock saved;
    testhelpers::runMessageLoopFor (reopenPauseMs / 2);
    host.plugin->getStateInformation (saved);
    testhelpers::runMessageLoopFor (reopenPauseMs / 2);
    host.plugin->getStateInformation (saved);

    const double start = juce::Time::getMillisecondCounterHiRes();
    const auto paceBlock = [start] (juce::int64 sample)
    {
        const double due = start + 1000.0 * (double) sample / sampleRate;
        for (double now = juce::Time::getMillisecondCounterHiRes(); now < due; now = juce::Time::getMillisecondCounterHiRes())
        {
            if (due - now > 1.5)
                testhelpers::runMessageLoopFor (1);
            else
                juce::Thread::yield();
        }
    };

    return host.render ({ { 0.0, 120.0, samples } }, {}, -1, paceBlock);
}

using hosttest::ownParameters;

class PlaybackEndToEnd : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                     .getChildFile ("tembrix-e2e-" + juce::Uuid().toString());
        ASSERT_TRUE (folder.createDirectory().wasOk());
        ASSERT_TRUE (hosttest::vst3Bundle().isDirectory());
    }

    void TearDown() override { folder.deleteRecursively(); }

    juce::File folder;
};
} // namespace

//==============================================================================
TEST_F (PlaybackEndToEnd, StepsKeepTimeThroughStopsLoopJumpsAndTempoChanges)
{
    const auto state = buildState (folder, {});
    Host host;
    ASSERT_TRUE (host.load (false, 128));
    ASSERT_TRUE (host.restore (state));

    const std::vector<Segment> timeline = {
        { 0.0, 120.0, 2 * cycleSamples - 640 },                 // two bars from the song start
        { 8.0, 120.0, 24000, false },                           // stopped
        { 2.0, 120.0, cycleSamples },                           // restarted in the middle of the song
        { 8.0, 120.0, cycleSamples, true, true, 8.0, 12.0 },    // a one-bar loop ...
        { 8.0, 120.0, cycleSamples, true, true, 8.0, 12.0 },    // ... and the jump back to its start
        { 12.0, 90.0, 128000 },                                 // a bar at 90 BPM
    };

    const auto r = host.render (timeline);
    EXPECT_TRUE (r.finite);

    for (int t = 1; t < 5; ++t)
    {
        const int bus = plans[t].outputBus;
        expectOnsetsMatch (detectOnsets (r.audio, bus), expectedOnsets (timeline, plans[t].pattern0),
                           toleranceSamples, "Bus" + std::to_string (bus));
    }

    // The main output carries the step effects, the sends and the master
    // chain: it sounds while the transport plays.
    EXPECT_GT (levelDb (r.audio, 0, 0, 2 * cycleSamples), -40.0f);
    expectCentred (r.audio, 0, r.audio.getNumSamples(), "the whole render");
}


TEST_F (PlaybackEndToEnd, PatternNotesSwitchOnTheirStepAndStepEffectNotesGateTheirSlots)
{
    StateOptions options;
    options.midiPatternTrigger = true;
    options.sends = false;   // the comparisons below want no send tails
    const auto state = buildState (folder, options);

    Host host;
    ASSERT_TRUE (host.load (false, 128));
    ASSERT_TRUE (host.restore (state));

    // The first pattern note starts pattern 1 of the bank ("ptrn0"), a second
    // one in the middle of a step switches to the next; then one clean
    // cycle, one with each step-effect note held over its own quarter, and
    // another clean one.
    const int firstNoteAt = 2000 + 77;
    const int switchAt = firstNoteAt + cycleSamples + 3011;
    const int cleanA = switchAt, gated = switchAt + cycleSamples, cleanB = switchAt + 2 * cycleSamples;
    const int quarter = 4 * stepSamples;

    std::vector<Note> notes = { { firstNoteAt, 36, true }, { firstNoteAt + 500, 36, false },
                                { switchAt, 37, true }, { switchAt + 500, 37, false } };
    for (int k = 0; k < 4; ++k)
    {
        notes.push_back ({ gated + k * quarter, 72 + k, true });
        notes.push_back ({ gated + (k + 1) * quarter, 72 + k, false });
    }

    const std::vector<Segment> timeline = { { 0.0, 120.0, switchAt + 3 * cycleSamples + 2000 } };
    const auto r = host.render (timeline, notes);
    EXPECT_TRUE (r.finite);

    for (int t = 1; t < 5; ++t)
    {
        std::vector<double> expected;
        for (int s = 0; s < 32; ++s)
            if (has (plans[t].pattern0, s % 16) && firstNoteAt + s * stepSamples < switchAt)
                expected.push_back (firstNoteAt + s * stepSamples);
        for (int s = 0; switchAt + s * stepSamples < r.audio.getNumSamples(); ++s)
            if (has (plans[t].pattern1, s % 16))
                expected.push_back (switchAt + s * stepSamples);

        const int bus = plans[t].outputBus;
        expectOnsetsMatch (detectOnsets (r.audio, bus), expected, toleranceSamples, "Bus" + std::to_string (bus));
    }

    // Each slot changes what the main track's steps sound like only while its
    // note is held: the steps of its quarter change level in the gated
    // cycle, and sound as in the first clean cycle again in the second.
    for (int k = 0; k < 4; ++k)
    {
        float largestChange = 0.0f;
        for (int s = 4 * k; s < 4 * k + 4; s += 2)   // the main track plays every second step
        {
            const float clean = levelDb (r.audio, 0, cleanA + s * stepSamples, stepSamples);
            largestChange = juce::jmax (largestChange, std::abs (levelDb (r.audio, 0, gated + s * stepSamples, stepSamples) - clean));
            EXPECT_NEAR (levelDb (r.audio, 0, cleanB + s * stepSamples, stepSamples), clean, 0.5) << "step " << s << " after slot " << k << " was released";
        }
        EXPECT_GT (largestChange, 10.0f) << "slot " << k << " while its note is held";
    }

    expectCentred (r.audio, 0, r.audio.getNumSamples(), "with pattern notes");
}

// A project saved before anyone touched a pan control holds no pan key at
// all; reopened in a host, every track plays centred on its bus.
TEST_F (PlaybackEndToEnd, AStateWithoutPanKeysPlaysEveryTrackCentred)
{
    const auto programmed = buildState (folder, {});
    auto xml = TembrixAudioProcessor::parseStateBlob (programmed.getData(), (int) programmed.getSize());
    ASSERT_NE (xml, nullptr);
    auto* live = xml->getChildByName ("mastertree") != nullptr ? xml->getChildByName ("mastertree")->getChildByName ("stepmodetree")
                                                                : nullptr;
    ASSERT_NE (live, nullptr);

    // Every key of the pan lanes goes: the track pans and the per-step pans.
    int removed = 0;
    const auto removePanKeys = [&] (juce::XmlElement& tree)
    {
        for (int i = tree.getNumAttributes(); --i >= 0;)
        {
            const auto name = tree.getAttributeName (i);
            if (name.length() > 7 && name.startsWith ("B_C_") && name[5] == '_' && name.substring (6, 8) == "G_")
            {
                tree.removeAttribute (name);
                ++removed;
            }
        }
    };
    removePanKeys (*live);
    for (auto* pattern : live->getChildIterator())
        removePanKeys (*pattern);
    ASSERT_GT (removed, 0) << "the programmed state has per-step pans to remove";

    juce::MemoryBlock state;
    juce::AudioProcessor::copyXmlToBinary (*xml, state);

    Host host;
    ASSERT_TRUE (host.load (false, 128));
    ASSERT_TRUE (host.restore (state));

    const auto r = host.render ({ { 0.0, 120.0, cycleSamples } });
    EXPECT_TRUE (r.finite);

    for (const auto& plan : plans)
        EXPECT_GT (levelDb (r.audio, plan.outputBus, 0, cycleSamples), -60.0f) << "bus " << plan.outputBus << " sounds";
    expectCentred (r.audio, 0, cycleSamples, "without pan keys");
}

TEST_F (PlaybackEndToEnd, AutomationOfEveryParameterAndPatternSwitchesNeverAllocateInTheAudioCallback)
{
    const auto state = buildState (folder, {});
    Host host;
    ASSERT_TRUE (host.load (false, 128));
    ASSERT_TRUE (host.restore (state));

    auto params = ownParameters (*host.plugin);
    ASSERT_EQ (params.size(), 115);

    // Every block moves one parameter; every half second the pattern
    // parameter switches between patterns 1 and 2; halfway a restore gives
    // every step-effect slot another effect type, so the slots change
    // engines.
    StateOptions otherTypes;
    otherTypes.otherSlotTypes = true;
    const auto retyped = hosttest::hostStateOf (buildState (folder, otherTypes));
    std::mt19937 random (7);
    std::uniform_real_distribution<float> value (0.0f, 1.0f);
    int blocks = 0;
    const auto automate = [&] (juce::int64 sample)
    {
        const int index = blocks++ % params.size();
        if (index != 55 && index != 56)
            params[index]->setValue (value (random));

        if (sample == 2 * (juce::int64) sampleRate)
            host.plugin->setStateInformation (retyped.getData(), (int) retyped.getSize());

        params[55]->setValue (0.0f);
        params[56]->setValue ((sample / 24000) % 2 == 0 ? 0.0f : 1.0f / 7.0f);

        // Lets the plug-in's message thread, which runs the switches, keep up
        // (on Windows that thread is this one, and only runs when pumped).
        if (blocks % 2 == 0)
            testhelpers::runMessageLoopFor (1);
    };

    const auto r = host.render ({ { 0.0, 120.0, 4 * (int) sampleRate } }, {}, (juce::int64) sampleRate, automate);
    EXPECT_TRUE (r.finite);

    if (testhelpers::allocationCountingAvailable())
    {
        EXPECT_EQ (r.allocations, 0);
    }

    // The switches ran: the live pattern is the second one (whose first
    // step plays unit 2), and the slots took the restored types.
    ASSERT_TRUE (testhelpers::runMessageLoopUntil ([&]
    {
        juce::MemoryBlock hostState;
        host.plugin->getStateInformation (hostState);
        auto wrapper = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize());
        juce::MemoryBlock state;
        if (wrapper == nullptr || wrapper->getChildByName ("IComponent") == nullptr
            || ! state.fromBase64Encoding (wrapper->getChildByName ("IComponent")->getAllSubText()))
            return false;
        auto xml = TembrixAudioProcessor::parseStateBlob (state.getData(), (int) state.getSize());
        auto* live = xml != nullptr && xml->getChildByName ("mastertree") != nullptr
                         ? xml->getChildByName ("mastertree")->getChildByName ("stepmodetree") : nullptr;
        return live != nullptr && xml->getIntAttribute ("W_l") == 1 && live->getIntAttribute (ModelKeys::fxSlotKey (0, "b")) == 3
               && live->getIntAttribute (ModelKeys::stepSampleKey ('A', 0, 0, "slu")) == 1;
    }, 20000));
}

TEST_F (PlaybackEndToEnd, OfflineRendersSoundAlikeAtEveryBlockSize)
{
    const auto state = buildState (folder, {});
    const std::vector<Segment> bar = { { 0.0, 120.0, cycleSamples + 3000 } };

    const auto renderAt = [&] (int block)
    {
        Host host;
        EXPECT_TRUE (host.load (true, block));
        EXPECT_TRUE (host.restore (state));
        return host.render (bar);
    };

    const auto reference = renderAt (128);
    const int buses[] = { 0, 1, 3, 5, 7 };

    for (int block : { 1, 64, 480, 2048, 8192 })
    {
        const auto r = renderAt (block);
        EXPECT_TRUE (r.finite) << "block " << block;

        for (int bus : buses)
        {
            if (bus != 0)
            {
                std::vector<double> due;
                for (int onset : detectOnsets (reference.audio, bus))
                    due.push_back (onset);
                expectOnsetsMatch (detectOnsets (r.audio, bus), due, 2.0,
                                   "Bus" + std::to_string (bus) + " at block " + std::to_string (block));
            }

            for (int s = 0; s < 16; ++s)
            {
                const float expected = levelDb (reference.audio, bus, s * stepSamples, stepSamples);
                if (expected > -60.0f)
                {
                    EXPECT_NEAR (levelDb (r.audio, bus, s * stepSamples, stepSamples), expected, 0.5)
                        << "bus " << bus << " step " << s << " block " << block;
                }
            }
        }
    }
}

//==============================================================================
// A reopened project sounds from the first blocks, whatever the host did
// with processing while it restored. The restore fades in over half a
// second, so the first step (played while the fade starts from silence) is
// left out of the comparison.
class PlaybackAfterReopen : public PlaybackEndToEnd,
                            public ::testing::WithParamInterface<Reopen>
{
};

TEST_P (PlaybackAfterReopen, StepsSoundWhereTheStateHasThemFromTheFirstBlocks)
{
    const auto state = buildState (folder, {});
    Host host;
    ASSERT_TRUE (host.load (false, 128));

    const int samples = 12 * stepSamples;
    const int from = stepSamples / 2;
    const auto r = reopenAndPlay (host, state, GetParam(), samples);
    EXPECT_TRUE (r.finite);

    const std::vector<Segment> timeline = { { 0.0, 120.0, samples } };
    for (int t = 1; t < 5; ++t)
    {
        std::vector<double> due;
        for (double onset : expectedOnsets (timeline, plans[t].pattern0))
            if (onset >= from)
                due.push_back (onset);

        const int bus = plans[t].outputBus;
        expectOnsetsMatch (detectOnsets (r.audio, bus, from), due, toleranceSamples, "Bus" + std::to_string (bus));
    }

    EXPECT_GT (levelDb (r.audio, 0, from, samples - from), -40.0f);
    expectCentred (r.audio, from, samples - from, "after the reopen");
}

INSTANTIATE_TEST_SUITE_P (HostFlows, PlaybackAfterReopen,
                          ::testing::Values (Reopen::pauseOnly, Reopen::suspendAroundRestore),
                          [] (const ::testing::TestParamInfo<Reopen>& info)
                          {
                              return std::string (info.param == Reopen::pauseOnly ? "PauseWithoutProcessing"
                                                                                  : "SuspendedAroundTheRestore");
                          });

//==============================================================================
// Rendering straight after a restore. The plug-in reads the restored state's
// unit files and hands them to its engines on its message thread a few
// hundred milliseconds after the restore, and fades in over half a second;
// a plug-in prepared for the first time moments before stays silent for half
// a second besides. An offline render that begins meanwhile must neither
// lose its first beats nor fade in, whether the host renders on a thread of
// its own while its message thread runs or on the message thread itself;
// real-time blocks go on as before: silent until the message thread has done
// the work, never waiting for it.
namespace
{
enum class RenderThread { own, message };

// JUCE's VST3 client on Linux runs the plug-in's messages on a thread of its
// own until a host window takes the plug-in's view; from then on the host's
// thread is the plug-in's message thread, as it is on Windows from the start.
// Here that thread is this test's.
class PluginMessagesHere
{
public:
    explicit PluginMessagesHere (juce::AudioPluginInstance& plugin)
    {
       #if JUCE_LINUX || JUCE_BSD
        testhelpers::tolerateXErrors();
        window.reset (plugin.createEditorIfNeeded());
        if (window != nullptr)
        {
            window->setVisible (true);
            window->addToDesktop (0);
        }
       #else
        juce::ignoreUnused (plugin);
       #endif
    }

    ~PluginMessagesHere()
    {
        if (window == nullptr)
            return;

        window->removeFromDesktop();
        window.reset();
        testhelpers::runMessageLoopFor (100);
    }

    bool ready() const
    {
       #if JUCE_LINUX || JUCE_BSD
        return window != nullptr && window->isShowing();
       #else
        return true;
       #endif
    }

private:
    std::unique_ptr<juce::AudioProcessorEditor> window;
};

// What the host did between its one prepare and the restore: nothing, as a
// command-line export or a scripting host that opens a project and bounces
// it at once (the step engine's start delay not yet behind it), or play
// another state from files of its own, its transport then stopped and its
// tails rung out.
enum class History { none, playedAnotherState };

struct RenderCase
{
    RenderThread thread;
    History history;
    const char* name;
};

// Test lists show the case by its name.
void PrintTo (const RenderCase& c, std::ostream* os) { *os << c.name; }

class RenderAfterRestore : public PlaybackEndToEnd
{
protected:
    void SetUp() override
    {
        PlaybackEndToEnd::SetUp();
        state = buildState (folder, {});
    }

    void TearDown() override
    {
        messagesHere.reset();
        PlaybackEndToEnd::TearDown();
    }

    void openHost (History history)
    {
        ASSERT_TRUE (host.load (false, 128));
        messagesHere = std::make_unique<PluginMessagesHere> (*host.plugin);
        ASSERT_TRUE (messagesHere->ready());

        if (history == History::playedAnotherState)
        {
            StateOptions other;
            other.patternsSwapped = true;
            const auto otherFolder = folder.getChildFile ("before");
            ASSERT_TRUE (otherFolder.createDirectory().wasOk());
            ASSERT_TRUE (host.restore (buildState (otherFolder, other)));
        }
    }

    // The same state rendered offline once the restore has long settled. Its
    // instance stays until the test ends: the host under test then joins a
    // plug-in already running, as in the other tests here, rather than one
    // starting up again after its last instance has gone.
    Render referenceRender()
    {
        EXPECT_TRUE (reference.load (false, 128));
        EXPECT_TRUE (reference.restore (state));
        reference.plugin->setNonRealtime (true);
        return reference.render (bar);
    }

    const std::vector<Segment> bar = { { 0.0, 120.0, cycleSamples + 3000 } };
    juce::MemoryBlock state;
    Host reference, host;
    std::unique_ptr<PluginMessagesHere> messagesHere;
};

class OfflineRenderAfterRestore : public RenderAfterRestore,
                                  public ::testing::WithParamInterface<RenderCase>
{
};

const RenderCase renderCases[] = {
    { RenderThread::own, History::none, "FirstRestoreOnARenderThread" },
    { RenderThread::message, History::none, "FirstRestoreOnTheMessageThread" },
    { RenderThread::own, History::playedAnotherState, "AfterAnotherStateOnARenderThread" },
    { RenderThread::message, History::playedAnotherState, "AfterAnotherStateOnTheMessageThread" },
};
} // namespace

TEST_P (OfflineRenderAfterRestore, IsWholeAndAtFullLevelFromTheFirstBeat)
{
    // The reference first: its restore runs the message loop, which would
    // let the start timer of a host opened before it fire.
    const auto settled = referenceRender();
    ASSERT_NO_FATAL_FAILURE (openHost (GetParam().history));

    host.setState (state);
    host.plugin->setNonRealtime (true);

    Render r;
    if (GetParam().thread == RenderThread::message)
    {
        // No message is handled between the restore and the render.
        r = host.render (bar);
    }
    else
    {
        std::atomic<bool> done { false };
        std::thread renderer ([&] { r = host.render (bar); done = true; });
        const bool finished = testhelpers::runMessageLoopUntil ([&] { return done.load(); }, 60000);
        renderer.join();
        ASSERT_TRUE (finished);
    }

    EXPECT_TRUE (r.finite);

    for (int t = 1; t < 5; ++t)
    {
        const int bus = plans[t].outputBus;
        expectOnsetsMatch (detectOnsets (r.audio, bus), expectedOnsets (bar, plans[t].pattern0), toleranceSamples,
                           "Bus" + std::to_string (bus));

        // A fade over the first half second would take the first four steps
        // down by several decibels.
        for (int s = 0; s < 16; ++s)
        {
            const float expected = levelDb (settled.audio, bus, s * stepSamples, stepSamples);
            if (expected > -60.0f)
            {
                EXPECT_NEAR (levelDb (r.audio, bus, s * stepSamples, stepSamples), expected, 0.5)
                    << "bus " << bus << " step " << s;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P (HostThreads, OfflineRenderAfterRestore, ::testing::ValuesIn (renderCases),
                          [] (const ::testing::TestParamInfo<RenderCase>& info) { return std::string (info.param.name); });

TEST_F (RenderAfterRestore, RealTimeBlocksStaySilentUntilTheMessageThreadHasReloadedNeverWaitingForIt)
{
    // Past the start delay, so only the restore can hold the sound back.
    ASSERT_NO_FATAL_FAILURE (openHost (History::playedAnotherState));

    const auto silent = [] (const Render& r) { return r.audio.getMagnitude (0, r.audio.getNumSamples()) == 0.0f; };

    // A block on the message thread right after the restore: the reload is
    // left to the timers, not done here.
    host.setState (state);
    EXPECT_TRUE (silent (host.render ({ { 0.0, 120.0, stepSamples } })));

    // Blocks from another thread for longer than the reload's delay, while
    // the message thread is held up: they neither wait for it nor get the
    // work done. A block that waited would wait out the plug-in's limit for
    // its message thread, 4 s; only that long a block tells a wait from one
    // that a busy machine slowed down.
    Render r;
    double longestBlockMs = 0.0;
    std::thread audio ([&]
    {
        double ppq = 0.5;
        for (int block = 0; block < 100; ++block)
        {
            const auto before = juce::Time::getMillisecondCounterHiRes();
            const auto part = host.render ({ { ppq, 120.0, host.block } });
            longestBlockMs = juce::jmax (longestBlockMs, juce::Time::getMillisecondCounterHiRes() - before);
            if (! silent (part))
                r = part;
            ppq += host.block * 2.0 / sampleRate;
            juce::Thread::sleep (4);
        }
    });
    audio.join();

    EXPECT_EQ (r.audio.getNumSamples(), 0) << "a block sounded while the message thread was held up";
    constexpr double messageThreadWaitLimitMs = 4000.0;
    EXPECT_LT (longestBlockMs, messageThreadWaitLimitMs - 100.0) << "a block waited for the message thread";

    // Once the message thread runs, the restore ends as it always has.
    EXPECT_TRUE (host.playUntilHeard());
}
