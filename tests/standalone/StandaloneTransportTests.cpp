// The Standalone's transport as the processor meets it: a play head that
// reports the block being rendered and moves on after it, and a pattern that
// plays on the grid of the tempo set, stops on Stop and follows a new tempo.
#include "gui/editor/EditorTestHelpers.h"
#include "standalone/StandaloneTransport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace
{
constexpr double transportRate = 48000.0;

juce::AudioPlayHead::PositionInfo positionOf (const StandaloneTransport& transport)
{
    const auto position = transport.getPosition();
    EXPECT_TRUE (position.hasValue());
    return position.hasValue() ? *position : juce::AudioPlayHead::PositionInfo();
}

// A transport playing from bar 1 at `bpm`, its requests taken.
void startAt (StandaloneTransport& transport, double bpm)
{
    transport.prepare (transportRate);
    transport.setTempo (bpm);
    transport.play();
    transport.advance (0);
}
} // namespace

TEST (StandaloneTransport, ReportsWhatAHostsPlayHeadDoesForEachBlock)
{
    StandaloneTransport transport;
    startAt (transport, 120.0);

    // Blocks of a sixteenth at 120 BPM.
    struct Case { int blocks; double ppq; double barStart; juce::int64 barCount; int bar, beat; };
    const Case cases[] = {
        { 0, 0.0, 0.0, 0, 1, 1 },
        { 3, 0.75, 0.0, 0, 1, 1 },
        { 4, 1.0, 0.0, 0, 1, 2 },
        { 15, 3.75, 0.0, 0, 1, 4 },
        { 16, 4.0, 4.0, 1, 2, 1 },
        { 22, 5.5, 4.0, 1, 2, 2 },
        { 200, 50.0, 48.0, 12, 13, 3 },
    };

    int blocks = 0;
    for (const auto& c : cases)
    {
        for (; blocks < c.blocks; ++blocks)
            transport.advance (6000);

        const auto info = positionOf (transport);
        EXPECT_TRUE (info.getIsPlaying());
        EXPECT_EQ (info.getTimeInSamples().orFallback (-1), (juce::int64) c.blocks * 6000) << c.blocks;
        EXPECT_DOUBLE_EQ (info.getTimeInSeconds().orFallback (-1.0), c.blocks * 0.125) << c.blocks;
        EXPECT_DOUBLE_EQ (info.getPpqPosition().orFallback (-1.0), c.ppq) << c.blocks;
        EXPECT_DOUBLE_EQ (info.getPpqPositionOfLastBarStart().orFallback (-1.0), c.barStart) << c.blocks;
        EXPECT_EQ (info.getBarCount().orFallback (-1), c.barCount) << c.blocks;
        EXPECT_DOUBLE_EQ (info.getBpm().orFallback (0.0), 120.0);

        const auto signature = info.getTimeSignature().orFallback (juce::AudioPlayHead::TimeSignature { 0, 0 });
        EXPECT_EQ (signature.numerator, 4);
        EXPECT_EQ (signature.denominator, 4);

        const auto counter = transport.getBarAndBeat();
        EXPECT_EQ (counter.bar, c.bar) << c.blocks;
        EXPECT_EQ (counter.beat, c.beat) << c.blocks;
    }
}

TEST (StandaloneTransport, RequestsTakeEffectFromTheNextBlock)
{
    StandaloneTransport transport;
    transport.prepare (transportRate);

    transport.play();
    EXPECT_FALSE (positionOf (transport).getIsPlaying()) << "the block already rendering stays stopped";
    transport.advance (512);
    EXPECT_TRUE (positionOf (transport).getIsPlaying());
    EXPECT_EQ (positionOf (transport).getTimeInSamples().orFallback (-1), 0) << "play starts at bar 1";

    for (int i = 0; i < 100; ++i)
        transport.advance (512);

    // Stop keeps the position where the transport stopped...
    transport.stop();
    EXPECT_TRUE (positionOf (transport).getIsPlaying());
    transport.advance (512);
    const auto stopped = positionOf (transport);
    EXPECT_FALSE (stopped.getIsPlaying());
    EXPECT_EQ (stopped.getTimeInSamples().orFallback (-1), 101 * 512);
    transport.advance (512);
    EXPECT_EQ (positionOf (transport).getTimeInSamples().orFallback (-1), 101 * 512) << "a stopped transport stands";

    // ...and Play starts from bar 1 again.
    transport.play();
    transport.advance (512);
    const auto again = positionOf (transport);
    EXPECT_TRUE (again.getIsPlaying());
    EXPECT_EQ (again.getTimeInSamples().orFallback (-1), 0);
    EXPECT_DOUBLE_EQ (again.getPpqPosition().orFallback (-1.0), 0.0);

    // A transport asked to play before the audio starts plays from its first block.
    StandaloneTransport early;
    early.play();
    early.prepare (transportRate);
    EXPECT_TRUE (positionOf (early).getIsPlaying());
}

TEST (StandaloneTransport, ANewTempoCountsOnFromWhereTheTransportStands)
{
    StandaloneTransport transport;
    startAt (transport, 120.0);
    transport.advance (24000);   // one beat at 120 BPM
    ASSERT_DOUBLE_EQ (positionOf (transport).getPpqPosition().orFallback (-1.0), 1.0);

    // The tempo set while a block renders counts from the block after it.
    transport.setTempo (60.0);
    EXPECT_DOUBLE_EQ (positionOf (transport).getBpm().orFallback (0.0), 120.0);
    transport.advance (24000);
    EXPECT_DOUBLE_EQ (positionOf (transport).getPpqPosition().orFallback (-1.0), 2.0);
    EXPECT_DOUBLE_EQ (positionOf (transport).getBpm().orFallback (0.0), 60.0);
    transport.advance (24000);
    EXPECT_DOUBLE_EQ (positionOf (transport).getPpqPosition().orFallback (-1.0), 2.5);
    EXPECT_EQ (positionOf (transport).getTimeInSamples().orFallback (-1), 72000);

    // A new sample rate keeps the beats counted so far.
    transport.prepare (96000.0);
    transport.advance (48000);
    EXPECT_DOUBLE_EQ (positionOf (transport).getPpqPosition().orFallback (-1.0), 3.0);

    struct Case { double asked; double tempo; };
    const Case cases[] = {
        { 97.5, 97.5 }, { 20.0, 20.0 }, { 300.0, 300.0 }, { 10.0, 20.0 }, { 1000.0, 300.0 },
        { std::numeric_limits<double>::quiet_NaN(), 300.0 }, { std::numeric_limits<double>::infinity(), 300.0 },
    };
    for (const auto& c : cases)
    {
        transport.setTempo (c.asked);
        transport.advance (0);
        EXPECT_DOUBLE_EQ (positionOf (transport).getBpm().orFallback (0.0), c.tempo) << "asked " << c.asked;
    }
}

//==============================================================================
namespace
{
constexpr int transportBlock = 512;
constexpr int onsetTolerance = 48;   // 1 ms

// A processor with track A playing the whole of a short tone on the four
// beats of the bar, played as the Standalone's device plays it: the holder's
// player renders a block, then the transport's device callback moves on.
struct StandaloneSession
{
    StandaloneSession()
    {
        processor.firstRestorePending = false;
        // Rendered offline, the engine counts its start-up delay in samples.
        processor.setNonRealtime (true);
        processor.prepareToPlay (transportRate, transportBlock);
        processor.setPlayHead (&transport);
        transport.prepare (transportRate);
    }

    ~StandaloneSession() { processor.setPlayHead (nullptr); }

    bool loadBeats (const juce::File& tone)
    {
        // The units are read again at the prepared rate; the block loop stays
        // silent until the engines have them.
        if (! testhelpers::runMessageLoopUntil ([this] { render (transportBlock); return ! processor.unitSamples.handOverPending.load(); }, 5000))
            return false;

        if (processor.unitSamples.loadSlicerSample (tone.getFullPathName(), 0, false) != UnitSampleBank::LoadResult::loaded)
            return false;

        auto steps = processor.modelTree.getChildWithName ("stepmodetree");
        for (int s : { 0, 4, 8, 12 })
            editortest::setWholeUnitOnStep (steps, 0, s, 0);
        processor.masterData->reloadCurrentPatternFromTree();

        // A second stopped: the engine is ready and everything has rung out.
        render ((int) transportRate);
        return processor.mainEngine->getStepEngine().isReady();
    }

    // Renders `samples`, noting where a play started and where it ended.
    void render (int samples)
    {
        juce::AudioBuffer<float> block (2, transportBlock), deviceScratch (2, transportBlock);
        juce::MidiBuffer midi;

        for (int done = 0; done < samples; done += transportBlock)
        {
            const bool playing = transport.getPosition()->getIsPlaying();
            if (playing != wasPlaying)
                (playing ? starts : stops).push_back ((int) heard.size());
            wasPlaying = playing;

            block.clear();
            processor.processBlock (block, midi);
            for (int i = 0; i < transportBlock; ++i)
                heard.push_back (juce::jmax (std::abs (block.getSample (0, i)), std::abs (block.getSample (1, i))));

            // The device sums what the transport writes into its output.
            for (int c = 0; c < 2; ++c)
                juce::FloatVectorOperations::fill (deviceScratch.getWritePointer (c), 1.0f, transportBlock);
            transport.audioDeviceIOCallbackWithContext (nullptr, 0, deviceScratch.getArrayOfWritePointers(), 2,
                                                        transportBlock, {});
            silentCallback = silentCallback && deviceScratch.getMagnitude (0, transportBlock) == 0.0f;
        }
    }

    // Where the output starts to sound after at least 1000 quiet samples,
    // from `from` to before `to`.
    std::vector<int> onsetsBetween (int from, int to) const
    {
        std::vector<int> onsets;
        int quiet = 0;
        for (int i = 0; i < to; ++i)
        {
            const bool sounds = heard[(size_t) i] > 1.0e-3f;
            if (sounds && quiet >= 1000 && i >= from)
                onsets.push_back (i);
            quiet = sounds ? 0 : quiet + 1;
        }
        return onsets;
    }

    TembrixAudioProcessor processor;
    StandaloneTransport transport;
    std::vector<float> heard;
    std::vector<int> starts, stops;
    bool wasPlaying = false;
    bool silentCallback = true;
};

// The beats of a play that started at `start` and ran until `end`.
void expectBeats (const std::vector<int>& onsets, int start, int end, double bpm, const char* what)
{
    const double beatSamples = transportRate * 60.0 / bpm;
    std::vector<int> due;
    for (double beat = start; beat < end; beat += beatSamples)
        due.push_back ((int) std::lround (beat));

    ASSERT_EQ (onsets.size(), due.size()) << what;
    for (size_t k = 0; k < due.size(); ++k)
        EXPECT_NEAR (onsets[k], due[k], onsetTolerance) << what << ": beat " << k;
}
} // namespace

TEST (StandaloneTransportPlayback, PlaysThePatternOnTheGridOfTheTempoSetAndStopsOnStop)
{
    editortest::TempFolder folder;
    StandaloneSession session;
    ASSERT_TRUE (session.loadBeats (editortest::writeWav (folder.child ("tone.wav"), transportRate, 0.02)));
    const int ready = (int) session.heard.size();

    // Play at 120 BPM for two bars: a beat every 24000 samples from bar 1.
    session.transport.setTempo (120.0);
    session.transport.play();
    session.render (2 * 96000 + 2 * transportBlock);

    // Stop: the steps stop.
    session.transport.stop();
    session.render ((int) transportRate);

    // A new tempo moves the grid: a beat every 19200 samples.
    session.transport.setTempo (150.0);
    session.transport.play();
    session.render (2 * 76800);
    const int end = (int) session.heard.size();

    ASSERT_EQ (session.starts.size(), 2u);
    ASSERT_EQ (session.stops.size(), 1u);
    EXPECT_TRUE (session.silentCallback);
    EXPECT_TRUE (session.onsetsBetween (ready, session.starts[0]).empty()) << "nothing plays before Play";

    expectBeats (session.onsetsBetween (ready, session.stops[0]), session.starts[0], session.stops[0], 120.0, "at 120 BPM");
    EXPECT_TRUE (session.onsetsBetween (session.stops[0], session.starts[1]).empty()) << "nothing plays after Stop";
    expectBeats (session.onsetsBetween (session.starts[1], end), session.starts[1], end - 1000, 150.0, "at 150 BPM");
}
