/*
 * Renders short MIDI passages through the sixteen-track sampler and checks both the audio and the
 * state its voices report. The Sampler helper owns the buffers that the engine only views: load
 * puts audio in unit 0 and gives a region of it to a track, noteWith builds a note with its step
 * controllers, and play renders them block by block. The fixture adds the model data, which the
 * tests set before playing the note that should use it. Loading and reloading come first, then
 * choke groups, rolls and the single voice settings, and last the sends and a count of
 * allocations.
 */
#include "AllocationCounter.h"
#include "grid/GridMode_SamplerEngine.h"
#include "grid/GridTestHelpers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

namespace
{
constexpr int blockSize = 256;
constexpr double rate = 48000.0;

// Constant audio makes gains easy to read: a change of level in the output comes from the sampler
// and not from the material. Different values per side keep left and right distinguishable.
juce::AudioBuffer<float> constantAudio (int length, float left, float right)
{
    juce::AudioBuffer<float> b (2, length);
    juce::FloatVectorOperations::fill (b.getWritePointer (0), left, length);
    juce::FloatVectorOperations::fill (b.getWritePointer (1), right, length);
    return b;
}

// The sampler with its shared blocks, one slicer unit and a way to play a
// track's note with its step controllers.
struct Sampler
{
    // The engine starts with an empty block and gets its shared and send blocks here. It is
    // declared after those buffers, so it is destroyed before the memory it views.
    explicit Sampler (MasterData& md) : engine (md, {})
    {
        engine.prepare ({ rate, blockSize, 2 });
        engine.setWorkBlock (juce::dsp::AudioBlock<float> (shared));
        engine.setSendBlock (juce::dsp::AudioBlock<float> (sends));
    }

    void load (int track, juce::AudioBuffer<float> audio, float start = 0.0f, float end = 1.0f)
    {
        // The helper has to keep the audio, because the engine gets just a view of it. Moving in a
        // new buffer frees the old one, so the view is set again before the region is read. Tracks
        // loaded earlier can still play, since a sound stores its own copy of its region.
        unit = std::move (audio);
        engine.setUnitView (juce::dsp::AudioBlock<float> (unit), 0);
        engine.setSoundRegion (track, 0, start, end);
    }

    static juce::MidiBuffer noteWith (int track, std::initializer_list<std::pair<int, int>> controllers)
    {
        juce::MidiBuffer midi;
        // Track t listens on channel t + 1 and plays note 36 + t, so track 15 uses channel 16 and
        // note 51. The controllers share the note's sample position and are placed after it, so
        // the note comes first.
        midi.addEvent (juce::MidiMessage::noteOn (track + 1, 36 + track, 1.0f), 0);
        for (auto [cc, value] : controllers)
            midi.addEvent (juce::MidiMessage::controllerEvent (track + 1, cc, value), 0);
        return midi;
    }

    // Plays `samples` in blocks, the MIDI at the start of the first one.
    juce::AudioBuffer<float> play (const juce::MidiBuffer& midi, int samples, int channels = 2)
    {
        juce::AudioBuffer<float> out (channels, samples);
        out.clear();
        juce::MidiBuffer none;

        for (int start = 0; start < samples; start += blockSize)
        {
            // The last block may be shorter: 6000 samples make 23 blocks of 256 and one of 112.
            // The view points into out, so each block is rendered straight into its place.
            const int n = juce::jmin (blockSize, samples - start);
            juce::AudioBuffer<float> view (out.getArrayOfWritePointers(), channels, start, n);
            // Sends are emptied before each block, so after play they hold the last block's sends
            // and not the whole passage.
            sends.clear();
            engine.renderNextBlock (view, start == 0 ? midi : none, 0, n);
        }

        return out;
    }

    juce::AudioBuffer<float> shared { 2, blockSize }, sends { 6, blockSize };
    juce::AudioBuffer<float> unit;
    GridMode_SamplerEngine engine;
};

struct GridSampler : ::testing::Test
{
    gridtest::Model model;
    MasterData& md = model.md;
    Sampler sampler { md };
    GridMode_SamplerEngine& engine = sampler.engine;

    GridMode_SamplerVoice& voice (int track) { return *engine.getGridVoice (track); }

    // Long, full notes: envelope hold and decay as long as they go.
    void sustain (int track)
    {
        auto& r = md.gridTracks[(size_t) track];
        r.paramL.value = 1.0f;
        r.paramM.value = 1.0f;
    }
};

// Takes the largest absolute sample over the channels in from..to, with to excluded; a negative to
// means the end of the buffer.
float peak (const juce::AudioBuffer<float>& b, int from = 0, int to = -1)
{
    if (to < 0)
        to = b.getNumSamples();
    float p = 0.0f;
    for (int c = 0; c < b.getNumChannels(); ++c)
        for (int i = from; i < to; ++i)
            p = std::max (p, std::abs (b.getSample (c, i)));
    return p;
}
} // namespace

TEST_F (GridSampler, BuildsSixteenTracksOfSilenceOnTheirNotes)
{
    ASSERT_EQ (engine.getNumVoices(), 16);
    ASSERT_EQ (engine.getNumSounds(), 16);

    for (int k = 0; k < 16; ++k)
    {
        auto* sound = engine.getGridSound (k);
        EXPECT_TRUE (sound->appliesToNote (36 + k)) << k;
        EXPECT_FALSE (sound->appliesToNote (37 + k)) << k;
        EXPECT_EQ (sound->getLength(), 100) << k;
        EXPECT_EQ (sound->getAudio().getNumSamples(), 104) << "100 silent samples and 4 more";
        EXPECT_EQ (sound->getReleaseSamples(), 48000);
        EXPECT_EQ (voice (k).getSendBlock().getNumChannels(), 6u);
        EXPECT_EQ (voice (k).getSharedWorkBlock().getNumSamples(), (size_t) blockSize);
        // Voices count from 0 and MIDI channels from 1, matching the channels that noteWith uses.
        EXPECT_TRUE (voice (k).isPlayingChannel (k + 1));
        EXPECT_FALSE (voice (k).isPlayingChannel (k + 2));
    }
}

TEST_F (GridSampler, SoundRegionsStayInsideTheUnit)
{
    juce::AudioBuffer<float> unit (2, 1000);
    for (int i = 0; i < 1000; ++i)
        for (int c = 0; c < 2; ++c)
            unit.setSample (c, i, (float) i + 0.5f * (float) c);

    struct Case { float start, end; int length; float first; };
    // The fractions are multiplied by the unit's 1000 samples: 0.875 to 3.0 becomes 875 to 1000,
    // which is 125 samples. A start that is not a number counts as 0, so the last case ends up
    // with samples 0 to 99.
    const Case cases[] = {
        { 0.25f, 0.5f, 250, 250.0f },
        { 0.5f, 0.25f, 250, 250.0f },          // either order
        { -0.5f, 2.0f, 1000, 0.0f },           // fractions held to the unit
        { 0.875f, 3.0f, 125, 875.0f },
        { std::nanf (""), 0.1f, 100, 0.0f },
    };

    for (auto c : cases)
    {
        sampler.load (3, unit, c.start, c.end);
        const auto* sound = engine.getGridSound (3);
        EXPECT_EQ (sound->getLength(), c.length) << c.start << ".." << c.end;
        EXPECT_EQ (sound->getAudio().getNumSamples(), c.length + 4);
        EXPECT_EQ (sound->getAudio().getSample (0, 0), c.first);
        // Channel 1 is half a step above channel 0, so the last sample of 250..499 is 499.5, that
        // is 250 + 250 - 0.5.
        EXPECT_EQ (sound->getAudio().getSample (1, c.length - 1), c.first + (float) c.length - 0.5f);
        for (int i = c.length; i < c.length + 4; ++i)
            EXPECT_EQ (sound->getAudio().getSample (1, i), 0.0f);
    }

    // Refused: no span, no such unit, an empty unit. The sound stays.
    engine.setSoundRegion (3, 0, 0.5f, 0.5f);
    engine.setSoundRegion (3, 8, 0.0f, 1.0f);
    engine.setSoundRegion (3, -1, 0.0f, 1.0f);
    engine.setSoundRegion (16, 0, 0.0f, 1.0f);
    engine.setUnitView ({}, 1);
    engine.setSoundRegion (3, 1, 0.0f, 1.0f);
    // The length of 100 comes from the last case above, so a refused call that still changed the
    // sound would show here.
    EXPECT_EQ (engine.getGridSound (3)->getLength(), 100);
}

TEST_F (GridSampler, APlayedSoundLastsAtMostThirtySeconds)
{
    // The low rate brings the limit within reach of a small buffer: 2000 samples at 20 Hz would
    // last 100 s.
    engine.getGridSound (4)->setSampleRate (20.0f);
    sampler.load (4, constantAudio (2000, 0.1f, 0.1f));
    EXPECT_EQ (engine.getGridSound (4)->getAudio().getNumSamples(), 2004) << "the whole region is stored";
    EXPECT_EQ (engine.getGridSound (4)->getLength(), 600) << "30 s at 20 Hz are played";
}

TEST_F (GridSampler, AReloadSilencesAPlayingTrackAtOnce)
{
    // The note has 20000 samples to play and only 256 have been rendered, so it can't have ended
    // by itself when the reload stops it.
    sampler.load (2, constantAudio (20000, 0.3f, 0.3f));
    sustain (2);
    sampler.play (Sampler::noteWith (2, {}), blockSize);
    ASSERT_TRUE (voice (2).isVoiceActive());

    engine.setSoundRegion (2, 0, 0.0f, 0.5f);
    // Checked before anything more is rendered: the reload itself must end the voice, with no fade
    // left for the next block.
    EXPECT_FALSE (voice (2).isVoiceActive());
    EXPECT_EQ (voice (2).getCurrentlyPlayingSound(), nullptr);
    EXPECT_EQ (peak (sampler.play ({}, blockSize)), 0.0f);
}

TEST_F (GridSampler, ReloadingWhileRenderingIsSafe)
{
    sustain (0);
    sampler.load (0, constantAudio (48000, 0.2f, 0.2f));
    // The two lengths alternate, so the stored audio shrinks and grows under the running voice.
    // Both buffers live until the thread has been joined.
    auto small = constantAudio (300, 0.2f, 0.2f);
    auto large = constantAudio (96000, 0.2f, 0.2f);

    std::atomic<bool> done { false };
    std::atomic<bool> finite { true };
    std::thread audio ([&]
    {
        juce::AudioBuffer<float> out (2, blockSize);
        for (int b = 0; ! done; ++b)
        {
            out.clear();
            // A new note comes every eighth block, and its value for controller 24 changes from
            // note to note: blocks 0, 8 and 16 send 0, 2 and 1.
            const auto midi = b % 8 == 0 ? Sampler::noteWith (0, { { 24, b % 3 } }) : juce::MidiBuffer();
            engine.renderNextBlock (out, midi, 0, blockSize);
            if (! std::isfinite (out.getMagnitude (0, blockSize)))
                finite = false;
        }
    });

    for (int k = 0; k < 300; ++k)
    {
        const auto& source = k % 2 == 0 ? small : large;
        engine.setUnitView (juce::dsp::AudioBlock<float> (const_cast<juce::AudioBuffer<float>&> (source)), 0);
        engine.setSoundRegion (0, 0, 0.0f, 1.0f);
    }

    // The audio thread looks at the flag once per block, so it finishes the block in hand before
    // the join returns. Only then is the result read.
    done = true;
    audio.join();
    EXPECT_TRUE (finite);
}

TEST_F (GridSampler, StepControllers)
{
    sampler.load (1, constantAudio (24000, 0.2f, 0.2f));
    sustain (1);

    struct Case { int cc, value; float pitchRatio; bool playing; };
    // Controller 26 counts semitones around 24, so the ratio is 2 to the power of (value - 24) /
    // 12: 0 gives 0.25 and 36 gives 2.
    const Case cases[] = {
        { 26, 24, 1.0f, true },      // tune 24: no transposition
        { 26, 0, 0.25f, true },      // tune 0: two octaves down
        { 26, 36, 2.0f, true },
        { 21, 127, 1.0f, true },     // certain playback
        { 21, 0, 1.0f, false },      // chance 0 stops the note at once
    };

    for (auto c : cases)
    {
        const auto out = sampler.play (Sampler::noteWith (1, { { c.cc, c.value } }), blockSize);
        EXPECT_EQ (voice (1).isVoiceActive(), c.playing) << c.cc << " " << c.value;
        if (c.playing)
        {
            EXPECT_NEAR (voice (1).getPitchRatio(), c.pitchRatio, 1.0e-5f) << c.cc << " " << c.value;
            EXPECT_GT (peak (out), 0.0f);
        }
        else
        {
            EXPECT_EQ (peak (out), 0.0f);
        }
    }

    // Controller 23 counts in hundredths, so 100 gives 1 and 99 gives 0.99, while 20 and 21 reach
    // 1 at 127.
    sampler.play (Sampler::noteWith (1, { { 21, 127 }, { 23, 100 }, { 20, 127 } }), 64);
    EXPECT_EQ (voice (1).getTriggerChance(), 1.0f);
    EXPECT_EQ (voice (1).getReverseProbability(), 1.0f);
    EXPECT_EQ (voice (1).getVelocityOverride(), 1.0f);
    sampler.play (Sampler::noteWith (1, { { 23, 99 } }), 64);
    EXPECT_NEAR (voice (1).getReverseProbability(), 0.99f, 1.0e-6f);
}

TEST_F (GridSampler, ChokeGroupsReleaseTheOtherTracksOfTheGroup)
{
    for (int t : { 0, 1, 2, 3 })
    {
        sampler.load (t, constantAudio (48000, 0.2f, 0.2f));
        sustain (t);
    }
    md.gridTracks[0].paramS = 1;
    md.gridTracks[1].paramS = 1;
    md.gridTracks[2].paramS = 2;   // another group
    md.gridTracks[3].paramS = 0;   // none

    juce::MidiBuffer notes;
    // Track 1 stays silent here, so its later note is the one that chokes track 0. Both have group
    // 1.
    for (int t : { 0, 2, 3 })
        notes.addEvent (juce::MidiMessage::noteOn (t + 1, 36 + t, 1.0f), 0);
    sampler.play (notes, blockSize);

    // The choked track fades within 10 ms and its 5 ms release ends it.
    const auto out = sampler.play (Sampler::noteWith (1, {}), 480);
    EXPECT_EQ (voice (0).getChokeGainTarget(), 0.0f);
    EXPECT_FALSE (voice (0).isVoiceActive());
    EXPECT_EQ (voice (2).getChokeGainTarget(), 1.0f);
    EXPECT_EQ (voice (3).getChokeGainTarget(), 1.0f);
    EXPECT_TRUE (voice (1).isVoiceActive() && voice (2).isVoiceActive() && voice (3).isVoiceActive());
    EXPECT_GT (peak (out), 0.0f);
}

TEST_F (GridSampler, NotesOutsideTheTracksStartNoVoiceButChokeTheEndTracks)
{
    for (int t : { 0, 1, 14, 15 })
    {
        sampler.load (t, constantAudio (48000, 0.2f, 0.2f));
        sustain (t);
    }
    // Each end track shares a group with its inner neighbour, so a choke sent on behalf of track 0
    // or 15 can be seen on track 1 or 14.
    md.gridTracks[0].paramS = 3;
    md.gridTracks[1].paramS = 3;
    md.gridTracks[14].paramS = 4;
    md.gridTracks[15].paramS = 4;

    juce::MidiBuffer notes;
    notes.addEvent (juce::MidiMessage::noteOn (2, 37, 1.0f), 0);
    notes.addEvent (juce::MidiMessage::noteOn (15, 50, 1.0f), 0);
    sampler.play (notes, blockSize);
    ASSERT_TRUE (voice (1).isVoiceActive() && voice (14).isVoiceActive());

    juce::MidiBuffer outside;
    // Notes 35 and 60 lie outside the tracks' range of 36 to 51, so no sound answers them. They
    // still choke as notes of the end tracks would.
    outside.addEvent (juce::MidiMessage::noteOn (1, 35, 1.0f), 0);
    outside.addEvent (juce::MidiMessage::noteOn (16, 60, 1.0f), 0);
    sampler.play (outside, blockSize);

    EXPECT_FALSE (voice (0).isVoiceActive());
    EXPECT_FALSE (voice (15).isVoiceActive());
    EXPECT_EQ (voice (1).getChokeGainTarget(), 0.0f);
    EXPECT_EQ (voice (14).getChokeGainTarget(), 0.0f);
}

TEST_F (GridSampler, ThreeRollsPlayTheFirstQuarterFourTimes)
{
    sampler.load (0, constantAudio (4000, 0.5f, 0.5f));
    // Three rolls follow the first pass, so four passes of 1000 samples are heard, a quarter of
    // the region each. Rendering 6000 samples leaves room to see that nothing follows them.
    const auto out = sampler.play (Sampler::noteWith (0, { { 24, 3 } }), 6000);

    EXPECT_EQ (voice (0).getRollsRemaining(), 0);
    EXPECT_FALSE (voice (0).isVoiceActive());

    // Each pass of 1000 samples starts at the region start, shaped by the
    // roll window: silent at its edges, loudest in its middle.
    for (int pass = 0; pass < 4; ++pass)
    {
        EXPECT_GT (peak (out, pass * 1000 + 400, pass * 1000 + 600), 0.3f) << pass;
        EXPECT_LT (peak (out, pass * 1000, pass * 1000 + 5), 0.01f) << pass;
    }

    // Compares the second pass with the third and the third with the fourth: sample 1000 against
    // 2000, up to 2999 against 3999. The first pass is left out.
    for (int i = 1000; i < 3000; ++i)
        ASSERT_NEAR (out.getSample (0, i + 1000), out.getSample (0, i), 1.0e-4f) << i;

    EXPECT_EQ (peak (out, 4001), 0.0f);
}

TEST_F (GridSampler, RollGainsClimbNoHigherThanTheFirstRoll)
{
    sampler.load (0, constantAudio (48000, 0.5f, 0.5f));
    // With 40 rolls, a gain that kept growing from one roll to the next would soon lift audio of
    // 0.5 above 1.0. The lower bound keeps a silent result from passing.
    const auto out = sampler.play (Sampler::noteWith (0, { { 24, 40 }, { 25, 1 } }), 48000);
    EXPECT_TRUE (out.getMagnitude (0, 48000) < 1.0f);
    EXPECT_GT (out.getMagnitude (0, 48000), 0.3f);
}

TEST_F (GridSampler, ReversePlaybackStaysInsideItsRegion)
{
    // The unit's sample just past the played region is a spike that no read
    // may touch.
    juce::AudioBuffer<float> unit (2, 1000);
    for (int i = 0; i < 1000; ++i)
        for (int c = 0; c < 2; ++c)
            unit.setSample (c, i, i == 375 ? 10000.0f : 0.001f * (float) i);

    // Unit sample 375 is sound sample 125, one past the played half. It is stored with the sound,
    // so the four zeros at the end can't hide a read beyond the range.
    sampler.load (5, unit, 0.25f, 0.5f);   // the sound holds unit samples 250..499
    auto& r = md.gridTracks[5];
    r.setRangeHigh (0.5f);                // plays sound samples 0..124
    r.flagT = true;
    sustain (5);

    const auto out = sampler.play (Sampler::noteWith (5, {}), 2048);
    EXPECT_TRUE (voice (5).isReversed());
    // The played samples lie between 0.25 and 0.374, while the spike is so large that even a
    // thousandth of it, mixed in by interpolation, would give 10.
    EXPECT_LT (peak (out), 1.0f);
    EXPECT_GT (peak (out), 0.1f);
    EXPECT_FALSE (voice (5).isVoiceActive());
}

TEST_F (GridSampler, MonoOutputGetsTheAverageOfBothChannels)
{
    sampler.load (6, constantAudio (4000, 0.4f, 0.2f));
    sustain (6);
    const auto stereo = sampler.play (Sampler::noteWith (6, {}), 2048);

    // A fresh engine on the same model data starts from the same state as the first one did, so
    // the channel count of the output is the only difference between the two renders.
    Sampler other (md);
    other.load (6, constantAudio (4000, 0.4f, 0.2f));
    const auto mono = other.play (Sampler::noteWith (6, {}), 2048, 1);

    for (int i = 0; i < 2048; ++i)
        ASSERT_NEAR (mono.getSample (0, i), 0.5f * (stereo.getSample (0, i) + stereo.getSample (1, i)), 1.0e-5f) << i;
    EXPECT_GT (peak (mono), 0.1f);
}

TEST_F (GridSampler, VelocitySensitivity)
{
    sampler.load (7, constantAudio (4000, 0.2f, 0.2f));

    // The gains fit 1 - sensitivity * (1 - velocity / 127): half sensitivity at velocity 0 gives
    // 0.5.
    struct Case { float sensitivity; int velocity; float gain; };
    const Case cases[] = {
        { 0.0f, 0, 1.0f },      // no sensitivity: any velocity plays fully
        { 1.0f, 0, 0.0f },
        { 1.0f, 127, 1.0f },
        { 0.5f, 0, 0.5f },
        { 0.5f, -1, 1.0f },     // no velocity sent
    };

    for (auto c : cases)
    {
        md.gridTracks[7].paramN.value = c.sensitivity;
        // The note-on has full velocity in each case, so the gain follows controller 20. A
        // negative entry leaves that controller out, and the gain must then be 1 whatever the
        // sensitivity.
        const auto midi = c.velocity >= 0 ? Sampler::noteWith (7, { { 20, c.velocity } }) : Sampler::noteWith (7, {});
        sampler.play (midi, 64);
        EXPECT_NEAR (voice (7).getVelocityGain(), c.gain, 1.0e-6f) << c.sensitivity << " " << c.velocity;
    }
}

TEST_F (GridSampler, LevelCurveMuteAndSolo)
{
    sampler.load (8, constantAudio (4000, 0.2f, 0.2f));
    auto& pattern = md.gridSeqData.patterns[0];

    struct Case { float level; bool mute; int solo; float gain; };
    // Up to 0.7 the gain is the level times 1.429, so 0.7 gives 1.0003 and 0.35 gives 0.50015;
    // above that it climbs faster, to 2 at full level. A solo of -1 means that no track is solo.
    const Case cases[] = {
        { 0.7f, false, -1, 1.0003f },
        { 1.0f, false, -1, 2.0f },
        { 0.35f, false, -1, 0.50015f },
        { 5.0e-5f, false, -1, 0.0f },
        { 0.7f, true, -1, 0.0f },
        { 0.7f, false, 3, 0.0f },     // another track is solo
        { 0.7f, false, 8, 1.0003f },  // this one is
    };

    for (auto c : cases)
    {
        md.gridTracks[8].paramP.value = c.level;
        pattern.trackMute[8] = c.mute;
        pattern.soloTrack = c.solo;
        sampler.play (Sampler::noteWith (8, {}), 64);
        EXPECT_NEAR (voice (8).getLevelGain(), c.gain, 1.0e-3f) << c.level << " " << c.mute << " " << c.solo;
        // A level near 0 also gives no gain, but it must not count as muted; only the mute switch
        // or another track's solo does.
        EXPECT_EQ (voice (8).isMuted(), c.gain == 0.0f && c.level > 0.001f);
    }
}

TEST_F (GridSampler, ResonanceZeroIsButterworthAndFullStaysFinite)
{
    sampler.load (9, constantAudio (8000, 0.2f, -0.2f));
    auto& r = md.gridTracks[9];
    sustain (9);

    r.paramI.value = 0.0f;
    sampler.play (Sampler::noteWith (9, {}), 64);
    // 0.7071 is 1 / sqrt (2), the Q of a second-order Butterworth filter, which has no resonant
    // peak.
    EXPECT_NEAR (voice (9).getResonanceQ(), 0.7071f, 1.0e-4f);

    r.paramI.value = 1.0f;
    r.paramH.value = 0.3f;
    const auto out = sampler.play (Sampler::noteWith (9, {}), 4096);
    EXPECT_TRUE (std::isfinite (voice (9).getResonanceQ()));
    // The Q has to become very high and yet stay finite, as must the filtered audio.
    EXPECT_GT (voice (9).getResonanceQ(), 100.0f);
    EXPECT_TRUE (std::isfinite (out.getMagnitude (0, 4096)));
}

TEST_F (GridSampler, APanStepCentresTheNoteWhateverTheTrackPan)
{
    sampler.load (10, constantAudio (8000, 0.2f, 0.2f));
    auto& r = md.gridTracks[10];
    r.paramO.value = 0.95f;
    gridtest::modulate (r.paramO, 2, 1.0f);

    // Controller 27 at 50 is the centre, and it overrides both the track's pan and its modulation.
    sampler.play (Sampler::noteWith (10, { { 27, 50 } }), 512);
    EXPECT_EQ (voice (10).getPan(), 0.0f);

    // Without the controller the track's own pan is back, so a pan step lasts for its own note
    // only.
    sampler.play (Sampler::noteWith (10, {}), 512);
    EXPECT_GT (voice (10).getPan(), 0.5f);
}

TEST_F (GridSampler, PitchModulationIsHeldWithinTwoOctaves)
{
    sampler.load (11, constantAudio (8000, 0.2f, 0.2f));
    auto& r = md.gridTracks[11];
    // 20 semitones alone are inside the limit, with a ratio of about 3.17. Full velocity
    // modulation then pushes past 24 semitones, where the ratio is held at 2 to the power of 2,
    // which is 4.
    r.paramE.value = 20.0f;

    sampler.play (Sampler::noteWith (11, {}), 64);
    EXPECT_NEAR (voice (11).getPitchRatio(), std::exp2 (20.0f / 12.0f), 1.0e-4f);

    gridtest::modulate (r.paramE, 1, 1.0f);   // velocity, full depth
    sampler.play (Sampler::noteWith (11, { { 20, 127 } }), 64);
    EXPECT_NEAR (voice (11).getPitchRatio(), 4.0f, 1.0e-5f);

    // The modulation is still active here, so the ratio of 1 shows that a tune step drops it along
    // with the track pitch.
    sampler.play (Sampler::noteWith (11, { { 20, 127 }, { 26, 24 } }), 64);
    EXPECT_NEAR (voice (11).getPitchRatio(), 1.0f, 1.0e-5f) << "a step's tune replaces the track pitch";
}

TEST_F (GridSampler, AlternateFlipsFromNoteToNote)
{
    sampler.load (12, constantAudio (8000, 0.2f, 0.2f));
    // The field belongs to the test and not to the track, so asking the voice's modulation bank
    // for its value shows the source alone, free of any sounding parameter.
    ModulatedValue field;
    gridtest::modulate (field, 4, 1.0f);

    float last = 0.0f;
    for (int note = 0; note < 4; ++note)
    {
        sampler.play (Sampler::noteWith (12, {}), 64);
        const float alternate = voice (12).getModBank().evaluateModulation (field, 64, 0);
        EXPECT_NEAR (std::abs (alternate), 0.5f, 1.0e-6f);
        if (note == 0)
        {
            EXPECT_GT (alternate, 0.0f) << "the first note after prepare gets +0.5";
        }
        else
        {
            // The comparison is exact: the value changes its sign from note to note and keeps its
            // size of 0.5.
            EXPECT_EQ (alternate, -last);
        }
        last = alternate;
    }
}

TEST_F (GridSampler, SendsTakeOnlyTheSamplesRendered)
{
    sampler.load (13, constantAudio (300, 0.3f, 0.3f));
    sustain (13);

    juce::AudioBuffer<float> out (2, blockSize);
    out.clear();
    // Rendered directly instead of through play, which would clear the sends before each block.
    // The sound has 300 samples, so this block takes 256 and leaves 44 for the next.
    engine.renderNextBlock (out, Sampler::noteWith (13, { { 31, 127 }, { 32, 127 } }), 0, blockSize);
    EXPECT_NEAR (voice (13).getSendLevel (0), 1.0f, 1.0e-6f);
    EXPECT_GT (peak (sampler.sends), 0.0f);

    sampler.sends.clear();
    out.clear();
    engine.renderNextBlock (out, {}, 0, blockSize);
    EXPECT_FALSE (voice (13).isVoiceActive());

    for (int ch = 0; ch < 4; ++ch)
    {
        EXPECT_GT (std::abs (sampler.sends.getSample (ch, 20)), 0.0f) << ch;
        // The remaining 44 samples fill positions 0 to 43; from 44 on the sends must be exactly
        // silent. Sample 20, checked above, lies well inside the sounding part.
        for (int i = 44; i < blockSize; ++i)
            ASSERT_EQ (sampler.sends.getSample (ch, i), 0.0f) << ch << " " << i;
    }
}

TEST_F (GridSampler, RenderingWithEveryStageNeverAllocates)
{
    if (! testhelpers::allocationCountingAvailable())
        GTEST_SKIP() << "sanitizer builds keep their own allocator";

    // The effects and modulation sources are switched on for each track, so that the count covers
    // their code as well as plain playback.
    for (int t = 0; t < 16; ++t)
    {
        sampler.load (t, constantAudio (12000, 0.3f, -0.2f));
        auto& r = md.gridTracks[(size_t) t];
        r.flagV = true;
        r.fxData.tiltOn = true;
        r.fxData.compOn = true;
        r.fxData.lofiOn = true;
        r.fxData.ringOn = true;
        for (auto* source : { &r.lfo[0], &r.lfo[1], &r.lfo2d[0], &r.lfo2d[1], &r.sampleHold[0], &r.sampleHold[1], &r.envelope[0], &r.envelope[1] })
            source->set ('a', 1.0f);
        gridtest::modulate (r.paramH, 5, 0.5f, 13, 0.3f);
        gridtest::modulate (r.fxData.ring[0], 7, 1.0f);
    }

    juce::AudioBuffer<float> out (2, blockSize);
    int allocations = 0;

    for (int b = 0; b < 200; ++b)
    {
        juce::MidiBuffer midi;
        // Notes restart every tenth block, with 0 to 3 rolls depending on the track, so starts,
        // rolls and running voices fall under the same count.
        if (b % 10 == 0)
            for (int t = 0; t < 16; ++t)
            {
                midi.addEvent (juce::MidiMessage::noteOn (t + 1, 36 + t, 1.0f), 0);
                midi.addEvent (juce::MidiMessage::controllerEvent (t + 1, 24, t % 4), 0);
                midi.addEvent (juce::MidiMessage::controllerEvent (t + 1, 31, 90), 0);
            }

        out.clear();
        sampler.sends.clear();
        // Counting begins after the MIDI buffer has been built and the outputs cleared, so only
        // what happens during rendering is added to the total.
        const testhelpers::ScopedAllocationCount counting;
        engine.renderNextBlock (out, midi, 0, blockSize);
        allocations += counting.count();
        ASSERT_TRUE (std::isfinite (out.getMagnitude (0, blockSize)));
    }

    EXPECT_EQ (allocations, 0);
    // The last block, nine blocks after the latest notes, must still sound; otherwise zero
    // allocations could simply mean that nothing was playing.
    EXPECT_GT (out.getMagnitude (0, blockSize) + peak (sampler.sends), 0.0f);
}
