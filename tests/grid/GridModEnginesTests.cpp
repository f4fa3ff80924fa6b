/*
 * Runs the grid's modulation engines (two LFOs, a sample-and-hold and an envelope) block by block
 * and checks their output, clocks and display values. An engine is built for a track and a unit on
 * shared MasterData, prepared with rate, block size and channels, and then follows the settings
 * the test writes through setSource. Tests change those settings between blocks and look at the
 * samples rendered afterwards. The slew filter is checked on its own.
 */
#include "grid/GridModEngines.h"
#include "grid/GridTestHelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
using gridtest::setSource;

struct ModEngines : ::testing::Test
{
    gridtest::Model model;
    // Both references are initialised from the member above them, so the declaration order
    // matters. Index 2 matches the first argument the engines get in the tests.
    MasterData& md = model.md;
    GridTrackData& track = md.gridTracks[2];

    // Renders `total` samples in blocks of `block` through one or two channels.
    template <typename Engine>
    std::vector<float> render (Engine& engine, int total, int block, int channel = 0, int channels = 1)
    {
        juce::AudioBuffer<float> buffer (channels, block);
        std::vector<float> out;

        // Whole blocks are rendered, so the result can be longer than `total`: 4410 samples in
        // blocks of 64 become 69 blocks, or 4416 samples.
        for (int done = 0; done < total; done += block)
        {
            buffer.clear();
            engine.renderBlock (juce::dsp::AudioBlock<float> (buffer), true);
            out.insert (out.end(), buffer.getReadPointer (channel), buffer.getReadPointer (channel) + block);
        }

        return out;
    }
};

std::pair<float, float> rangeOf (const std::vector<float>& v, size_t from = 0)
{
    // The start values lie far outside any modulation signal. If `from` is at or past the end they
    // come back unchanged, with the low above the high.
    float lo = 1.0e9f, hi = -1.0e9f;
    for (size_t i = from; i < v.size(); ++i)
    {
        lo = std::min (lo, v[i]);
        hi = std::max (hi, v[i]);
    }
    return { lo, hi };
}
} // namespace

TEST (KelLfoEngine, WaveformTable)
{
    struct Case { int index; float phase, value; };
    // Waveform 7 is a staircase of four levels: phase 0.3 is in the second quarter and gives 1/3,
    // 0.8 is in the last and gives 1.
    const Case cases[] = {
        { 1, 0.25f, 0.5f }, { 1, 0.5f, 1.0f }, { 1, 0.75f, 0.5f },
        { 0, 0.0f, 0.0f }, { 0, 0.5f, 1.0f }, { 0, 0.25f, 0.5f },
        { 2, 0.3f, 0.3f },
        { 4, 0.2f, 0.371428f }, { 4, 0.5f, 0.5f }, { 4, 0.8f, 0.628572f },
        { 5, 0.49f, 0.0f }, { 5, 0.5f, 1.0f },
        { 6, 0.3f, 0.0f }, { 6, 0.5f, 0.5f }, { 6, 0.7f, 1.0f },
        { 7, 0.2f, 0.0f }, { 7, 0.3f, 0.33333334f }, { 7, 0.6f, 0.6666667f }, { 7, 0.8f, 1.0f },
        { 8, 0.42f, 0.42f }, { -1, 0.42f, 0.42f },   // no such waveform: the phase itself
    };

    for (auto c : cases)
        EXPECT_NEAR (KelLfoEngine::waveform (c.index, c.phase), c.value, 1.0e-5f) << c.index << " at " << c.phase;

    // Waveform 3 is an S-curve that ends at 0.99666 rather than at 1.
    EXPECT_NEAR (KelLfoEngine::waveform (3, 1.0f), 1.0f / (1.0f + std::exp (-5.7f)), 1.0e-5f);
}

TEST_F (ModEngines, ClockRatesSyncedAndFree)
{
    struct Case { bool sync; int mode; int index; float knob; float hz; };
    // A bar at 120 BPM lasts 2 s, hence 0.5 Hz. A triplet runs 1.5 times as fast and a dotted
    // length 2/3 as fast; 128 bars take 256 s, or 0.0039 Hz.
    const Case cases[] = {
        { true, 0, 7, 0.0f, 0.5f },       // one bar at 120 BPM
        { true, 1, 7, 0.0f, 0.75f },      // triplet
        { true, 2, 7, 0.0f, 0.33333f },   // dotted
        { true, 0, 0, 0.0f, 0.00390625f }, // 128 bars
        { true, 0, 40, 0.0f, 20.0f },     // read as 1/64 bar, 32 Hz, held at 20 Hz
        { false, 0, 7, 0.0f, 0.01f },
        { false, 0, 7, 1.0f, 20.0f },
    };

    md.hostTempo = 120.0f;
    KelLfoEngine lfo (2, 0, md);
    lfo.prepare ({ 48000.0, 64, 1 });
    lfo.reset();

    for (auto c : cases)
    {
        setSource (track.lfo[0], { { 'a', 1.0f }, { 'c', c.sync ? 1.0f : 0.0f }, { 'd', (float) c.mode }, { 'j', (float) c.index }, { 'i', c.knob } });
        render (lfo, 64, 64);
        // The tolerance has a relative and a fixed part; at 0.0039 Hz the fixed 1e-4 is the
        // larger.
        EXPECT_NEAR (lfo.getClockRate(), c.hz, c.hz * 1.0e-3f + 1.0e-4f) << c.sync << " " << c.mode << " " << c.index << " " << c.knob;
    }

    // A tempo of 0 counts as 10 BPM, where 128 bars last 3072 s and the
    // rate is held at 0.001 Hz.
    md.hostTempo = 0.0f;
    setSource (track.lfo[0], { { 'c', 1.0f }, { 'd', 0.0f }, { 'j', 7.0f } });
    render (lfo, 64, 64);
    EXPECT_NEAR (lfo.getClockRate(), 1.0f / 24.0f, 1.0e-5f);
    track.lfo[0].set ('j', 0.0f);
    render (lfo, 64, 64);
    EXPECT_EQ (lfo.getClockRate(), 0.001f);
}

TEST_F (ModEngines, LfoBipolarAtHalfDepthStaysWithinAQuarter)
{
    KelLfoEngine lfo (2, 1, md);
    lfo.prepare ({ 48000.0, 128, 1 });
    lfo.reset();
    // Bipolar output moves the 0..1 wave to -0.5..0.5, and half depth makes that -0.25..0.25. The
    // rate knob at 1 means 20 Hz, so one second holds twenty cycles and both extremes are reached.
    setSource (track.lfo[1], { { 'a', 1.0f }, { 'b', 0.0f }, { 'e', 1.0f }, { 'i', 1.0f }, { 'n', 0.5f } });

    const auto out = render (lfo, 48000, 128);
    const auto [lo, hi] = rangeOf (out, 1000);
    EXPECT_GE (lo, -0.25f);
    EXPECT_LE (hi, 0.25f);
    EXPECT_LT (lo, -0.24f);
    EXPECT_GT (hi, 0.24f);
    EXPECT_GT (track.lfo[1].displayPhase.load(), 0.0f);
}

TEST_F (ModEngines, LfoOffsetClipsAndAnOffUnitKeepsItsClockRunning)
{
    KelLfoEngine lfo (2, 0, md);
    lfo.prepare ({ 44100.0, 64, 1 });
    lfo.reset();
    setSource (track.lfo[0], { { 'a', 1.0f }, { 'b', 1.0f }, { 'l', 1.0f }, { 'i', 0.5f } });

    auto out = render (lfo, 4410, 64);
    // The first 200 samples are skipped because the output has not settled on the offset at the
    // start.
    const auto [lo, hi] = rangeOf (out, 200);
    EXPECT_EQ (hi, 1.0f);
    EXPECT_EQ (lo, 1.0f) << "a unipolar wave pushed up by +1 stays clipped at 1";

    track.lfo[0].set ('a', 0.0f);
    // Taken after the unit is switched off, so any later difference is movement of the clock while
    // off.
    const float phaseBefore = lfo.getClockPhase();
    out = render (lfo, 640, 64);
    EXPECT_EQ (rangeOf (out).second, 0.0f);
    EXPECT_EQ (track.lfo[0].displayPhase.load(), 0.0f);
    EXPECT_NE (lfo.getClockPhase(), phaseBefore);
}

TEST_F (ModEngines, SyncedLfoLocksToTheHostPositionWhilePlaying)
{
    md.hostTempo = 120.0f;
    md.isPlaying = true;
    md.hostPosition = 1.0f;   // a quarter of a one-bar cycle

    KelLfoEngine lfo (2, 0, md);
    lfo.prepare ({ 48000.0, 32, 1 });
    lfo.reset();
    setSource (track.lfo[0], { { 'a', 1.0f }, { 'b', 2.0f }, { 'c', 1.0f }, { 'j', 7.0f } });

    // The depth fades in over the first 1 ms; read after it.
    render (lfo, 64, 64);
    // Beat 3 of a four-beat bar is phase 0.75, and waveform 2 returns the phase itself. Checking
    // the first sample of the block shows that the clock takes the new position at once instead of
    // drifting towards it.
    md.hostPosition = 3.0f;
    const auto out = render (lfo, 32, 32);
    EXPECT_NEAR (out[0], 0.75f, 1.0e-3f);
}

TEST_F (ModEngines, TdLfoCircleHasRadiusOneHalf)
{
    TdLfoEngine lfo (2, 0, md);
    lfo.prepare ({ 48000.0, 256, 2 });
    EXPECT_EQ (lfo.getOffsetRampLength(), 512);
    setSource (track.lfo2d[0], { { 'a', 1.0f }, { 'b', 4.0f }, { 'e', 0.8f }, { 'g', 0.0f }, { 'h', 1.0f } });

    juce::AudioBuffer<float> buffer (2, 256);
    for (int b = 0; b < 20; ++b)
    {
        lfo.renderBlock (juce::dsp::AudioBlock<float> (buffer), false);
        // The two channels are the x and y of one point, so their distance from zero must stay
        // constant even while each of them swings.
        for (int i = 0; i < 256; ++i)
            ASSERT_NEAR (std::hypot (buffer.getSample (0, i), buffer.getSample (1, i)), 0.5f * 0.9999999f, 2.0e-6f) << b << " " << i;
    }

    // The buffer still holds the last block, so sample 255 is the newest one. Doubling brings the
    // radius of 0.5 to a display range of -1..1.
    EXPECT_NEAR (track.lfo2d[0].displayX.load(), 2.0f * buffer.getSample (0, 255), 1.0e-6f);
    EXPECT_NEAR (track.lfo2d[0].displayY.load(), 2.0f * buffer.getSample (1, 255), 1.0e-6f);

    TdLfoEngine slow (2, 1, md);
    slow.prepare ({ 4000.0, 256, 2 });
    EXPECT_EQ (slow.getOffsetRampLength(), 256) << "the same time below 8 kHz";
}

TEST_F (ModEngines, SampleAndHoldSkipsWrapsWithin512Samples)
{
    // 20 Hz at 8 kHz wraps every 400 samples: only every second wrap is
    // at least 512 samples after the last new value.
    SahEngine sah (2, 0, md);
    sah.prepare ({ 8000.0, 64, 1 });
    sah.reset();
    setSource (track.sampleHold[0], { { 'a', 1.0f }, { 'f', 1.0f }, { 'i', 1.0f } });

    // Accepted wraps are 2 x 400 = 800 samples apart, so 32000 samples hold 40 of them.
    const auto out = render (sah, 8000 * 4, 64);
    std::vector<size_t> changes;
    for (size_t i = 64; i < out.size(); ++i)
        if (out[i] != out[i - 1])
            changes.push_back (i);

    EXPECT_GE (changes.size(), 38u);
    EXPECT_LE (changes.size(), 41u) << "a value at every second wrap: 40 in four seconds, not 80";
    for (size_t k = 1; k < changes.size(); ++k)
    {
        EXPECT_GE (changes[k] - changes[k - 1], 512u);
        // 864 is the expected 800 plus one block of 64.
        EXPECT_LE (changes[k] - changes[k - 1], 864u);
    }

    EXPECT_NEAR (track.sampleHold[0].displayValue.load(), out.back(), 1.0e-6f);

    // The 5 is planted so that the zero found below must have been written by the render with the
    // unit off.
    track.sampleHold[0].spareValue = 5.0f;
    track.sampleHold[0].set ('a', 0.0f);
    EXPECT_EQ (rangeOf (render (sah, 64, 64)).second, 0.0f);
    EXPECT_EQ (track.sampleHold[0].spareValue.load(), 0.0f);
}

TEST_F (ModEngines, EnvelopeRunsAttackHoldDecayAndEnds)
{
    // Knobs at 0: 1 ms of attack, the shortest hold of 4 samples and 1 ms
    // of decay.
    EnvEngine env (2, 1, md);
    env.prepare ({ 48000.0, 16, 1 });
    // The settings have to be in place before noteOn, since the times are checked before any block
    // is rendered.
    setSource (track.envelope[1], { { 'a', 1.0f }, { 'b', 0.0f }, { 'c', 0.0f }, { 'd', 0.0f } });
    env.noteOn();
    EXPECT_NEAR (env.getAttackSeconds(), 0.001f, 1.0e-6f);
    EXPECT_NEAR (env.getDecaySeconds(), 0.001f, 1.0e-6f);
    EXPECT_EQ (env.getGenerator().getHoldCount(), 4);

    const auto out = render (env, 160, 16);
    const auto peak = std::max_element (out.begin(), out.end());
    EXPECT_GT (*peak, 0.99f);
    // 1 ms is 48 samples at 48 kHz, so the peak falls there; 48 + 4 + 48 gives the 100 samples
    // expected for the whole envelope.
    EXPECT_NEAR ((double) std::distance (out.begin(), peak), 48.0, 3.0);
    size_t last = 0;
    for (size_t i = 0; i < out.size(); ++i)
        if (out[i] > 0.0f)
            last = i;
    EXPECT_NEAR ((double) last, 100.0, 6.0) << "1 ms up, 4 samples held, 1 ms down";
    EXPECT_EQ (env.getGenerator().getStage(), EnvelopeGenerator::idle);
}

TEST_F (ModEngines, EnvelopeSwitchedOffWhileRunningReleasesAndWritesZero)
{
    EnvEngine env (2, 0, md);
    env.prepare ({ 48000.0, 64, 1 });
    setSource (track.envelope[0], { { 'a', 1.0f }, { 'b', 0.5f }, { 'c', 1.0f }, { 'd', 1.0f } });
    env.noteOn();
    render (env, 640, 64);
    // The release checked below means something only if the envelope was still running when it was
    // switched off.
    ASSERT_NE (env.getGenerator().getStage(), EnvelopeGenerator::idle);

    track.envelope[0].set ('a', 0.0f);
    const auto out = render (env, 64, 64);
    EXPECT_EQ (rangeOf (out).second, 0.0f);
    EXPECT_EQ (env.getGenerator().getStage(), EnvelopeGenerator::release);

    // 640 samples are over 13 ms; the stage stays away from idle because rendering while off does
    // not advance the generator.
    env.noteOff();
    render (env, 640, 64);
    EXPECT_NE (env.getGenerator().getStage(), EnvelopeGenerator::idle) << "an off unit does not run its envelope";
}

TEST (SlewFilter, StartsAtFiveMillisecondsAndSwitchesOff)
{
    SlewFilter slew;
    // Read from a new filter before any call to setTime. The number equals exp(-2 pi / 220.5),
    // where 220.5 samples are 5 ms at 44.1 kHz.
    EXPECT_NEAR (slew.getCoefficient(), 0.97191f, 1.0e-5f);
    EXPECT_TRUE (slew.isActive());
    slew.setTime (0.0f);
    EXPECT_FALSE (slew.isActive());
}
