/*
 * Checks how the plug-in's settings are loaded from an XML file, limited to usable values and
 * saved again. The fixture removes the settings folder around each test. Its helpers work past the
 * class under test: writeValues and writeFileText prepare a file that loaded() reads into a fresh
 * object, while savedXml and savedValue look at what a save left on disk. That way a mistake made
 * alike in loading and saving can still show. Two tests also build the whole processor, to see
 * which notes reach its shared data.
 */
#include "core/PluginSettingState.h"
#include "core/TembrixAudioProcessor.h"
#include "core/XmlTestTexts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace
{
using KeyValues = std::vector<std::pair<const char*, juce::String>>;

// Keys in the order a save must write them, which one test compares entry by entry. Others use the
// array's size, 15, as the number of elements in a complete file, so a new setting has to be added
// here too.
const char* const savedKeys[] = {
    "presetLocation", "window_width", "window_height", "window_scalefactor", "resize_rightcorner",
    "brws_vol", "brws_autoply", "brws_root", "midiptrnnote", "midiptrnstpnote",
    "midistpfxnote1", "midistpfxnote2", "midistpfxnote3", "midistpfxnote4", "bookmark",
};

// Asks the class for the path rather than spelling it out, so the helpers work on the file it
// really uses.
juce::File settingsFile() { return PluginSettingState::getFileOptions().getDefaultFile(); }

juce::File homeFolder() { return juce::File::getSpecialLocation (juce::File::userHomeDirectory); }

// The tests of one process share one private HOME, so each starts and ends
// without a settings file.
class PluginSettingStateTest : public ::testing::Test
{
protected:
    // Deletes the folder rather than the file, so that copies kept of damaged files go as well and
    // a test can count what is in it. In a real home folder this would remove the user's own
    // settings.
    void SetUp() override { settingsFile().getParentDirectory().deleteRecursively(); }
    void TearDown() override { settingsFile().getParentDirectory().deleteRecursively(); }

    // Writes raw text, well formed or not. ASSERT needs a function returning void and leaves just
    // this helper, so after a failure here the calling test still goes on.
    static void writeFileText (const juce::String& text)
    {
        ASSERT_TRUE (settingsFile().getParentDirectory().createDirectory());
        ASSERT_TRUE (settingsFile().replaceWithText (text));
    }

    // Writes the layout of JUCE's PropertiesFile with just the given keys, and the absent ones
    // load as defaults. A bookmark goes into the val attribute as escaped text here, whereas a
    // save nests it as an element.
    static void writeValues (const KeyValues& values)
    {
        juce::XmlElement root ("PROPERTIES");
        for (const auto& [name, value] : values)
        {
            auto* element = root.createNewChildElement ("VALUE");
            element->setAttribute ("name", name);
            element->setAttribute ("val", value);
        }
        writeFileText (root.toString());
    }

    // Makes a new object for each call, so nothing left in memory by an earlier load or save can
    // hide what the file holds.
    static std::unique_ptr<PluginSettingState> loaded()
    {
        auto settings = std::make_unique<PluginSettingState>();
        settings->loadSettings();
        return settings;
    }

    // The file's bytes, as text so that a failure shows them.
    static std::string bytesOf (const juce::File& file)
    {
        juce::MemoryBlock data;
        file.loadFileAsData (data);
        const auto* bytes = static_cast<const char*> (data.getData());
        // The iterator-pair constructor keeps zero bytes, at which a plain C string would end. A
        // missing or empty file gives an empty string.
        return { bytes, bytes + data.getSize() };
    }

    // Null when the file is missing, can't be parsed or has another root tag.
    static std::unique_ptr<juce::XmlElement> savedXml() { return juce::parseXMLIfTagMatches (settingsFile(), "PROPERTIES"); }

    static juce::String savedValue (const char* name)
    {
        if (auto xml = savedXml())
            for (auto* element : xml->getChildWithTagNameIterator ("VALUE"))
                if (element->getStringAttribute ("name") == name)
                    return element->getStringAttribute ("val");
        // Stands for a missing file as well as a missing key, and can't be confused with a value
        // stored as empty text.
        return "<missing>";
    }
};
} // namespace

TEST_F (PluginSettingStateTest, GivesTheDefaultsWithoutAFile)
{
    const auto settings = loaded();

    const auto documents = juce::File::getSpecialLocation (juce::File::userDocumentsDirectory);
    EXPECT_EQ (settings->presetLocation.toString(), documents.getChildFile ("Corvane/Tembrix").getFullPathName());
    EXPECT_EQ (settings->browserRoot, homeFolder().getFullPathName());
    EXPECT_FLOAT_EQ (settings->browserVolume.load(), 0.8f);
    EXPECT_TRUE (settings->browserAutoPlay);
    EXPECT_TRUE (settings->bookmarkTree.hasType ("Bookmark"));
    EXPECT_EQ (settings->bookmarkTree.getNumProperties(), 0);
    EXPECT_EQ (settings->getWindowSize(), juce::Point<int> (1280, 980));
    EXPECT_FLOAT_EQ (settings->windowScale, 0.6f);
    EXPECT_TRUE (settings->resizeFromRightCorner);
    EXPECT_EQ (settings->midiPatternNote, 36);
    // 35 is the note just below the 32-note pattern window that starts at 36, so the defaults
    // already keep the stop note out of it.
    EXPECT_EQ (settings->midiPatternStopNote, 35);
    EXPECT_EQ (settings->midiStepFxNotes, (std::array<int, 4> { 72, 73, 74, 75 }));

    EXPECT_FALSE (settingsFile().exists()) << "loading must not create the file";
}

TEST_F (PluginSettingStateTest, LivesWhereTheFrameworkPutsTheMakersFolder)
{
   #if JUCE_LINUX
    EXPECT_EQ (settingsFile(), homeFolder().getChildFile ("Corvane").getChildFile ("Tembrix.ini"));
   #elif JUCE_WINDOWS
    const auto appData = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory);
    EXPECT_EQ (settingsFile(), appData.getChildFile ("Corvane").getChildFile ("Tembrix.ini"));
   #endif
    // These two checks also hold on platforms without a branch above, where the location of the
    // parent folder itself isn't compared.
    EXPECT_EQ (settingsFile().getFileName(), "Tembrix.ini");
    EXPECT_EQ (settingsFile().getParentDirectory().getFileName(), "Corvane");
}

TEST_F (PluginSettingStateTest, EveryKeyRoundTripsThroughTheFile)
{
    {
        // Every value set here differs from its default, so a key that is not written or not read
        // back shows up as the default below. The block ends before the load, which leaves the
        // file as the sole link between the two objects.
        PluginSettingState written;
        written.presetLocation = "/music/presets";
        written.browserVolume = 0.35f;
        written.browserAutoPlay = false;
        written.bookmarkTree.setProperty ("drums", "/samples/drums", nullptr);
        written.bookmarkTree.setProperty ("vox", "/samples/vocal takes", nullptr);
        written.browserRoot = "/samples";
        // Keeps the proportions of the default size, 1600 * 980 / 1280 = 1225. A height that
        // doesn't fit the width would be replaced on loading and the comparison would fail.
        written.setWindowSize (1600, 1225);
        written.windowScale = 1.25f;
        written.resizeFromRightCorner = false;
        written.midiPatternNote = 48;
        // Lies just below the window of 48 to 79. A stop note inside the window would be moved on
        // loading.
        written.midiPatternStopNote = 47;
        // -1 marks an unassigned note and must come back as such, not as the default 74 of the
        // third place.
        written.midiStepFxNotes = { 60, 61, -1, 63 };
        written.saveSettings();
    }

    const auto read = loaded();
    EXPECT_EQ (read->presetLocation.toString(), "/music/presets");
    EXPECT_FLOAT_EQ (read->browserVolume.load(), 0.35f);
    EXPECT_FALSE (read->browserAutoPlay);
    EXPECT_EQ (read->bookmarkTree.getNumProperties(), 2);
    EXPECT_EQ (read->bookmarkTree["drums"].toString(), "/samples/drums");
    EXPECT_EQ (read->bookmarkTree["vox"].toString(), "/samples/vocal takes");
    EXPECT_EQ (read->browserRoot, "/samples");
    EXPECT_EQ (read->getWindowSize(), juce::Point<int> (1600, 1225));
    EXPECT_FLOAT_EQ (read->windowScale, 1.25f);
    EXPECT_FALSE (read->resizeFromRightCorner);
    EXPECT_EQ (read->midiPatternNote, 48);
    EXPECT_EQ (read->midiPatternStopNote, 47);
    EXPECT_EQ (read->midiStepFxNotes, (std::array<int, 4> { 60, 61, -1, 63 }));
}

TEST_F (PluginSettingStateTest, WritesTheKeysInOrderAsFrameworkXml)
{
    PluginSettingState settings;
    settings.bookmarkTree.setProperty ("loops", "/samples/loops", nullptr);
    settings.saveSettings();

    const auto xml = savedXml();
    ASSERT_NE (xml, nullptr);

    std::vector<juce::String> names;
    for (auto* element : xml->getChildWithTagNameIterator ("VALUE"))
        names.push_back (element->getStringAttribute ("name"));
    // Comparing whole vectors checks order and number together, so an extra, missing or doubled
    // key fails.
    EXPECT_EQ (names, std::vector<juce::String> (std::begin (savedKeys), std::end (savedKeys)));

    // A value that is XML itself is stored as a child element.
    auto* bookmark = xml->getChildByAttribute ("name", "bookmark");
    ASSERT_NE (bookmark, nullptr);
    auto* tree = bookmark->getChildByName ("Bookmark");
    ASSERT_NE (tree, nullptr);
    EXPECT_EQ (tree->getStringAttribute ("loops"), "/samples/loops");
}

TEST_F (PluginSettingStateTest, LimitsTheScaleToWhatTheEditorCanShow)
{
    struct Case { const char* stored; float expected; };
    // Finite values outside 0.25 to 4 move to the nearer end, so 12 becomes 4 and -3 becomes 0.25.
    // An infinite one has no sensible nearer end and is treated as unusable.
    const Case cases[] = {
        { "12", 4.0f }, { "0.1", 0.25f }, { "2.5", 2.5f }, { "4", 4.0f }, { "-3", 0.25f },
        { "3e12345678901", 0.6f },    // infinite: the default (the framework's reader overflows on the exponent)
        { "3e-12345678901", 0.25f },  // zero
    };

    for (auto c : cases)
    {
        writeValues ({ { "window_scalefactor", c.stored } });
        EXPECT_FLOAT_EQ (loaded()->windowScale, c.expected) << "stored " << c.stored;
    }
}

TEST_F (PluginSettingStateTest, LimitsTheBrowserVolume)
{
    struct Case { const char* stored; float expected; };
    // Values beyond either end are clamped to 0 to 1 rather than replaced by the default 0.8.
    const Case cases[] = { { "3", 1.0f }, { "-1", 0.0f }, { "0.5", 0.5f } };

    for (auto c : cases)
    {
        writeValues ({ { "brws_vol", c.stored } });
        EXPECT_FLOAT_EQ (loaded()->browserVolume.load(), c.expected) << "stored " << c.stored;
    }
}

// The window is the 32 notes from the pattern note on, so 36 covers 36 to 67. A stop note inside
// it moves to the note below the window, or to pattern + 32 when the pattern note is 0. Limiting
// to 0 to 127 comes first: "-4" and "-9" both become 0, the stop note is then inside 0 to 31, and
// it ends at 32. With 100 the window runs past the MIDI range, so 127 counts as inside and becomes
// 99.
TEST_F (PluginSettingStateTest, KeepsTheStopNoteOutOfThePatternWindow)
{
    struct Case { const char* pattern; const char* stop; int expectedPattern, expectedStop; };
    const Case cases[] = {
        { "40", "50", 40, 39 },     // inside: just below the window
        { "0", "10", 0, 32 },       // no room below: just above
        { "36", "35", 36, 35 },
        { "36", "67", 36, 35 },     // last note of the window
        { "36", "68", 36, 68 },     // first note past it
        { "100", "127", 100, 99 },
        { "200", "5", 127, 5 },     // notes beyond MIDI are limited first
        { "-4", "-9", 0, 32 },
        { "-2147483648", "1e300", 0, 127 },   // read as numbers first: no integer overflow
    };

    for (auto c : cases)
    {
        writeValues ({ { "midiptrnnote", c.pattern }, { "midiptrnstpnote", c.stop } });
        const auto settings = loaded();
        EXPECT_EQ (settings->midiPatternNote, c.expectedPattern) << c.pattern << "/" << c.stop;
        EXPECT_EQ (settings->midiPatternStopNote, c.expectedStop) << c.pattern << "/" << c.stop;
    }
}

// Unlike the pattern and stop notes, which are moved to the nearest MIDI note, a step note outside
// 0 to 127 becomes -1: 200 gives -1, not 127. Note 0 is in range and stays.
TEST_F (PluginSettingStateTest, StepFxNotesOutsideMidiAreUnassigned)
{
    writeValues ({ { "midistpfxnote1", "200" }, { "midistpfxnote2", "-1" },
                   { "midistpfxnote3", "0" }, { "midistpfxnote4", "-20" } });

    EXPECT_EQ (loaded()->midiStepFxNotes, (std::array<int, 4> { -1, -1, 0, -1 }));

    writeValues ({ { "midistpfxnote1", "-2147483648" }, { "midistpfxnote2", "99999999999" },
                   { "midistpfxnote3", "nan" }, { "midistpfxnote4", "127" } });

    // Text that isn't a number counts as no value, so the third note gets its own default, 74. The
    // two huge numbers before it are numbers, merely out of range, and become unassigned.
    EXPECT_EQ (loaded()->midiStepFxNotes, (std::array<int, 4> { -1, -1, 74, 127 }));
}

TEST_F (PluginSettingStateTest, AStoredHeightAloneNeverChangesTheSize)
{
    writeValues ({ { "window_width", "1280" }, { "window_height", "500" } });
    // 500 doesn't belong to a width of 1280, so the height comes out as 980 again.
    EXPECT_EQ (loaded()->getWindowSize(), juce::Point<int> (1280, 980));

    writeValues ({ { "window_width", "1000" }, { "window_height", "766" } });
    // The matching height is rounded to whole pixels: 1000 * 980 / 1280 = 765.6, which gives 766.
    EXPECT_EQ (loaded()->getWindowSize(), juce::Point<int> (1000, 766));
}

TEST_F (PluginSettingStateTest, AnEmptySizeReadsAsTheDefault)
{
    PluginSettingState settings;

    settings.setWindowSize (0, 0);
    EXPECT_EQ (settings.getWindowSize(), juce::Point<int> (1280, 980));

    // One unusable side discards the pair: the width of 900 isn't kept with a default height.
    settings.setWindowSize (900, -5);
    EXPECT_EQ (settings.getWindowSize(), juce::Point<int> (1280, 980));
}

TEST_F (PluginSettingStateTest, ADamagedFileGivesTheDefaultsIsKeptAsItWasAndIsRewrittenWhole)
{
    // One after another, as the starts of a user who keeps damaging the file:
    // every copy stays. An empty file holds nothing to keep.
    struct Case { const char* text; const char* keptAs; };
    const Case cases[] = {
        { "", nullptr },
        { "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PROPERTIES>\n  <VALUE name=\"midiptrnnote\" val=\"40\"/>\n  <VALUE na",
          "Tembrix.ini.damaged" },
        { "this is not a settings file \x01\x02\x03", "Tembrix.ini.damaged-2" },
        { "<OTHER><VALUE name=\"midiptrnnote\" val=\"40\"/></OTHER>", "Tembrix.ini.damaged-3" },
    };
    std::vector<std::pair<juce::File, std::string>> keptCopies;

    // The folder isn't emptied between passes, so the copies pile up and the numbered names can be
    // checked.
    for (const auto& c : cases)
    {
        writeFileText (c.text);
        // Read back from disk before the load, because the text writer may change line endings and
        // the load or save may move the file away.
        const auto before = bytesOf (settingsFile());

        auto settings = loaded();
        EXPECT_EQ (settings->midiPatternNote, 36) << c.text;
        EXPECT_FLOAT_EQ (settings->windowScale, 0.6f) << c.text;
        if (c.keptAs != nullptr)
            keptCopies.emplace_back (settingsFile().getSiblingFile (c.keptAs), before);

        settings->saveSettings();
        const auto xml = savedXml();
        ASSERT_NE (xml, nullptr) << c.text;
        // All the keys are written although the values are just the defaults, so the user is left
        // with a complete file again.
        EXPECT_EQ (xml->getNumChildElements(), (int) std::size (savedKeys)) << c.text;
        // Two of the damaged texts contain a readable 40. Getting 36 shows that nothing is
        // salvaged from them.
        EXPECT_EQ (savedValue ("midiptrnnote"), "36") << c.text;

        // The settings file plus one copy for each damaged text so far, which also rules out
        // temporary files left behind.
        EXPECT_EQ (settingsFile().getParentDirectory().getNumberOfChildFiles (juce::File::findFilesAndDirectories),
                   1 + (int) keptCopies.size()) << c.text;
        // Earlier copies are compared again on each pass, so one that a later copy overwrites is
        // noticed.
        for (const auto& [kept, bytes] : keptCopies)
            EXPECT_EQ (bytesOf (kept), bytes) << kept.getFileName();
    }
}

// The framework's reader loops for ever on a file like this: the plug-in
// must still be made, with its defaults, and the file be kept as it was.
TEST_F (PluginSettingStateTest, AFileTheReaderWouldLoopOnGivesTheDefaultsAndIsKeptAsItWas)
{
    // The entry before the processing instruction is intact, so a result of 40 would mean that
    // part of the file had been used.
    const juce::String looping ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n\n<PROPERTIES>\n"
                                "  <VALUE name=\"midiptrnnote\" val=\"40\"/>\n<?x?>b\n</PROPERTIES>\n");
    writeFileText (looping);
    const auto before = bytesOf (settingsFile());
    const auto kept = settingsFile().getSiblingFile ("Tembrix.ini.damaged");

    {
        TembrixAudioProcessor processor;
        // The first half of the pair is the pattern note, here the default.
        EXPECT_EQ (processor.masterData->midiPatternWindow.load().first, 36);
    }

    auto settings = loaded();
    EXPECT_EQ (settings->midiPatternNote, 36);

    settings->saveSettings();
    EXPECT_EQ (savedValue ("midiptrnnote"), "36");

    EXPECT_EQ (bytesOf (kept), before);
    // The file was met twice, by the processor and by loaded(), yet there is one copy beside the
    // settings file.
    EXPECT_EQ (settingsFile().getParentDirectory().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 2);

    // A harmless instruction, followed by an element, still reads.
    writeFileText (looping.replace ("<?x?>b", "<?x?><VALUE name=\"midiptrnstpnote\" val=\"50\"/>"));
    // 40 instead of the default 36 shows that the file was really read and not put aside because
    // of its instruction.
    EXPECT_EQ (loaded()->midiPatternNote, 40);
}

TEST_F (PluginSettingStateTest, ASaveReplacesTheFileInsteadOfWritingIntoIt)
{
    PluginSettingState settings;
    settings.midiPatternNote = 48;
    settings.saveSettings();

    // A second name for the saved file: an in-place write would show through
    // it, a replacement leaves it with the old, complete contents.
    const auto previous = settingsFile().getSiblingFile ("previous.ini");
    // A hard link needs both names on one file system, which holds here because they share a
    // folder. If it can't be made, this overload throws and the test fails.
    std::filesystem::create_hard_link (settingsFile().getFullPathName().toStdString(),
                                       previous.getFullPathName().toStdString());

    // The note has to change, since a save with unchanged values writes nothing and the link would
    // then prove nothing.
    settings.midiPatternNote = 60;
    settings.saveSettings();

    EXPECT_EQ (savedValue ("midiptrnnote"), "60");
    const auto old = juce::parseXMLIfTagMatches (previous, "PROPERTIES");
    ASSERT_NE (old, nullptr);
    // The linked file must still be a complete one with the note of the first save, not cut short
    // or mixed with the second.
    EXPECT_EQ (old->getNumChildElements(), (int) std::size (savedKeys));
    EXPECT_EQ (old->getChildByAttribute ("name", "midiptrnnote")->getStringAttribute ("val"), "48");
}

TEST_F (PluginSettingStateTest, WritesOnlyWhenAValueChanged)
{
    PluginSettingState settings;
    settings.saveSettings();
    ASSERT_TRUE (settingsFile().deleteFile());

    settings.saveSettings();
    // The file stays away although it was deleted, so a save compares with the values it last
    // wrote and not with what is on disk.
    EXPECT_FALSE (settingsFile().exists());

    settings.browserAutoPlay = false;
    settings.saveSettings();
    // Flags are stored as 0 and 1.
    EXPECT_EQ (savedValue ("brws_autoply"), "0");
}

TEST_F (PluginSettingStateTest, UnusableBookmarkTextLeavesTheTreeEmpty)
{
    // Malformed XML, text without markup, another root tag and two shapes that are hard on an XML
    // reader. Most of them carry a readable attribute, which must not reach the tree: a bookmark
    // text is taken whole or not at all.
    const juce::String stored[] = { "<Bookmark a=\"/x\" b/>", "<", "just text", "<Other a=\"/x\"/>", "<Bookmark a=\"/x\"><?x?>b</Bookmark>",
                                    "<Bookmark a=\"/x\">" + xmltexts::brokenReferenceNesting (2000) + "</Bookmark>" };

    for (const auto& text : stored)
    {
        writeValues ({ { "bookmark", text } });
        const auto settings = loaded();
        // The messages are cut to 60 characters because the nested text can be very long.
        EXPECT_TRUE (settings->bookmarkTree.hasType ("Bookmark")) << text.substring (0, 60);
        EXPECT_EQ (settings->bookmarkTree.getNumProperties(), 0) << text.substring (0, 60);
    }
}

TEST_F (PluginSettingStateTest, LoadedBookmarksReachTheTreeThatIsAlreadyShared)
{
    writeValues ({ { "bookmark", "<Bookmark one=\"/a\" two=\"/b\"/>" } });

    PluginSettingState settings;
    // Copying a ValueTree shares its node. The copy is taken before the load on purpose: if
    // loading assigned a new tree to the member instead of filling the existing one, this view
    // would stay empty.
    const auto browserView = settings.bookmarkTree;
    settings.loadSettings();

    EXPECT_EQ (browserView["one"].toString(), "/a");
    EXPECT_EQ (browserView["two"].toString(), "/b");
}

TEST_F (PluginSettingStateTest, ANewScaleIsLimitedAndSaved)
{
    PluginSettingState settings;

    settings.setScaleFactor (12.0f);
    EXPECT_FLOAT_EQ (settings.windowScale, 4.0f);
    // No saveSettings call comes before this, so setScaleFactor has to save by itself. 4 survives
    // the way through text exactly, while 0.8 below needs the tolerant comparison.
    EXPECT_EQ (savedValue ("window_scalefactor").getFloatValue(), 4.0f);

    settings.setScaleFactor (0.8f);
    EXPECT_FLOAT_EQ (settings.windowScale, 0.8f);
    EXPECT_FLOAT_EQ (savedValue ("window_scalefactor").getFloatValue(), 0.8f);
}

TEST_F (PluginSettingStateTest, TheChosenFolderBecomesThePresetLocation)
{
    PluginSettingState settings;
    settings.presetLocation = "/before";

    // An empty File is what a JUCE file chooser gives when it is cancelled. It must change nothing
    // and must not cause a save either.
    settings.presetLocationChosen (juce::File());
    EXPECT_EQ (settings.presetLocation.toString(), "/before");
    EXPECT_FALSE (settingsFile().exists());

    const auto chosen = homeFolder().getChildFile ("My Presets");
    settings.presetLocationChosen (chosen);
    EXPECT_EQ (settings.presetLocation.toString(), chosen.getFullPathName());
    // Choosing a folder also saves it, without a separate call.
    EXPECT_EQ (savedValue ("presetLocation"), chosen.getFullPathName());
}

TEST_F (PluginSettingStateTest, TheProcessorTakesItsTriggerNotesFromTheFile)
{
    writeValues ({ { "midiptrnnote", "40" }, { "midiptrnstpnote", "50" }, { "midistpfxnote3", "90" } });

    TembrixAudioProcessor processor;
    EXPECT_EQ (processor.masterData->midiPatternWindow.load().first, 40);
    // The stored 50 lies inside the window of 40 to 71 and becomes 39, so the processor gets the
    // corrected note and not the raw one from the file.
    EXPECT_EQ (processor.masterData->midiStopNote.load(), 39);
    // The keys count from 1 and the array from 0, so the third key ends up at index 2.
    EXPECT_EQ (processor.masterData->stepFxNotes[2].load(), 90);
}

// Folders are the user's text; the bookmarks are XML inside a value, which
// the framework's writer stores as an element of the file.
TEST_F (PluginSettingStateTest, PathsWithAwkwardCharactersRoundTripThroughTheFile)
{
    for (const auto& [what, text] : xmltexts::awkwardTexts())
    {
        // The same text goes into two plain values and a bookmark property. The last is escaped as
        // an attribute of XML that is itself a stored value, so it takes a different way through
        // the writer.
        const auto path = "/samples/" + text;
        {
            PluginSettingState written;
            written.presetLocation = path + "/presets";
            written.browserRoot = path;
            written.bookmarkTree.setProperty ("bm1", path + "/drums", nullptr);
            written.saveSettings();
        }

        const auto read = loaded();
        EXPECT_EQ (read->presetLocation.toString(), path + "/presets") << what;
        EXPECT_EQ (read->browserRoot, path) << what;
        EXPECT_EQ (read->bookmarkTree["bm1"].toString(), path + "/drums") << what;
        // Starts the next text without a file, so its save can't build on what this one left
        // behind.
        ASSERT_TRUE (settingsFile().deleteFile()) << what;
    }
}
