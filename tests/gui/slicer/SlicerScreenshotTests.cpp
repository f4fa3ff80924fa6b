// Renders the editor's slicer area with a loaded unit (slicer-area.png, and
// zoomed in, slicer-area-zoomed.png) and the start/end editor of a step
// (sample-edit.png) next to the test program, for a person to look at, and
// checks the few things the pictures must show.
#include "gui/editor/EditorTestHelpers.h"
#include "gui/slicer/SampleEditMainPanel.h"
#include "gui/widgets/WidgetTestHelpers.h"

#include <cmath>

using namespace editortest;

namespace
{
// Eight decaying drum hits over two seconds, the right channel a little
// quieter and darker than the left.
juce::File writeBeat (const juce::File& file)
{
    constexpr double rate = 44100.0;
    constexpr int length = 88200;
    juce::AudioBuffer<float> buffer (2, length);
    juce::Random noise (7);

    for (int i = 0; i < length; ++i)
    {
        const int hit = i / (length / 8);
        const double t = (double) (i % (length / 8)) / rate;
        const double envelope = std::exp (-t / (hit % 2 == 0 ? 0.06 : 0.025)) * (hit % 4 == 0 ? 0.95 : 0.6);
        const double body = std::sin (2.0 * juce::MathConstants<double>::pi * (hit % 2 == 0 ? 70.0 : 190.0) * t);
        const double hiss = (noise.nextDouble() * 2.0 - 1.0) * (hit % 2 == 0 ? 0.15 : 0.6);

        buffer.setSample (0, i, (float) (envelope * (0.85 * body + hiss)));
        buffer.setSample (1, i, (float) (0.8 * envelope * (0.95 * body + 0.5 * hiss)));
    }

    file.getParentDirectory().createDirectory();
    file.deleteFile();
    juce::WavAudioFormat wav;
    auto stream = file.createOutputStream();
    std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (stream.get(), rate, 2, 16, {}, 0));
    if (writer != nullptr)
    {
        stream.release();
        writer->writeFromAudioSampleBuffer (buffer, 0, length);
    }
    return file;
}

int countDifferentPixels (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour)
{
    int count = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            count += image.getPixelAt (x, y) != colour ? 1 : 0;
    return count;
}

struct SlicerScreenshot : EditorFixture
{
    void SetUp() override
    {
        EditorFixture::SetUp();
        processor.prepareToPlay (44100.0, 512);

        editor->handleCommandMessage (4000);
        selectUnit (2);
        editor->filesDropped ({ writeBeat (folder.child ("Samples/break.wav")).getFullPathName() }, 0, 0);
        selectUnit (0);
        editor->filesDropped ({ writeBeat (folder.child ("Samples/beat.wav")).getFullPathName() }, 0, 0);

        // The load's own refresh, a moment after the last load, and the
        // reload of the new points.
        ASSERT_TRUE (testhelpers::runMessageLoopUntil (
            [this] { return ! editor->isTimerRunning (TembrixAudioProcessorEditor::unitLoadedTimer); }, 5000));
        testhelpers::deliverPendingMessages();
        mainPanel().showSelectedUnitTab();
    }

    // The main panel's header and slicer band, in window pixels at scale 1.
    juce::Image slicerArea()
    {
        return editor->createComponentSnapshot ({ 230, 0, 1050, 145 }, true, 1.0f);
    }
};
} // namespace

TEST_F (SlicerScreenshot, ALoadedUnitShowsItsWaveformAndSlicePoints)
{
    auto& display = mainPanel().slicerMainPanel.getDisplay (0);
    EXPECT_EQ (display.fileLabel.getText(), "beat.wav");
    EXPECT_GE (display.getPointsPanel().getNumPoints(), 4) << "the onsets became slice points";
    EXPECT_EQ (mainPanel().slicerMainPanel.getShownUnit(), 0);
    EXPECT_EQ (mainPanel().unitSelButton.buttons[0].getButtonText(), "1");
    EXPECT_EQ (mainPanel().unitSelButton.buttons[2].getButtonText(), "1");
    EXPECT_EQ (mainPanel().unitSelButton.buttons[1].getButtonText(), "0");

    // Hovering below the band lights the second slice.
    auto& points = display.getPointsPanel();
    const auto second = (float) (points.getPoint (1)->position * points.getWidth()) + 10.0f;
    points.mouseMove (widgettest::mouseAt (points, { second, 50.0f }, widgettest::none));

    const auto image = slicerArea();
    ASSERT_TRUE (writePng (image, besideTheTests ("slicer-area.png")));

    // The waveform (in the slicer band, below the header) is drawn.
    const auto body = display.getBodyColour();
    EXPECT_GT (countDifferentPixels (image, { 10, 60, 1000, 40 }, body), 5000);

    display.setZoomAndOffset (6.0f, { 300.0f, 0.0f });
    ASSERT_TRUE (writePng (slicerArea(), besideTheTests ("slicer-area-zoomed.png")));
}

TEST_F (SlicerScreenshot, TheStartEndEditorShowsTheStepsSlice)
{
    auto stepMode = processor.modelTree.getChildWithName ("stepmodetree");
    stepMode.setProperty ("B_A_A_100_slu", 0, nullptr);
    stepMode.setProperty ("B_A_A_100_slp1", 0.25, nullptr);
    stepMode.setProperty ("B_A_A_100_slp2", 0.5, nullptr);
    stepMode.setProperty ("B_B_A_100_a", 0.1, nullptr);
    stepMode.setProperty ("B_B_A_100_b", 0.8, nullptr);

    std::array<MyAudioThumbnail*, 8> thumbnails {};
    for (size_t i = 0; i < thumbnails.size(); ++i)
        thumbnails[i] = &processor.unitSamples.thumbnail ((int) i);

    auto& slot = mainPanel().centerMainPanel;
    // Pictured at once: with no active window the box closes itself a fifth
    // of a second after it opened, which a busy machine reaches any time the
    // message loop runs.
    juce::Component::SafePointer<juce::CallOutBox> box (SampleEditMainPanel::openFor (slot, 0, 0, processor.modelTree, thumbnails));
    ASSERT_NE (box, nullptr);

    const auto image = editor->createComponentSnapshot (box->getBounds(), true, 1.0f);
    ASSERT_TRUE (writePng (image, besideTheTests ("sample-edit.png")));

    auto* content = dynamic_cast<SampleEditMainPanel*> (box->getChildComponent (0));
    ASSERT_NE (content, nullptr);
    EXPECT_EQ (content->editPanel.getUnit(), 0);
    box->dismiss();
}
