// The step-effect panel as a user works it while the plug-in plays: a type
// picked in a unit's menu, its knob turned, its step cells clicked, and the
// processor rendering a programmed track under a playing host. The effect is
// heard on the chosen steps and nowhere else.
#include "gui/lanes/FxPanel.h"

#include "engine/Tembrix_MainEngine.h"
#include "gui/step/StepTestHelpers.h"
#include "model/MasterData.h"
#include "model/ModelKey.h"

#include <gtest/gtest.h>

#include <random>
#include <thread>

namespace
{
constexpr double fxPlaybackRate = 48000.0;
constexpr int fxPlaybackBlock = 512;
constexpr int fxPlaybackStepSamples = 6000;   // a 1/16 step at 120 BPM
constexpr int fxPlaybackBarSamples = 16 * fxPlaybackStepSamples;
constexpr int fxPlaybackSvfType = 7;

struct FxPlaybackHead : juce::AudioPlayHead
{
    juce::Optional<PositionInfo> getPosition() const override { return info; }
    PositionInfo info;
};

// A click with a short noise tail, silent long before the next step.
juce::File writeFxPlaybackClick (const juce::File& file)
{
    juce::AudioBuffer<float> audio (2, 4000);
    audio.clear();
    std::mt19937 random (7);
    std::uniform_real_distribution<float> noise (-1.0f, 1.0f);

    for (int i = 0; i < 2000; ++i)
    {
        const float envelope = i < 100 ? 0.9f : 0.3f * std::exp (-(float) (i - 100) / 300.0f);
        for (int c = 0; c < 2; ++c)
            audio.setSample (c, i, envelope * noise (random));
    }

    file.deleteFile();
    std::unique_ptr<juce::AudioFormatWriter> writer (juce::WavAudioFormat().createWriterFor (
        new juce::FileOutputStream (file), fxPlaybackRate, 2, 24, {}, 0));
    writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples());
    return file;
}

struct StepEffectsFromThePanel : ::testing::Test
{
    // Track A plays unit 0's click on all sixteen steps into "Main Out".
    juce::MemoryBlock programmedState()
    {
        TembrixAudioProcessor source;
        auto slicer = source.modelTree.getChildWithName ("slicertree");
        slicer.getChild (0).setProperty ("E_0_fname", writeFxPlaybackClick (folder.child ("click.wav")).getFullPathName(),
                                         nullptr);

        auto live = source.modelTree.getChildWithName ("stepmodetree");
        for (int s = 0; s < 16; ++s)
            editortest::setWholeUnitOnStep (live, 0, s, 0);
        live.setProperty (ModelKeys::trackOutputKey (0), 1, nullptr);

        juce::MemoryBlock state;
        source.getStateInformation (state);
        return state;
    }

    juce::AudioBuffer<float> render (double ppq, int samples, bool playing)
    {
        juce::AudioBuffer<float> out (processor.getTotalNumOutputChannels(), samples);
        out.clear();
        juce::MidiBuffer midi;

        for (int done = 0; done < samples; done += fxPlaybackBlock)
        {
            const int n = juce::jmin (fxPlaybackBlock, samples - done);
            head.info.setIsPlaying (playing);
            head.info.setBpm (120.0);
            head.info.setPpqPosition (ppq + (playing ? done * 2.0 / fxPlaybackRate : 0.0));
            juce::AudioBuffer<float> view (out.getArrayOfWritePointers(), out.getNumChannels(), done, n);
            processor.processBlock (view, midi);
        }

        return out;
    }

    // Plays until the restored unit sounds, then lets it ring out stopped.
    bool restore (const juce::MemoryBlock& state)
    {
        processor.setStateInformation (state.getData(), (int) state.getSize());
        const auto deadline = juce::Time::getMillisecondCounter() + 20000;
        double ppq = 0.0;

        while (juce::Time::getMillisecondCounter() < deadline)
        {
            const auto audio = render (ppq, fxPlaybackBlock, true);
            ppq += fxPlaybackBlock * 2.0 / fxPlaybackRate;
            if (audio.getMagnitude (0, 0, fxPlaybackBlock) > 0.0f)
            {
                render (0.0, (int) fxPlaybackRate, false);
                return true;
            }
            testhelpers::runMessageLoopFor (1);
        }
        return false;
    }

    // Plays stopped, giving the builder thread time, until slot 0 runs `type`.
    bool waitForSlotType (int type)
    {
        auto& stepFx = processor.mainEngine->getStepEngine().getStepFx();
        const auto deadline = juce::Time::getMillisecondCounter() + 5000;

        while (juce::Time::getMillisecondCounter() < deadline)
        {
            render (0.0, fxPlaybackBlock, false);
            if (stepFx.slot (0).getEngineType() == type && ! stepFx.slot (0).isFading())
                return true;
            std::this_thread::sleep_for (std::chrono::milliseconds (2));
        }
        return false;
    }

    // Root mean square of "Main Out" over each step of the second bar.
    static std::array<double, 16> stepLevels (const juce::AudioBuffer<float>& audio)
    {
        std::array<double, 16> levels {};
        for (int s = 0; s < 16; ++s)
        {
            const int start = fxPlaybackBarSamples + s * fxPlaybackStepSamples;
            levels[(size_t) s] = 0.5 * (audio.getRMSLevel (0, start, fxPlaybackStepSamples)
                                        + audio.getRMSLevel (1, start, fxPlaybackStepSamples));
        }
        return levels;
    }

    // A press and release on a step row's cell, where the user clicks.
    static void clickCell (Mbutton& row, int step)
    {
        const auto centre = row.getCell (step).getBounds().getCentre().toFloat();
        const auto now = juce::Time::getCurrentTime();
        const juce::MouseEvent press (juce::Desktop::getInstance().getMainMouseSource(), centre,
                                      juce::ModifierKeys::leftButtonModifier, juce::MouseInputSource::defaultPressure,
                                      juce::MouseInputSource::defaultOrientation, juce::MouseInputSource::defaultRotation,
                                      juce::MouseInputSource::defaultTiltX, juce::MouseInputSource::defaultTiltY, &row,
                                      &row, now, centre, now, 1, false);
        row.mouseDown (press);
        row.mouseUp (press);
    }

    editortest::CleanSettings cleanSettings;
    editortest::TempFolder folder;
    TembrixAudioProcessor processor;
    FxPlaybackHead head;
};
} // namespace

TEST_F (StepEffectsFromThePanel, ATypeAndCellsChosenInThePanelPlayOnThoseStepsOnly)
{
    processor.setPlayHead (&head);
    processor.prepareToPlay (fxPlaybackRate, fxPlaybackBlock);
    ASSERT_TRUE (restore (programmedState())) << "the programmed track never sounded";

    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditorIfNeeded());
    auto& stepPanel = dynamic_cast<TembrixAudioProcessorEditor&> (*editor).getMainPanel()->centerMainPanel.stepModePanel;
    ASSERT_TRUE (testhelpers::runMessageLoopUntil ([&] { return stepPanel.getFxPanel() != nullptr; }, 5000));
    auto& fx = *stepPanel.getFxPanel();
    steptest::deliverPendingMessages();

    // Before: every step of the bar sounds alike.
    {
        const auto levels = stepLevels (render (0.0, 2 * fxPlaybackBarSamples, true));
        const auto [low, high] = std::minmax_element (levels.begin(), levels.end());
        ASSERT_GT (*low, 0.01);
        EXPECT_LT (*high / *low, 1.2);
    }
    render (0.0, (int) fxPlaybackRate, false);

    // The user picks the filter for slot 1, turns its cutoff all the way
    // down and switches it on for steps 5 to 8.
    auto& unit = fx.getUnit (0);
    unit.typeMenu.setSelectedId (fxPlaybackSvfType, juce::sendNotificationSync);
    steptest::deliverPendingMessages();
    unit.knobs[0].setValue (0.0, juce::sendNotificationSync);
    for (int step : { 4, 5, 6, 7 })
        clickCell (fx.stepRows[0], step);
    steptest::deliverPendingMessages();

    ASSERT_TRUE (waitForSlotType (fxPlaybackSvfType)) << "the slot never got its engine";

    const auto levels = stepLevels (render (0.0, 2 * fxPlaybackBarSamples, true));

    double dryLow = 1.0e9, dryHigh = 0.0;
    for (int s = 0; s < 16; ++s)
    {
        if (s >= 4 && s <= 7)
            continue;
        dryLow = juce::jmin (dryLow, levels[(size_t) s]);
        dryHigh = juce::jmax (dryHigh, levels[(size_t) s]);
    }

    ASSERT_GT (dryLow, 0.01);
    EXPECT_LT (dryHigh / dryLow, 1.2) << "steps without the effect sound as before";

    for (int s = 4; s <= 7; ++s)
        EXPECT_LT (levels[(size_t) s], 0.1 * dryLow) << "step " << s + 1 << " is filtered";

    processor.setPlayHead (nullptr);
}
