// Runs the tests with JUCE's message manager and private settings, so no test
// ever reads or writes the user's real settings file, and with the program's
// own faces for every text, so no test depends on the machine's fonts.
#include "ProgramFaces.h"
#include "core/PluginSettingState.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

namespace
{
#if JUCE_WINDOWS
// Windows finds the settings folder through the user's profile, which no
// environment variable of a running process moves. The tests therefore run
// only where the settings folder does not exist yet (a throwaway profile, as
// the Wine prefix that scripts/build-windows.sh makes for each run), and they
// remove what they wrote when they end.
class PrivateSettings
{
public:
    PrivateSettings() : folder (PluginSettingState::getFileOptions().getDefaultFile().getParentDirectory())
    {
        if (folder.exists())
        {
            std::cerr << "The settings folder " << folder.getFullPathName() << " exists; the tests would replace"
                         " the settings in it. Run them in a throwaway user profile.\n";
            return;
        }
        ready = true;
    }

    ~PrivateSettings()
    {
        if (ready)
            folder.deleteRecursively();
    }

    bool ready = false;

private:
    juce::File folder;
};
#else
// The settings file lives under HOME, so a temporary HOME keeps it private.
class PrivateSettings
{
public:
    PrivateSettings()
    {
        char homeTemplate[] = "/tmp/tembrix-test-home-XXXXXX";
        if (mkdtemp (homeTemplate) == nullptr)
        {
            std::cerr << "Cannot make a temporary HOME for the tests\n";
            return;
        }

        home = homeTemplate;
        setenv ("HOME", home.c_str(), 1);
        unsetenv ("XDG_CONFIG_HOME");
        unsetenv ("XDG_DATA_HOME");
        ready = true;
    }

    ~PrivateSettings()
    {
        std::error_code ignored;
        if (ready)
            std::filesystem::remove_all (home, ignored);
    }

    bool ready = false;

private:
    std::string home;
};
#endif

// "--tests-under=<folder>" runs, in place of --gtest_filter, the tests whose
// source lies under tests/<folder>/: the suite's fonts check runs the drawing
// tests a second time that way, without a list of names to keep up to date.
// False when no test lies there.
bool runOnlyTestsUnder (std::string folder)
{
    folder = "/tests/" + folder + "/";
    std::string filter;

    const auto& tests = *testing::UnitTest::GetInstance();
    for (int i = 0; i < tests.total_test_suite_count(); ++i)
    {
        const auto& suite = *tests.GetTestSuite (i);
        for (int j = 0; j < suite.total_test_count(); ++j)
        {
            const auto& test = *suite.GetTestInfo (j);
            // Source paths may be given from the project's folder on.
            std::string file = "/" + std::string (test.file());
            std::replace (file.begin(), file.end(), '\\', '/');

            if (file.find (folder) != std::string::npos)
                filter += (filter.empty() ? "" : ":") + std::string (suite.name()) + "." + test.name();
        }
    }

    GTEST_FLAG_SET (filter, filter);
    return ! filter.empty();
}
} // namespace

int main (int argc, char** argv)
{
    testing::InitGoogleTest (&argc, argv);

    const std::string underFlag = "--tests-under=";
    for (int i = 1; i < argc; ++i)
    {
        if (std::string (argv[i]).rfind (underFlag, 0) == 0 && ! runOnlyTestsUnder (argv[i] + underFlag.size()))
        {
            std::cerr << "No test lies under tests/" << (argv[i] + underFlag.size()) << "\n";
            return 2;
        }
    }

    PrivateSettings settings;
    if (! settings.ready)
        return 2;

    int result = 0;
    {
        juce::ScopedJuceInitialiser_GUI juce;
        {
            const testhelpers::ProgramFaces faces;
            result = RUN_ALL_TESTS();
        }
        juce::DeletedAtShutdown::deleteAll();
    }

    return result;
}
