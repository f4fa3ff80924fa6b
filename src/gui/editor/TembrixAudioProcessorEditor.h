#pragma once

#include "gui/editor/BrowserMainPanel.h"
#include "gui/look/KelBgComp.h"
#include "gui/look/KelEditorLook.h"
#include "gui/slicer/MyAudioThumbnail.h"
#include "gui/widgets/KelGuiPalette.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>

class TembrixAudioProcessor;
class MasterData;

class TembrixAudioProcessorEditor : public juce::AudioProcessorEditor,
                                    public juce::DragAndDropContainer,
                                    public juce::MultiTimer
{
public:
    static constexpr int baseWidth = 1280;
    static constexpr int baseHeight = 980;

    enum TimerId
    {
        unitLoadedTimer = 0,
        unitTabTimer = 3
    };

    TembrixAudioProcessorEditor (TembrixAudioProcessor& processor,
                                 juce::ValueTree modelTree,
                                 juce::ValueTree bookmarkTree,
                                 const juce::Value& browsePath,
                                 const juce::Value& presetName,
                                 std::array<MyAudioThumbnail*, 8> thumbnails,
                                 MasterData& masterData,
                                 const juce::String& browserRoot);
    ~TembrixAudioProcessorEditor() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void handleCommandMessage (int commandId) override;
    void timerCallback (int timerId) override;

    int getLastCommand() const noexcept { return lastCommand; }

    BrowserMainPanel& getBrowser() noexcept { return browser; }

    // Panels reach the audition through here: with play, the file is decoded
    // now (on this thread) and started by the next block; without, the
    // audition stops.
    void setAuditionFile (const juce::String& path, bool play);

    // Loads the file the browser has selected into the selected slicer unit;
    // the unit's file name is stored only once the load succeeded.
    void loadBrowserSelectionIntoUnit();

private:
    // First, so the default look-and-feel is in place before any font exists.
    KelEditorLook look;
    juce::SharedResourcePointer<KelGuiPalette> palette;
    KelBgComp background { (*palette)[0] };

    TembrixAudioProcessor& processor;
    juce::ValueTree modelTree;
    juce::ValueTree bookmarkTree;
    juce::Value browsePath;
    juce::Value presetName;
    [[maybe_unused]] std::array<MyAudioThumbnail*, 8> thumbnails;
    [[maybe_unused]] MasterData& masterData;
    juce::String browserRoot;
    BrowserMainPanel browser;
    int lastCommand = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TembrixAudioProcessorEditor)
};
