/*
 * Builds the main, save and preset menus, shows them as asynchronous pop-ups and carries out what
 * was chosen. Menu items are known by number: fixed IDs for commands, and for presets the position
 * in the last list built, counted from 1. Both kinds end in
 * KelMainMenuHandler::handleMenuCommand(), so their ranges must not overlap. Stepping to a
 * neighbour rebuilds the list and then takes the same path as a click. Callbacks from menus and
 * choosers go through wrappers that drop the result when the owning component is gone.
 */
#include "gui/editor/PresetMenus.h"

#include "core/PluginSettingState.h"
#include "gui/editor/TembrixAudioProcessorEditor.h"

#include <algorithm>
#include <filesystem>

// Indexed in handleMenuCommand() by the distance from visitMaker, so the order must follow
// visitMaker, manualPage and bugReport, whose IDs have to be consecutive.
const std::array<const char*, 3> makerLinks { "https://www.corvane.com/",
                                              "https://www.corvane.com/tembrix/manual",
                                              "https://www.corvane.com/support" };

namespace
{
using Editor = TembrixAudioProcessorEditor;

// Case-insensitive, as the file systems the presets mostly live on list
// them; names that differ only in case keep a fixed order all the same.
void sortByPath (juce::Array<juce::File>& files)
{
    std::sort (files.begin(), files.end(),
               [] (const juce::File& a, const juce::File& b)
               {
                   const auto order = a.getFullPathName().compareIgnoreCase (b.getFullPathName());
                   return order != 0 ? order < 0 : a.getFullPathName() < b.getFullPathName();
               });
}

// The folder's real location, links resolved, to recognise a folder that
// contains itself through a link.
juce::String realPath (const juce::File& folder)
{
#if JUCE_WINDOWS
    // The wide form keeps characters outside the system's code page intact.
    const std::filesystem::path path (folder.getFullPathName().toWideCharPointer());
#else
    const std::filesystem::path path (folder.getFullPathName().toStdString());
#endif

    // With an error code canonical() does not throw; a folder that cannot be resolved is compared
    // by its plain path instead.
    std::error_code error;
    const auto canonical = std::filesystem::canonical (path, error);
    if (error)
        return folder.getFullPathName();

#if JUCE_WINDOWS
    return juce::String (canonical.wstring().c_str());
#else
    return juce::String (canonical.string());
#endif
}

juce::File folderFromText (const juce::String& folder)
{
    // juce::File expects an absolute path, so other text becomes an empty File, which is neither a
    // directory nor an existing file.
    return juce::File::isAbsolutePath (folder) ? juce::File (folder) : juce::File();
}

void showPopup (juce::PopupMenu menu, juce::Component& editor, const juce::PopupMenu::Options& options,
                std::function<void (int)> onChosen)
{
    menu.showMenuAsync (options.withParentComponent (&editor), menuCompletion (editor, std::move (onChosen)));
}
} // namespace

//==============================================================================
juce::PopupMenu createMainMenu()
{
    juce::PopupMenu menu;
    menu.addItem (MainMenuItem::setPresetFolder, "Set Preset Folder Location");
    menu.addItem (MainMenuItem::openPresetFolder, "Open Preset Folder");
    menu.addSeparator();

    juce::PopupMenu resize;
    // The label and windowSizeFactorForItem() compute the same step separately: firstResize + 2
    // reads 70% and gives 0.7 times defaultScale. Change both together.
    for (int id = MainMenuItem::firstResize; id <= MainMenuItem::lastResize; ++id)
        resize.addItem (id, juce::String (50 + 10 * (id - MainMenuItem::firstResize)) + "%");
    menu.addSubMenu ("Resize", resize);
    menu.addSeparator();

    menu.addItem (MainMenuItem::resetWindowSize, "Reset Window Size");
    menu.addSeparator();
    menu.addItem (MainMenuItem::visitMaker, "Visit Corvane");
    menu.addItem (MainMenuItem::manualPage, "Go to Manual Page");
    menu.addItem (MainMenuItem::bugReport, "Bug Report");
    menu.addSeparator();
    menu.addItem (MainMenuItem::about, "About");
    return menu;
}

juce::PopupMenu createSaveMenu()
{
    juce::PopupMenu menu;
    menu.addItem (SaveMenuItem::overwrite, "Overwrite");
    menu.addItem (SaveMenuItem::saveAsNew, "Save as new");
    return menu;
}

juce::PopupMenu createSaveAsMenu()
{
    juce::PopupMenu menu;
    menu.addItem (SaveMenuItem::saveAs, "Save as...");
    menu.addItem (SaveMenuItem::saveAsWithSamples, "Save as... + samples");
    return menu;
}

// The first value of a request is 0 to overwrite and 1 to save under a new name; the second is
// true when samples go along. An ID outside the save menus gives no request.
std::optional<SaveRequest> saveRequestForItem (int itemId)
{
    switch (itemId)
    {
        case SaveMenuItem::overwrite:         return SaveRequest { 0, false };
        case SaveMenuItem::saveAsNew:
        case SaveMenuItem::saveAs:            return SaveRequest { 1, false };
        case SaveMenuItem::saveAsWithSamples: return SaveRequest { 1, true };
        default:                              return std::nullopt;
    }
}

std::optional<float> windowSizeFactorForItem (int itemId)
{
    // Resetting equals a step of 100 %, as the percentages are relative to defaultScale and not to
    // the base size.
    if (itemId == MainMenuItem::resetWindowSize)
        return Editor::defaultScale;

    if (itemId >= MainMenuItem::firstResize && itemId <= MainMenuItem::lastResize)
        return ((float) (itemId - MainMenuItem::firstResize) * 0.1f + 0.5f) * Editor::defaultScale;

    return std::nullopt;
}

juce::Point<int> editorSizeForFactor (float factor)
{
    return { (int) ((float) Editor::baseWidth * factor), (int) ((float) Editor::baseHeight * factor) };
}

juce::String aboutBoxText()
{
    return juce::String ("Tembrix 1.1.2 by Corvane, 2024") + "\n " + "\nVST is a trademark of Steinberg Media Technologies GmbH"
         + "\nAudio Units is a trademark of Apple Inc";
}

juce::String openFailureText (const juce::String& target)
{
    return target.startsWith ("https://") || target.startsWith ("http://") ? "Can't open the web page"
                                                                            : "Can't open the folder";
}

//==============================================================================
std::function<void (int)> menuCompletion (juce::Component& owner, std::function<void (int)> onChosen)
{
    // The completion may run after the owner has been deleted. The check covers the owner alone:
    // whatever onChosen captures must live at least as long.
    return [safe = juce::Component::SafePointer<juce::Component> (&owner), onChosen = std::move (onChosen)] (int result)
    {
        // 0: dismissed.
        if (safe != nullptr && result > 0)
            onChosen (result);
    };
}

std::function<void (const juce::FileChooser&)> chooserCompletion (juce::Component& owner,
                                                                  std::function<void (const juce::File&)> onChosen)
{
    return [safe = juce::Component::SafePointer<juce::Component> (&owner),
            onChosen = std::move (onChosen)] (const juce::FileChooser& chooser)
    {
        // Cancelling is not filtered out: getResult() is then an empty File, which onChosen has to
        // expect.
        if (safe != nullptr)
            onChosen (chooser.getResult());
    };
}

void showSavePopup (juce::Component& editor, juce::Component& button, bool saveAs,
                    std::function<void (SaveRequest)> onRequest)
{
    const auto options = juce::PopupMenu::Options()
                             .withTargetComponent (&button)
                             .withMinimumWidth (button.getWidth())
                             .withStandardItemHeight ((int) (1.5 * button.getHeight()));

    showPopup (saveAs ? createSaveAsMenu() : createSaveMenu(), editor, options,
               [onRequest = std::move (onRequest)] (int itemId)
               {
                   if (const auto request = saveRequestForItem (itemId))
                       onRequest (*request);
               });
}

void launchSaveAsChooser (std::unique_ptr<juce::FileChooser>& holder, juce::Component& editor,
                          const juce::File& startFolder, std::function<void (const juce::File&)> onChosen)
{
    // The chooser has to outlive this call, because launchAsync() returns at once; the caller's
    // holder keeps it until the next one replaces it.
    holder = std::make_unique<juce::FileChooser> ("Save preset as...", startFolder, juce::String(), true, false, &editor);
    holder->launchAsync (juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles
                             | juce::FileBrowserComponent::warnAboutOverwriting,
                         chooserCompletion (editor, std::move (onChosen)));
}

//==============================================================================
juce::PopupMenu PresetMenuList::build (const juce::String& folderText, const juce::String& current)
{
    // Item numbers are positions in this list, so a rebuild can change what a number from an
    // earlier menu means.
    presetPaths.clear();
    currentTicked = false;

    juce::PopupMenu menu;
    const auto folder = folderFromText (folderText);

    if (folder.isDirectory())
    {
        std::vector<juce::String> openFolders;
        addFolder (menu, folder, current, openFolders);
    }

    return menu;
}

void PresetMenuList::addFolder (juce::PopupMenu& menu, const juce::File& folder, const juce::String& current,
                                std::vector<juce::String>& openFolders)
{
    // A link back to a folder being listed would nest for ever.
    const auto real = realPath (folder);
    // openFolders holds only the chain from the top folder down to this one, so a folder linked
    // from two places is still listed twice and only a loop is cut off.
    if (std::find (openFolders.begin(), openFolders.end(), real) != openFolders.end())
        return;

    openFolders.push_back (real);

    // Sub-folders come before the folder's own files and are numbered first: with A/x and y, x
    // becomes 1 and y becomes 2. findNeighbour() steps in that order.
    auto subFolders = folder.findChildFiles (juce::File::findDirectories | juce::File::ignoreHiddenFiles, false, "*");
    sortByPath (subFolders);

    for (const auto& subFolder : subFolders)
    {
        juce::PopupMenu subMenu;
        addFolder (subMenu, subFolder, current, openFolders);
        menu.addSubMenu (subFolder.getFileName(), subMenu, true);
    }

    auto presets = folder.findChildFiles (juce::File::findFiles | juce::File::ignoreHiddenFiles, false, presetPattern);
    sortByPath (presets);

    for (const auto& preset : presets)
        addPresetItem (menu, preset, current);

    openFolders.pop_back();
}

void PresetMenuList::addPresetItem (juce::PopupMenu& menu, const juce::File& preset, const juce::String& current)
{
    const auto path = preset.getFullPathName();
    // Read before the path is added: the first preset finds an empty list and gets 1, leaving 0
    // for a dismissed menu.
    const int id = presetPaths.size() + 1;
    const bool ticked = ! currentTicked && path == current;

    menu.addItem (id, preset.getFileNameWithoutExtension(), true, ticked);
    currentTicked = currentTicked || ticked;
    presetPaths.add (path);
}

juce::File PresetMenuList::presetFile (int itemId, const juce::String& current, const juce::String& folder)
{
    // Builds the list when it is still empty; otherwise the number refers to the list as last
    // built.
    if (presetPaths.isEmpty())
        build (folder, current);

    if (itemId < 1 || itemId > presetPaths.size())
        return {};

    const auto file = folderFromText (presetPaths[itemId - 1]);
    return file.existsAsFile() ? file : juce::File();
}

int PresetMenuList::findNeighbour (bool next, const juce::String& currentPath, const juce::String& folder,
                                   const juce::String& name)
{
    // Built anew on each step, so presets added or removed since the last menu are counted. The
    // result is an item number from 1, or 0 for no presets.
    build (folder, currentPath);

    const int count = presetPaths.size();
    if (count == 0)
        return 0;

    auto current = currentPath;
    // Without a path the first listed preset with the same name stands in for the current one.
    if (current.isEmpty() && name.isNotEmpty())
        for (const auto& path : presetPaths)
            if (juce::File (path).getFileNameWithoutExtension() == name)
            {
                current = path;
                break;
            }

    if (current.isEmpty())
        return next ? 1 : count;

    // An unknown current preset sits after the last one: next wraps to the
    // first, previous gives the last.
    const int index = presetPaths.indexOf (current);
    const int c = index >= 0 ? index : count;

    // With three presets, next from index 0 gives 2, from index 2 wraps to 1, and from an unknown
    // preset (c = 3) gives 1.
    if (next)
        return c + 1 > count - 1 ? 1 : c + 2;

    // c counts from 0 and the result from 1, so c itself names the preset before: of three, index
    // 2 gives 2 and index 0 wraps to 3.
    return c == 0 ? count : c;
}

//==============================================================================
KelMainMenuHandler::KelMainMenuHandler (PluginSettingState& s) : settings (s)
{
    // The opener is a member, so it never calls back into a handler that is gone.
    opener.onFailure = [this] (const juce::String& target) { showOpenFailure (target); };
}

void KelMainMenuHandler::handleMenuCommand (int itemId)
{
    if (const auto factor = windowSizeFactorForItem (itemId))
    {
        setWindowSizeFactor (*factor);
        return;
    }

    switch (itemId)
    {
        case MainMenuItem::setPresetFolder:
            choosePresetLocation();
            return;

        case MainMenuItem::openPresetFolder:
        {
            const auto folder = settings.presetFolder();
            if (folder != juce::File())
                openExternally (folder.getFullPathName());
            return;
        }

        case MainMenuItem::visitMaker:
        case MainMenuItem::manualPage:
        case MainMenuItem::bugReport:
            openExternally (makerLinks[(size_t) (itemId - MainMenuItem::visitMaker)]);
            return;

        case MainMenuItem::about:
            showAboutBox();
            return;

        default:
            // What is not a command is taken as a preset number; loadPresetFromList() ignores one
            // beyond the list.
            if (itemId > 0)
                loadPresetFromList (itemId);
            return;
    }
}

void KelMainMenuHandler::loadPresetFromList (int itemId)
{
    // The current preset is left empty, since it only affects the tick in a menu that is thrown
    // away here.
    const auto file = presetList.presetFile (itemId, {}, settings.presetLocation.toString());
    if (file.existsAsFile())
        openPreset (file);
}

void KelMainMenuHandler::stepPreset (bool next)
{
    const auto current = settings.currentPresetFile;
    const auto name = current.isEmpty() ? settings.getPresetName() : juce::String();
    const int id = presetList.findNeighbour (next, current, settings.presetLocation.toString(), name);

    // The number fits the list that findNeighbour() has just rebuilt, and 0 means there is nothing
    // to step to.
    if (id > 0 && id <= presetList.paths().size())
        handleMenuCommand (id);
}

void KelMainMenuHandler::showMainMenu (juce::Component& editor, juce::Component& menuButton)
{
    // Sizes follow the editor, so the menu scales with it: at a height of 980 the items are 27
    // high.
    const auto options = juce::PopupMenu::Options()
                             .withTargetComponent (&menuButton)
                             .withMinimumWidth ((int) (0.2 * editor.getWidth()))
                             .withStandardItemHeight ((int) (0.028 * editor.getHeight()))
                             .withMaximumNumColumns (16);

    // The callback captures this handler while the check is on the editor, so the handler must not
    // go before the editor component does.
    showPopup (createMainMenu(), editor, options, [this] (int itemId) { handleMenuCommand (itemId); });
}

void KelMainMenuHandler::showPresetMenu (juce::Component& editor, juce::Component& presetButton)
{
    const auto folder = settings.presetLocation.toString();
    if (folder.isEmpty())
        return;

    // A fresh install's folder is made here, so the menu and the first save
    // agree on where presets live.
    settings.presetFolder();

    const auto options = juce::PopupMenu::Options()
                             .withTargetComponent (&presetButton)
                             .withMinimumWidth ((int) (0.15 * editor.getWidth()))
                             .withStandardItemHeight ((int) (0.028 * editor.getHeight()));

    showPopup (presetList.build (folder, settings.currentPresetFile), editor, options,
               [this] (int itemId) { handleMenuCommand (itemId); });
}

void KelMainMenuHandler::choosePresetLocation() { settings.choosePresetLocation(); }

// A failure comes back through opener.onFailure, which the constructor ties to showOpenFailure().
void KelMainMenuHandler::openExternally (const juce::String& target) { opener.open (target); }
