/*
 * Checks the preset and main menus from the item ids down to the actions behind them. Menus are
 * compared as lines of text, ids are turned into window sizes, save requests or preset files, and
 * a recording handler shows which action a command ends in. Preset lists are scanned from
 * temporary folders, with ids that count from 1 in menu order. The later tests cover callbacks
 * that outlive their owner and the helper process that opens folders and web pages, including how
 * its end and its failures are reported. Two tests run a whole editor, so that saving, listing and
 * error messages are seen working together.
 */
#include "core/PluginSettingState.h"
#include "core/PresetArchive.h"
#include "gui/editor/PresetMenus.h"

#include "gui/editor/EditorTestHelpers.h"
#include "gui/GuiTestHelpers.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#if JUCE_LINUX
 #include <unistd.h>
#endif

namespace
{
using editortest::TempFolder;

// The editor's side of the main menu, recorded.
struct RecordingHandler : KelMainMenuHandler
{
    // The settings are shared with the test, which changes the preset location or current file
    // between commands and expects the handler to use the new value.
    explicit RecordingHandler (PluginSettingState& s) : KelMainMenuHandler (s) {}

    void openPreset (const juce::File& archive) override { calls.add ("open " + archive.getFileName()); }
    void showAboutBox() override { calls.add ("about"); }
    // Two decimals keep the text stable for a float: a factor of 0.6 is recorded as "size 0.60".
    void setWindowSizeFactor (float factor) override { calls.add ("size " + juce::String (factor, 2)); }
    void choosePresetLocation() override { calls.add ("choose folder"); }
    void openExternally (const juce::String& target) override { calls.add ("system " + target); }
    void showOpenFailure (const juce::String& target) override { calls.add ("failed " + target); }

    // One entry per action, in the order they came. Failures are recorded too, so an empty list
    // means that nothing was opened and nothing was reported.
    juce::StringArray calls;
};
} // namespace

//==============================================================================
TEST (MainMenu, ItemsAndIdsInOrder)
{
    // Indented lines belong to the submenu in brackets above them, and "-" is a separator. The
    // sizes run in steps of ten per cent from id 100000019, so 100% is five steps on, at
    // 100000024.
    const juce::StringArray expected {
        "100000006 Set Preset Folder Location",
        "100000007 Open Preset Folder",
        "-",
        "[Resize]",
        "  100000019 50%", "  100000020 60%", "  100000021 70%", "  100000022 80%",
        "  100000023 90%", "  100000024 100%", "  100000025 110%", "  100000026 120%",
        "  100000027 130%", "  100000028 140%", "  100000029 150%", "  100000030 160%",
        "  100000031 170%", "  100000032 180%", "  100000033 190%", "  100000034 200%",
        "-",
        "100000014 Reset Window Size",
        "-",
        "100000008 Visit Corvane",
        "100000009 Go to Manual Page",
        "100000010 Bug Report",
        "-",
        "100000013 About",
    };

    EXPECT_EQ (editortest::describeMenu (createMainMenu()), expected);
}

TEST (MainMenu, WindowSizeCommands)
{
    struct Case { int id; int width, height; };
    // Sizes are cut down to whole pixels, not rounded. 100% is 768 x 588, so 60% is 460.8 x 352.8
    // and comes out as 460 x 352. The last entry, the reset item, gives the same size as 100%.
    const Case cases[] = {
        { 100000019, 384, 294 },  { 100000020, 460, 352 },  { 100000021, 537, 411 },  { 100000022, 614, 470 },
        { 100000023, 691, 529 },  { 100000024, 768, 588 },  { 100000025, 844, 646 },  { 100000026, 921, 705 },
        { 100000027, 998, 764 },  { 100000028, 1075, 823 }, { 100000029, 1152, 882 }, { 100000030, 1228, 940 },
        { 100000031, 1305, 999 }, { 100000032, 1382, 1058 }, { 100000033, 1459, 1117 }, { 100000034, 1536, 1176 },
        { 100000014, 768, 588 },
    };

    for (auto c : cases)
    {
        const auto factor = windowSizeFactorForItem (c.id);
        // Asserted, because the next line dereferences the optional.
        ASSERT_TRUE (factor.has_value()) << c.id;
        EXPECT_EQ (editorSizeForFactor (*factor), juce::Point<int> (c.width, c.height)) << c.id;
    }

    // The ids on both sides of the size range, 100000018 and 100000035, must not count as sizes,
    // nor may the About item, a preset's id or the 0 of a dismissed menu.
    for (int id : { 100000013, 100000018, 100000035, 1, 0 })
        EXPECT_FALSE (windowSizeFactorForItem (id).has_value()) << id;
}

TEST (SaveMenus, ItemsAndTheSavesTheyAskFor)
{
    EXPECT_EQ (editortest::describeMenu (createSaveMenu()), juce::StringArray ({ "1000 Overwrite", "1001 Save as new" }));
    EXPECT_EQ (editortest::describeMenu (createSaveAsMenu()), juce::StringArray ({ "1002 Save as...", "1003 Save as... + samples" }));

    struct Case { int id; int mode; bool withSamples; };
    // "Save as new" and "Save as..." ask for the same thing, mode 1 without samples. Overwriting
    // alone has mode 0, and the last item alone takes the samples along.
    for (auto c : { Case { 1000, 0, false }, Case { 1001, 1, false }, Case { 1002, 1, false }, Case { 1003, 1, true } })
    {
        const auto request = saveRequestForItem (c.id);
        ASSERT_TRUE (request.has_value()) << c.id;
        EXPECT_EQ (request->mode, c.mode) << c.id;
        EXPECT_EQ (request->withSamples, c.withSamples) << c.id;
    }

    // 0 is what a dismissed menu returns, and 1004 is the first id past the last item.
    EXPECT_FALSE (saveRequestForItem (0).has_value());
    EXPECT_FALSE (saveRequestForItem (1004).has_value());
}

//==============================================================================
TEST (PresetMenu, SubFoldersFirstThenPresetsIdsDepthFirst)
{
    // The names mix upper and lower case, so a case-sensitive sort would fail: it would put B
    // before a. The text file, the hidden preset and the hidden folder must leave no trace in the
    // menu or in the ids.
    TempFolder folder;
    folder.add ("y.zip");
    folder.add ("x.zip");
    folder.add ("B/b1.zip");
    folder.add ("a/Deep/d1.zip");
    folder.add ("a/a2.zip");
    folder.add ("a/A1.zip");
    folder.root.getChildFile ("Empty").createDirectory();
    folder.add ("notes.txt");
    folder.add (".hidden.zip");
    folder.add (".Hidden/h.zip");
    // Only the last extension is dropped for the menu text, so this shows as "My.Kit".
    folder.add ("My.Kit.zip");

    PresetMenuList list;
    const auto menu = list.build (folder.root.getFullPathName(), folder.path ("a/a2.zip"));

    // Folders take no id. Numbering goes into a folder before it moves on, so a/Deep gets 1, the
    // presets of a get 2 and 3, and B continues with 4. The star marks the file passed to build as
    // the current one.
    const juce::StringArray expected {
        "[a]",
        "  [Deep]",
        "    1 d1",
        "  2 A1",
        "  3 a2 *",
        "[B]",
        "  4 b1",
        "[Empty] disabled",   // shown, greyed: there is nothing to choose in it
        "5 My.Kit",
        "6 x",
        "7 y",
    };
    EXPECT_EQ (editortest::describeMenu (menu), expected);

    // The same order as the ids, so the preset with id n is at index n - 1: id 3 is a/a2.zip at
    // index 2.
    const juce::StringArray paths { folder.path ("a/Deep/d1.zip"), folder.path ("a/A1.zip"), folder.path ("a/a2.zip"),
                                    folder.path ("B/b1.zip"), folder.path ("My.Kit.zip"), folder.path ("x.zip"),
                                    folder.path ("y.zip") };
    EXPECT_EQ (list.paths(), paths);

    // A later scan starts again.
    list.build (folder.root.getChildFile ("B").getFullPathName(), {});
    EXPECT_EQ (list.paths(), juce::StringArray (folder.path ("B/b1.zip")));

    // No folder, a relative one or a missing one: an empty menu.
    for (const auto* text : { "", "relative/folder", "/no/such/folder" })
    {
        // The path list still holds b1.zip from the scan above when the first of these runs, so a
        // failed scan has to clear it; otherwise old ids would still lead to files.
        EXPECT_EQ (list.build (text, {}).getNumItems(), 0) << text;
        EXPECT_TRUE (list.paths().isEmpty()) << text;
    }
}

#if JUCE_LINUX
TEST (PresetMenu, AFolderThatLinksBackIntoItselfEnds)
{
    TempFolder folder;
    folder.add ("Kits/k.zip");
    // The link is the argument and the target is the file it is called on: Loop points up to the
    // root, and Self points to the folder it lies in. Followed without a check,
    // Loop/Kits/Loop/Kits would go on and list k.zip again at each turn.
    ASSERT_TRUE (folder.root.createSymbolicLink (folder.root.getChildFile ("Kits/Loop"), true));
    ASSERT_TRUE (folder.root.getChildFile ("Kits").createSymbolicLink (folder.root.getChildFile ("Kits/Self"), true));

    PresetMenuList list;
    list.build (folder.root.getFullPathName(), {});
    EXPECT_EQ (list.paths(), juce::StringArray (folder.path ("Kits/k.zip")));
}
#endif

TEST (PresetMenu, PreviousAndNextWrap)
{
    TempFolder folder;
    folder.add ("a.zip");
    folder.add ("b.zip");
    folder.add ("c.zip");
    const auto root = folder.root.getFullPathName();

    // The expected value is a menu id, so 1 is a.zip and 3 is c.zip. The current path decides when
    // it is in the list, and the preset name is the fallback: from "b", id 2, next gives 3 and
    // previous gives 1. With neither known, next starts at the first preset and previous at the
    // last.
    struct Case { const char* what; bool next; juce::String current, name; int id; };
    const Case cases[] = {
        { "next after the last is the first", true, folder.path ("c.zip"), {}, 1 },
        { "previous before the first is the last", false, folder.path ("a.zip"), {}, 3 },
        { "next", true, folder.path ("a.zip"), {}, 2 },
        { "previous", false, folder.path ("c.zip"), {}, 2 },
        { "no current, next: the first", true, {}, "unknown", 1 },
        { "no current, previous: the last", false, {}, "unknown", 3 },
        { "no current, the preset of that name is the start", true, {}, "b", 3 },
        { "no current, previous from the named one", false, {}, "b", 1 },
        { "a current file outside the list, next", true, "/elsewhere/z.zip", {}, 1 },
        { "a current file outside the list, previous", false, "/elsewhere/z.zip", {}, 3 },
    };

    // Nothing calls build here, so findNeighbour has to scan the folder itself.
    PresetMenuList list;
    for (const auto& c : cases)
        EXPECT_EQ (list.findNeighbour (c.next, c.current, root, c.name), c.id) << c.what;

    TempFolder empty;
    // The list still knows three presets from the cases above, yet an empty folder has to give 0,
    // the id that stands for no preset.
    EXPECT_EQ (list.findNeighbour (true, {}, empty.root.getFullPathName(), {}), 0);
    // A name cannot help when there is no preset location to look in.
    EXPECT_EQ (list.findNeighbour (false, {}, {}, "a"), 0);
}

TEST (PresetMenu, PresetFileOfAnIdScansWhenNeededAndSkipsWhatIsGone)
{
    TempFolder folder;
    folder.add ("a.zip");
    // The handle is kept to compare with the lookup and to delete the file between two lookups.
    auto b = folder.add ("b.zip");
    const auto root = folder.root.getFullPathName();

    PresetMenuList list;
    EXPECT_EQ (list.presetFile (2, {}, root), b) << "the first lookup scans";

    b.deleteFile();
    // The id was valid a moment ago, so the answer must depend on whether the file is still there
    // and not on the id alone.
    EXPECT_EQ (list.presetFile (2, {}, root), juce::File()) << "gone since the scan";
    // Ids start at 1, so 0 is below the range, and 3 is past the two presets the folder began
    // with.
    EXPECT_EQ (list.presetFile (0, {}, root), juce::File());
    EXPECT_EQ (list.presetFile (3, {}, root), juce::File());
}

//==============================================================================
TEST (MainMenuHandler, EveryCommandReachesItsAction)
{
    TempFolder folder;
    folder.add ("one.zip");
    folder.add ("two.zip");

    PluginSettingState settings;
    settings.presetLocation = folder.root.getFullPathName();
    RecordingHandler handler (settings);

    // A null call marks the one command whose expected text is only known at run time, since it
    // holds the path of the temporary folder.
    struct Case { int id; const char* call; };
    const Case cases[] = {
        { 100000006, "choose folder" },
        { 100000007, nullptr },   // the folder, below
        { 100000008, "system https://www.corvane.com/" },
        { 100000009, "system https://www.corvane.com/tembrix/manual" },
        { 100000010, "system https://www.corvane.com/support" },
        { 100000013, "about" },
        { 100000014, "size 0.60" },
        { 100000019, "size 0.30" },
        { 100000024, "size 0.60" },
        { 100000034, "size 1.20" },
        { 2, "open two.zip" },
    };

    for (auto c : cases)
    {
        // Cleared for each command, so the comparison also catches a command that sets off a
        // second action.
        handler.calls.clear();
        handler.handleMenuCommand (c.id);
        const juce::String expected = c.call != nullptr ? juce::String (c.call) : "system " + folder.root.getFullPathName();
        EXPECT_EQ (handler.calls, juce::StringArray (expected)) << c.id;
    }

    // Nothing for a dismissed menu, an id past the list, or a preset
    // location that names no folder and cannot become one.
    handler.calls.clear();
    handler.handleMenuCommand (0);
    handler.handleMenuCommand (3);
    // The last two locations run into a file: one.zip is not a folder, and no folder can be made
    // below it.
    for (const auto& location : { juce::String(), juce::String ("relative/folder"), folder.path ("one.zip"),
                                  folder.path ("one.zip/below") })
    {
        settings.presetLocation = location;
        handler.handleMenuCommand (100000007);
    }
    EXPECT_TRUE (handler.calls.isEmpty()) << handler.calls.joinIntoString (", ");

    // A missing folder (a fresh install's) is made, then opened.
    const auto missing = folder.child ("Documents/Corvane/Tembrix");
    settings.presetLocation = missing.getFullPathName();
    handler.handleMenuCommand (100000007);
    EXPECT_TRUE (missing.isDirectory());
    EXPECT_EQ (handler.calls, juce::StringArray ("system " + missing.getFullPathName()));
}

// A fresh install: no preset folder yet. The first "Save preset as..." opens
// inside the preset folder, made for it, and the Preset menu then lists the
// saved preset.
TEST (PresetFolder, TheFirstSaveOnAFreshInstallShowsInThePresetMenu)
{
    TempFolder home;
    const auto documents = home.child ("Documents");

#if ! JUCE_WINDOWS
    // The Documents folder follows HOME here (on Windows it cannot be moved,
    // and the preset location is pointed into the fresh folder instead).
    struct FreshHome
    {
        explicit FreshHome (const juce::File& folder) { testhelpers::setEnvironmentVariable ("HOME", folder.getFullPathName()); }
        ~FreshHome() { testhelpers::setEnvironmentVariable ("HOME", previous); }
        // A default member initialiser runs before the constructor's body, so this holds the old
        // HOME by the time the body replaces it. The destructor then puts it back, also when an
        // ASSERT leaves the test early.
        const juce::String previous = juce::SystemStats::getEnvironmentVariable ("HOME", {});
    };
    const FreshHome freshHome (home());
#endif

    // The instance (which saves its settings when it closes) goes while the
    // fresh HOME is still in place.
    {
        editortest::EditorHarness harness;
        auto& processor = harness.processor;
        auto& editor = harness.editor;

#if JUCE_WINDOWS
        processor.presetLocation = documents.getChildFile ("Corvane").getChildFile ("Tembrix").getFullPathName();
#endif
        const auto presetFolder = documents.getChildFile ("Corvane").getChildFile ("Tembrix");
        // Elsewhere than on Windows nothing has set the location, so this checks the default a new
        // instance finds under the fresh HOME.
        ASSERT_EQ (processor.presetLocation.toString(), presetFolder.getFullPathName());
        // Has to hold before the next step, or the test could not tell that asking for the start
        // folder is what creates it.
        ASSERT_FALSE (presetFolder.exists());

        // Where the save chooser opens, as the editor asks for it.
        PresetArchive archive (processor);
        EXPECT_EQ (archive.saveAsStartFolder(), presetFolder);
        ASSERT_TRUE (presetFolder.isDirectory());

        // The chooser's answer: a name typed in the folder it opened in.
        editor.saveChosenPreset (presetFolder.getChildFile ("First"), false);
        const auto saved = presetFolder.getChildFile ("First.zip");
        ASSERT_TRUE (saved.existsAsFile());

        // The Preset button: the menu scans the preset folder.
        editor.getMainPanel()->menuPanel.presetButton.triggerClick();
        // triggerClick only posts the click, so the loop has to run before the menu is built. The
        // result is not checked here because a timeout leaves the list empty and fails the
        // comparison below.
        testhelpers::runMessageLoopUntil ([&] { return ! editor.presetList.paths().isEmpty(); }, 5000);
        // The menu opened by the click would otherwise stay up while the editor is taken down.
        juce::PopupMenu::dismissAllActiveMenus();
        EXPECT_EQ (editor.presetList.paths(), juce::StringArray (saved.getFullPathName()));
        // The star shows that saving has also made the new file the current preset.
        EXPECT_EQ (editortest::describeMenu (editor.presetList.build (presetFolder.getFullPathName(),
                                                                      processor.currentPresetFile)),
                   juce::StringArray ("1 First *"));
    }
}

TEST (MainMenuHandler, StepPresetOpensTheNeighbour)
{
    TempFolder folder;
    folder.add ("a.zip");
    folder.add ("b.zip");

    PluginSettingState settings;
    settings.presetLocation = folder.root.getFullPathName();
    RecordingHandler handler (settings);

    settings.currentPresetFile = folder.path ("b.zip");
    // Stepping on from b.zip, the last of two, wraps to a.zip. The recording handler loads
    // nothing, so the current file stays b.zip and stepping back gives a.zip as well.
    handler.stepPreset (true);
    handler.stepPreset (false);

    // Without a current file the preset name is the starting point.
    settings.currentPresetFile = {};
    settings.setPresetName ("a");
    // The name "a" stands for the first preset, so the next one is b.zip.
    handler.stepPreset (true);

    EXPECT_EQ (handler.calls, juce::StringArray ({ "open a.zip", "open a.zip", "open b.zip" }));

    handler.calls.clear();
    settings.presetLocation = juce::String();
    handler.stepPreset (true);
    EXPECT_TRUE (handler.calls.isEmpty());
}

//==============================================================================
TEST (MenuCompletions, RunOnlyWhileTheirOwnerExists)
{
    // Declared before the owner and the completion, because the callback writes to it through a
    // reference.
    std::vector<int> chosen;
    auto owner = std::make_unique<juce::Component>();
    const auto completion = menuCompletion (*owner, [&] (int id) { chosen.push_back (id); });

    // 0 means the menu was dismissed, so it is not passed on. 7 is, and 8 comes after the owner
    // has gone, which leaves 7 as the only entry.
    completion (0);
    completion (7);
    owner.reset();
    completion (8);
    EXPECT_EQ (chosen, std::vector<int> { 7 });

    int files = 0;
    auto editor = std::make_unique<juce::Component>();
    const auto chooserDone = chooserCompletion (*editor, [&] (const juce::File&) { ++files; });
    // The chooser is never launched and so has no result. The callback still runs while the owner
    // exists, unlike a menu's, which is skipped when nothing was chosen.
    juce::FileChooser chooser ("test", {}, {}, false);
    chooserDone (chooser);
    editor.reset();
    chooserDone (chooser);
    EXPECT_EQ (files, 1);
}

TEST (SystemOpener, HandsTheTargetOverAsOneArgument)
{
    TempFolder folder;
#if JUCE_WINDOWS
    // Windows allows no double quote in a file name.
    auto odd = folder.root.getChildFile ("a; touch x; $(echo) 'b'");
#else
    auto odd = folder.root.getChildFile ("a\"; touch x; $(echo) 'b'");
#endif
    // The folder has to exist, because commandFor gives an empty command for a missing one, as the
    // list further down shows.
    ASSERT_TRUE (odd.createDirectory().wasOk());

#if JUCE_LINUX
    // The path must arrive as a single, unchanged argument. A shell would end the command at the
    // semicolon and run what stands in $(...).
    EXPECT_EQ (SystemOpener::commandFor (odd.getFullPathName()), juce::StringArray ("xdg-open", odd.getFullPathName()));
    EXPECT_EQ (SystemOpener::commandFor (makerLinks[0]), juce::StringArray ("xdg-open", makerLinks[0]));
#endif

    // An absolute path to something that exists or a web link is accepted above; these are
    // neither. "-h" would also be read by the helper as an option instead of a target.
    for (const auto* target : { "", "relative/folder", "/no/such/folder", "javascript:alert(1)", "-h" })
    {
        EXPECT_TRUE (SystemOpener::commandFor (target).isEmpty()) << target;
        // No failure callback is set, so open also has to cope with having nobody to tell.
        SystemOpener opener;
        EXPECT_FALSE (opener.open (target)) << target;
    }
}

#if JUCE_LINUX
namespace
{
// Children of this process that have ended and were never collected, by
// process id.
std::set<juce::String> defunctChildren()
{
    const auto self = juce::String ((int) getpid());
    std::set<juce::String> found;

    for (const auto& entry : juce::File ("/proc").findChildFiles (juce::File::findDirectories, false, "*"))
    {
        if (! entry.getFileName().containsOnly ("0123456789"))
            continue;

        // "pid (name) state ppid ...": the name may hold spaces and brackets.
        const auto rest = entry.getChildFile ("stat").loadFileAsString().fromLastOccurrenceOf (")", false, false);
        const auto fields = juce::StringArray::fromTokens (rest.trim(), " ", "");
        if (fields.size() > 1 && fields[0] == "Z" && fields[1] == self)
            found.insert (entry.getFileName());
    }

    return found;
}

// How many of them are not among `known`.
int defunctChildrenBesides (const std::set<juce::String>& known)
{
    int count = 0;

    for (const auto& pid : defunctChildren())
        if (known.count (pid) == 0)
            ++count;

    return count;
}
} // namespace

TEST (SystemOpener, CollectsEveryHelperThatEndsAndReportsTheOnesThatFailed)
{
    TempFolder folder;

    struct Case { const char* program; bool fails; };
    const Case cases[] = {
        { "true", false },                       // handed on
        { "false", true },                       // the helper reports an error
        { "tembrix-no-such-opener", true },      // no helper installed
    };

    // The framework asks a helper program for the desktop's settings when it
    // starts and stops waiting for it after 200 ms; on a busy machine that
    // helper ends later and is never collected. Only children that end
    // uncollected from here on count.
    const auto before = defunctChildren();

    for (auto c : cases)
    {
        SystemOpener opener (c.program);
        juce::StringArray failures;
        opener.onFailure = [&] (const juce::String& target) { failures.add (target); };

        // Even the missing program counts as started here: open returns true, and the error is
        // only seen when the child ends.
        ASSERT_TRUE (opener.open (folder.root.getFullPathName())) << c.program;
        // An ended helper is noticed while the message loop runs, so the failure list is not
        // complete before the count has dropped to 0.
        EXPECT_TRUE (testhelpers::runMessageLoopUntil ([&] { return opener.numRunning() == 0; }, 5000)) << c.program;

        EXPECT_EQ (failures, c.fails ? juce::StringArray (folder.root.getFullPathName()) : juce::StringArray()) << c.program;
        // The snapshot is taken once for all three cases, so a child left behind by an earlier one
        // shows here too.
        EXPECT_EQ (defunctChildrenBesides (before), 0) << c.program;
    }
}

TEST (SystemOpener, ATargetThatCannotBeOpenedIsReportedAtOnce)
{
    SystemOpener opener ("true");
    juce::StringArray failures;
    opener.onFailure = [&] (const juce::String& target) { failures.add (target); };

    // No message loop runs in this test, so the callback must have been called before open
    // returned. The running count of 0 shows that no helper was started for it.
    EXPECT_FALSE (opener.open ("/no/such/folder"));
    EXPECT_EQ (failures, juce::StringArray ("/no/such/folder"));
    EXPECT_EQ (opener.numRunning(), 0);
}

#endif

// Without a working opener, "Open Preset Folder" and the web links say in
// the message window what could not be opened (here the helper program
// cannot be started: on Linux it ends at once with an error, elsewhere it
// never starts).
TEST (SystemOpener, TheEditorSaysWhatItCouldNotOpen)
{
    TempFolder folder;
    editortest::EditorHarness harness;
    auto& editor = harness.editor;
    // The folder exists, so the failure comes from the helper and not from a refused path.
    harness.processor.presetLocation = folder.root.getFullPathName();
    editor.opener.setProgram ("tembrix-no-such-opener");

    struct Case { int item; const char* text; juce::String target; };
    const Case cases[] = {
        { MainMenuItem::openPresetFolder, "Can't open the folder", folder.root.getFullPathName() },
        { MainMenuItem::manualPage, "Can't open the web page", makerLinks[1] },
    };

    for (const auto& c : cases)
    {
        // Closes the window of the case before, which would otherwise end the wait below at once
        // and be checked in place of the new one.
        editor.closeMessageWindow();
        editor.handleMenuCommand (c.item);
        ASSERT_TRUE (testhelpers::runMessageLoopUntil ([&] { return editor.getMessageWindow() != nullptr; }, 5000))
            << c.text;
        EXPECT_EQ (editor.getMessageWindow()->getText(), c.text);
        EXPECT_EQ (editor.getMessageWindow()->getSecondText(), c.target);

        // For the eye: the message over the editor.
        editortest::writePng (guitest::renderComponent (editor),
                              editortest::besideTheTests ("open-failure-" + juce::String (c.item) + ".png"));
    }

    EXPECT_EQ (editor.opener.numRunning(), 0);
}
