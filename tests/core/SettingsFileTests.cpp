#include "core/SettingsFile.h"
#include "core/TembrixAudioProcessor.h"

#include "TestHelpers.h"
#include "core/XmlTestTexts.h"

#include <juce_audio_utils/juce_audio_utils.h>
#include <juce_audio_plugin_client/Standalone/juce_StandaloneFilterWindow.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace
{
// The Standalone's settings, whose audio settings the framework parses itself,
// under a name of the tests' own: on Windows no variable moves the folder
// they live in.
juce::PropertiesFile::Options standaloneOptions()
{
    juce::PropertiesFile::Options options;
    options.applicationName = "SettingsFileTest";
    options.filenameSuffix = ".settings";
    options.folderName = "~/.config";
    return options;
}

// The file's bytes, as text so that a failure shows them.
std::string bytesOf (const juce::File& file)
{
    juce::MemoryBlock data;
    file.loadFileAsData (data);
    const auto* bytes = static_cast<const char*> (data.getData());
    return { bytes, bytes + data.getSize() };
}

// The names of `file` and of what lies beside it under names that start with
// its own.
juce::StringArray namesBeside (const juce::File& file)
{
    juce::StringArray names;
    for (const auto& entry : file.getParentDirectory().findChildFiles (juce::File::findFilesAndDirectories, false,
                                                                       file.getFileName() + "*"))
        names.add (entry.getFileName());
    names.sort (false);
    return names;
}

using Values = std::map<juce::String, juce::String>;

// The values a settings file holds as the framework wrote them; nothing when
// it is missing or does not parse whole.
Values savedValues (const juce::File& file)
{
    Values values;
    if (const auto xml = juce::parseXMLIfTagMatches (file, "PROPERTIES"))
        for (auto* element : xml->getChildWithTagNameIterator ("VALUE"))
            values[element->getStringAttribute ("name")] = element->getFirstChildElement() != nullptr
                ? element->getFirstChildElement()->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader())
                : element->getStringAttribute ("val");
    return values;
}

void removeWithItsCopies (const juce::File& file)
{
    for (const auto& name : namesBeside (file))
        file.getSiblingFile (name).deleteRecursively();
}

class SettingsFileTest : public ::testing::Test
{
protected:
    void SetUp() override { removeWithItsCopies (file); }
    void TearDown() override { removeWithItsCopies (file); }

    std::string contents() const { return bytesOf (file); }

    const juce::File file = standaloneOptions().getDefaultFile();
};

const char* const loopingText = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PROPERTIES>\n"
                                "  <VALUE name=\"shouldMuteInput\" val=\"0\"/>\n  <?x?>b\n</PROPERTIES>\n";

// Settings files a user might have damaged, each with values that differ from
// the defaults of both programs.
struct Damage { const char* what; std::string text; };
const Damage damages[] = {
    { "an instruction followed by text",
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n\n<PROPERTIES><?x?>b\n  <VALUE name=\"midiptrnnote\" val=\"40\"/>\n"
      "  <VALUE name=\"shouldMuteInput\" val=\"0\"/>\n</PROPERTIES>\n" },
    { "cut short",
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n\n<PROPERTIES>\n  <VALUE name=\"midiptrnnote\" val=\"40\"/>\n"
      "  <VALUE name=\"shouldMuteInput\" val=\"0\"/>\n  <VALUE name=\"filterSt" },
    // Elements that nest 100,000 deep to the framework's reader, one level
    // deep to the eye: enough to overflow any thread's stack.
    { "elements nesting deep through broken references",
      ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PROPERTIES>\n" + xmltexts::brokenReferenceNesting (100000)
       + "\n  <VALUE name=\"midiptrnnote\" val=\"40\"/>\n  <VALUE name=\"shouldMuteInput\" val=\"0\"/>\n</PROPERTIES>\n").toStdString() },
};

// The plug-in as a host opens it: the processor reads the settings, and its
// editor saves them (its size) about half a second after it opens. Gives the
// values the file must hold afterwards.
Values openThePlugInAndItsEditor()
{
    const auto file = PluginSettingState::getFileOptions().getDefaultFile();
    TembrixAudioProcessor processor;
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditorIfNeeded());
    EXPECT_NE (editor, nullptr);

    EXPECT_TRUE (testhelpers::runMessageLoopUntil ([&] { return savedValues (file).count ("window_width") > 0; }, 10000))
        << "the editor saves the settings on its own";
    editor.reset();

    return { { "window_width", juce::String (processor.windowWidth) }, { "midiptrnnote", "36" } };
}

// The framework's Standalone holder on the settings, started and shut down as
// the Standalone application does: its processor's state and then the
// holder's audio settings are written into the settings, which are saved as
// the application ends. The holder is asked for a sound device that does not
// exist, so that none of the machine's is opened: what it keeps does not
// depend on the device. Making its processor as the Standalone does marks
// this process as a Standalone, which every later test would see: the mark is
// put back.
Values startAndQuitTheStandalone()
{
    const auto wrapperBefore = juce::PluginHostType::jucePlugInClientCurrentWrapperType;
    auto settings = SettingsFile::open (standaloneOptions());

    juce::AudioDeviceManager::AudioDeviceSetup noDevice;
    noDevice.outputDeviceName = noDevice.inputDeviceName = "No device of this machine";
    auto holder = std::make_unique<juce::StandalonePluginHolder> (settings.get(), false, juce::String(), &noDevice);

    holder->savePluginState();
    const auto beat = settings->getValue ("filterState");
    EXPECT_TRUE (beat.isNotEmpty());
    holder.reset();
    settings->saveIfNeeded();
    settings.reset();

    juce::PluginHostType::jucePlugInClientCurrentWrapperType = wrapperBefore;
    return { { "filterState", beat }, { "shouldMuteInput", "1" } };
}

struct SavingProgram
{
    const char* what;
    juce::File file;
    std::function<Values()> run;
};

// The plug-in reads its settings as its processor is made, so every test here
// starts and ends without them.
class DamagedSettingsTest : public SettingsFileTest
{
protected:
    void SetUp() override
    {
        SettingsFileTest::SetUp();
        pluginFolder.deleteRecursively();
    }

    void TearDown() override
    {
        pluginFolder.deleteRecursively();
        SettingsFileTest::TearDown();
    }

    const juce::File pluginFolder = PluginSettingState::getFileOptions().getDefaultFile().getParentDirectory();
    const SavingProgram programs[2] = {
        { "the plug-in", PluginSettingState::getFileOptions().getDefaultFile(), openThePlugInAndItsEditor },
        { "the Standalone", file, startAndQuitTheStandalone },
    };
};
} // namespace

TEST_F (SettingsFileTest, AFileTheReaderWouldLoopOnIsKeptAsItIsInEveryEncodingAndOpensEmpty)
{
    struct Case { const char* what; bool utf16; bool utf8Mark; };
    const Case cases[] = { { "UTF-8", false, false }, { "UTF-8 with its mark", false, true }, { "UTF-16", true, false } };
    const auto kept = file.getSiblingFile (file.getFileName() + ".damaged");

    for (const auto& c : cases)
    {
        removeWithItsCopies (file);
        ASSERT_TRUE (file.getParentDirectory().createDirectory());
        juce::MemoryOutputStream text;
        if (c.utf8Mark)
            text.write ("\xef\xbb\xbf", 3);
        ASSERT_TRUE (file.replaceWithText (loopingText, c.utf16, c.utf16) || ! c.utf16);
        if (! c.utf16)
        {
            text << loopingText;
            ASSERT_TRUE (file.replaceWithData (text.getData(), text.getDataSize()));
        }
        const auto before = contents();

        EXPECT_FALSE (SettingsFile::isSafeToRead (file)) << c.what;
        const auto properties = SettingsFile::open (standaloneOptions());
        EXPECT_EQ (properties->getAllProperties().size(), 0) << c.what;
        EXPECT_EQ (properties->getFile(), file) << c.what;
        EXPECT_EQ (bytesOf (kept), before) << c.what;

        properties->setValue ("shouldMuteInput", true);
        ASSERT_TRUE (properties->saveIfNeeded()) << c.what;
        EXPECT_TRUE (SettingsFile::isSafeToRead (file)) << c.what;
        EXPECT_TRUE (SettingsFile::open (standaloneOptions())->getBoolValue ("shouldMuteInput")) << c.what;
        EXPECT_EQ (bytesOf (kept), before) << c.what;
        EXPECT_EQ (namesBeside (file), juce::StringArray (file.getFileName(), kept.getFileName())) << c.what;
    }
}

TEST_F (SettingsFileTest, AValueThatReadsAsXmlTheReaderWouldLoopOnIsLeftOutAndTheRestKept)
{
    // Written as text: the framework's own writer would loop on the value.
    juce::XmlElement root ("PROPERTIES");
    const std::pair<const char*, const char*> values[] = {
        { "audioSetup", "<DEVICESETUP deviceType=\"ALSA\"><?x?>b</DEVICESETUP>" },
        { "lastStateFile", "/songs/<?x?>b" },
        { "shouldMuteInput", "0" },
    };
    for (const auto& [name, value] : values)
    {
        auto* element = root.createNewChildElement ("VALUE");
        element->setAttribute ("name", name);
        element->setAttribute ("val", value);
    }
    ASSERT_TRUE (file.getParentDirectory().createDirectory());
    ASSERT_TRUE (file.replaceWithText (root.toString()));
    const auto before = contents();

    ASSERT_TRUE (SettingsFile::isSafeToRead (file));
    const auto properties = SettingsFile::open (standaloneOptions());
    EXPECT_FALSE (properties->containsKey ("audioSetup"));
    EXPECT_EQ (properties->getXmlValue ("audioSetup"), nullptr);
    EXPECT_EQ (properties->getValue ("lastStateFile"), "/songs/<?x?>b");
    EXPECT_TRUE (properties->containsKey ("shouldMuteInput"));
    EXPECT_TRUE (properties->saveIfNeeded());
    EXPECT_EQ (contents(), before);
    EXPECT_EQ (namesBeside (file), juce::StringArray (file.getFileName())) << "a readable file is not kept aside";
}

// Both programs save their settings on their own soon after they start or as
// they end, with nothing changed by the user.
TEST_F (DamagedSettingsTest, ADamagedFileIsKeptBesideItselfBeforeTheProgramSavesOverIt)
{
    for (const auto& program : programs)
    {
        for (const auto& damage : damages)
        {
            const auto what = juce::String (program.what) + ", " + damage.what;
            removeWithItsCopies (program.file);
            ASSERT_TRUE (program.file.getParentDirectory().createDirectory());
            ASSERT_TRUE (program.file.replaceWithData (damage.text.data(), damage.text.size()));
            const auto before = bytesOf (program.file);

            const auto expected = program.run();

            const auto kept = program.file.getSiblingFile (program.file.getFileName() + ".damaged");
            EXPECT_EQ (bytesOf (kept), before) << what;
            EXPECT_EQ (namesBeside (program.file), juce::StringArray (program.file.getFileName(), kept.getFileName())) << what;

            const auto saved = savedValues (program.file);
            for (const auto& [key, value] : expected)
                EXPECT_EQ (saved.count (key) > 0 ? saved.at (key) : "<missing>", value) << what << ": " << key;
        }
    }
}

TEST_F (DamagedSettingsTest, ASecondDamagedStartKeepsBothCopies)
{
    for (const auto& program : programs)
    {
        removeWithItsCopies (program.file);
        ASSERT_TRUE (program.file.getParentDirectory().createDirectory());
        std::vector<std::string> before;

        for (const auto& damage : damages)
        {
            ASSERT_TRUE (program.file.replaceWithData (damage.text.data(), damage.text.size()));
            before.push_back (bytesOf (program.file));
            program.run();
        }

        const auto name = program.file.getFileName();
        juce::StringArray names (name);
        for (size_t i = 0; i < before.size(); ++i)
        {
            const auto kept = name + ".damaged" + (i == 0 ? juce::String() : "-" + juce::String (i + 1));
            names.add (kept);
            EXPECT_EQ (bytesOf (program.file.getSiblingFile (kept)), before[i]) << program.what << ", " << kept;
        }
        names.sort (false);
        EXPECT_EQ (namesBeside (program.file), names) << program.what;
        EXPECT_NE (juce::parseXMLIfTagMatches (program.file, "PROPERTIES"), nullptr) << program.what;
    }
}

// Instances of the plug-in in one host open the settings at nearly the same
// moment: the damaged file is kept once, and every instance saves where the
// file lives.
TEST_F (SettingsFileTest, InstancesOpeningADamagedFileAtOnceKeepItOnce)
{
    ASSERT_TRUE (file.getParentDirectory().createDirectory());
    ASSERT_TRUE (file.replaceWithText (loopingText));
    const auto before = contents();

    constexpr int numInstances = 6;
    std::vector<std::unique_ptr<juce::PropertiesFile>> opened (numInstances);
    std::atomic<bool> go { false };
    std::vector<std::thread> instances;
    for (int i = 0; i < numInstances; ++i)
        instances.emplace_back ([&, i]
        {
            while (! go.load())
                std::this_thread::yield();
            opened[(size_t) i] = SettingsFile::open (standaloneOptions());
        });
    go = true;
    for (auto& instance : instances)
        instance.join();

    const auto kept = file.getSiblingFile (file.getFileName() + ".damaged");
    EXPECT_EQ (namesBeside (file), juce::StringArray (kept.getFileName()));
    EXPECT_EQ (bytesOf (kept), before);

    for (int i = 0; i < numInstances; ++i)
    {
        EXPECT_EQ (opened[(size_t) i]->getFile(), file) << i;
        EXPECT_EQ (opened[(size_t) i]->getAllProperties().size(), 0) << i;
        opened[(size_t) i]->setValue ("instance", i);
        EXPECT_TRUE (opened[(size_t) i]->saveIfNeeded()) << i;
    }

    EXPECT_EQ (savedValues (file), (Values { { "instance", juce::String (numInstances - 1) } }));
    EXPECT_EQ (namesBeside (file), juce::StringArray (file.getFileName(), kept.getFileName()));
    EXPECT_EQ (bytesOf (kept), before);
}

#if ! JUCE_WINDOWS
// Where a damaged file cannot be moved aside (a folder that cannot be
// written, a file another program holds; here a name that leaves no room for
// the one it would move to, as the tests may run with every right to write),
// it is neither read nor saved over.
TEST_F (SettingsFileTest, ADamagedFileThatCannotBeMovedAsideIsNotSavedOver)
{
    auto options = standaloneOptions();
    options.applicationName = juce::String::repeatedString ("x", 220);
    const auto unmovable = options.getDefaultFile();
    ASSERT_TRUE (unmovable.getParentDirectory().createDirectory());
    ASSERT_TRUE (unmovable.replaceWithText (loopingText));
    const auto before = bytesOf (unmovable);

    {
        const auto properties = SettingsFile::open (options);
        EXPECT_EQ (properties->getAllProperties().size(), 0);
        properties->setValue ("shouldMuteInput", true);
        EXPECT_FALSE (properties->saveIfNeeded());
    }

    EXPECT_EQ (bytesOf (unmovable), before);
    EXPECT_EQ (namesBeside (unmovable), juce::StringArray (unmovable.getFileName()));
    removeWithItsCopies (unmovable);
}
#endif

// The framework's Standalone holder decodes the beat it kept ("filterState")
// at every start; the block it decodes into is as large as the text says
// before its dot. A size the text cannot hold is not believed: the
// Standalone starts with the beat it would have without one, and a beat as
// the holder writes one still comes back.
TEST_F (SettingsFileTest, AKeptBeatWhoseSizeItsTextCannotHoldIsNotRestoredAndTheStandaloneStarts)
{
    TembrixAudioProcessor source;
    source.setParameterValue (50, 0.2f);
    juce::MemoryBlock state;
    source.getStateInformation (state);
    const auto parameterId = source.paramTable.getId (50);

    struct Case { const char* what; juce::String beat; float restored; };
    const Case cases[] = {
        { "a negative size", "-1.AAAA", 0.7f },
        { "the largest int", "2147483647.AAAA", 0.7f },
        { "more digits than any size", "99999999999999999999.AAAA", 0.7f },
        { "a size that is no number", "x.AAAA", 0.7f },
        { "the beat as the holder writes it", state.toBase64Encoding(), 0.2f },
    };

    for (const auto& c : cases)
    {
        removeWithItsCopies (file);
        {
            auto settings = SettingsFile::open (standaloneOptions());
            settings->setValue ("filterState", c.beat);
            ASSERT_TRUE (settings->saveIfNeeded()) << c.what;
        }

        const auto saved = startAndQuitTheStandalone().at ("filterState");

        juce::MemoryBlock beat;
        ASSERT_TRUE (beat.fromBase64Encoding (saved)) << c.what;
        const auto xml = TembrixAudioProcessor::parseStateBlob (beat.getData(), (int) beat.getSize());
        ASSERT_NE (xml, nullptr) << c.what;
        EXPECT_FLOAT_EQ ((float) xml->getDoubleAttribute (parameterId), c.restored) << c.what;
    }
}
