#include "core/PluginSettingState.h"

PluginSettingState::PluginSettingState() = default;
PluginSettingState::~PluginSettingState() = default;

void PluginSettingState::setPresetLocation (const juce::String& path)
{
    presetLocation = path;
    saveSettings();
}

void PluginSettingState::setCurrentPresetFile (const juce::String& path) { currentPresetFile = path; }
void PluginSettingState::setPresetName (const juce::String& name) { presetName = name; }
juce::String PluginSettingState::getPresetName() const { return presetName.toString(); }
void PluginSettingState::setLastPresetFolder (const juce::String& path) { lastPresetFolder = path; }

void PluginSettingState::loadSettings() {}
void PluginSettingState::saveSettings() {}

juce::Point<int> PluginSettingState::getWindowSize() const
{
    if (windowWidth > 0)
        return { windowWidth, windowHeight };

    return { defaultWindowWidth, defaultWindowHeight };
}

void PluginSettingState::setWindowSize (int width, int height)
{
    if (width != windowWidth)
    {
        windowWidth = width;
        windowHeight = height;
    }
}

void PluginSettingState::setScaleFactor (float scale)
{
    if (! juce::approximatelyEqual (scale, windowScale))
    {
        windowScale = scale;
        saveSettings();
    }
}

void PluginSettingState::choosePresetLocation() {}
