#pragma once

#include <juce_data_structures/juce_data_structures.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <atomic>
#include <memory>

// What belongs to the user rather than to a project: folders, browser
// options, window size and scale, MIDI trigger notes. Every plug-in instance
// holds its own copy; all instances share one file, and the last to save wins.
// Everything here runs on the message thread (or the thread that builds the
// processor), except that the audio thread reads browserVolume.
class PluginSettingState
{
public:
    PluginSettingState();
    virtual ~PluginSettingState();

    virtual void setPresetLocation (const juce::String& path);
    virtual void setCurrentPresetFile (const juce::String& path);
    virtual void setPresetName (const juce::String& name);
    virtual juce::String getPresetName() const;

    // Reads the settings file; a missing, unreadable or damaged file leaves
    // the defaults (a damaged one is moved aside first, SettingsFile), and
    // values from the file are limited to what the program can use.
    void loadSettings();

    // Writes every value and saves the file at once if anything changed. The
    // file is replaced whole, so a failed write never leaves half a file.
    void saveSettings();

    void setLastPresetFolder (const juce::String& path);

    // The preset location as a folder, made (with the folders above it) when
    // it is missing: a fresh install has no Documents/Corvane/Tembrix until
    // the first save, the preset menu or "Open Preset Folder" needs it.
    // Nothing when the location is empty or relative, or cannot be made.
    juce::File presetFolder();

    juce::Point<int> getWindowSize() const;
    void setWindowSize (int width, int height);
    void setScaleFactor (float scale);

    // Opens the system's folder chooser; its answer arrives in
    // presetLocationChosen.
    void choosePresetLocation();
    void presetLocationChosen (const juce::File& folder);

    static juce::PropertiesFile::Options getFileOptions();

    // A stop note inside the 32 pattern notes would make one key both select
    // a pattern and stop playback; it moves just below the window, or just
    // above it when the window starts at note 0.
    static int stopNoteOutsidePatternWindow (int patternNote, int stopNote) noexcept;

    static constexpr int defaultWindowWidth = 1280, defaultWindowHeight = 980;
    // The editor cannot be drawn outside this range.
    static constexpr float minWindowScale = 0.25f, maxWindowScale = 4.0f;
    static constexpr int noStepFxNote = -1;

    juce::Value presetLocation;
    juce::Value presetName;
    juce::String currentPresetFile;
    juce::String lastPresetFolder;
    juce::String browserRoot;
    juce::ValueTree bookmarkTree { "Bookmark" };
    std::unique_ptr<juce::FileChooser> folderChooser;
    std::atomic<float> browserVolume { 0.8f };
    bool browserAutoPlay = true;
    int windowWidth = defaultWindowWidth, windowHeight = defaultWindowHeight;
    float windowScale = 0.6f;
    bool resizeFromRightCorner = true;
    int midiPatternNote = 36;
    int midiPatternStopNote = 35;
    std::array<int, 4> midiStepFxNotes { 72, 73, 74, 75 };

private:
    // The settings file, opened (SettingsFile) when first read or written.
    juce::PropertiesFile* userSettings();

    std::unique_ptr<juce::PropertiesFile> settingsFile;

    JUCE_DECLARE_NON_COPYABLE (PluginSettingState)
};
