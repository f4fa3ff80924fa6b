// What a user draws is what the track plays: track A's level lane, shown and
// switched to step control through its own controls, gets one cell drawn
// down with the mouse, and the processor, playing a loaded unit on every
// step, renders that step quieter and every other step as before.
#include "gui/lanes/LaneTestHelpers.h"

#include "gui/widgets/WidgetTestHelpers.h"

#include <cmath>

using namespace lanetest;

namespace
{
constexpr double playbackRate = 48000.0;
constexpr int playbackBlock = 512;
constexpr int playbackStepSamples = 6000;   // a sixteenth at 120 BPM

struct MovingPlayHead : juce::AudioPlayHead
{
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setIsPlaying (true);
        info.setBpm (120.0);
        info.setPpqPosition ((double) sample * 2.0 / playbackRate);
        return info;
    }

    juce::int64 sample = 0;
};

// The loudest sample of each step of the second bar (the first one settles
// the clock).
std::array<float, 16> renderStepPeaks (TembrixAudioProcessor& processor)
{
    MovingPlayHead head;
    processor.setPlayHead (&head);

    std::array<float, 16> peaks {};
    juce::AudioBuffer<float> buffer (2, playbackBlock);
    juce::MidiBuffer midi;
    const int bar = 16 * playbackStepSamples;

    for (head.sample = 0; head.sample < 2 * bar; head.sample += playbackBlock)
    {
        processor.processBlock (buffer, midi);

        for (int i = 0; i < playbackBlock; ++i)
        {
            const auto position = head.sample + i - bar;
            if (position < 0 || position >= bar)
                continue;

            auto& peak = peaks[(size_t) (position / playbackStepSamples)];
            for (int c = 0; c < 2; ++c)
                peak = juce::jmax (peak, std::abs (buffer.getSample (c, i)));
        }
    }

    processor.setPlayHead (nullptr);
    return peaks;
}
} // namespace

TEST (LevelLanePlayback, ADrawnLevelCellIsWhatTheTrackPlaysAtThatStep)
{
    KelEditorLook look;
    editortest::CleanSettings cleanSettings;
    editortest::TempFolder folder;
    TembrixAudioProcessor processor;
    processor.firstRestorePending = false;
    // Rendered offline, the engine counts its start-up delay in samples.
    processor.setNonRealtime (true);
    processor.prepareToPlay (playbackRate, playbackBlock);

    // The new rate has the units read again; the engines take them over on
    // the message thread, and the block loop stays silent until then.
    ASSERT_TRUE (testhelpers::runMessageLoopUntil ([&]
    {
        juce::AudioBuffer<float> silence (2, playbackBlock);
        juce::MidiBuffer none;
        processor.processBlock (silence, none);
        return ! processor.unitSamples.handOverPending.load();
    }, 5000));

    const auto sample = editortest::writeWav (folder.child ("tone.wav"), playbackRate, 0.05);
    ASSERT_EQ (processor.unitSamples.loadSlicerSample (sample.getFullPathName(), 0, false),
               UnitSampleBank::LoadResult::loaded);

    // Track A plays the whole of unit 1 on all sixteen steps.
    auto steps = processor.modelTree.getChildWithName ("stepmodetree");
    for (int s = 0; s < 16; ++s)
        editortest::setWholeUnitOnStep (steps, 0, s, 0);
    processor.masterData->reloadCurrentPatternFromTree();

    // The lane as the editor shows it, its step control switched on.
    PrmLaneUnit level (0, prmlane::levelLane, *processor.masterData);
    level.setSize (928, 200);
    level.setTree (processor.modelTree);
    level.stepControlToggle.setToggleState (true, juce::sendNotification);
    deliverPendingMessages();
    ASSERT_TRUE (level.cells.isVisible());
    ASSERT_EQ ((int) steps.getProperty ("B_C_A_A_y"), 1);

    const auto before = renderStepPeaks (processor);
    for (int s = 0; s < 16; ++s)
        ASSERT_GT (before[(size_t) s], 0.05f) << "step " << s << " plays";

    // Step 6's bar pressed near its foot: about a tenth of the lane's range.
    auto& cells = level.cells;
    const auto x = 58.0f * 5.0f + 29.0f;
    const auto y = (float) cells.getHeight() * 0.9f;
    cells.mouseDown (widgettest::mouseAt (cells, x, y));
    cells.mouseUp (widgettest::mouseAt (cells, x, y));

    const auto drawn = (double) steps.getProperty ("B_C_A_A_a15");
    ASSERT_LT (drawn, 0.2);
    ASSERT_GT (drawn, 0.0);

    const auto after = renderStepPeaks (processor);

    for (int s = 0; s < 16; ++s)
    {
        if (s == 5)
            EXPECT_NEAR (after[5] / before[5], drawn / 0.6667, 0.05 * drawn / 0.6667)
                << "the step plays at the drawn level, against the lane's default";
        else
            EXPECT_NEAR (after[(size_t) s], before[(size_t) s], before[(size_t) s] * 0.02f) << "step " << s;
    }

    // Step control off again: the track's single level plays on every step.
    level.stepControlToggle.setToggleState (false, juce::sendNotification);
    const auto single = renderStepPeaks (processor);
    EXPECT_NEAR (single[5], single[4], single[4] * 0.02f);
}
