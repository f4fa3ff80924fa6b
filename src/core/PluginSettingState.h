#pragma once

#include <juce_data_structures/juce_data_structures.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <atomic>
#include <memory>

// What belongs to the user rather than to a project: folders, browser
// options, window size and scale, MIDI trigger notes. Every plug-in instance
// holds its own copy; all instances share one file.
class PluginSettingState
{
public:
    PluginSettingState();
    virtual ~PluginSettingState();

    virtual void setPresetLocation (const juce::String& path);
    virtual void setCurrentPresetFile (const juce::String& path);
    virtual void setPresetName (const juce::String& name);
    virtual juce::String getPresetName() const;

    void loadSettings();
    void saveSettings();

    void setLastPresetFolder (const juce::String& path);

    juce::Point<int> getWindowSize() const;
    void setWindowSize (int width, int height);
    void setScaleFactor (float scale);

    void choosePresetLocation();

    juce::ApplicationProperties applicationProperties;
    juce::Value presetLocation;
    juce::Value presetName;
    juce::String currentPresetFile;
    juce::String lastPresetFolder;
    juce::String browserRoot;
    juce::ValueTree bookmarkTree { "Bookmark" };
    std::unique_ptr<juce::FileChooser> folderChooser;
    std::atomic<float> browserVolume { 0.8f };
    bool browserAutoPlay = true;
    int windowWidth = 1280, windowHeight = 980;
    static constexpr int defaultWindowWidth = 1280, defaultWindowHeight = 980;
    float windowScale = 0.6f;
    bool resizeFromRightCorner = true;
    int midiPatternNote = 36;
    int midiPatternStopNote = 35;
    std::array<int, 4> midiStepFxNotes { 72, 73, 74, 75 };

private:
    JUCE_DECLARE_NON_COPYABLE (PluginSettingState)
};
