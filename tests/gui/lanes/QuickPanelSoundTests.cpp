// The quick panel changes what the instrument plays: a programmed track is
// rendered through the processor, a knob is turned through the panel, and the
// track is rendered again.
#include "gui/editor/EditorTestHelpers.h"
#include "gui/lanes/QuickPanelTestHelpers.h"

#include <cmath>

namespace
{
constexpr double quickSoundRate = 48000.0;
constexpr int quickSoundBlock = 256;
constexpr int quickSoundBar = 96000;   // sixteen 1/16 steps at 120 BPM

struct QuickSoundPlayHead : juce::AudioPlayHead
{
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setIsPlaying (true);
        info.setBpm (120.0);
        info.setTimeSignature (TimeSignature { 4, 4 });
        info.setPpqPosition ((double) samples * 2.0 / quickSoundRate);
        info.setTimeInSamples (samples);
        return info;
    }

    juce::int64 samples = 0;
};

struct QuickSound : ::testing::Test
{
    void SetUp() override
    {
        // The session a host restores: a tone in the first unit, and track A
        // playing the whole unit on every step.
        juce::MemoryBlock state;
        {
            TembrixAudioProcessor source;
            const auto file = editortest::writeWav (folder.child ("tone.wav"), quickSoundRate, 0.1);
            source.modelTree.getChildWithName ("slicertree").getChild (0).setProperty ("E_0_fname", file.getFullPathName(), nullptr);

            auto live = source.modelTree.getChildWithName ("stepmodetree");
            for (int s = 0; s < 16; ++s)
                editortest::setWholeUnitOnStep (live, 0, s, 0);
            source.getStateInformation (state);
        }

        processor.setPlayHead (&head);
        processor.prepareToPlay (quickSoundRate, quickSoundBlock);
        processor.setStateInformation (state.getData(), (int) state.getSize());

        panel.setSize (928, 291);
        panel.setTree (processor.modelTree);
    }

    void TearDown() override { processor.setPlayHead (nullptr); }

    // RMS of the main output over `length` samples of the running transport.
    double render (int length)
    {
        juce::AudioBuffer<float> buffer (processor.getTotalNumOutputChannels(), quickSoundBlock);
        juce::MidiBuffer midi;
        double sum = 0.0;

        for (int done = 0; done < length; done += quickSoundBlock)
        {
            buffer.clear();
            processor.processBlock (buffer, midi);
            head.samples += quickSoundBlock;

            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < quickSoundBlock; ++i)
                {
                    const double v = buffer.getSample (c, i);
                    EXPECT_TRUE (std::isfinite (v));
                    sum += v * v;
                }

            // The message thread takes over loaded samples between blocks.
            if ((done / quickSoundBlock) % 16 == 0)
                testhelpers::runMessageLoopFor (1);
        }

        return std::sqrt (sum / (2.0 * length));
    }

    // Plays until the track sounds (the samples load and are taken over on
    // the message thread, which runs between blocks), then one more bar.
    bool playUntilAudible()
    {
        const auto deadline = juce::Time::getMillisecondCounter() + 10000;

        while (juce::Time::getMillisecondCounter() < deadline)
        {
            if (render (quickSoundBar / 8) > 1.0e-3)
            {
                render (quickSoundBar);
                return true;
            }

            testhelpers::runMessageLoopFor (10);
        }

        return false;
    }

    editortest::CleanSettings clean;
    editortest::TempFolder folder;
    TembrixAudioProcessor processor;
    QuickSoundPlayHead head;
    QuickPanel panel { 0, *processor.masterData };
};
} // namespace

TEST_F (QuickSound, TurningTheLevelKnobChangesWhatTheTrackPlays)
{
    ASSERT_TRUE (playUntilAudible());
    const double before = render (quickSoundBar);
    ASSERT_GT (before, 1.0e-3);

    // A quarter of the level, set where the user sets it.
    panel.getKnob (QuickPanelKnobs::level).setValue (0.25, juce::sendNotificationSync);
    EXPECT_DOUBLE_EQ ((double) processor.modelTree.getChildWithName ("stepmodetree")["B_C_A_A_h"], 0.25);

    render (quickSoundBar);   // the notes that were sounding end
    const double after = render (quickSoundBar);
    EXPECT_NEAR (20.0 * std::log10 (after / before), 20.0 * std::log10 (0.25), 1.0) << before << " -> " << after;

    // And the cutoff all the way down takes the 380 Hz tone far below that.
    panel.getKnob (QuickPanelKnobs::cutoff).setValue (0.0, juce::sendNotificationSync);
    render (quickSoundBar);
    const double filtered = render (quickSoundBar);
    EXPECT_LT (filtered, 0.1 * after) << after << " -> " << filtered;
}
