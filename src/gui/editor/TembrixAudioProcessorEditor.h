#pragma once

#include "gui/look/KelBgComp.h"
#include "gui/look/KelEditorLook.h"
#include "gui/slicer/MyAudioThumbnail.h"
#include "gui/widgets/KelGuiPalette.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>

class TembrixAudioProcessor;
class MasterData;

class TembrixAudioProcessorEditor : public juce::AudioProcessorEditor
{
public:
    static constexpr int baseWidth = 1280;
    static constexpr int baseHeight = 980;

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

    int getLastCommand() const noexcept { return lastCommand; }

private:
    // First, so the default look-and-feel is in place before any font exists.
    KelEditorLook look;
    juce::SharedResourcePointer<KelGuiPalette> palette;
    KelBgComp background { (*palette)[0] };

    [[maybe_unused]] TembrixAudioProcessor& processor;
    juce::ValueTree modelTree;
    juce::ValueTree bookmarkTree;
    juce::Value browsePath;
    juce::Value presetName;
    [[maybe_unused]] std::array<MyAudioThumbnail*, 8> thumbnails;
    [[maybe_unused]] MasterData& masterData;
    juce::String browserRoot;
    int lastCommand = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TembrixAudioProcessorEditor)
};
