#pragma once

#include "core/PresetArchive.h"
#include "gui/editor/BrowserMainPanel.h"
#include "gui/editor/KelMessageWindow.h"
#include "gui/editor/KelMidiMapPanel.h"
#include "gui/editor/PluginMainPanel.h"
#include "gui/editor/PresetMenus.h"
#include "gui/look/KelBgComp.h"
#include "gui/look/KelEditorLook.h"
#include "gui/slicer/MyAudioThumbnail.h"
#include "gui/widgets/KelGuiPalette.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <memory>

class TembrixAudioProcessor;
class MasterData;

// The plug-in's window. Its three children (the sample browser, the main
// panel and the background) are laid out on a base canvas of 1280 x 980 and
// scaled to the window with one transform. It is also the hub of the editor:
// numbered commands from the processor and the panels, one-shot timers, files
// dropped from outside, preset saving and opening, the menus and the dialogs.
class TembrixAudioProcessorEditor : public juce::AudioProcessorEditor,
                                    public KelMainMenuHandler,
                                    public juce::DragAndDropContainer,
                                    public juce::FileDragAndDropTarget,
                                    public juce::MultiTimer
{
public:
    static constexpr int baseWidth = 1280;
    static constexpr int baseHeight = 980;
    static constexpr float aspectRatio = 1.3061224f;
    static constexpr float minScale = 0.25f, maxScale = 4.0f, defaultScale = 0.6f;

    enum TimerId
    {
        unitLoadedTimer = 0,
        presetOpenedTimer = 2,
        unitTabTimer = 3,
        windowSizeTimer = 5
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
    // The id of the last command message, whatever it was.
    int getLastCommand() const noexcept { return lastCommand; }
    void timerCallback (int timerId) override;

    bool isInterestedInFileDrag (const juce::StringArray&) override { return true; }
    void filesDropped (const juce::StringArray& files, int x, int y) override;

    // The window scale a stored scale factor opens at: within the editor's
    // limits, the default when it is not a number.
    static float openingScale (float storedScale) noexcept;

    // The slicer unit that loads and previews go to (parameter "Z_a").
    int getSelectedUnit() const;

    // Loads the file selected in the sample browser into the selected unit.
    void loadBrowserSelectionIntoUnit();

    // Plays the part of a unit's sample between two fractions of its length.
    // Values outside 0..1 (or a unit outside 0..7) are held to the nearest
    // end; a request that is not a number, or whose end is not after its
    // start, is ignored.
    void startSlicePreview (int unit, float start, float end);

    void closeMessageWindow();
    void showMessage (const juce::String& text, const juce::String& secondText = {});
    KelMessageWindow* getMessageWindow() const noexcept { return messageWindow.get(); }

    //==============================================================================
    // Presets.
    void openPresetArchive (const juce::File& archive);
    void savePreset (int mode, bool withSamples);
    // The "Save preset as..." chooser's answer.
    void saveChosenPreset (const juce::File& chosen, bool withSamples);
    void confirmPendingSave();
    void showPresetMenu (juce::Component& presetButton);
    void showSaveMenu (juce::Component& button, bool saveAs);
    using KelMainMenuHandler::showPresetMenu;

    // Asks whether to replace the preset file `fileName`, next to the Save
    // As button.
    void showOverwriteDialog (const juce::String& fileName);

    // Plays an audio file once through the processor, at the browser's
    // preview volume; with play off, the audition stops. The file is decoded
    // here, on the message thread, and started by the next block.
    void setAuditionFile (const juce::String& path, bool play);

    // Opens the MIDI map in a call-out box pointing at `opener` (a MIDI map
    // button), showing the trigger notes of the settings. `opener` hears
    // command 1000 after every change the map applies.
    juce::CallOutBox& showMidiMapPanel (juce::Component& opener);

    PluginMainPanel* getMainPanel() const noexcept { return mainPanel.get(); }
    BrowserMainPanel& getBrowser() noexcept { return browser; }
    juce::ValueTree getModelTree() const { return modelTree; }

protected:
    // KelMainMenuHandler
    void openPreset (const juce::File& archive) override { openPresetArchive (archive); }
    void showAboutBox() override;
    void setWindowSizeFactor (float factor) override;
    void showOpenFailure (const juce::String& target) override;

private:
    // Loads an audio file into the selected unit; only a file that a unit
    // accepts is loaded, and its name is stored only once it has loaded.
    bool loadIntoSelectedUnit (const juce::File& file);
    void handleSaveResult (const PresetResult& result);
    void launchSaveChooser (bool withSamples);
    void storeWindowSize();

    // First, so the default look-and-feel is in place before any font exists.
    KelEditorLook look;
    juce::SharedResourcePointer<KelGuiPalette> palette;
    KelBgComp background { (*palette)[0] };
    std::unique_ptr<PluginMainPanel> mainPanel;
    BrowserMainPanel browser;
    juce::String stateType;
    std::unique_ptr<KelMessageWindow> messageWindow;
    std::array<MyAudioThumbnail*, 8> thumbnails;
    juce::ValueTree modelTree;
    std::unique_ptr<juce::FileChooser> saveChooser;
    TembrixAudioProcessor& processor;
    PresetArchive presets;
    int lastCommand = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TembrixAudioProcessorEditor)
};
