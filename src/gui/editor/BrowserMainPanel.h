#pragma once

#include "gui/look/KelCLAF_FileBrowserComp.h"
#include "gui/look/KelCLAF_MasterVolBox.h"
#include "gui/look/KelCLAF_PresetButton.h"
#include "gui/widgets/KelGuiBase.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

//==============================================================================
// What the information area shows for one audio file: name, sample rate,
// length and channels, and whether the file is short enough to audition.
struct BrowserFileInfo
{
    static constexpr double maxPreviewSeconds = 300.0;

    std::array<juce::String, 4> texts;   // name, sample rate, length, channels
    bool readable = false;
    bool previewable = false;

    // From the header values alone; a rate that is not a positive number
    // counts as unreadable.
    static BrowserFileInfo fromHeader (const juce::String& name, double sampleRate, juce::int64 lengthInSamples,
                                       int numChannels);

    // Reads only the file's header and chunk list.
    static BrowserFileInfo read (juce::AudioFormatManager& formats, const juce::File& file);
};

// "44100 Hz": up to six significant digits, no trailing zeros.
juce::String browserSampleRateText (double sampleRate);
// "2 min 5.3 sec": whole minutes, then the rest with one decimal; exactly
// 60 s stays "0 min 60.0 sec".
juce::String browserLengthText (double seconds);

// The property name a new bookmark gets: one past the largest number in use
// (and never below the tree's size + 2), so it never replaces a bookmark that
// is still there.
juce::Identifier nextBookmarkName (const juce::ValueTree& bookmarks);

// Accepts the audio files a unit loads, whatever the case of their extension,
// and every folder.
class BrowserAudioFileFilter : public juce::FileFilter
{
public:
    BrowserAudioFileFilter();
    bool isFileSuitable (const juce::File&) const override;
    bool isDirectorySuitable (const juce::File&) const override { return true; }
};

//==============================================================================
// The sample browser: a file tree below a chosen folder, the navigation
// buttons, the name of the listed folder, the preview controls and an
// information area about the last clicked file.
//
// Everything runs on the message thread; the panel's own thread only scans
// folders for the tree. Whatever needs the processor goes through the editor
// above the panel and does nothing without one.
class BrowserMainPanel : public KelGuiBase,
                         public juce::FileBrowserListener,
                         public juce::MultiTimer
{
public:
    enum TimerId
    {
        storePreviewSettingsTimer = 0,
        loadPreviewSettingsTimer = 1,
        restoreFolderTimer = 2,
        rememberFolderTimer = 3
    };

    enum MenuId
    {
        disabledItem = 1,
        addBookmarkItem = 2,
        changeRootItem = 3,
        firstSlotItem = 4,
        lastSlotItem = 11,
        firstBookmarkItem = 1000,
        firstDeleteBookmarkItem = 10000
    };

    BrowserMainPanel (juce::ValueTree bookmarkTree, const juce::Value& lastBrowsePath, const juce::String& startFolder);
    ~BrowserMainPanel() override;

    void setModelTree (juce::ValueTree tree) { modelTree = tree; }
    juce::ValueTree getModelTree() const { return modelTree; }

    // The file the tree has selected first; an empty file when none.
    juce::File getSelectedFile() const { return fileTree.getSelectedFile (0); }
    juce::File getListedFolder() const { return directoryList.getDirectory(); }
    void listFolder (const juce::File& folder);

    void paint (juce::Graphics&) override;
    void resized() override;

    // FileBrowserListener
    void selectionChanged() override {}
    void fileClicked (const juce::File&, const juce::MouseEvent&) override;
    void fileDoubleClicked (const juce::File&) override;
    void browserRootChanged (const juce::File&) override {}

    void timerCallback (int timerId) override;

    //==============================================================================
    // Information area and preview.
    void updateFileInfo();
    void previewSelectedFile();
    bool isPreviewable() const noexcept { return previewable; }
    const juce::String& getCurrentFile() const noexcept { return currentFile; }
    // What the information area shows now, row by row.
    const std::array<juce::String, 4>& getInfoTexts() const noexcept { return infoTexts; }

    //==============================================================================
    // Menus, bookmarks and the root folder.
    void showBrowserMenu();
    juce::PopupMenu buildBrowserMenu();
    juce::PopupMenu buildLoadMenu();
    // The menu a right click on `file` opens; empty when it opens none.
    juce::PopupMenu buildRightClickMenu (const juce::File& file);
    void handleMenuResult (int id);
    void rebuildBookmarkList();
    void refreshUnitFlags();
    void rootFolderChosen (const juce::File& chosen);
    const juce::StringArray& getBookmarkPaths() const noexcept { return bookmarkPaths; }

    //==============================================================================
    // Children, for the editor's layout checks and tests.
    juce::TextButton& getAutoButton() noexcept { return autoButton; }
    juce::TextButton& getPlayButton() noexcept { return playButton; }
    juce::TextButton& getStopButton() noexcept { return stopButton; }
    juce::TextButton& getMenuButton() noexcept { return menuButton; }
    juce::TextButton& getUpButton() noexcept { return upButton; }
    juce::TextButton& getFolderButton() noexcept { return folderButton; }
    juce::TextButton& getRefreshButton() noexcept { return refreshButton; }
    juce::TextButton& getRootButton() noexcept { return rootButton; }
    juce::Slider& getPreviewVolume() noexcept { return previewVolume; }
    juce::FileTreeComponent& getFileTree() noexcept { return fileTree; }
    juce::DirectoryContentsList& getDirectoryList() noexcept { return directoryList; }
    const std::array<juce::Rectangle<float>, 4>& getValueAreas() const noexcept { return valueAreas; }
    const juce::Image& getBackgroundImage() const noexcept { return backgroundImage; }

private:
    void setupButton (juce::TextButton&, const juce::String& text, const juce::String& tooltip);
    void typesetValues (const std::array<juce::String, 4>& texts);
    juce::PopupMenu::Options menuOptions() const;
    void showMenuAt (juce::PopupMenu menu, juce::PopupMenu::Options options);
    void openRootChooser();
    void autoButtonClicked();
    void upButtonClicked();

    juce::SharedResourcePointer<KelCLAF_FileBrowserComp> fileBrowserLook;
    juce::SharedResourcePointer<KelCLAF_BrowserButton> browserButtonLook;
    juce::SharedResourcePointer<KelCLAF_RootButton> rootButtonLook;
    juce::SharedResourcePointer<KelCLAF_VolKnob> volKnobLook;

    juce::TextButton autoButton, playButton, stopButton;
    juce::TextButton menuButton, upButton, folderButton, refreshButton;
    juce::Slider previewVolume { "Preview Vol" };
    juce::TextButton rootButton;

    juce::TimeSliceThread previewThread { "audio file preview" };
    BrowserAudioFileFilter audioFileFilter;
    juce::DirectoryContentsList directoryList { &audioFileFilter, previewThread };
    juce::FileTreeComponent fileTree { directoryList };

    juce::DrawablePath captionPath, valuePath;
    std::array<juce::Rectangle<float>, 4> valueAreas;
    std::array<juce::String, 4> infoTexts;

    std::unique_ptr<juce::FileChooser> rootChooser;
    juce::String currentFile;
    bool previewable = false;
    juce::AudioFormatManager formatManager;
    juce::String startFolder;
    juce::ValueTree modelTree;
    std::array<bool, 8> unitHasFile {};
    juce::ValueTree bookmarkTree;
    juce::StringArray bookmarkPaths;
    juce::Value lastBrowsePath;
    juce::Image backgroundImage;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BrowserMainPanel)
};
