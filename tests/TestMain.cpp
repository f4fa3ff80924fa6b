// Runs the tests with JUCE's message manager and private settings, so no test
// ever reads or writes the user's real settings file.
#include "core/PluginSettingState.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>
#include <juce_gui_basics/juce_gui_basics.h>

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
} // namespace

int main (int argc, char** argv)
{
    testing::InitGoogleTest (&argc, argv);

    PrivateSettings settings;
    if (! settings.ready)
        return 2;

    int result = 0;
    {
        juce::ScopedJuceInitialiser_GUI juce;
        result = RUN_ALL_TESTS();
        juce::DeletedAtShutdown::deleteAll();
    }

    return result;
}
