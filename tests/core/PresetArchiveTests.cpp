/*
 * Runs preset saving, overwriting and opening against a live processor and real files on disk. The
 * archives the save writes here are ZIPs that hold the state as XML text, named after the archive,
 * followed by numbered unit entries when samples are asked for. The fixture gives a test its own
 * folder tree; a test stages units and processor fields, calls PresetArchive, then compares folder
 * listings, entry names, entry bytes and processor fields. Save, overwrite and open share the
 * processor's current preset file, last folder, preset name and sample source, so one call's
 * outcome steers the next. Results come back as a status, which lets a save that needs an answer
 * be driven in two calls without a dialog.
 */
#include "core/PresetArchive.h"
#include "core/TembrixAudioProcessor.h"

#include "TestHelpers.h"
#include "core/AudioFileTestHelpers.h"
#include "core/XmlTestTexts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#if JUCE_LINUX
 #include <sys/stat.h>
#endif

namespace
{
using namespace testhelpers;
using Status = PresetResult::Status;

// Names come back in the archive's own order, unsorted, so a comparison also pins the state entry
// first and the units after it.
juce::StringArray entryNames (const juce::File& archive)
{
    juce::ZipFile zip (archive);
    juce::StringArray names;
    for (int i = 0; i < zip.getNumEntries(); ++i)
        names.add (zip.getEntry (i)->filename);
    return names;
}

// An entry that is absent gives an empty block rather than a failure. A test that compares the
// result with known content therefore also notices a missing entry.
juce::MemoryBlock entryData (const juce::File& archive, const juce::String& name)
{
    juce::ZipFile zip (archive);
    juce::MemoryBlock data;
    const int index = zip.getIndexOfFileName (name);
    if (index >= 0)
        if (std::unique_ptr<juce::InputStream> stream (zip.createStreamForEntry (index)); stream != nullptr)
            stream->readIntoMemoryBlock (data);
    return data;
}

// Every file in the folder, hidden ones included, by name.
juce::StringArray filesIn (const juce::File& folder)
{
    juce::StringArray names;
    // The search stays on one level but lists subfolders too, so a leftover folder would show up
    // in a comparison as well as a leftover file.
    for (const auto& file : folder.findChildFiles (juce::File::findFilesAndDirectories, false, "*"))
        names.add (file.getFileName());
    // The order in which a folder is listed depends on the file system. Sorting, with case taken
    // into account, lets the tests compare against a fixed list.
    names.sort (false);
    return names;
}

// Googletest builds a new fixture for each test, so a test starts with its own processor and a
// folder tree nobody else uses.
struct PresetArchiveTest : ::testing::Test
{
    void SetUp() override
    {
        // The random part keeps test processes that run at the same time out of each other's
        // folders. The system's temporary folder is looked up before the variable that can
        // redirect it is changed below.
        folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                     .getChildFile ("tembrix-presets-" + juce::Uuid().toString());
        ASSERT_TRUE (folder.createDirectory().wasOk());

        // The save's temporary WAVs land here, where the tests can see them.
        temporaryFolder = folder.getChildFile ("tmp");
        ASSERT_TRUE (temporaryFolder.createDirectory().wasOk());
        // The old value has to be read before the next line replaces it; TearDown puts it back.
        previousTmpDir = juce::SystemStats::getEnvironmentVariable (testhelpers::temporaryFolderVariable(), {});
        testhelpers::setEnvironmentVariable (testhelpers::temporaryFolderVariable(), temporaryFolder.getFullPathName());

        presets = folder.getChildFile ("presets");
        ASSERT_TRUE (presets.createDirectory().wasOk());

        // 44100 is also the rate at which loadUnit writes its files and the rate expectWavOfUnit
        // demands of a written entry.
        processor.prepareToPlay (44100.0, 256);
        processor.firstRestorePending = false;
    }

    // The environment belongs to the whole process, so the variable is put back here. Otherwise
    // the next test would inherit a temporary folder that the deletion below has removed.
    void TearDown() override
    {
        testhelpers::setEnvironmentVariable (testhelpers::temporaryFolderVariable(), previousTmpDir);

        folder.deleteRecursively();
    }

    // Units count from 0 here but from 1 in the tree's names: unit 0 is found under "unit1tree".
    // Nodes that do not exist yet are created, without an undo step, so the result can be written
    // to at once.
    juce::ValueTree unitTree (int unit)
    {
        return processor.modelTree.getOrCreateChildWithName ("slicertree", nullptr)
            .getOrCreateChildWithName ("unit" + juce::String (unit + 1) + "tree", nullptr);
    }

    // Changes the stored path only and calls no loader. That lets a test give a unit a path that
    // does not match the audio it holds. An empty path stands for a unit without a file name.
    void setUnitFile (int unit, const juce::String& path) { unitTree (unit).setProperty ("E_0_fname", path, nullptr); }

    // Blanks the stored names of units 0 to 7 and makes no call to the sample bank, so audio
    // loaded earlier is not asked to go.
    void clearUnitFiles()
    {
        for (int unit = 0; unit < 8; ++unit)
            setUnitFile (unit, {});
    }

    // Loads a sine of `length` samples into a unit from its own file.
    juce::File loadUnit (int unit, const juce::String& name, int length, double hz = 440.0)
    {
        // The file goes into the test's folder, not into the presets folder, so it stays out of
        // the listings that check what a save left behind. The caller gets it back to compare its
        // bytes or delete it.
        auto file = folder.getChildFile (name);
        EXPECT_TRUE (writeAudio (file, Format::wav16, 44100.0, sineBuffer (2, length, 44100.0, hz)));
        EXPECT_EQ (processor.unitSamples.loadSlicerSample (file.getFullPathName(), unit, false),
                   UnitSampleBank::LoadResult::loaded);
        // The save looks for a unit's own file through this path, so audio and path are set
        // together. Tests that want them to disagree call setUnitFile afterwards or delete the
        // file.
        setUnitFile (unit, file.getFullPathName());
        return file;
    }

    // Counts samples per channel in the newest block, so it follows the last load and not a length
    // remembered by the test.
    int unitLength (int unit) const { return (int) processor.unitSamples.newestBlocks()[(size_t) unit].getNumSamples(); }

    // A valid state of this processor as preset text.
    juce::String stateText (const juce::String& name)
    {
        auto xml = processor.createPresetXml (name, false, {});
        xml->setAttribute ("presetName", name);
        return xml->toString();
    }

    // The unit's audio as a 24-bit WAV entry holds it: checks format and content.
    void expectWavOfUnit (const juce::MemoryBlock& data, int unit, const char* what)
    {
        // The stream reads the block in place without a copy, so `data` must outlive the reader.
        // The reader owns the stream. A failed ASSERT in this helper leaves only the helper; the
        // calling test goes on.
        std::unique_ptr<juce::AudioFormatReader> reader (
            juce::WavAudioFormat().createReaderFor (new juce::MemoryInputStream (data, false), true));
        ASSERT_NE (reader, nullptr) << what;
        EXPECT_EQ (reader->bitsPerSample, 24u) << what;
        EXPECT_EQ (reader->numChannels, 2u) << what;
        EXPECT_EQ (reader->sampleRate, 44100.0) << what;
        // Stops here on a wrong length: the comparison below walks both buffers with the same
        // indices and needs them to be equally long.
        ASSERT_EQ (reader->lengthInSamples, unitLength (unit)) << what;

        juce::AudioBuffer<float> read (2, unitLength (unit));
        reader->read (&read, 0, read.getNumSamples(), 0, true, true);
        const auto& block = processor.unitSamples.newestBlocks()[(size_t) unit];
        // Keeps the largest difference over both channels, so wrong audio gives one failure and
        // not thousands. One step of 24-bit audio is 2^-23, about 1.2e-7, which makes the limit of
        // 1.0e-6 roughly eight steps.
        float worst = 0.0f;
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < read.getNumSamples(); ++i)
                worst = juce::jmax (worst, std::abs (read.getSample (c, i) - block.getSample (c, i)));
        EXPECT_LT (worst, 1.0e-6f) << what;
    }

    TembrixAudioProcessor processor;
    // Built from the processor, so it must stay declared after it: members are constructed in the
    // order they are declared and destroyed in reverse.
    PresetArchive archive { processor };
    juce::File folder, temporaryFolder, presets;
    juce::String previousTmpDir;
};
} // namespace

//==============================================================================
// The save chooser opens inside an existing folder only: given a missing one
// it would open the folder above, and the save would land outside.
TEST_F (PresetArchiveTest, TheSaveChooserStartsInAFolderThatExists)
{
    // Three nested folders, none of which exists, so the case that expects this folder needs the
    // whole chain made and not just the last level.
    const auto missingLocation = folder.getChildFile ("Documents/Corvane/Tembrix");

    // An empty File in `expected` means that no start folder is offered.
    struct Case { const char* what; juce::String last, location; juce::File expected; };
    const Case cases[] = {
        { "the last preset folder", presets.getFullPathName(), missingLocation.getFullPathName(), presets },
        { "no last folder: the preset location, made", {}, missingLocation.getFullPathName(), missingLocation },
        { "a last folder since removed: the preset location", folder.getChildFile ("gone").getFullPathName(),
          presets.getFullPathName(), presets },
        { "a relative location: none", {}, "relative/folder", juce::File() },
        { "a location that is a file: none", {}, folder.getChildFile ("file").getFullPathName(), juce::File() },
    };

    // Turns the path of the last case into a real file. The table above holds only path strings,
    // so the file may be created after it.
    ASSERT_TRUE (folder.getChildFile ("file").replaceWithText ("not a folder"));

    for (const auto& c : cases)
    {
        // Going up twice from the location reaches "Documents", and deleting that removes the
        // whole chain. Without it a folder made for one case would already exist for the next, and
        // the check that it gets made would prove nothing.
        missingLocation.getParentDirectory().getParentDirectory().deleteRecursively();
        processor.lastPresetFolder = c.last;
        processor.presetLocation = c.location;
        EXPECT_EQ (archive.saveAsStartFolder(), c.expected) << c.what;
        // Comparing paths is not enough, as a path can match without being there. A folder that is
        // offered has to exist on disk by the time the call returns.
        EXPECT_TRUE (c.expected == juce::File() || c.expected.isDirectory()) << c.what;
    }
}

//==============================================================================
TEST_F (PresetArchiveTest, SaveAsWithSamplesLeavesOneArchiveLaidOutByUnit)
{
    // Units 0, 2 and 4 are filled and 1 and 3 left out, so the entries must be unit1, unit3 and
    // unit5. A save that numbered its entries one after another would give unit1, unit2 and unit3.
    const auto own1 = loadUnit (0, "kick.wav", 3000);
    loadUnit (2, "snare.wav", 2000, 660.0);
    loadUnit (4, "gone.wav", 1500, 880.0);
    folder.getChildFile ("gone.wav").deleteFile();

    // The chosen name has no extension; the save adds ".zip" and reports the full file in its
    // result.
    const auto result = archive.saveChosenPreset (presets.getChildFile ("Drums"), true);
    ASSERT_EQ (result.status, Status::saved) << result.text;

    const auto drums = presets.getChildFile ("Drums.zip");
    EXPECT_EQ (result.file, drums);
    EXPECT_EQ (filesIn (presets), juce::StringArray ({ "Drums.zip" }));
    EXPECT_EQ (filesIn (temporaryFolder), juce::StringArray()) << "temporary WAVs are removed";
    EXPECT_EQ (entryNames (drums), juce::StringArray ({ "Drums.tmbx2", "unit1", "unit3", "unit5" }));

    // The state: the framework's header, CR LF line ends, our root tag with
    // the preset's name and its sample choice.
    const auto text = entryData (drums, "Drums.tmbx2").toString();
    // Checked on the raw text, since the XML parser would accept other line ends and hide a change
    // in them.
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n")) << text.substring (0, 60);
    const auto xml = juce::parseXML (text);
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "TEMBRIX");
    EXPECT_EQ (xml->getStringAttribute ("presetName"), "Drums");
    const auto* tree = xml->getChildByName ("mastertree");
    ASSERT_NE (tree, nullptr);
    EXPECT_EQ (tree->getIntAttribute ("V_a"), 1);
    // The state holds the path of the archive it is stored in, so the final file name has to be
    // settled before the state text is made.
    EXPECT_EQ (tree->getStringAttribute ("V_b"), drums.getFullPathName());

    // Units with their own file carry its bytes; a unit whose file is gone
    // carries its audio as written from memory.
    EXPECT_EQ (entryData (drums, "unit1"), contentsOf (own1));
    EXPECT_EQ (entryData (drums, "unit3"), contentsOf (folder.getChildFile ("snare.wav")));
    expectWavOfUnit (entryData (drums, "unit5"), 4, "unit5");

    // A successful save makes the new archive the current preset. A later overwrite() relies on
    // this, as it is given no file.
    EXPECT_EQ (processor.currentPresetFile, drums.getFullPathName());
    EXPECT_EQ (processor.lastPresetFolder, presets.getFullPathName());
    EXPECT_EQ (processor.getPresetName(), "Drums");
}

// Cleaning applies to the last part of the path. The folder "Beats.zip, #1" contains an extension
// and odd characters and has to come through unchanged.
TEST_F (PresetArchiveTest, SaveAsCleansOnlyTheFileName)
{
    auto oddFolder = presets.getChildFile ("Beats.zip, #1");
    ASSERT_TRUE (oddFolder.createDirectory().wasOk());

    // Known extensions are taken off the end until none is left, then ".zip" is added:
    // "Twice.zip.zip" becomes "Twice" and then "Twice.zip". The match is case-sensitive, so
    // "Shout.ZIP" keeps its ending as part of the name and becomes "Shout.ZIP.zip". A dot that
    // starts no known extension stays, as in "My.Kit", and "?" and "*" are dropped.
    struct Case { juce::File chosen; juce::File archive; const char* name; };
    const Case cases[] = {
        { oddFolder.getChildFile ("Kit"), oddFolder.getChildFile ("Kit.zip"), "Kit" },
        { presets.getChildFile ("Loop.zip"), presets.getChildFile ("Loop.zip"), "Loop" },
        { presets.getChildFile ("Twice.zip.zip"), presets.getChildFile ("Twice.zip"), "Twice" },
        { presets.getChildFile ("State.tmbx2"), presets.getChildFile ("State.zip"), "State" },
        { presets.getChildFile ("Shout.ZIP"), presets.getChildFile ("Shout.ZIP.zip"), "Shout.ZIP" },
        { presets.getChildFile ("My.Kit"), presets.getChildFile ("My.Kit.zip"), "My.Kit" },
        { presets.getChildFile ("Why?*"), presets.getChildFile ("Why.zip"), "Why" },
    };

    for (const auto& c : cases)
    {
        const auto result = archive.saveChosenPreset (c.chosen, false);
        ASSERT_EQ (result.status, Status::saved) << c.chosen.getFullPathName();
        EXPECT_EQ (result.file, c.archive) << c.chosen.getFullPathName();
        // Saved without samples, so the state is the sole entry. It takes the cleaned name, not
        // the name as it was chosen.
        EXPECT_EQ (entryNames (c.archive), juce::StringArray (juce::String (c.name) + ".tmbx2")) << c.chosen.getFullPathName();
        EXPECT_EQ (processor.getPresetName(), c.name);
    }

    // Nothing chosen: nothing happens.
    EXPECT_EQ (archive.saveChosenPreset (juce::File(), true).status, Status::cancelled);
    // Once the extension is gone no name is left, so this fails instead of writing a nameless
    // archive. It differs from choosing nothing, which counts as a cancel.
    EXPECT_EQ (archive.saveChosenPreset (presets.getChildFile (".zip"), true).status, Status::failed);
}

// The question depends on whether the chosen path already is the final archive path. If the save
// had to change the name, the chooser never asked about the file that would really be replaced.
TEST_F (PresetArchiveTest, AnArchiveTheChooserDidNotNameIsReplacedOnlyAfterAsking)
{
    const auto kit = presets.getChildFile ("Kit.zip");
    // Plain text and not a ZIP, so a later look at the content shows at once whether the file was
    // replaced.
    kit.replaceWithText ("old");

    // The chooser named the archive itself and has asked already.
    EXPECT_EQ (archive.saveChosenPreset (kit, false).status, Status::saved);
    EXPECT_EQ (entryNames (kit), juce::StringArray ("Kit.tmbx2"));

    kit.replaceWithText ("old");
    // "Kit" turns into "Kit.zip", a file the chooser did not see. The save stops before writing
    // and hands back the file and the question.
    const auto asked = archive.saveChosenPreset (presets.getChildFile ("Kit"), false);
    EXPECT_EQ (asked.status, Status::confirmOverwrite);
    EXPECT_EQ (asked.file, kit);
    EXPECT_EQ (asked.text, "\"Kit.zip\"  already exists.");
    EXPECT_EQ (kit.loadFileAsString(), "old");
    EXPECT_TRUE (archive.hasPendingSave());

    // Takes no arguments: the target and the sample choice were kept from the call that asked.
    // Once it has run, no save is pending any more.
    EXPECT_EQ (archive.confirmPendingSave().status, Status::saved);
    EXPECT_EQ (entryNames (kit), juce::StringArray ("Kit.tmbx2"));
    EXPECT_FALSE (archive.hasPendingSave());

    // A state file of that name beside it is left alone and not asked about.
    auto stateFile = presets.getChildFile ("Solo.tmbx2");
    stateFile.replaceWithText ("keep");
    // "Solo.tmbx2" leads to "Solo.zip", which does not exist yet, so there is nothing to ask about
    // even though the chosen file itself exists.
    EXPECT_EQ (archive.saveChosenPreset (stateFile, false).status, Status::saved);
    EXPECT_EQ (stateFile.loadFileAsString(), "keep");
    EXPECT_TRUE (presets.getChildFile ("Solo.zip").existsAsFile());
}

//==============================================================================
TEST_F (PresetArchiveTest, OverwriteReplacesOnlyTheCurrentArchive)
{
    loadUnit (0, "kick.wav", 3000);
    ASSERT_EQ (archive.saveChosenPreset (presets.getChildFile ("Kit"), true).status, Status::saved);

    // A sibling with the state's extension is not ours to touch.
    auto sibling = presets.getChildFile ("Kit.tmbx2");
    sibling.replaceWithText ("someone else's file");
    const auto other = presets.getChildFile ("Other.zip");
    other.replaceWithText ("another preset");

    // Loaded between the two saves, so the unit2 entry can only come from the overwrite. Without
    // it an overwrite that did nothing would look the same.
    loadUnit (1, "hat.wav", 1000);
    const auto result = archive.overwrite();
    ASSERT_EQ (result.status, Status::saved) << result.text;

    const auto kit = presets.getChildFile ("Kit.zip");
    EXPECT_EQ (filesIn (presets), juce::StringArray ({ "Kit.tmbx2", "Kit.zip", "Other.zip" }));
    EXPECT_EQ (sibling.loadFileAsString(), "someone else's file");
    EXPECT_EQ (other.loadFileAsString(), "another preset");

    // The sample choice of the last save holds; the current file stays.
    EXPECT_EQ (entryNames (kit), juce::StringArray ({ "Kit.tmbx2", "unit1", "unit2" }));
    EXPECT_EQ (processor.currentPresetFile, kit.getFullPathName());
    EXPECT_EQ (processor.getPresetName(), "Kit");
}

// The file is a ZIP inside and opens, but its name does not end in ".zip". Overwrite goes by the
// name and asks for a new file.
TEST_F (PresetArchiveTest, OverwriteAfterOpeningANonZipAsksForANewFile)
{
    const auto state = presets.getChildFile ("Old.tmbx2");
    writeArchive (state, { { "Old.tmbx2", textBlock (stateText ("Old")) } });
    const auto before = contentsOf (state);

    ASSERT_EQ (archive.open (state).status, Status::opened);
    // Set after opening, because opening replaces the live state. The result has to carry this
    // choice on to the chooser.
    processor.modelTree.setProperty ("V_a", 1, nullptr);

    const auto result = archive.overwrite();
    EXPECT_EQ (result.status, Status::chooseFile);
    EXPECT_TRUE (result.withSamples) << "the state's own sample choice";
    // Besides leaving the opened file alone, the call must not have created an "Old.zip" beside
    // it.
    EXPECT_EQ (filesIn (presets), juce::StringArray ({ "Old.tmbx2" }));
    EXPECT_EQ (contentsOf (state), before);

    // No current preset at all: the same.
    processor.setCurrentPresetFile ({});
    EXPECT_EQ (archive.overwrite().status, Status::chooseFile);
}

// Covers a failure after part of the new archive is written. The old file, the folder and the
// processor's settings must look as if no save had been tried.
TEST_F (PresetArchiveTest, ASaveThatFailsMidwayKeepsTheOldArchive)
{
    loadUnit (0, "one.wav", 3000);
    loadUnit (1, "two.wav", 4000, 660.0);
    ASSERT_EQ (archive.saveChosenPreset (presets.getChildFile ("Kit"), true).status, Status::saved);
    const auto kit = presets.getChildFile ("Kit.zip");

    // The second unit's entry claims more bytes than it holds: reading it
    // ends early, after the state and the first unit are written.
    juce::MemoryBlock bytes = contentsOf (kit);
    auto* data = static_cast<char*> (bytes.getData());
    bool patched = false;
    // Looks for the unit's record in the ZIP's central directory. The record starts with the
    // signature 0x02014b50, has the uncompressed size at offset 24 and the name at offset 46.
    // Signature to name takes 46 + 5 = 51 bytes, hence the bound, which keeps reads inside the
    // block.
    for (size_t i = 0; i + 51 < bytes.getSize(); ++i)
        if (juce::ByteOrder::littleEndianInt (data + i) == 0x02014b50 && juce::String (data + i + 46, 5) == "unit2")
        {
            const auto size = juce::ByteOrder::littleEndianInt (data + i + 24);
            // Sizes in a ZIP are little-endian, so the new value is brought into that order before
            // its bytes are copied. memcpy is used because the record can start at an odd address.
            const auto bigger = juce::ByteOrder::swapIfBigEndian ((juce::uint32) (size + 1000));
            memcpy (data + i + 24, &bigger, 4);
            patched = true;
        }
    // Without this the test could run on an undamaged archive if the layout ever changed, and
    // would then say nothing about failures.
    ASSERT_TRUE (patched);
    ASSERT_TRUE (kit.replaceWithData (bytes.getData(), bytes.getSize()));

    // The units now come from the archive: their own files are gone.
    folder.getChildFile ("one.wav").deleteFile();
    folder.getChildFile ("two.wav").deleteFile();
    // Sets by hand the two fields that opening an archive with units would set, so the save looks
    // for the missing files' audio in the damaged archive.
    processor.unitSamples.stateHasSamples = true;
    processor.unitSamples.sampleArchivePath.set (kit.getFullPathName());
    processor.setPresetName ("Kit");
    // A marker. A successful save writes the archive's own path here, so finding the marker
    // afterwards shows that the failed save left no such trace.
    processor.modelTree.setProperty ("V_b", "somewhere", nullptr);

    const auto result = archive.overwrite();
    EXPECT_EQ (result.status, Status::failed);
    EXPECT_EQ (result.text, PresetArchive::cantSaveText);
    EXPECT_EQ (contentsOf (kit), bytes) << "the old archive, byte for byte";
    EXPECT_EQ (filesIn (presets), juce::StringArray ({ "Kit.zip" })) << "no temporary file is left";
    EXPECT_EQ (filesIn (temporaryFolder), juce::StringArray());
    EXPECT_EQ (processor.modelTree.getProperty ("V_b").toString(), "somewhere");

    // A save as into another file fails alike and changes no setting.
    const auto other = archive.saveChosenPreset (presets.getChildFile ("New"), true);
    EXPECT_EQ (other.status, Status::failed);
    EXPECT_EQ (filesIn (presets), juce::StringArray ({ "Kit.zip" }));
    EXPECT_EQ (processor.currentPresetFile, kit.getFullPathName());
    EXPECT_EQ (processor.getPresetName(), "Kit");
}

//==============================================================================
// Which audio a unit entry carries, for each thing a unit's file name can be.
TEST_F (PresetArchiveTest, UnitEntriesComeFromTheOwnFileTheSourceArchiveOrTheUnitsAudio)
{
    // The unit's audio and its file sound alike but differ as bytes: the file is 16-bit, while
    // audio written from memory becomes a 24-bit WAV. That is how the checks tell the two sources
    // apart.
    const auto own = loadUnit (0, "own.wav", 2400);

    // The WAV exists on disk only long enough to have its bytes read. It differs from own.wav in
    // length and pitch, so an entry copied from the source archive cannot be mistaken for the
    // unit's own audio.
    juce::MemoryBlock entryAudio;
    {
        auto file = folder.getChildFile ("entry.wav");
        writeAudio (file, Format::wav16, 44100.0, sineBuffer (2, 1800, 44100.0, 220.0));
        entryAudio = contentsOf (file);
        file.deleteFile();
    }
    const auto source = writeArchive (folder.getChildFile ("source.zip"),
                                      { { "Source.tmbx2", textBlock ("<TEMBRIX/>") }, { "unit1", entryAudio } });

    auto text = folder.getChildFile ("notes.txt");
    text.replaceWithText ("not audio");
    auto tooLong = folder.getChildFile ("long.wav");
    // The very low sample rate keeps the file small: 30100 samples at 100 per second already last
    // 301 seconds.
    writeAudio (tooLong, Format::wav16, 100.0, sineBuffer (2, 30100, 100.0, 1.0));   // 301 s
    auto link = folder.getChildFile ("link.wav");
#if JUCE_WINDOWS
    // Windows lets only privileged users make symbolic links; without one the
    // link case is left out.
    const bool haveLink = own.createSymbolicLink (link, true);
#else
    ASSERT_TRUE (own.createSymbolicLink (link, true));
    const bool haveLink = true;
#endif
    // A folder with an audio file's extension, so a check of the name alone would let it through.
    auto subFolder = folder.getChildFile ("folder.wav");
    subFolder.createDirectory();

    enum class From { ownFile, sourceEntry, unitAudio, nothing };
    struct Case { const char* what; juce::String path; bool sourceHasSamples; From from; };
    std::vector<Case> cases = {
        { "own audio file", own.getFullPathName(), true, From::ownFile },
        { "missing file, archive entry", folder.getChildFile ("missing.wav").getFullPathName(), true, From::sourceEntry },
        { "missing file, no archive samples", folder.getChildFile ("missing.wav").getFullPathName(), false, From::unitAudio },
        { "not audio", text.getFullPathName(), false, From::unitAudio },
        { "longer than a unit takes", tooLong.getFullPathName(), false, From::unitAudio },
        { "a folder", subFolder.getFullPathName(), false, From::unitAudio },
        { "relative path", "own.wav", false, From::unitAudio },
        { "no file name", {}, true, From::nothing },
    };
    if (haveLink)
        cases.push_back ({ "link to an audio file", link.getFullPathName(), false, From::ownFile });
#if JUCE_LINUX
    // Reading either would never end or never return.
    auto fifo = folder.getChildFile ("pipe.wav");
    ASSERT_EQ (mkfifo (fifo.getFullPathName().toRawUTF8(), 0600), 0);
    cases.push_back ({ "a pipe", fifo.getFullPathName(), false, From::unitAudio });
    cases.push_back ({ "a device", "/dev/zero", false, From::unitAudio });
#endif

    const auto previousDirectory = juce::File::getCurrentWorkingDirectory();
    // With this as the working directory "own.wav" would resolve to a real audio file. The
    // relative path case can then pass only if the save refuses relative paths, not because the
    // file was not found.
    folder.setAsCurrentWorkingDirectory();

    for (const auto& c : cases)
    {
        // Clears the units that earlier cases or loads may have named, so unit1 is the one unit
        // entry a case can produce.
        clearUnitFiles();
        setUnitFile (0, c.path);
        processor.unitSamples.stateHasSamples = c.sourceHasSamples;
        processor.unitSamples.sampleArchivePath.set (source.getFullPathName());

        const auto saved = presets.getChildFile ("Case.zip");
        // The chosen path already ends in ".zip", so replacing the previous case's archive raises
        // no question.
        ASSERT_EQ (archive.saveChosenPreset (saved, true).status, Status::saved) << c.what;

        const auto data = entryData (saved, "unit1");
        switch (c.from)
        {
            case From::ownFile:     EXPECT_EQ (data, contentsOf (own)) << c.what; break;
            case From::sourceEntry: EXPECT_EQ (data, entryAudio) << c.what; break;
            case From::unitAudio:   expectWavOfUnit (data, 0, c.what); break;
            // The unit still holds audio and the source archive has a unit1 entry, yet nothing is
            // written: without a file name a unit counts as empty.
            case From::nothing:     EXPECT_EQ (entryNames (saved), juce::StringArray ("Case.tmbx2")) << c.what; break;
        }
    }

    // TearDown deletes the folder, and the process must not be left with a removed working
    // directory.
    previousDirectory.setAsCurrentWorkingDirectory();
}

//==============================================================================
TEST_F (PresetArchiveTest, OpeningChecksTheWholeStateBeforeAnythingChanges)
{
    // Marker values that no case below would produce. Any field that open() touches before it has
    // accepted the state will differ from them.
    processor.setCurrentPresetFile ("/before.zip");
    processor.setLastPresetFolder ("/before");
    processor.setPresetName ("Before");
    processor.unitSamples.stateHasSamples = true;
    processor.unitSamples.sampleArchivePath.set ("/before.zip");

    auto oldState = juce::parseXML (stateText ("Old"));
    oldState->setAttribute ("pluginVersion", 0.938);
    auto foreign = juce::parseXML (stateText ("Foreign"));
    foreign->setTagName ("OTHERPLUGIN");

    juce::String huge = stateText ("Huge");
    // The padding sits in a comment and the text stays well-formed, so its size is the reason to
    // refuse it.
    huge = huge.replace ("<mastertree", "<!--" + juce::String::repeatedString ("x", PresetArchive::maxStateBytes) + "--><mastertree");

    juce::MemoryBlock brokenUtf8 = textBlock ("<?xml version=\"1.0\"?><TEMBRIX pluginVersion=\"1.12\" a=\"");
    // These are the first two bytes of a three-byte UTF-8 sequence, so the text ends in the middle
    // of a character.
    brokenUtf8.append ("\xe2\x82", 2);

    writeArchive (presets.getChildFile ("Whole.zip"), { { "Whole.tmbx2", textBlock (stateText ("Whole")) } });
    juce::MemoryBlock truncated = contentsOf (presets.getChildFile ("Whole.zip"));
    // A ZIP is read from the directory at its end. Half of the file still starts like an archive
    // but has lost that end.
    truncated.setSize (truncated.getSize() / 2);

    // Three messages are told apart: a foreign root tag, a version that is too old, and one shared
    // text for whatever cannot be read as a state.
    struct Case { const char* what; juce::String name; std::vector<ArchiveEntry> entries; const juce::String& text; };
    const Case cases[] = {
        { "foreign root tag", "Foreign.zip", { { "Foreign.tmbx2", textBlock (foreign->toString()) } }, PresetArchive::notAPresetText },
        { "older version", "Old.zip", { { "Old.tmbx2", textBlock (oldState->toString()) } }, PresetArchive::tooOldText },
        { "oversized state", "Huge.zip", { { "Huge.tmbx2", textBlock (huge) } }, PresetArchive::cantOpenText },
        { "not XML", "Text.zip", { { "Text.tmbx2", textBlock ("hello") } }, PresetArchive::cantOpenText },
        { "broken UTF-8", "Broken.zip", { { "Broken.tmbx2", brokenUtf8 } }, PresetArchive::cantOpenText },
        { "an instruction the reader loops on", "Looping.zip", { { "Looping.tmbx2", textBlock (stateText ("Looping").replace ("<mastertree", "<?x?>b<mastertree")) } }, PresetArchive::cantOpenText },
        { "broken references that nest deep", "Deep.zip", { { "Deep.tmbx2", textBlock (xmltexts::stateTextHolding (xmltexts::brokenReferenceNesting (100000))) } }, PresetArchive::cantOpenText },
        { "no entries", "Empty.zip", {}, PresetArchive::cantOpenText },
    };

    // Shared by the loops and the last check below. Besides the markers it makes sure that no
    // restore was begun, since that would show in the last two flags.
    const auto expectNothingChanged = [&] (const char* what)
    {
        EXPECT_EQ (processor.currentPresetFile, "/before.zip") << what;
        EXPECT_EQ (processor.lastPresetFolder, "/before") << what;
        EXPECT_EQ (processor.getPresetName(), "Before") << what;
        EXPECT_TRUE (processor.unitSamples.stateHasSamples) << what;
        EXPECT_EQ (processor.unitSamples.sampleArchivePath.get(), "/before.zip") << what;
        EXPECT_FALSE (processor.restorePhase) << what;
        EXPECT_FALSE (processor.unitSamples.waitingForSamples) << what;
    };

    // Both flags are cleared first, so finding one set later can only be the work of open().
    processor.restorePhase = false;
    processor.unitSamples.waitingForSamples = false;

    for (const auto& c : cases)
    {
        const auto file = writeArchive (presets.getChildFile (c.name), c.entries);
        const auto result = archive.open (file);
        EXPECT_EQ (result.status, Status::failed) << c.what;
        EXPECT_EQ (result.text, c.text) << c.what;
        expectNothingChanged (c.what);
    }

    auto cut = presets.getChildFile ("Cut.zip");
    cut.replaceWithData (truncated.getData(), truncated.getSize());
    auto plain = presets.getChildFile ("Plain.zip");
    plain.replaceWithText ("not a zip");

    // The last item is the presets folder itself: a path that exists but is no file has to fail
    // like a missing one.
    for (const auto& file : { cut, plain, presets.getChildFile ("Missing.zip"), presets })
    {
        EXPECT_EQ (archive.open (file).status, Status::failed) << file.getFileName();
        expectNothingChanged (file.getFileName().toRawUTF8());
    }

    // The state a user gets by unzipping a preset is not one: a preset is the
    // archive, whatever its extension.
    const auto stateEntry = entryData (presets.getChildFile ("Whole.zip"), "Whole.tmbx2");
    // An empty block would make the file below empty, and its refusal would then say nothing about
    // a valid state outside an archive.
    ASSERT_GT (stateEntry.getSize(), (size_t) 0);
    const auto unzipped = presets.getChildFile ("Whole.tmbx2");
    unzipped.replaceWithData (stateEntry.getData(), stateEntry.getSize());

    const auto result = archive.open (unzipped);
    EXPECT_EQ (result.status, Status::failed);
    EXPECT_EQ (result.text, PresetArchive::cantOpenText);
    expectNothingChanged ("an unzipped state");
}

// Whether the state has samples is decided by the presence of unit entries. The bytes "audio" are
// no sound file, yet the open succeeds, so the entries' content is not judged at this point.
TEST_F (PresetArchiveTest, OpeningSetsTheSampleSourceFromTheEntries)
{
    struct Case { const char* name; bool withUnits; };
    for (const auto c : { Case { "Plain", false }, Case { "WithUnits", true } })
    {
        std::vector<ArchiveEntry> entries { { juce::String (c.name) + ".tmbx2", textBlock (stateText ("Inside")) } };
        if (c.withUnits)
            entries.push_back ({ "unit1", textBlock ("audio") });

        const auto file = writeArchive (presets.getChildFile (juce::String (c.name) + ".zip"), entries);
        // Starts as the opposite of what is expected, so the check passes only if open() writes
        // the flag in both cases.
        processor.unitSamples.stateHasSamples = ! c.withUnits;
        processor.unitSamples.sampleArchivePath.set ("/earlier.zip");

        const auto result = archive.open (file);
        ASSERT_EQ (result.status, Status::opened) << c.name;
        EXPECT_EQ (processor.unitSamples.stateHasSamples.load(), c.withUnits) << c.name;
        // Without unit entries the flag alone is cleared and the earlier archive path stays. The
        // path therefore means something only while stateHasSamples is true.
        EXPECT_EQ (processor.unitSamples.sampleArchivePath.get(), c.withUnits ? file.getFullPathName() : "/earlier.zip") << c.name;
        EXPECT_EQ (processor.currentPresetFile, file.getFullPathName()) << c.name;
        EXPECT_EQ (processor.lastPresetFolder, presets.getFullPathName()) << c.name;
        EXPECT_EQ (processor.getPresetName(), c.name) << "the file's name, not the one inside";
    }
}

// A preset saved with samples and moved since: its state names the old place,
// and the opened archive takes that place in the live state.
TEST_F (PresetArchiveTest, AMovedPresetWithSamplesPointsTheStateAtItself)
{
    auto xml = juce::parseXML (stateText ("Moved"));
    auto* tree = xml->getChildByName ("mastertree");
    ASSERT_NE (tree, nullptr);
    tree->setAttribute ("V_a", 1);
    tree->setAttribute ("V_b", folder.getChildFile ("was/here.zip").getFullPathName());

    // Makes a third archive the current preset. The path found in the state afterwards must be the
    // moved file's, neither the stored old place nor the preset that was open before.
    processor.setCurrentPresetFile (writeArchive (folder.getChildFile ("Earlier.zip"), { { "x", textBlock ("x") } }).getFullPathName());
    const auto moved = writeArchive (presets.getChildFile ("Moved.zip"),
                                     { { "Moved.tmbx2", textBlock (xml->toString()) }, { "unit1", textBlock ("audio") } });

    ASSERT_EQ (archive.open (moved).status, Status::opened);
    EXPECT_EQ (processor.modelTree.getProperty ("V_b").toString(), moved.getFullPathName());
    EXPECT_EQ (processor.unitSamples.sampleArchivePath.get(), moved.getFullPathName());
}

// The framework's number reader sums an exponent's digits in an int: a
// preset's numbers reach the restore as the values they denote.
TEST_F (PresetArchiveTest, APresetsNumbersAreMadeReadableBeforeTheRestoreReadsThem)
{
    auto xml = juce::parseXML (stateText ("Exponents"));
    // 12345678901 is larger than 2147483647, the most a 32-bit int holds, so summing these digits
    // would overflow. As numbers the two values lie beyond what a double can hold, one towards
    // infinity and the other towards zero.
    xml->setAttribute ("W_l", "3e12345678901");
    xml->getChildByName ("mastertree")->setAttribute ("V_a", "5e-12345678901");

    const auto file = writeArchive (presets.getChildFile ("Exponents.zip"), { { "Exponents.tmbx2", textBlock (xml->toString()) } });
    ASSERT_EQ (archive.open (file).status, Status::opened);

    EXPECT_EQ (processor.masterData->stepMode.currentSlot(), 0);   // infinite: the fallback
    EXPECT_EQ (processor.modelTree.getProperty ("V_a").toString(), "0");
}

// Parameters, the model tree with every pattern stored, and the units' audio
// come back from the archive alone.
TEST_F (PresetArchiveTest, PresetsRoundTripThroughTheArchive)
{
    // Copying pattern 0 into patterns 1 to 31 gets all 32 stored, which makes the state large
    // enough for the size check further down to mean something.
    processor.patterns->clearStepPattern (0);
    for (int p = 1; p < 32; ++p)
        processor.patterns->copyStepPattern (0, p);

    loadUnit (0, "kick.wav", 3000);
    loadUnit (5, "pad.wav", 7000, 330.0);
    const int parameter = 5;
    // The end of the range is used to get away from the default. The value is read back after
    // setting, so the later exact comparison allows for any rounding the parameter does.
    processor.setParameterValue (parameter, processor.paramTable.getRange (parameter).end);
    const float saved = processor.getParameterValue (parameter);
    unitTree (0).setProperty ("zoomf", 3.5, nullptr);

    // A copy of the right channel, taken now because loading "other.wav" and the reload below
    // replace the unit's audio.
    std::vector<float> audio0 (processor.unitSamples.newestBlocks()[0].getChannelPointer (1),
                               processor.unitSamples.newestBlocks()[0].getChannelPointer (1) + 3000);

    ASSERT_EQ (archive.saveChosenPreset (presets.getChildFile ("Full"), true).status, Status::saved);
    const auto full = presets.getChildFile ("Full.zip");
    EXPECT_LT (entryData (full, "Full.tmbx2").getSize(), (size_t) PresetArchive::maxStateBytes / 2)
        << "the largest state leaves the size limit plenty of room";

    // Change everything, and take the units' own files away.
    folder.getChildFile ("kick.wav").deleteFile();
    folder.getChildFile ("pad.wav").deleteFile();
    processor.setParameterValue (parameter, processor.paramTable.getDefault (parameter));
    unitTree (0).setProperty ("zoomf", 1.0, nullptr);
    // Puts 100 samples of other audio into unit 0, so the 3000 expected later cannot be left over
    // from the first load.
    loadUnit (0, "other.wav", 100);

    ASSERT_EQ (archive.open (full).status, Status::opened);
    // Opening brings back the state and points it at the archive; this call then loads the units'
    // audio. The lengths and samples below are checked only after it.
    processor.unitSamples.reloadUnitSamples();

    EXPECT_EQ (processor.getParameterValue (parameter), saved);
    EXPECT_EQ ((double) unitTree (0).getProperty ("zoomf"), 3.5);
    EXPECT_EQ (unitLength (0), 3000);
    EXPECT_EQ (unitLength (5), 7000);
    const auto& unit0 = processor.unitSamples.newestBlocks()[0];
    // The limit of 1.0e-4 is about three steps of 16-bit audio, at 1/32768 or roughly 3.1e-5 each.
    // The length check above matters here, as the loop reads 3000 samples.
    for (int i = 0; i < 3000; ++i)
        ASSERT_NEAR (unit0.getSample (1, i), audio0[(size_t) i], 1.0e-4f) << "sample " << i;
}

// What the save writes the open reads back, whatever a name or path holds.
TEST_F (PresetArchiveTest, AwkwardCharactersInPathsSurviveTheArchive)
{
    for (const auto& [what, text] : xmltexts::awkwardTexts())
    {
        clearUnitFiles();
        setUnitFile (3, "/samples/" + text + "/snare.wav");
        // Saved without samples, because only the path text is tested. The files it names need not
        // exist.
        ASSERT_EQ (archive.saveChosenPreset (presets.getChildFile ("Awkward"), false).status, Status::saved) << what;

        // Replaces the path in the live state, so the value read after opening must come from the
        // archive.
        setUnitFile (3, "/elsewhere.wav");
        ASSERT_EQ (archive.open (presets.getChildFile ("Awkward.zip")).status, Status::opened) << what;
        EXPECT_EQ (processor.storedUnitFile (3), "/samples/" + text + "/snare.wav") << what;
        // The save is given "Awkward" without an extension, so an archive left from the previous
        // round would make the next save ask before replacing it and not report `saved`.
        ASSERT_TRUE (presets.getChildFile ("Awkward.zip").deleteFile()) << what;
    }
}

// Needs no fixture: the check is a static function that works on the text of the path, so the
// files named here do not have to exist.
TEST (PresetFileNames, DroppedPresetsAreKnownByTheirExtension)
{
    // Only the end of the last path part counts, and case matters: "/p/kit.zip/loop.wav" and
    // "/p/Drums.zip.wav" both end in ".wav" and are refused, as is ".TMBX2". A match says nothing
    // about the content, which open() checks for itself.
    struct Case { const char* path; bool preset; };
    const Case cases[] = {
        { "/p/Drums.zip", true }, { "/p/Drums.tmbx2", true }, { "/p/Drums.TMBX2", false },
        { "/p/Drums.wav", false }, { "/p/kit.zip/loop.wav", false }, { "/p/Drums.zip.wav", false },
    };

    for (auto c : cases)
        EXPECT_EQ (PresetArchive::isPresetFileName (c.path), c.preset) << c.path;
}
