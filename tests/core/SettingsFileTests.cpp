#include "core/SettingsFile.h"

#include <gtest/gtest.h>

#include <utility>

namespace
{
// The Standalone's settings, whose audio settings the framework parses itself.
juce::PropertiesFile::Options standaloneOptions()
{
    juce::PropertiesFile::Options options;
    options.applicationName = "SettingsFileTest";
    options.filenameSuffix = ".settings";
    options.folderName = "~/.config";
    return options;
}

class SettingsFileTest : public ::testing::Test
{
protected:
    void SetUp() override { file.deleteFile(); }
    void TearDown() override { file.deleteFile(); }

    juce::MemoryBlock contents() const
    {
        juce::MemoryBlock data;
        file.loadFileAsData (data);
        return data;
    }

    const juce::File file = standaloneOptions().getDefaultFile();
};

const char* const loopingText = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PROPERTIES>\n"
                                "  <VALUE name=\"shouldMuteInput\" val=\"0\"/>\n  <?x?>b\n</PROPERTIES>\n";
} // namespace

TEST_F (SettingsFileTest, AFileTheReaderWouldLoopOnOpensEmptyInEveryEncodingAndIsReplacedOnlyBySaving)
{
    struct Case { const char* what; bool utf16; bool utf8Mark; };
    const Case cases[] = { { "UTF-8", false, false }, { "UTF-8 with its mark", false, true }, { "UTF-16", true, false } };

    for (const auto& c : cases)
    {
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
        EXPECT_EQ (contents(), before) << c.what;
        EXPECT_EQ (file.getParentDirectory().getNumberOfChildFiles (juce::File::findFiles, "SettingsFileTest*"), 1) << c.what;

        properties->setValue ("shouldMuteInput", true);
        ASSERT_TRUE (properties->saveIfNeeded()) << c.what;
        EXPECT_TRUE (SettingsFile::isSafeToRead (file)) << c.what;
        EXPECT_TRUE (SettingsFile::open (standaloneOptions())->getBoolValue ("shouldMuteInput")) << c.what;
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
}
