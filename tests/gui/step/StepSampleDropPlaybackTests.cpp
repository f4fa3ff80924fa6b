// The whole way of a slice from the slicer to the speaker: a slice of a
// loaded unit, taken by the slicer display's own drag code, is dropped on a
// step slot of the running editor, and the processor, played by a host
// transport at 120 BPM, sounds it on that step and nowhere else. A move to
// another step then moves the sound there.
#include "gui/step/SliceLaneTestHelpers.h"

#include "gui/slicer/SliceDrag.h"

#include <random>

using namespace rowtest;
using namespace editortest;

namespace
{
constexpr double dropPlaybackRate = 48000.0;
constexpr int dropPlaybackBlock = 512;
constexpr int dropPlaybackStepSamples = 6000;   // a 1/16 at 120 BPM
constexpr int dropPlaybackBarSamples = 16 * dropPlaybackStepSamples;

// A click with a short noise tail: its onset is sharp and it dies long
// before the next step.
juce::File writeDropPlaybackClick (const juce::File& file)
{
    const int length = 4000;
    juce::AudioBuffer<float> audio (2, length);
    audio.clear();
    std::mt19937 random (7);
    std::uniform_real_distribution<float> noise (-1.0f, 1.0f);

    for (int i = 0; i < 2000; ++i)
    {
        const float envelope = i < 100 ? 0.9f : 0.3f * std::exp (-(float) (i - 100) / 300.0f);
        for (int c = 0; c < 2; ++c)
            audio.setSample (c, i, envelope * (i == 0 ? 1.0f : noise (random)));
    }

    file.deleteFile();
    std::unique_ptr<juce::AudioFormatWriter> writer (juce::WavAudioFormat().createWriterFor (
        new juce::FileOutputStream (file), dropPlaybackRate, 2, 24, {}, 0));
    writer->writeFromAudioSampleBuffer (audio, 0, length);
    return file;
}

class DropPlaybackHead : public juce::AudioPlayHead
{
public:
    juce::Optional<PositionInfo> getPosition() const override { return info; }
    PositionInfo info;
};

// Samples where the main output starts to sound after at least 1000 quiet ones.
std::vector<int> dropPlaybackOnsets (const juce::AudioBuffer<float>& audio)
{
    std::vector<int> found;
    int lastLoud = -100000;

    for (int i = 0; i < audio.getNumSamples(); ++i)
    {
        if (std::abs (audio.getSample (0, i)) > 1.0e-4f)
        {
            if (i - lastLoud > 1000)
                found.push_back (i);
            lastLoud = i;
        }
    }

    return found;
}

struct StepSampleDropPlayback : RowsInEditor
{
    void SetUp() override
    {
        RowsInEditor::SetUp();
        processor.setPlayHead (&head);
        processor.prepareToPlay (dropPlaybackRate, dropPlaybackBlock);
        processor.restoreFade.setCurrentAndTargetValue (1.0f);
        // The engine sounds half a second after its first prepare.
        ASSERT_TRUE (testhelpers::runMessageLoopUntil ([this] { return processor.mainEngine->getStepEngine().isReady(); }, 5000));
    }

    void TearDown() override
    {
        processor.setPlayHead (nullptr);
        RowsInEditor::TearDown();
    }

    // The host stands until the loaded unit has reached the engines and
    // everything has rung out.
    void stand()
    {
        head.info = {};
        head.info.setIsPlaying (false);
        head.info.setPpqPosition (0.0);
        head.info.setBpm (120.0);

        juce::AudioBuffer<float> block (2, dropPlaybackBlock);
        juce::MidiBuffer midi;
        const auto giveUpAt = juce::Time::getMillisecondCounter() + 5000;
        for (int i = 0; i < 80 || processor.unitSamples.handOverPending; ++i)
        {
            processor.processBlock (block, midi);
            if (i % 8 == 0)
                testhelpers::runMessageLoopFor (1);
            if (juce::Time::getMillisecondCounter() > giveUpAt)
                break;
        }

        EXPECT_FALSE (processor.unitSamples.handOverPending) << "the engines never took the units";
    }

    // Plays `samples` from the start of the first bar.
    juce::AudioBuffer<float> play (int samples)
    {
        juce::AudioBuffer<float> result (2, samples), block (2, dropPlaybackBlock);
        juce::MidiBuffer midi;

        for (int start = 0; start < samples; start += dropPlaybackBlock)
        {
            head.info.setIsPlaying (true);
            head.info.setPpqPosition ((double) start * 2.0 / dropPlaybackRate);
            processor.processBlock (block, midi);

            const int n = juce::jmin (dropPlaybackBlock, samples - start);
            for (int c = 0; c < 2; ++c)
                result.copyFrom (c, start, block, c, 0, n);
        }

        return result;
    }

    StepTrackData& playedTrack (int track)
    {
        auto& stepMode = processor.masterData->stepMode;
        return stepMode.samplerData.track (track, stepMode.currentPattern());
    }

    DropPlaybackHead head;
};

void expectOnsetsAt (const std::vector<int>& onsets, std::initializer_list<int> expected, const char* what)
{
    ASSERT_EQ (onsets.size(), expected.size()) << what;
    size_t i = 0;
    for (int e : expected)
        EXPECT_NEAR (onsets[i++], e, 48) << what;
}
} // namespace

TEST_F (StepSampleDropPlayback, ASliceDroppedOnAStepPlaysOnThatStepAndMovesWithIt)
{
    ASSERT_EQ (processor.unitSamples.loadSlicerSample (writeDropPlaybackClick (folder.child ("click.wav")).getFullPathName(), 2, false),
               UnitSampleBank::LoadResult::loaded);
    stand();

    // Silence before anything is assigned.
    expectOnsetsAt (dropPlaybackOnsets (play (dropPlaybackBarSamples)), {}, "nothing assigned");
    stand();

    // Points set at the start and in the middle of unit 2 by clicks in its
    // display's band; the slice between them, as the display's drag carries it.
    mainPanel().slicerMainPanel.showUnitTab (2);
    auto& points = mainPanel().slicerMainPanel.getDisplay (2).getPointsPanel();
    points.mouseDown (widgettest::mouseAt (points, { 0.0f, 5.0f }));
    points.mouseDown (widgettest::mouseAt (points, { 0.5f * (float) points.getWidth(), 5.0f }));
    const auto slice = points.prepareSliceDrag (1.0f);
    ASSERT_TRUE (slice.has_value());
    ASSERT_EQ (slice->start, 0.0);
    ASSERT_NEAR (slice->end, 0.5, 0.01);

    const juce::DragAndDropTarget::SourceDetails drag (slice->description, &points, {});
    auto& target = slot (0, 4);
    ASSERT_TRUE (target.isInterestedInDragSource (drag));
    target.itemDropped (drag);

    ASSERT_TRUE (target.isAssigned());
    EXPECT_EQ (target.getUnit(), 2);
    EXPECT_EQ (stored (0, 4), (StepSampleClipboard { 2, 1.0, 0.0, slice->end, 0.0 }));
    ASSERT_TRUE (testhelpers::runMessageLoopUntil ([&] { return playedTrack (0).steps[4].unit.load() == 2; }, 2000))
        << "the data model reads the step";

    expectOnsetsAt (dropPlaybackOnsets (play (2 * dropPlaybackBarSamples)),
                    { 4 * dropPlaybackStepSamples, dropPlaybackBarSamples + 4 * dropPlaybackStepSamples }, "step 5 of both bars");
    stand();

    // Moved to step 13 of track C: it plays there, and step 5 is silent.
    auto& moved = slot (2, 12);
    moved.dropItem ({ target.beginMoveDrag(), &target, {} }, {});
    ASSERT_TRUE (testhelpers::runMessageLoopUntil ([&] { return ! target.isAssigned(); }, 2000));
    ASSERT_TRUE (testhelpers::runMessageLoopUntil ([&]
    {
        return playedTrack (0).steps[4].unit.load() == -1 && playedTrack (2).steps[12].unit.load() == 2;
    }, 2000));

    expectOnsetsAt (dropPlaybackOnsets (play (dropPlaybackBarSamples)), { 12 * dropPlaybackStepSamples }, "track C, step 13");
}
