#include "gui/editor/SystemOpener.h"

#include <algorithm>

namespace
{
bool isWebAddress (const juce::String& target)
{
    return target.startsWith ("https://") || target.startsWith ("http://");
}

bool isExistingPath (const juce::String& target)
{
    return juce::File::isAbsolutePath (target) && juce::File (target).exists();
}
} // namespace

SystemOpener::~SystemOpener()
{
    // A program that still runs is left to finish; releasing it does not stop it.
    for (auto& process : launched)
        process->isRunning();
}

juce::StringArray SystemOpener::commandFor (const juce::String& target)
{
    if (! isWebAddress (target) && ! isExistingPath (target))
        return {};

#if JUCE_LINUX || JUCE_BSD
    return { "xdg-open", target };
#else
    // Elsewhere the framework asks the system itself, without a shell.
    return { target };
#endif
}

bool SystemOpener::open (const juce::String& target)
{
    const auto command = commandFor (target);
    if (command.isEmpty())
        return false;

#if JUCE_LINUX || JUCE_BSD
    launched.erase (std::remove_if (launched.begin(), launched.end(),
                                    [] (const std::unique_ptr<juce::ChildProcess>& p) { return ! p->isRunning(); }),
                    launched.end());

    auto process = std::make_unique<juce::ChildProcess>();
    if (! process->start (command, 0))
        return false;

    launched.push_back (std::move (process));
    return true;
#else
    return isWebAddress (target) ? juce::URL (target).launchInDefaultBrowser() : juce::File (target).startAsProcess();
#endif
}
