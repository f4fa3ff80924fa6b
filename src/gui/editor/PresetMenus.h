#pragma once

#include "gui/editor/SystemOpener.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <optional>
#include <vector>

class PluginSettingState;

// Item ids of the main menu.
namespace MainMenuItem
{
constexpr int setPresetFolder = 100000006;
constexpr int openPresetFolder = 100000007;
constexpr int visitMaker = 100000008;
constexpr int manualPage = 100000009;
constexpr int bugReport = 100000010;
constexpr int about = 100000013;
constexpr int resetWindowSize = 100000014;
constexpr int firstResize = 100000019;   // "50%"
constexpr int lastResize = 100000034;    // "200%"
} // namespace MainMenuItem

// Item ids of the top bar's Save and Save As pop-ups.
namespace SaveMenuItem
{
constexpr int overwrite = 1000;
constexpr int saveAsNew = 1001;
constexpr int saveAs = 1002;
constexpr int saveAsWithSamples = 1003;
} // namespace SaveMenuItem

// The web pages behind "Visit Corvane", "Go to Manual Page" and "Bug Report".
extern const std::array<const char*, 3> makerLinks;

juce::PopupMenu createMainMenu();
juce::PopupMenu createSaveMenu();
juce::PopupMenu createSaveAsMenu();

// A save the Save or Save As pop-up asks for: mode 0 overwrites the current
// preset, mode 1 saves a new one.
struct SaveRequest
{
    int mode = 1;
    bool withSamples = false;
};

std::optional<SaveRequest> saveRequestForItem (int itemId);

// The window size factor of a main-menu size command (the menu's percentage
// of the default size, which is 0.6 of the full canvas), in single precision
// as the editor's sizes have always been computed.
std::optional<float> windowSizeFactorForItem (int itemId);
juce::Point<int> editorSizeForFactor (float factor);

juce::String aboutBoxText();

// The message shown when a folder or web page could not be opened; the
// target itself is shown beneath it.
juce::String openFailureText (const juce::String& target);

//==============================================================================
// Completions for pop-ups and choosers that run only while `owner` (the
// editor) still exists: the host may close the window while a menu or a
// chooser is open.
std::function<void (int)> menuCompletion (juce::Component& owner, std::function<void (int)> onChosen);
std::function<void (const juce::FileChooser&)> chooserCompletion (juce::Component& owner,
                                                                  std::function<void (const juce::File&)> onChosen);

// Shows the top bar's Save (saveAs false) or Save As pop-up under `button`.
void showSavePopup (juce::Component& editor, juce::Component& button, bool saveAs,
                    std::function<void (SaveRequest)> onRequest);

// Opens the "Save preset as..." chooser, kept in `holder` while it is open.
void launchSaveAsChooser (std::unique_ptr<juce::FileChooser>& holder, juce::Component& editor,
                          const juce::File& startFolder, std::function<void (const juce::File&)> onChosen);

//==============================================================================
// The preset menu: the archives of the preset folder, its sub-folders as
// nested submenus (each sorted, sub-folders before presets), and the paths
// of the last scan by item id (id i + 1 is path i).
class PresetMenuList
{
public:
    static constexpr const char* presetPattern = "*.zip";

    // Scans `folder` again; `current` gets the tick.
    juce::PopupMenu build (const juce::String& folder, const juce::String& current);

    // The preset behind an item id of the last scan (scanning first when
    // there was none yet), or nothing when it is gone.
    juce::File presetFile (int itemId, const juce::String& current, const juce::String& folder);

    // The item id of the preset after (or before) the current one, wrapping
    // at the ends; 0 when there is none. Without a current file the first
    // preset named `name` is the starting point; without that either, next
    // gives the first preset and previous the last.
    int findNeighbour (bool next, const juce::String& current, const juce::String& folder, const juce::String& name);

    const juce::StringArray& paths() const noexcept { return presetPaths; }

private:
    void addFolder (juce::PopupMenu& menu, const juce::File& folder, const juce::String& current,
                    std::vector<juce::String>& openFolders);
    void addPresetItem (juce::PopupMenu& menu, const juce::File& preset, const juce::String& current);

    juce::StringArray presetPaths;
    bool currentTicked = false;
};

//==============================================================================
// The main menu and the preset menu of the editor, which derives from this
// class: every chosen item arrives at handleMenuCommand, which calls the
// editor's hooks below for what only the editor can do.
//
// The editor's side, with a PresetArchive `presets` on its processor:
//   openPreset (file):          presets.open (file), then the 300 ms refresh timer
//   savePreset (mode, samples): mode 0 tries presets.overwrite(); a chooseFile
//                               result (or mode 1) calls launchSaveAsChooser,
//                               whose file goes to presets.saveChosenPreset;
//                               confirmOverwrite shows the overwrite dialog,
//                               whose "Overwrite" calls presets.confirmPendingSave
//   Save / Save As buttons:     showSavePopup (..., [this] (SaveRequest r) { savePreset (r.mode, r.withSamples); })
class KelMainMenuHandler
{
public:
    explicit KelMainMenuHandler (PluginSettingState& settings);
    virtual ~KelMainMenuHandler() = default;

    void handleMenuCommand (int itemId);

    // Opens the preset with this item id of the last scan, if it still exists.
    void loadPresetFromList (int itemId);

    // Opens the preset after (or before) the current one.
    void stepPreset (bool next);

    // Pop-ups; answers arrive only while `editor` exists, which owns this
    // handler.
    void showMainMenu (juce::Component& editor, juce::Component& menuButton);
    void showPresetMenu (juce::Component& editor, juce::Component& presetButton);

    PresetMenuList presetList;

    // Opens the preset folder and the web pages; what it could not open is
    // reported through showOpenFailure.
    SystemOpener opener;

protected:
    virtual void openPreset (const juce::File& archive) = 0;
    virtual void showAboutBox() = 0;
    virtual void setWindowSizeFactor (float factor) = 0;
    virtual void showOpenFailure (const juce::String& target) = 0;

    // The system's side, replaceable where no dialog or browser may open.
    virtual void choosePresetLocation();
    virtual void openExternally (const juce::String& target);

    PluginSettingState& settings;
};
