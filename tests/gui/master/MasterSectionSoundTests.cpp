// What the master section's controls do to the sound: a processor with track
// A programmed on every step plays through its own block loop with a running
// host transport; a control of the mixer or of a master page is moved as a
// user moves it, and the level of the output is measured before and after.
#include "gui/master/MasterEqPanel.h"
#include "gui/master/MixerPanel2.h"
#include "gui/master/SendFxCtrlPanel.h"
#include "gui/editor/EditorTestHelpers.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
constexpr double soundRate = 48000.0;
constexpr int soundBlock = 512;
constexpr double toneHz = 750.0;   // 64 samples a period

class SoundPlayHead : public juce::AudioPlayHead
{
public:
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setIsPlaying (true);
        info.setBpm (120.0);
        info.setTimeSignature (juce::AudioPlayHead::TimeSignature { 4, 4 });
        info.setPpqPosition (ppq);
        return info;
    }

    double ppq = 0.0;
};

struct MasterSound : ::testing::Test
{
    void SetUp() override
    {
        // Unit 0 holds a burst of tone; track A plays it, whole, on every step.
        auto unit = processor.unitSamples.newestBlocks()[0];
        for (size_t ch = 0; ch < unit.getNumChannels(); ++ch)
            for (size_t i = 0; i < unit.getNumSamples(); ++i)
                unit.setSample ((int) ch, (int) i, 0.5f * (float) std::sin (juce::MathConstants<double>::twoPi * toneHz * (double) i / soundRate));

        auto steps = processor.modelTree.getChildWithName ("stepmodetree");
        for (int s = 0; s < 16; ++s)
            editortest::setWholeUnitOnStep (steps, 0, s, 0);

        // The data model reads an edited step's sample from the tree a moment
        // after the edit, one step at a time; a loaded state has all of them
        // read at once, as here.
        auto& sampler = processor.masterData->stepMode.samplerData;
        const int pattern = processor.masterData->stepMode.currentPattern();
        for (int s = 0; s < 16; ++s)
            StepSamplerData::readStep (steps, 0, s, sampler.track (0, pattern).steps[(size_t) s]);
        sampler.stepDataChanged = true;

        processor.setPlayHead (&head);
        processor.setNonRealtime (true);
        processor.prepareToPlay (soundRate, soundBlock);
        processor.restoreFade.setCurrentAndTargetValue (1.0f);

        // Offline the step engine starts after half a second of audio.
        render (1.0);

    }

    void TearDown() override { processor.setPlayHead (nullptr); }

    // Plays `seconds` and returns the output's RMS level on "Main Out".
    double render (double seconds)
    {
        const int blocks = (int) (seconds * soundRate / soundBlock);
        juce::AudioBuffer<float> buffer (processor.getTotalNumOutputChannels(), soundBlock);
        juce::MidiBuffer midi;
        double sum = 0.0;
        long count = 0;

        for (int b = 0; b < blocks; ++b)
        {
            buffer.clear();
            midi.clear();
            processor.processBlock (buffer, midi);
            head.ppq += soundBlock * 2.0 / soundRate;

            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < soundBlock; ++i)
                {
                    const double x = buffer.getSample (ch, i);
                    EXPECT_TRUE (std::isfinite (x));
                    sum += x * x;
                    ++count;
                }
        }

        return std::sqrt (sum / (double) juce::jmax (1L, count));
    }

    KelEditorLook look;
    editortest::CleanSettings cleanSettings;
    TembrixAudioProcessor processor;
    SoundPlayHead head;
};
} // namespace

TEST_F (MasterSound, TheMixerFaderSetsTheTracksLevel)
{
    MixerUnitPanel strip (processor.valueTreeState, *processor.masterData, 0);
    strip.setTree (processor.modelTree);

    const double before = render (1.0);
    ASSERT_GT (before, 0.01) << "track A plays";

    // Down from the default 0.7 (unity) to 0.2: the level curve gives 0.2858.
    strip.volume.setValue (0.2, juce::sendNotificationSync);
    render (0.1);
    const double after = render (1.0);
    EXPECT_NEAR (after / before, 0.2858, 0.01);

    strip.mute.setToggleState (true, juce::sendNotificationSync);
    render (0.1);
    EXPECT_LT (render (0.5), 1.0e-4) << "muted";
}

TEST_F (MasterSound, TheMasterEqsMidKnobLiftsTheTone)
{
    MasterEqPanel eq (processor.valueTreeState, *processor.masterData, true);
    eq.setSize (287, 250);
    eq.power.setToggleState (true, juce::sendNotificationSync);
    render (0.2);

    const double before = render (1.0);
    ASSERT_GT (before, 0.01);

    // The engine's band lifts up to 12 dB around 700 Hz; the 750 Hz tone sits
    // near the top of the peak.
    eq.gainKnobs[1].setValue (1.0, juce::sendNotificationSync);
    render (0.2);
    const double after = render (1.0);
    const double liftDb = 20.0 * std::log10 (after / before);
    EXPECT_GT (liftDb, 6.0);
    EXPECT_LT (liftDb, 12.5);
}

TEST_F (MasterSound, ASendLevelFeedsTheSendEffect)
{
    SendFxCtrlPanel levels (false);
    levels.setTree (processor.modelTree);
    const double dry = render (1.0);

    // The reverb adds its tail to the main pair.
    levels.knobs[0].setValue (1.0, juce::sendNotificationSync);
    render (0.5);
    const double wet = render (1.0);
    EXPECT_GT (wet, dry * 1.05);
}

