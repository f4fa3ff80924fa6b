#pragma once

#include "core/TembrixAudioProcessor.h"
#include "gui/editor/TembrixAudioProcessorEditor.h"
#include "TestHelpers.h"

#include <gtest/gtest.h>

#include <memory>

namespace editortest
{
inline juce::File settingsFolder() { return PluginSettingState::getFileOptions().getDefaultFile().getParentDirectory(); }

// The tests of one process share one private HOME: each starts and ends
// without a settings file, so a stored window size never leaks between them.
struct CleanSettings
{
    CleanSettings() { settingsFolder().deleteRecursively(); }
    ~CleanSettings() { settingsFolder().deleteRecursively(); }
};

struct TempFolder
{
    TempFolder()
    {
        root = juce::File::getSpecialLocation (juce::File::tempDirectory)
                   .getChildFile ("tembrix-editor-" + juce::Uuid().toString());
        root.createDirectory();
    }

    ~TempFolder() { root.deleteRecursively(); }

    juce::File root;
};

// A stereo 16-bit WAV of `seconds` at `rate`, a quiet sine.
inline juce::File writeWav (const juce::File& file, double rate, double seconds)
{
    file.deleteFile();
    const auto length = (int) std::llround (rate * seconds);
    juce::AudioBuffer<float> buffer (2, juce::jmax (1, length));
    for (int i = 0; i < buffer.getNumSamples(); ++i)
        for (int c = 0; c < 2; ++c)
            buffer.setSample (c, i, 0.25f * std::sin (0.05f * (float) i));

    auto stream = file.createOutputStream();
    EXPECT_NE (stream, nullptr) << file.getFullPathName();
    if (stream == nullptr)
        return file;

    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (stream.get(), rate, 2, 16, {}, 0));
    EXPECT_NE (writer, nullptr);
    if (writer == nullptr)
        return file;

    stream.release();
    writer->writeFromAudioSampleBuffer (buffer, 0, length);
    return file;
}

// A processor with its editor at the scale `scale` (the processor outlives
// the editor).
struct EditorFixture : ::testing::Test
{
    void SetUp() override { openEditor (1.0f); }
    void TearDown() override { editor.reset(); }

    void openEditor (float scale)
    {
        editor.reset();
        processor.windowScale = scale;
        editor.reset (dynamic_cast<TembrixAudioProcessorEditor*> (processor.createEditorIfNeeded()));
        ASSERT_NE (editor, nullptr);
    }

    PluginMainPanel& mainPanel() { return *editor->getMainPanel(); }

    juce::ValueTree unitTree (int unit)
    {
        return processor.modelTree.getChildWithName ("slicertree").getChildWithName ("unit" + juce::String (unit + 1) + "tree");
    }

    juce::String unitFile (int unit) { return unitTree (unit).getProperty ("E_0_fname").toString(); }

    int unitLength (int unit) const { return (int) processor.unitSamples.newestBlocks()[(size_t) unit].getNumSamples(); }

    void selectUnit (int unit) { processor.setParameterValue (0, (float) unit); }

    CleanSettings cleanSettings;
    TempFolder folder;
    TembrixAudioProcessor processor;
    std::unique_ptr<TembrixAudioProcessorEditor> editor;
};
} // namespace editortest
