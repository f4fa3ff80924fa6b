/*
 * Opens an editor with its browser panel and checks listing, file information, auditioning,
 * settings, bookmarks, slot loading and folder memory. Fixture tests put files in a scratch
 * folder, then list, select or click them through helpers that call the panel directly. Results
 * are read from the panel and from the processor, which holds the audition request, the settings,
 * the bookmark tree and the model tree. Start-up timer work is run by calling timerCallback by
 * hand, while clicks posted to the message queue are awaited with a message loop. A selection
 * needs a finished listing, so listAndWait comes before select.
 */
#include "gui/editor/BrowserMainPanel.h"

#include "core/AudioFileTestHelpers.h"
#include "gui/editor/EditorTestHelpers.h"

#include <gtest/gtest.h>

using namespace editortest;

namespace
{
// The browser of an open editor, with its start-up timers stopped so that no
// test sees its folder replaced one second in.
class BrowserPanel : public ::testing::Test
{
protected:
    // The members below are built before this body runs, so the editor's timers already exist and
    // can be stopped here. Tests that need one call timerCallback with its ID instead of waiting.
    BrowserPanel()
    {
        browser.stopTimer (BrowserMainPanel::loadPreviewSettingsTimer);
        browser.stopTimer (BrowserMainPanel::restoreFolderTimer);
    }

    // A fatal assertion returns from the function it stands in, which is why this helper returns
    // void; after a failure the test body itself goes on. The expected count includes folders as
    // well as files.
    void listAndWait (const juce::File& folder, int expectedEntries)
    {
        ASSERT_TRUE (listInBrowser (browser, folder, expectedEntries));
    }

    // Sets the tree's selection without a click, then checks that the panel reports the same file.
    void select (const juce::File& file)
    {
        browser.getFileTree().setSelectedFile (file);
        ASSERT_EQ (browser.getSelectedFile(), file);
    }

    // Calls the panel's listener method directly, so no row has to be listed or selected: the
    // information test clicks files in a folder it never lists.
    void click (const juce::File& file)
    {
        browser.fileClicked (file, leftClickOn (browser.getFileTree()));
    }

    // Reads the request and clears it in one atomic step. A second call gives an empty string
    // until another click raises the flag, so two clicks on the same file can be told from one
    // request read twice.
    juce::String auditionRequestedFile()
    {
        auto& samples = harness.processor.unitSamples;
        return samples.auditionRequested.exchange (false) ? samples.auditionFile.get() : juce::String();
    }

    // Members are destroyed in reverse order, so the editor and processor go before the folder
    // whose files they may still use. browser refers into the harness and has to stay below it.
    TempFolder scratch;
    EditorHarness harness;
    BrowserMainPanel& browser = harness.editor.getBrowser();
};

juce::StringArray listedNames (juce::DirectoryContentsList& list)
{
    juce::StringArray names;
    for (int i = 0; i < list.getNumFiles(); ++i)
        names.add (list.getFile (i).getFileName());
    // Ignoring case puts Loop.Aif between kick.wav and SNARE.WAV. A case-sensitive sort would
    // place both capitalised names before drums.
    names.sort (true);
    return names;
}
} // namespace

TEST_F (BrowserPanel, LaysOutItsChildrenOnTheBaseCanvas)
{
    // Fatal, because the child bounds below hold only for a panel of 228 by 978.
    ASSERT_EQ (browser.getBounds(), juce::Rectangle<int> (1, 1, 228, 978));

    const std::pair<juce::Component*, juce::Rectangle<int>> expected[] = {
        { &browser.getMenuButton(), { 12, 7, 26, 29 } },
        { &browser.getUpButton(), { 44, 7, 26, 29 } },
        { &browser.getFolderButton(), { 75, 7, 26, 29 } },
        { &browser.getRefreshButton(), { 106, 7, 26, 29 } },
        { &browser.getRootButton(), { 12, 43, 203, 24 } },
        { &browser.getFileTree(), { 9, 78, 209, 722 } },
        { &browser.getAutoButton(), { 50, 811, 25, 25 } },
        { &browser.getPlayButton(), { 84, 811, 25, 25 } },
        { &browser.getStopButton(), { 118, 811, 25, 25 } },
        { &browser.getPreviewVolume(), { 151, 811, 25, 25 } },
    };

    for (const auto& [component, bounds] : expected)
        EXPECT_EQ (component->getBounds(), bounds) << component->getName() << " " << component->getTitle();

    // Four information rows of 28 px from y 849, values right of the captions.
    for (size_t i = 0; i < 4; ++i)
    {
        // The rows start at 849.075, 877.075, 905.075 and 933.075, so the last one ends at
        // 961.075, still inside the panel's 978.
        const auto area = browser.getValueAreas()[i];
        EXPECT_NEAR (area.getY(), 849.075f + 28.0f * (float) i, 0.01f) << i;
        EXPECT_FLOAT_EQ (area.getHeight(), 28.0f) << i;
        EXPECT_NEAR (area.getRight(), 215.3f, 0.01f) << i;
        // The right edge is fixed and the width varies: 0.7 * 203.6 = 142.52 puts the left edge at
        // 72.78, while 0.65 * 203.6 = 132.34 puts that of the second row at 82.96, leaving more
        // room for its caption.
        EXPECT_NEAR (area.getWidth(), (i == 1 ? 0.65f : 0.7f) * 203.6f, 0.01f) << i;
    }

    // An image's bounds start at 0, 0, so this compares its size with that of the panel.
    EXPECT_EQ (browser.getBackgroundImage().getBounds(), juce::Rectangle<int> (0, 0, 228, 978));
}

TEST_F (BrowserPanel, NavigationButtonsKeepTheirWidthUntilTheRowRunsOut)
{
    // At 80 px the row holds two whole buttons, a part of the third and
    // nothing of the fourth.
    browser.setSize (80, 978);
    EXPECT_EQ (browser.getMenuButton().getWidth(), 26);
    EXPECT_EQ (browser.getUpButton().getWidth(), 26);
    EXPECT_EQ (browser.getFolderButton().getWidth(), 7);
    EXPECT_EQ (browser.getRefreshButton().getWidth(), 0);

    // A panel without area has no picture to render, so the image must end up null instead of
    // keeping the one made for 80 px.
    browser.setSize (0, 0);
    EXPECT_FALSE (browser.getBackgroundImage().isValid());
}

TEST_F (BrowserPanel, ListsFoldersAndAudioFilesWhateverTheirCase)
{
    writeWav (scratch.child ("kick.wav"), 8000, 1, 100);
    writeWav (scratch.child ("SNARE.WAV"), 8000, 1, 100);
    writeWav (scratch.child ("Loop.Aif"), 8000, 1, 100);
    scratch.child ("notes.txt").replaceWithText ("not audio");
    scratch.child ("drums").createDirectory();

    // Five entries were created and four are expected: notes.txt is filtered out and the folder
    // stays.
    listAndWait (scratch(), 4);
    EXPECT_EQ (listedNames (browser.getDirectoryList()), juce::StringArray ({ "drums", "kick.wav", "Loop.Aif", "SNARE.WAV" }));
    EXPECT_EQ (browser.getFileTree().getDragAndDropDescription(), "samplefile");
}

TEST_F (BrowserPanel, InformationAreaDescribesTheClickedFile)
{
    struct Case { const char* name; double rate; int channels; juce::int64 length; std::array<const char*, 4> texts; bool previewable; };
    // Length over rate gives the time: 1002400 / 8000 = 125.3 s, shown as 2 min 5.3 sec, while
    // exactly 60 s still shows as 0 min 60.0 sec. The limit lies between the last two cases:
    // 2399200 / 8000 = 299.9 s is read and 2400000 / 8000 = 300 s is refused. Only the last
    // extension is dropped from a name, so my.loop.wav becomes my.loop.
    const Case cases[] = {
        { "hat.wav", 44100, 1, 3 * 44100, { "hat", "44100 Hz", "0 min 3.0 sec", "Mono" }, true },
        { "pad.wav", 8000, 2, 60 * 8000, { "pad", "8000 Hz", "0 min 60.0 sec", "Stereo" }, true },
        { "my.loop.wav", 8000, 2, 1002400, { "my.loop", "8000 Hz", "2 min 5.3 sec", "Stereo" }, true },
        { "quad.wav", 22050, 4, 2205, { "quad", "22050 Hz", "0 min 0.1 sec", "Mono" }, true },
        { "almost.wav", 8000, 1, 2399200, { "almost", "8000 Hz", "4 min 59.9 sec", "Mono" }, true },
        { "long.wav", 8000, 1, 2400000, { "", "", "Too long to read", "" }, false },
    };

    for (const auto& c : cases)
    {
        const auto file = writeWav (scratch.child (c.name), c.rate, c.channels, c.length);
        ASSERT_TRUE (file.existsAsFile()) << c.name;

        click (file);
        // The path is recorded for the refused file too; the texts and the preview flag tell the
        // cases apart.
        EXPECT_EQ (browser.getCurrentFile(), file.getFullPathName());
        EXPECT_EQ (browser.isPreviewable(), c.previewable) << c.name;

        // The rows are name, rate, length and channels. A file that is too long puts its message
        // in the length row and leaves the other three empty.
        for (size_t row = 0; row < 4; ++row)
            EXPECT_EQ (browser.getInfoTexts()[row], c.texts[row]) << c.name << " row " << row;
    }
}

TEST_F (BrowserPanel, FoldersAndUnreadableFilesKeepTheLastPreviewDecision)
{
    const auto good = writeWav (scratch.child ("good.wav"), 8000, 1, 8000);
    const auto bad = scratch.child ("bad.wav");
    bad.replaceWithText ("RIFF but not really");
    const auto folder = scratch.child ("sub");
    folder.createDirectory();

    // Nothing has been read yet, so the flag starts as false. The good file raises it, and neither
    // of the two later clicks may lower it.
    EXPECT_FALSE (browser.isPreviewable());
    click (good);
    ASSERT_TRUE (browser.isPreviewable());

    click (bad);
    // This message goes to the name row, unlike the one for a file that is too long.
    EXPECT_EQ (browser.getInfoTexts()[0], "Can't load the audio file");
    EXPECT_TRUE (browser.getInfoTexts()[1].isEmpty());
    EXPECT_TRUE (browser.isPreviewable());

    click (folder);
    for (const auto& text : browser.getInfoTexts())
        EXPECT_TRUE (text.isEmpty());
    EXPECT_TRUE (browser.isPreviewable());

    // A header without a rate is no audio anyone can play.
    EXPECT_FALSE (BrowserFileInfo::fromHeader ("x", 0.0, 100, 1).readable);
    // NaN compares false with every number, so a plain test for a rate of zero or less would let
    // it through.
    EXPECT_FALSE (BrowserFileInfo::fromHeader ("x", std::numeric_limits<double>::quiet_NaN(), 100, 1).readable);
}

// Selecting a file shows its information: a file whose metadata claims more
// than it holds is refused before the framework's reader believes it.
TEST (BrowserFileInformation, AFileWhoseMetadataClaimsMoreThanItHoldsIsNotRead)
{
    TempFolder scratch;
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();

    // Each set of bytes replaces the whole of cue.wav, so nothing of the previous one can
    // influence the next read.
    for (const auto& data : testhelpers::fuzzedCueChunkWavs())
    {
        const auto file = scratch.child ("cue.wav");
        ASSERT_TRUE (file.replaceWithData (data.getData(), data.getSize()));
        EXPECT_FALSE (BrowserFileInfo::read (formats, file).readable);
    }

    // The counter-check: a reader that refused everything would pass the loop above.
    EXPECT_TRUE (BrowserFileInfo::read (formats, writeWav (scratch.child ("fine.wav"), 8000, 1, 8000)).readable);
}

TEST_F (BrowserPanel, AutoPreviewRequestsTheAuditionOnEveryClick)
{
    const auto file = writeWav (scratch.child ("a.wav"), 8000, 1, 800);
    const auto tooLong = writeWav (scratch.child ("long.wav"), 8000, 1, 2400000);
    listAndWait (scratch(), 2);

    // Without a notification the button changes state but its click handler, which stores the
    // settings, does not run.
    browser.getAutoButton().setToggleState (true, juce::dontSendNotification);
    select (file);
    click (file);
    EXPECT_EQ (auditionRequestedFile(), file.getFullPathName());
    click (file);
    EXPECT_EQ (auditionRequestedFile(), file.getFullPathName()) << "the same file plays again";

    // A click that followed a drag, or a file too long to load, plays nothing.
    browser.fileClicked (file, mouseEventOn (browser.getFileTree(), juce::ModifierKeys::leftButtonModifier, true));
    EXPECT_EQ (auditionRequestedFile(), "");
    // Selected and clicked just like the playable file, so the length of 300 s is the only reason
    // left for silence.
    select (tooLong);
    click (tooLong);
    EXPECT_EQ (auditionRequestedFile(), "");

    browser.getAutoButton().setToggleState (false, juce::dontSendNotification);
    select (file);
    click (file);
    EXPECT_EQ (auditionRequestedFile(), "");

    // Clicked at once: a queued click could run after the tree rebuilt its
    // rows and lost the selection.
    browser.getPlayButton().onClick();
    EXPECT_EQ (auditionRequestedFile(), file.getFullPathName());

    // The flag is raised by hand, so the check of Stop does not depend on an audio callback having
    // taken up the request.
    harness.processor.unitSamples.auditionPlaying = true;
    browser.getStopButton().onClick();
    EXPECT_FALSE (harness.processor.unitSamples.auditionPlaying.load());
}

TEST_F (BrowserPanel, PreviewSettingsComeFromAndGoToTheSettingsFile)
{
    auto& settings = harness.processor;
    settings.browserVolume = 0.3f;
    settings.browserAutoPlay = false;

    // The fixture stopped this timer, so its work is run here, after the two settings it reads
    // were changed.
    browser.timerCallback (BrowserMainPanel::loadPreviewSettingsTimer);
    // 0.3f widens to about 0.300000012, which is outside the tolerance of this comparison. The
    // slider therefore has to hold the value rounded to 0.3.
    EXPECT_DOUBLE_EQ (browser.getPreviewVolume().getValue(), 0.3);
    EXPECT_FALSE (browser.getAutoButton().getToggleState());
    EXPECT_TRUE (browser.getPlayButton().isVisible());

    // Turning auto-preview on hides play and stores both values.
    browser.getAutoButton().triggerClick();
    ASSERT_TRUE (testhelpers::runMessageLoopUntil ([&] { return settings.browserAutoPlay; }, 5000));
    EXPECT_FALSE (browser.getPlayButton().isVisible());

    browser.getPreviewVolume().setValue (0.55, juce::sendNotificationSync);
    ASSERT_TRUE (testhelpers::runMessageLoopUntil ([&] { return settings.browserVolume.load() == 0.55f; }, 5000));
    // The number is stored as text, which has to keep enough digits to read back as exactly the
    // same float.
    EXPECT_EQ (savedSetting ("brws_vol").getFloatValue(), 0.55f);
    EXPECT_EQ (savedSetting ("brws_autoply"), "1");
}

TEST (BrowserBookmarks, NewNamesNeverReplaceARemainingBookmark)
{
    // The expected names fit the larger of two numbers: the count of properties plus 2, and the
    // highest bookmark number plus 1. One property called other gives 1 + 2 = 3; bookmark2 and
    // bookmark4 give 5, not 4. bookmarkX has no number and adds only to the count.
    struct Case { std::initializer_list<const char*> names; const char* expected; };
    const Case cases[] = {
        { {}, "bookmark2" },
        { { "bookmark2" }, "bookmark3" },
        { { "bookmark2", "bookmark4" }, "bookmark5" },   // bookmark3 was deleted
        { { "bookmark3", "bookmark4" }, "bookmark5" },
        { { "other" }, "bookmark3" },
        { { "bookmark99", "bookmarkX" }, "bookmark100" },
    };

    for (const auto& c : cases)
    {
        juce::ValueTree tree ("Bookmark");
        for (const auto* name : c.names)
            tree.setProperty (name, "/x", nullptr);
        EXPECT_EQ (nextBookmarkName (tree).toString(), c.expected) << tree.toXmlString();
    }
}

TEST_F (BrowserPanel, BookmarksAreAddedOpenedAndDeleted)
{
    auto& bookmarks = harness.processor.bookmarkTree;
    // In these descriptions a number is the item ID and a dash is a separator. Without bookmarks
    // both submenus shrink to disabled placeholders, which share ID 1.
    EXPECT_EQ (describeMenu (browser.buildBrowserMenu()),
               juce::StringArray ({ "1 Bookmark disabled", "2 Add Bookmark", "-", "1 Delete Bookmark disabled", "-", "3 Change Root" }));

    const auto a = scratch.child ("a"), b = scratch.child ("b"), c = scratch.child ("c");
    for (const auto& f : { a, b, c })
        f.createDirectory();
    const auto sample = writeWav (b.getChildFile ("s.wav"), 8000, 1, 80);

    // Nothing selected: the listed folder; a selected file: its folder.
    listAndWait (a, 0);
    browser.handleMenuResult (BrowserMainPanel::addBookmarkItem);
    listAndWait (b, 1);
    select (sample);
    browser.handleMenuResult (BrowserMainPanel::addBookmarkItem);
    browser.handleMenuResult (BrowserMainPanel::addBookmarkItem);   // already there
    EXPECT_EQ (browser.getBookmarkPaths(), juce::StringArray (juce::StringArray { a.getFullPathName(), b.getFullPathName() }));
    // The first name given in an empty tree is bookmark2, so that one belongs to a and b gets
    // bookmark3.
    EXPECT_EQ (bookmarks.getPropertyName (1).toString(), "bookmark3");

    // An item ID is its base plus the bookmark's position, so this removes a, at position 0. Its
    // name bookmark2 is not handed out again: c becomes bookmark4.
    browser.handleMenuResult (BrowserMainPanel::firstDeleteBookmarkItem + 0);
    listAndWait (c, 0);
    browser.handleMenuResult (BrowserMainPanel::addBookmarkItem);
    EXPECT_EQ (bookmarks.getProperty ("bookmark3").toString(), b.getFullPathName()) << "kept after the deletion";
    EXPECT_EQ (bookmarks.getProperty ("bookmark4").toString(), c.getFullPathName());

    // IDs follow the position and not the property name: bookmark3 now stands at position 0 and
    // gets 1000 for opening and 10000 for deleting.
    EXPECT_EQ (describeMenu (browser.buildBrowserMenu()),
               juce::StringArray ({ "[My Bookmark]", "  1000 b", "  1001 c", "2 Add Bookmark", "-",
                                    "[Delete Bookmark]", "  10000 b", "  10001 c", "-", "3 Change Root" }));

    browser.handleMenuResult (BrowserMainPanel::firstBookmarkItem + 0);
    EXPECT_EQ (browser.getListedFolder(), b);
    // Only positions 0 and 1 exist, so 7 lies past the end and must change neither the listed
    // folder nor the tree.
    browser.handleMenuResult (BrowserMainPanel::firstBookmarkItem + 7);        // no such bookmark
    browser.handleMenuResult (BrowserMainPanel::firstDeleteBookmarkItem + 7);
    EXPECT_EQ (browser.getListedFolder(), b);
    EXPECT_EQ (bookmarks.getNumProperties(), 2);

    // The settings save that follows every menu choice writes the bookmarks.
    ASSERT_TRUE (testhelpers::runMessageLoopUntil ([] { return savedSetting ("bookmark").contains ("bookmark4"); }, 5000));
}

TEST_F (BrowserPanel, RightClicksOpenMenusOnlyAfterAnAudioFileWasRead)
{
    const auto folder = scratch.child ("sub");
    folder.createDirectory();
    const auto file = writeWav (scratch.child ("a.wav"), 8000, 1, 800);

    // No file has been read yet, so the menu is empty even for a folder, which offers Add Bookmark
    // further down.
    EXPECT_EQ (browser.buildRightClickMenu (folder).getNumItems(), 0);
    browser.fileClicked (file, rightClickOn (browser.getFileTree()));
    EXPECT_EQ (browser.getCurrentFile(), file.getFullPathName()) << "a right click on a new file reads it";
    ASSERT_TRUE (browser.isPreviewable());
    // The right click opened a real menu, which would otherwise stay active into the checks and
    // tests that follow.
    juce::PopupMenu::dismissAllActiveMenus();

    EXPECT_EQ (describeMenu (browser.buildRightClickMenu (folder)), juce::StringArray ({ "2 Add Bookmark" }));
    EXPECT_EQ (browser.buildRightClickMenu (file).getNumItems(), 8);
}

TEST_F (BrowserPanel, SlotMenuMarksEmptyUnitsAndLoadsIntoTheChosenOne)
{
    auto& processor = harness.processor;
    // Item IDs run from 4 to 11 for units 0 to 7, so an ID is the unit's index plus 4 and the slot
    // number shown is the index plus 1.
    EXPECT_EQ (describeMenu (browser.buildLoadMenu()).joinIntoString ("|"),
               "4 Load into slot 1 ( empty )|5 Load into slot 2 ( empty )|6 Load into slot 3 ( empty )|"
               "7 Load into slot 4 ( empty )|8 Load into slot 5 ( empty )|9 Load into slot 6 ( empty )|"
               "10 Load into slot 7 ( empty )|11 Load into slot 8 ( empty )");

    // Until the editor hands over the model tree, every unit reads as empty.
    processor.modelTree.getChildWithName ("slicertree").getChildWithName ("unit2tree").setProperty ("E_0_fname", "/x.wav", nullptr);
    browser.refreshUnitFlags();
    EXPECT_TRUE (describeMenu (browser.buildLoadMenu())[1].endsWith ("( empty )"));

    harness.editor.handleCommandMessage (4000);
    // The flags are refreshed again now that the tree is known. unit2tree has a file name, so the
    // entry at index 1 loses its empty mark.
    browser.refreshUnitFlags();
    EXPECT_EQ (describeMenu (browser.buildLoadMenu())[1], "5 Load into slot 2");

    const auto file = writeWav (scratch.child ("load.wav"), 8000, 1, 8000, 16);
    listAndWait (scratch(), 1);
    select (file);
    // Another unit is made current first, so the checks below can tell loading into the chosen
    // slot from loading into the current unit.
    processor.setParameterValue (0, 5.0f);

    // ID 6 is unit index 6 - 4 = 2, that is slot 3 and unit3tree. The load also makes that unit
    // current.
    browser.handleMenuResult (6);
    EXPECT_EQ ((int) processor.getParameterValue (0), 2);
    EXPECT_EQ (processor.modelTree.getChildWithName ("slicertree").getChildWithName ("unit3tree")
                   .getProperty ("E_0_fname").toString(), file.getFullPathName());
    EXPECT_TRUE (processor.modelTree.getChildWithName ("slicertree").getChildWithName ("unit6tree")
                     .getProperty ("E_0_fname").toString().isEmpty());
    // The file name in the tree alone would not prove a load; a block longer than silenceLength
    // shows that samples arrived too.
    EXPECT_GT (processor.unitSamples.newestBlocks()[2].getNumSamples(), (size_t) UnitSampleBank::silenceLength);
}

TEST_F (BrowserPanel, RootChooserListsAndStoresAnExistingFolderOnly)
{
    auto& settings = harness.processor;
    const auto before = settings.browserRoot;
    const auto file = writeWav (scratch.child ("a.wav"), 8000, 1, 80);

    // An empty path, an existing file that is no folder and a path that does not exist.
    for (const auto& refused : { juce::File(), file, scratch.child ("missing") })
    {
        browser.rootFolderChosen (refused);
        EXPECT_EQ (settings.browserRoot, before) << refused.getFullPathName();
        EXPECT_FALSE (browser.isTimerRunning (BrowserMainPanel::rememberFolderTimer));
    }

    const auto root = scratch.child ("my.samples");
    root.createDirectory();
    browser.rootFolderChosen (root);
    EXPECT_EQ (browser.getListedFolder(), root);
    EXPECT_EQ (settings.browserRoot, root.getFullPathName());
    EXPECT_EQ (savedSetting ("brws_root"), root.getFullPathName());

    ASSERT_TRUE (browser.isTimerRunning (BrowserMainPanel::rememberFolderTimer));
    // Run by hand instead of waiting for the timer; this is the step that puts the folder into
    // browsePath.
    browser.timerCallback (BrowserMainPanel::rememberFolderTimer);
    EXPECT_EQ (harness.processor.browsePath.toString(), root.getFullPathName());
    // The chooser shows the full folder name, while the restore test below expects my for the same
    // name, without what follows the dot.
    EXPECT_EQ (browser.getRootButton().getButtonText(), "my.samples");
}

TEST_F (BrowserPanel, RestoresTheRememberedFolderOrFallsBack)
{
    const auto folder = scratch.child ("my.samples");
    const auto file = writeWav (folder.getChildFile ("a.wav"), 8000, 1, 80);
    const auto home = juce::File (harness.processor.browserRoot);

    // A null shown stands for the root folder's own name. A remembered file leads to the folder it
    // lies in; a missing, empty or relative path leads to the root.
    struct Case { juce::String remembered; juce::File listed; const char* shown; };
    const Case cases[] = {
        { folder.getFullPathName(), folder, "my" },
        { file.getFullPathName(), folder, "my" },
        { scratch.child ("gone").getFullPathName(), home, nullptr },
        { "", home, nullptr },
        { "relative/path", home, nullptr },
    };

    for (const auto& c : cases)
    {
        // browsePath has to be set before the callback, which reads it to decide what to list.
        harness.processor.browsePath = c.remembered;
        browser.timerCallback (BrowserMainPanel::restoreFolderTimer);
        EXPECT_EQ (browser.getListedFolder(), c.listed) << c.remembered;
        EXPECT_EQ (browser.getRootButton().getButtonText(),
                   c.shown != nullptr ? juce::String (c.shown) : home.getFileNameWithoutExtension()) << c.remembered;
    }
}

TEST_F (BrowserPanel, UpListsTheParentFolder)
{
    const auto inner = scratch.child ("inner");
    inner.createDirectory();
    listAndWait (inner, 0);

    browser.getUpButton().triggerClick();
    // triggerClick only posts the click, so the parent is listed once the message loop has run.
    // The remembered path is awaited separately because it may be written later than the listing.
    ASSERT_TRUE (testhelpers::runMessageLoopUntil ([&] { return browser.getListedFolder() == scratch(); }, 5000));
    ASSERT_TRUE (testhelpers::runMessageLoopUntil ([&] { return harness.processor.browsePath.toString() == scratch().getFullPathName(); }, 5000));
}
