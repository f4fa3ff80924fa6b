#pragma once

// Helpers for tests of the editor's panels: a scratch folder with generated
// audio files, synthetic mouse events, a processor with its editor, and menus
// turned into lines of text.

#include "core/TembrixAudioProcessor.h"
#include "gui/editor/TembrixAudioProcessorEditor.h"
#include "model/ModelKey.h"

#include "TestHelpers.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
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

// A folder that exists for the test's lifetime.
struct TempFolder
{
    TempFolder()
    {
        root = juce::File::getSpecialLocation (juce::File::tempDirectory)
                   .getChildFile ("tembrix-editor-" + juce::Uuid().toString());
        root.createDirectory();
    }

    ~TempFolder() { root.deleteRecursively(); }

    juce::File operator() () const { return root; }
    juce::File child (const juce::String& relativePath) const { return root.getChildFile (relativePath); }
    juce::String path (const juce::String& relativePath) const { return child (relativePath).getFullPathName(); }

    // A small text file, its folders made first.
    juce::File add (const juce::String& relativePath) const
    {
        auto file = child (relativePath);
        file.getParentDirectory().createDirectory();
        file.replaceWithText ("preset");
        return file;
    }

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

    // Binds the editor to the model once, here: the processor's start-up
    // would bind it again whenever its timer fires, and every binding brings
    // the stored centre tab back through a deferred update. That update, and
    // the first looks the editor and its lane areas take 300 ms after they
    // were built, land before the test goes on to pick a tab or lane.
    void bindEditorOnce()
    {
        processor.stopTimer (TembrixAudioProcessor::editorBindingTimer);
        editor->handleCommandMessage (4000);
        ASSERT_TRUE (testhelpers::runUntilEarlierTimersFired (300));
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

// A WAV of silence; low rates and 8 bits keep the long ones small.
inline juce::File writeWav (const juce::File& file, double sampleRate, int channels, juce::int64 length, int bits = 8)
{
    file.getParentDirectory().createDirectory();
    file.deleteFile();

    juce::WavAudioFormat wav;
    auto stream = file.createOutputStream();
    std::unique_ptr<juce::AudioFormatWriter> writer (
        wav.createWriterFor (stream.get(), sampleRate, (unsigned int) channels, bits, {}, 0));

    if (writer == nullptr)
        return {};

    stream.release();   // the writer owns it now
    juce::AudioBuffer<float> silence (channels, 4096);
    silence.clear();

    for (juce::int64 done = 0; done < length;)
    {
        const auto n = (int) std::min<juce::int64> (4096, length - done);
        writer->writeFromAudioSampleBuffer (silence, 0, n);
        done += n;
    }

    return file;
}

inline juce::MouseEvent mouseEventOn (juce::Component& component, juce::ModifierKeys mods, bool dragged = false)
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), {}, mods,
                             juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                             juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                             juce::MouseInputSource::defaultTiltY, &component, &component, now, {}, now, 1, dragged);
}

inline juce::MouseEvent leftClickOn (juce::Component& c) { return mouseEventOn (c, juce::ModifierKeys::leftButtonModifier); }
inline juce::MouseEvent rightClickOn (juce::Component& c) { return mouseEventOn (c, juce::ModifierKeys::rightButtonModifier); }

// A processor with its editor, as the host opens them.
struct EditorHarness
{
    EditorHarness()
        : owned (processor.createEditorIfNeeded()),
          editor (*dynamic_cast<TembrixAudioProcessorEditor*> (owned.get()))
    {
    }

    TembrixAudioProcessor processor;
    std::unique_ptr<juce::AudioProcessorEditor> owned;
    TembrixAudioProcessorEditor& editor;
};

// Lists `folder` in the browser (which then no longer restores its remembered
// folder) and waits until its tree shows `entries` rows.
inline bool listInBrowser (BrowserMainPanel& browser, const juce::File& folder, int entries)
{
    browser.stopTimer (BrowserMainPanel::restoreFolderTimer);
    browser.listFolder (folder);

    // The tree rebuilds its rows from the list while the scanning thread may
    // still insert into it, so a row can show the file next to its own until
    // the list's next change message arrives: each row must show its file.
    return testhelpers::runMessageLoopUntil ([&]
    {
        auto& list = browser.getDirectoryList();
        auto& tree = browser.getFileTree();

        if (list.isStillLoading() || list.getNumFiles() != entries || tree.getNumRowsInTree() != entries)
            return false;

        for (int row = 0; row < entries; ++row)
            if (tree.getItemOnRow (row)->getUniqueName() != list.getFile (row).getFullPathName())
                return false;

        return true;
    }, 5000);
}

// One line per item: "-" for a separator, "[name]" for a submenu followed by
// its items indented, or "id text" with " *" when ticked; " disabled" where it
// applies.
inline void describeMenu (const juce::PopupMenu& menu, juce::StringArray& lines, int depth = 0)
{
    const auto indent = juce::String::repeatedString ("  ", depth);

    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();

        if (item.isSeparator)
            lines.add (indent + "-");
        else if (item.subMenu != nullptr)
        {
            lines.add (indent + "[" + item.text + "]" + (item.isEnabled ? "" : " disabled"));
            describeMenu (*item.subMenu, lines, depth + 1);
        }
        else
            lines.add (indent + juce::String (item.itemID) + " " + item.text + (item.isTicked ? " *" : "")
                       + (item.isEnabled ? "" : " disabled"));
    }
}

inline juce::StringArray describeMenu (const juce::PopupMenu& menu)
{
    juce::StringArray lines;
    describeMenu (menu, lines);
    return lines;
}

// Pictures for a person to look at go next to the test program.
inline juce::File besideTheTests (const juce::String& name)
{
    return juce::File::getSpecialLocation (juce::File::currentExecutableFile).getSiblingFile (name);
}

inline bool writePng (const juce::Image& image, const juce::File& file)
{
    file.deleteFile();
    juce::FileOutputStream out (file);
    return out.openedOk() && juce::PNGImageFormat().writeImageToStream (image, out);
}

// The value saved under `key` in the settings file; "<missing>" when absent.
inline juce::String savedSetting (const char* key)
{
    const auto file = PluginSettingState::getFileOptions().getDefaultFile();

    if (auto xml = juce::parseXMLIfTagMatches (file, "PROPERTIES"))
        for (auto* element : xml->getChildWithTagNameIterator ("VALUE"))
            if (element->getStringAttribute ("name") == key)
            {
                // A value that is XML itself is stored as a child element.
                if (auto* child = element->getFirstChildElement())
                    return child->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader());

                return element->getStringAttribute ("val");
            }

    return "<missing>";
}

// Writes into a step tree (the live "stepmodetree" or a stored pattern) that
// `track` plays the whole of `unit` on `step`, and switches the step on.
inline void setWholeUnitOnStep (juce::ValueTree steps, int track, int step, int unit)
{
    steps.setProperty (ModelKeys::stepSampleKey ('A', track, step, "slu"), unit, nullptr);
    steps.setProperty (ModelKeys::stepSampleKey ('A', track, step, "slp1"), 0.0, nullptr);
    steps.setProperty (ModelKeys::stepSampleKey ('A', track, step, "slp2"), 1.0, nullptr);
    steps.setProperty (ModelKeys::stepSampleKey ('B', track, step, "a"), 0.0, nullptr);
    steps.setProperty (ModelKeys::stepSampleKey ('B', track, step, "b"), 1.0, nullptr);
    steps.setProperty (ModelKeys::trackKey (track, "S_a") + ModelKeys::stepNumber (step), 1, nullptr);
}
} // namespace editortest
