// Renders the editor in step mode with loaded units and assigned steps into
// step-mode-rows.png, and the five rows alone at twice their size into
// step-rows-x2.png, next to the test program, for a person to look at.
// Checks what the picture must show: waveforms in the assigned slots, "Empty"
// in the others, the slots under the step numbers.
#include "gui/step/SliceLaneTestHelpers.h"

#include "gui/GuiTestHelpers.h"

#include <random>

using namespace rowtest;
using namespace editortest;

namespace
{
// Four decaying hits of noise over a second: a waveform with some shape.
juce::File writeRowsShotBeat (const juce::File& file, unsigned seed)
{
    constexpr double rate = 22050.0;
    const int length = (int) rate;
    juce::AudioBuffer<float> audio (2, length);
    std::mt19937 random (seed);
    std::uniform_real_distribution<float> noise (-1.0f, 1.0f);

    for (int i = 0; i < length; ++i)
    {
        const int sinceHit = i % (length / 4);
        const float envelope = 0.9f * std::exp (-(float) sinceHit / (1500.0f + 400.0f * (float) seed));
        const float sample = envelope * (0.6f * noise (random) + 0.4f * std::sin (0.02f * (float) i * (float) seed));
        for (int c = 0; c < 2; ++c)
            audio.setSample (c, i, sample);
    }

    file.deleteFile();
    std::unique_ptr<juce::AudioFormatWriter> writer (juce::WavAudioFormat().createWriterFor (
        new juce::FileOutputStream (file), rate, 2, 16, {}, 0));
    writer->writeFromAudioSampleBuffer (audio, 0, length);
    return file;
}
} // namespace

using StepRowsScreenshot = RowsInEditor;

TEST_F (StepRowsScreenshot, RowsWithAssignedSteps)
{
    processor.prepareToPlay (22050.0, 512);
    for (int unit : { 0, 2, 5 })
        ASSERT_EQ (processor.unitSamples.loadSlicerSample (
                       writeRowsShotBeat (folder.child ("beat" + juce::String (unit) + ".wav"), (unsigned) unit + 1).getFullPathName(),
                       unit, false),
                   UnitSampleBank::LoadResult::loaded);

    // A few patterns, as a user builds them: whole slices, parts of slices,
    // steps switched off, a short track.
    const StepSampleClipboard kick { 0, 1.0, 0.0, 0.25, 0.0 };
    const StepSampleClipboard snare { 2, 1.0, 0.0, 0.5, 0.25 };
    const StepSampleClipboard hat { 5, 0.6, 0.0, 1.0, 0.75 };
    const StepSampleClipboard whole { 2, 1.0, 0.0, 1.0, 0.0 };

    for (int s : { 0, 4, 8, 12 })
        store (0, s, kick);
    for (int s : { 4, 12 })
        store (1, s, snare);
    for (int s = 0; s < 16; s += 2)
        store (2, s, hat);
    store (3, 0, whole);
    store (3, 6, { 5, 0.5, 0.25, 1.0, 0.0 });
    for (int s : { 0, 3, 6, 9 })
        store (4, s, kick);

    slot (2, 6).stepButton.setToggleState (false, juce::sendNotification);
    slot (2, 10).stepButton.setToggleState (false, juce::sendNotification);
    row (4).stepCountBox.setValue (11.0, juce::sendNotificationSync);   // steps 13 to 16 off the track
    store (4, 13, kick);
    row (1).editButton.setToggleState (true, juce::sendNotification);

    auto& stepMode = processor.masterData->stepMode;
    stepMode.currentStepPattern = stepMode.currentPattern();
    for (int t = 0; t < StepMode_SliceLane::numTracks; ++t)
        stepMode.trackCurrentStep[(size_t) t] = 4;
    lane().updatePlayHighlights();

    testhelpers::runMessageLoopFor (300);

    const auto image = editor->createComponentSnapshot (editor->getLocalBounds(), true, 1.0f);
    ASSERT_TRUE (writePng (image, besideTheTests ("step-mode-rows.png")));
    ASSERT_TRUE (writePng (lane().createComponentSnapshot (lane().getLocalBounds(), true, 2.0f), besideTheTests ("step-rows-x2.png")));
    const juce::Rectangle<int> leftEnd (0, 0, 560, lane().getHeight());
    ASSERT_TRUE (writePng (lane().createComponentSnapshot (leftEnd, true, 3.0f), besideTheTests ("step-rows-left-x3.png")));

    // Waveforms in the assigned slots, "Empty" in the others.
    EXPECT_TRUE (guitest::recordComponent (slot (1, 3)).glyphs().size() == 5);
    EXPECT_TRUE (guitest::recordComponent (slot (1, 4)).glyphs().empty());
    EXPECT_FALSE (guitest::recordComponent (slot (1, 4)).fills().empty()) << "the waveform's bars";

    const auto numbers = editor->getLocalArea (&stepPanel().ledPanel, stepPanel().ledPanel.getLocalBounds());
    const auto first = editor->getLocalArea (&slot (0, 0), slot (0, 0).getLocalBounds());
    const auto last = editor->getLocalArea (&slot (4, 15), slot (4, 15).getLocalBounds());
    EXPECT_EQ (first.getX(), numbers.getX() + 1);
    EXPECT_EQ (last.getRight(), numbers.getRight());
}
