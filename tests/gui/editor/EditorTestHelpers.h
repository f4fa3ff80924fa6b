#pragma once

// Helpers for tests of the editor's panels: a scratch folder with generated
// audio files, synthetic mouse events, a processor with its editor, and menus
// turned into lines of text.

#include "core/TembrixAudioProcessor.h"
#include "gui/editor/TembrixAudioProcessorEditor.h"

#include "TestHelpers.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <memory>

namespace editortest
{
// A folder that exists for the test's lifetime.
class ScratchFolder
{
public:
    ScratchFolder()
        : folder (juce::File::getSpecialLocation (juce::File::tempDirectory)
                      .getNonexistentChildFile ("tembrix-editor-test", {}, false))
    {
        folder.createDirectory();
    }

    ~ScratchFolder() { folder.deleteRecursively(); }

    juce::File operator() () const { return folder; }
    juce::File child (const juce::String& path) const { return folder.getChildFile (path); }

private:
    juce::File folder;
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

// One line per item: "-" for a separator, "[name]" for a submenu followed by
// its items indented, or "id text", with " disabled" where it applies.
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
            lines.add (indent + juce::String (item.itemID) + " " + item.text + (item.isEnabled ? "" : " disabled"));
    }
}

inline juce::StringArray describeMenu (const juce::PopupMenu& menu)
{
    juce::StringArray lines;
    describeMenu (menu, lines);
    return lines;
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
} // namespace editortest
