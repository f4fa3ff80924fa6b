// The compressor displays: the rules they share (one table each, run for the
// track display's and the master display's proportions) and the track
// display on a running track compressor.
#include "core/TembrixAudioProcessor.h"
#include "engine/ChainTestHelpers.h"
#include "effects/FxEngineTestHelpers.h"
#include "engine/CompressorFx.h"
#include "gui/look/LookTestHelpers.h"
#include "gui/master/CompDispPanel2.h"
#include "gui/master/MasterCompPanel.h"
#include "engine/MasterChain.h"
#include "model/MasterData.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <thread>
#include <vector>

namespace
{
// Both arrays use the same index for the same style, and so does the style number in the layout
// cases below. A new style has to go into both and into numCompStyles, or the loops miss it.
const CompDisplayStyle compStyles[] = { CompDisplayStyle::track(), CompDisplayStyle::master(), CompDisplayStyle::gridTrack() };
const char* compStyleNames[] = { "track", "master", "grid track" };
constexpr int numCompStyles = 3;

// Plays the compressor's side: a test pushes levels and sets the reduction, and the display reads
// both by reference. Declare it before the display, so that it is destroyed after it.
struct MeterSource
{
    MeterQueue queue;
    Relaxed<float> reduction { 0.0f };
};

// A top-level window for a display, so that it is showing (under Xvfb in CI).
struct ShownDisplay
{
    // A plain juce::Component starts hidden, and a child counts as showing only when its parents
    // are visible and the top one has a native window. Hence both setVisible and addToDesktop; the
    // X error handling has to be in place before that window is made.
    explicit ShownDisplay (juce::Component& display)
    {
        looktest::tolerateXErrors();
        window.setSize (300, 200);
        window.addAndMakeVisible (display);
        display.setBounds (0, 0, 300, 200);
        window.setVisible (true);
        window.addToDesktop (0);
    }

    ~ShownDisplay() { window.removeFromDesktop(); }

    juce::Component window;
};
} // namespace

TEST (CompDisplayRules, TheLayoutFollowsTheStylesProportions)
{
    struct Case { int style; float w, h; juce::Rectangle<float> plot, meter, bar; float thickness, dot; };
    // Worked for the first case, 200 × 100: the margin d is 0.07 × 100 = 7, the inner width W' is
    // 200 - 14 = 186 and the plot takes 0.9 × 186 = 167.4. The column beside it is 200 - 7 - 167.4
    // - 1 = 24.6 wide; the meter takes half of that, 12.3, and starts a quarter in, at 174.4 +
    // 6.15 = 180.55. The bar area leaves out the top 12 % of the meter: 7 + 0.12 × 86 = 17.32.
    const Case cases[] = {
        { 0, 200.0f, 100.0f, { 7.0f, 7.0f, 167.4f, 86.0f }, { 180.55f, 7.0f, 12.3f, 86.0f },
          { 180.55f, 17.32f, 12.3f, 75.68f }, 1.5f, 12.9f },
        { 1, 300.0f, 200.0f, { 10.0f, 10.0f, 252.0f, 180.0f }, { 271.25f, 10.0f, 18.5f, 180.0f },
          { 271.25f, 31.6f, 18.5f, 158.4f }, 3.0f, 28.0f },
        // The grid tracks' display: the track proportions, a dot a tenth of W' = 200 - 0.14 × 100.
        { 2, 200.0f, 100.0f, { 7.0f, 7.0f, 167.4f, 86.0f }, { 180.55f, 7.0f, 12.3f, 86.0f },
          { 180.55f, 17.32f, 12.3f, 75.68f }, 1.5f, 18.6f },
    };

    const auto near = [] (juce::Rectangle<float> a, juce::Rectangle<float> b)
    {
        return std::abs (a.getX() - b.getX()) < 1.0e-3f && std::abs (a.getY() - b.getY()) < 1.0e-3f
               && std::abs (a.getWidth() - b.getWidth()) < 1.0e-3f && std::abs (a.getHeight() - b.getHeight()) < 1.0e-3f;
    };

    for (const auto& c : cases)
    {
        const auto l = CompDisplayLayout::compute (compStyles[c.style], c.w, c.h);
        EXPECT_TRUE (near (l.plot, c.plot)) << compStyleNames[c.style] << " " << l.plot.toString();
        EXPECT_TRUE (near (l.meterRect, c.meter)) << compStyleNames[c.style] << " " << l.meterRect.toString();
        EXPECT_TRUE (near (l.barArea, c.bar)) << compStyleNames[c.style] << " " << l.barArea.toString();
        EXPECT_FLOAT_EQ (l.lineThickness, c.thickness);
        EXPECT_NEAR (l.dotSize, c.dot, 1.0e-4f);
    }

    // Narrower than d + 0.9 W' + 1: the meter column has no width.
    for (int s = 0; s < numCompStyles; ++s)
    {
        // With the track proportions d is 0.35 and W' is 5.3, so the column would be 6 - 0.35 -
        // 4.77 - 1 = -0.12 wide. It has to be held at 0.
        const auto l = CompDisplayLayout::compute (compStyles[s], 6.0f, 5.0f);
        EXPECT_EQ (l.meterColumn.getWidth(), 0.0f) << compStyleNames[s];
        EXPECT_EQ (l.meterRect.getWidth(), 0.0f) << compStyleNames[s];
        EXPECT_GE (l.plot.getWidth(), 0.0f) << compStyleNames[s];
    }
}

TEST (CompDisplayRules, TheTransferCurveEndsWhereThresholdAndRatioPutIt)
{
    struct Case { float threshold, ratio, kneeX, kneeY, endY; };   // fractions of the plot, y from the top
    // Right of the knee the curve climbs at 1 / ratio. With threshold 0.5 and 10:1 the remaining
    // half of the width lifts it by 0.5 × 0.1 = 0.05, to 0.55 above the bottom, which is 0.45 from
    // the top. With threshold 1 nothing is left beyond the knee, so the ratio does not matter.
    const Case cases[] = {
        { 1.0f, 0.0f, 1.0f, 0.0f, 0.0f },
        { 1.0f, 0.5f, 1.0f, 0.0f, 0.0f },
        { 1.0f, 1.0f, 1.0f, 0.0f, 0.0f },
        { 0.5f, 1.0f, 0.5f, 0.5f, 0.45f },    // 10:1 ends 55 % above the bottom
        { 0.5f, 0.0f, 0.5f, 0.5f, 0.0f },     // 1:1 is the diagonal
        { 0.0f, 1.0f, 0.0f, 1.0f, 0.9f },
    };

    for (int s = 0; s < numCompStyles; ++s)
    {
        const auto l = CompDisplayLayout::compute (compStyles[s], 300.0f, 200.0f);
        const auto& p = l.plot;
        const float halfT = l.lineThickness * 0.5f;

        for (auto c : cases)
        {
            const auto curve = CompTransferCurve::compute (c.threshold, c.ratio, p, l.lineThickness);
            const auto label = juce::String (compStyleNames[s]) + " t " + juce::String (c.threshold) + " r " + juce::String (c.ratio);
            EXPECT_EQ (curve.start, juce::Point<float> (p.getX(), p.getBottom())) << label;
            EXPECT_NEAR (curve.knee.x, p.getX() + c.kneeX * p.getWidth() - halfT, 1.0e-3f) << label;
            EXPECT_NEAR (curve.knee.y, p.getY() + c.kneeY * p.getHeight(), 1.0e-3f) << label;
            EXPECT_NEAR (curve.end.x, p.getRight() - halfT, 1.0e-3f) << label;
            EXPECT_NEAR (curve.end.y, p.getY() + c.endY * p.getHeight(), 0.002f * p.getHeight()) << label;
        }
    }

    EXPECT_FLOAT_EQ (CompTransferCurve::ratioForKnob (0.0f), 1.0f);
    EXPECT_NEAR (CompTransferCurve::ratioForKnob (1.0f), 10.0f, 0.01f);
}

TEST (CompDisplayRules, PollsSmoothTheLevelAndTheReduction)
{
    struct Step { std::vector<float> levels; float published; float level, reduction; };
    // One follower takes these in turn, so each step builds on the last. A poll uses the largest
    // value of its batch, wherever it stands. Falling from 0.5 to 0.1 gives 0.9 × 0.5 + 0.1 × 0.1
    // = 0.46, and the reduction goes to (0.6 + 0.2) / 2 = 0.4.
    const Step steps[] = {
        { { 0.2f, 0.5f }, 0.6f, 0.5f, 0.6f },           // the first reading is taken as it is
        { { 0.1f }, 0.2f, 0.46f, 0.4f },                // falling: a tenth of the way; reduction half-way
        { {}, 0.2f, 0.46f * 0.85f, 0.3f },               // nothing came
        { { 0.9f, 0.3f }, 0.2f, 0.9f, 0.25f },           // rising: at once
        { { 0.00001f }, 0.2f, 0.1f * 0.00001f + 0.9f * 0.9f, 0.225f },
    };

    CompMeterFollower follower;
    for (const auto& s : steps)
    {
        follower.poll (s.levels.data(), (int) s.levels.size(), s.published);
        EXPECT_NEAR (follower.getLevel(), s.level, 1.0e-6f);
        EXPECT_NEAR (follower.getReduction(), s.reduction, 1.0e-6f);
    }

    // Zeros from a running compressor: down by 0.9 a poll, then to 0.
    CompMeterFollower silent;
    const float loud = 0.5f, zero = 0.0f;
    silent.poll (&loud, 1, 0.0f);
    int polls = 0;
    // The cap of 200 makes a level that never reaches 0 fail the checks below instead of hanging
    // the test.
    while (silent.getLevel() > 0.0f && polls < 200)
    {
        silent.poll (&zero, 1, 0.0f);
        ++polls;
    }
    EXPECT_EQ (silent.getLevel(), 0.0f);
    EXPECT_NEAR (polls, 88, 1) << "0.5 × 0.9^88 is the first level under 0.00005";

    // No values at all: down by 0.85 a poll, never snapped to 0.
    CompMeterFollower idle;
    idle.poll (&loud, 1, 0.0f);
    for (int i = 0; i < 60; ++i)
        idle.poll (nullptr, 0, 0.0f);
    // 0.5 × 0.85^60 is about 0.000029, already under the 0.00005 at which a run of zeros snaps to
    // 0, so this tells the two ways of falling apart.
    EXPECT_GT (idle.getLevel(), 0.0f);
    EXPECT_NEAR (idle.getLevel(), 0.5f * std::pow (0.85f, 60.0f), 1.0e-9f);

    // Non-numbers from outside never reach the display.
    CompMeterFollower damaged;
    // The NaN comes first on purpose: it must be skipped without spoiling the maximum of the
    // values after it. An infinite reduction counts as 0.
    const float bad[] = { std::numeric_limits<float>::quiet_NaN(), 0.3f };
    damaged.poll (bad, 2, std::numeric_limits<float>::infinity());
    EXPECT_FLOAT_EQ (damaged.getLevel(), 0.3f);
    EXPECT_FLOAT_EQ (damaged.getReduction(), 0.0f);
}

TEST (CompDisplayRules, AfterParkingTheFirstPollTakesTheReductionAsItIs)
{
    CompMeterFollower follower;
    follower.poll (nullptr, 0, 0.8f);
    follower.poll (nullptr, 0, 0.8f);
    ASSERT_FLOAT_EQ (follower.getReduction(), 0.8f);

    // Parking clears both values and also makes the next poll count as a first one. Without the
    // latter, 0.1 would be averaged with the cleared 0 and show as 0.05. The poll after it smooths
    // again: (0.1 + 0.3) / 2 = 0.2.
    follower.park();
    EXPECT_EQ (follower.getReduction(), 0.0f) << "no full bar while parked";
    EXPECT_EQ (follower.getLevel(), 0.0f);

    follower.poll (nullptr, 0, 0.1f);
    EXPECT_FLOAT_EQ (follower.getReduction(), 0.1f);
    follower.poll (nullptr, 0, 0.3f);
    EXPECT_FLOAT_EQ (follower.getReduction(), 0.2f);
}

TEST (CompDisplayRules, TheDotRidesTheCurveAndVanishesBelowSixtyDecibels)
{
    struct Case { float level, threshold, slope, input, output; };
    // The input is the level on a scale from -60 to +6 dB: (dB + 60) / 66. So 1.0 is 0 dB and
    // gives 60 / 66, and 0.01 is -40 dB and gives 20 / 66. What lies above the threshold is
    // multiplied by the slope; 20 / 66 = 0.30 is under 0.5 and passes unchanged. A level of 0 has
    // no finite decibel value and has to end at 0 as well.
    const Case cases[] = {
        { 1.0f, 1.0f, 1.0f, 60.0f / 66.0f, 60.0f / 66.0f },
        { 1.0f, 0.5f, 0.1f, 60.0f / 66.0f, 0.5f + (60.0f / 66.0f - 0.5f) * 0.1f },
        { 0.01f, 0.5f, 0.1f, 20.0f / 66.0f, 20.0f / 66.0f },
        { 0.001f, 0.5f, 0.1f, 0.0f, 0.0f },
        { 0.0f, 0.5f, 0.1f, 0.0f, 0.0f },
    };

    for (auto c : cases)
    {
        const auto d = CompDotPosition::compute (c.level, c.threshold, c.slope);
        EXPECT_NEAR (d.input, c.input, 1.0e-5f) << c.level;
        EXPECT_NEAR (d.output, c.output, 1.0e-5f) << c.level;
    }
}

//==============================================================================
TEST (CompDisplay, TheTrackDisplayShowsItsTrackCompressorsMeters)
{
    TembrixAudioProcessor processor;
    auto& md = *processor.masterData;
    CompDispPanel2 display (2, md);
    display.setSize (200, 100);
    // The display's curve is set apart from the compressor's own threshold of 0.3 below, which is
    // why the dot is checked against 0.5.
    display.setThresholdAndRatio (0.5f, 1.0f);

    // A loud signal through track C's compressor.
    CompressorStage::Parameters p;
    p.threshold = 0.3f;
    p.ratio = 1.0f;
    p.attack = 0.0f;
    int track = 2;
    chaintest::UnitRig<CompressorFx> rig (p, 44100.0, md, track);
    auto buffer = fxtest::constant (chaintest::blockSize * 40, 0.5f);
    rig.run (buffer);

    // The display is not on screen, so its timer does not poll and the test does. As the first
    // poll it takes the published reduction unsmoothed, which lets the check below ask for
    // equality.
    display.pollMeters();
    EXPECT_TRUE (display.isDirty());
    EXPECT_NEAR (display.getFollower().getLevel(), 0.5f * 0.65f, 1.0e-4f);
    EXPECT_FLOAT_EQ (display.getFollower().getReduction(), md.stepMode.trackGainReduction[2].load());
    EXPECT_GT (display.getFollower().getReduction(), 0.5f);
    EXPECT_EQ (md.stepMode.trackMeterQueues[2].size(), 0) << "the poll takes the whole queue";

    display.updateMeter();
    const auto& l = display.getLayout();
    const auto bar = display.getBarDrawable().getPath().getBounds();
    EXPECT_NEAR (bar.getY(), l.barArea.getY(), 1.0e-3f);
    EXPECT_NEAR (bar.getHeight(), display.getFollower().getReduction() * l.barArea.getHeight(), 1.0e-3f);

    const auto dot = display.getDotDrawable().getPath().getBounds();
    // 0.5 × 0.65 = 0.325 is about -9.8 dB, so the dot stands at about 50.2 / 66 = 0.76 of the
    // plot's width. The output is taken from 1 because y grows downward.
    const auto at = CompDotPosition::compute (0.5f * 0.65f, 0.5f, display.getCurve().slope);
    EXPECT_NEAR (dot.getCentreX(), at.input * l.plot.getWidth() + l.plot.getX(), 1.0e-3f);
    EXPECT_NEAR (dot.getCentreY(), (1.0f - at.output) * l.plot.getHeight() + l.plot.getY(), 1.0e-3f);
    EXPECT_NEAR (dot.getWidth(), l.dotSize, 1.0e-3f);

    // Another track's display sees nothing of it.
    CompDispPanel2 other (0, md);
    other.pollMeters();
    EXPECT_EQ (other.getFollower().getLevel(), 0.0f);
    // An index of 99 is held to 4.
    EXPECT_EQ (CompDispPanel2 (99, md).getTrackIndex(), 4);
}

TEST (CompDisplay, TheMasterDisplayShowsTheMasterCompressorsMeters)
{
    TembrixAudioProcessor processor;
    auto& md = *processor.masterData;
    MasterCompDispPanel display (md);
    display.setSize (300, 200);
    display.setThresholdAndRatio (0.5f, 1.0f);

    // A loud signal through the step mode's master compressor.
    auto& s = md.stepMode.masterChain;
    s.compOn = true;
    s.compThresh = 0.3f;
    s.compRatio = 1.0f;
    s.compAttack = 0.0f;
    // The chain's AudioBlock points into this buffer without owning it, so the buffer has to
    // outlive the chain.
    juce::AudioBuffer<float> dry (2, chaintest::blockSize);
    MasterChain chain (md, juce::dsp::AudioBlock<float> (dry), true);
    chain.prepare ({ 44100.0, (juce::uint32) chaintest::blockSize, 2 });

    for (int b = 0; b < 40; ++b)
    {
        // A new block each time keeps the input at a steady 0.5, whatever an earlier pass wrote
        // into its own block.
        auto block = fxtest::constant (chaintest::blockSize, 0.5f);
        chain.process (juce::dsp::AudioBlock<float> (block));
    }

    display.pollMeters();
    EXPECT_TRUE (display.isDirty());
    EXPECT_GT (display.getFollower().getLevel(), 0.0f);
    EXPECT_FLOAT_EQ (display.getFollower().getReduction(), s.compGainReduction.load());
    EXPECT_GT (display.getFollower().getReduction(), 0.1f);
    EXPECT_EQ (s.compMeterQueue.size(), 0) << "the poll takes the whole queue";

    // The master layout: 5 % margins, the dot a tenth of the inner width.
    const auto& l = display.getLayout();
    EXPECT_EQ (l.plot, CompDisplayLayout::compute (CompDisplayStyle::master(), 300.0f, 200.0f).plot);

    // No track display sees the master's meters.
    CompDispPanel2 track (0, md);
    track.pollMeters();
    EXPECT_EQ (track.getFollower().getLevel(), 0.0f);
}

TEST (CompDisplay, PollingRunsOnlyWhileShowingAndEnabledAndResumesWithoutAFalseReduction)
{
    MeterSource source;
    CompMeterDisplay display (source.queue, source.reduction, CompDisplayStyle::track());
    EXPECT_FALSE (display.isPolling()) << "not on screen";

    ShownDisplay shown (display);
    ASSERT_TRUE (display.isShowing());
    EXPECT_TRUE (display.isPolling());
    EXPECT_EQ (display.getTimerInterval (CompMeterDisplay::pollTimer), 60);

    // The first poll takes 0.8 as it is and the second averages it with itself. Had an earlier
    // poll already seen 0, these two would reach only 0.4 and then 0.6.
    source.reduction = 0.8f;
    display.pollMeters();
    display.pollMeters();
    ASSERT_FLOAT_EQ (display.getFollower().getReduction(), 0.8f);

    display.setEnabled (false);
    EXPECT_FALSE (display.isPolling());
    EXPECT_FALSE (display.getDotDrawable().isVisible());
    EXPECT_FALSE (display.getBarDrawable().isVisible());
    EXPECT_FALSE (display.getCurveDrawable().isVisible());
    EXPECT_TRUE (display.getGridDrawable().isVisible());

    // While parked the compressor keeps publishing; none of it is stale on return.
    const float stale = 0.9f;
    // Left in the queue, these would lift the level to 0.9 on return, and a reduction smoothed
    // from the old 0.8 would show 0.45 where 0.1 is right.
    for (int i = 0; i < 100; ++i)
        source.queue.push (stale);
    source.reduction = 0.1f;

    display.setEnabled (true);
    EXPECT_TRUE (display.isPolling());
    EXPECT_TRUE (display.getDotDrawable().isVisible());
    EXPECT_EQ (source.queue.size(), 0) << "values from while parked are dropped";
    EXPECT_EQ (display.getFollower().getReduction(), 0.0f);

    display.pollMeters();
    EXPECT_FLOAT_EQ (display.getFollower().getReduction(), 0.1f);
    EXPECT_EQ (display.getFollower().getLevel(), 0.0f);

    // Hidden: the watchdog parks it.
    display.setVisible (false);
    display.timerCallback (CompMeterDisplay::watchdogTimer);
    EXPECT_FALSE (display.isPolling());
}

TEST (CompDisplay, RedrawsOnlyWhenSomethingChanged)
{
    MeterSource source;
    CompMeterDisplay display (source.queue, source.reduction, CompDisplayStyle::track());
    display.setSize (200, 100);
    // Setting the size leaves work for the settle and redraw timers. Running both by hand, in this
    // order, gives a clean start, so a dirty flag seen later comes from a poll.
    display.timerCallback (CompMeterDisplay::settleTimer);
    display.timerCallback (CompMeterDisplay::redrawTimer);
    EXPECT_FALSE (display.isDirty());

    display.pollMeters();
    EXPECT_FALSE (display.isDirty()) << "nothing arrived and nothing was there";

    source.queue.push (0.5f);
    display.pollMeters();
    EXPECT_TRUE (display.isDirty());
    display.timerCallback (CompMeterDisplay::redrawTimer);
    EXPECT_FALSE (display.isDirty());
    EXPECT_FALSE (display.getDotDrawable().getPath().isEmpty());
}

TEST (CompDisplay, TheAudioThreadNeverWaitsForAPollingDisplay)
{
    MeterSource source;
    CompMeterDisplay display (source.queue, source.reduction, CompDisplayStyle::master());
    display.setSize (300, 200);

    std::atomic<bool> done { false };
    std::thread audio ([&]
    {
        // Levels run from 0 to 0.99 and reductions from 0 to 0.9. How the threads interleave
        // differs from run to run, so the checks at the end give bounds, not exact values.
        for (int i = 0; i < 200000; ++i)
        {
            source.queue.push ((float) (i % 100) / 100.0f);
            source.reduction = (float) (i % 10) / 10.0f;
        }
        done = true;
    });

    while (! done.load())
        display.pollMeters();

    // After the join all writes are finished and visible, so the last poll works on settled data.
    // The thread also uses locals of this test and must be over before they go.
    audio.join();
    display.pollMeters();
    EXPECT_GE (display.getFollower().getReduction(), 0.0f);
    EXPECT_LE (display.getFollower().getReduction(), 1.0f);
    EXPECT_LE (display.getFollower().getLevel(), 1.0f);
}

TEST (CompDisplay, TheCrosshairStaysOnItsTwoLines)
{
    MeterSource source;

    for (int s = 0; s < numCompStyles; ++s)
        for (float t : { 0.0f, 0.3f, 0.6f, 1.0f })
        {
            CompMeterDisplay display (source.queue, source.reduction, compStyles[s]);
            display.setSize (260, 150);
            display.setThresholdAndRatio (t, 0.7f);
            const auto knee = display.getCurve().knee;
            const auto& path = display.getCrosshairDrawable().getPath();
            ASSERT_FALSE (path.isEmpty());

            // Every edge of the dashes' outlines, checked at its middle: a
            // dash drawn across from one line to the other has its middle
            // far from both.
            juce::PathFlatteningIterator it (path);
            while (it.next())
            {
                const float x = 0.5f * (it.x1 + it.x2), y = 0.5f * (it.y1 + it.y2);
                // A dash's long sides lie half its thickness off the line and its short ends are
                // centred on it, so 0.3 pixels is enough for the edges that belong there.
                const bool onVertical = std::abs (x - knee.x) <= 0.3f;
                const bool onHorizontal = std::abs (y - knee.y) <= 0.3f;
                ASSERT_TRUE (onVertical || onHorizontal) << compStyleNames[s] << " t " << t << ": " << x << ", " << y;
            }
        }
}
