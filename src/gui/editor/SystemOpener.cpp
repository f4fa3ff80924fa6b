#include "gui/editor/SystemOpener.h"

namespace
{
bool isOpenerWebAddress (const juce::String& target)
{
    return target.startsWith ("https://") || target.startsWith ("http://");
}

bool isOpenerExistingPath (const juce::String& target)
{
    return juce::File::isAbsolutePath (target) && juce::File (target).exists();
}
} // namespace

SystemOpener::SystemOpener (const juce::String& p) : program (p) {}

SystemOpener::~SystemOpener()
{
    stopTimer();

    // A program that still runs is left to finish (releasing it does not stop
    // it); those that have ended are collected now.
    for (auto& entry : launched)
        entry.process->isRunning();
}

juce::StringArray SystemOpener::commandFor (const juce::String& target, const juce::String& openerProgram)
{
    if (! isOpenerWebAddress (target) && ! isOpenerExistingPath (target))
        return {};

    // Without a helper program the framework asks the system itself.
    if (openerProgram.isEmpty())
        return { target };

    return { openerProgram, target };
}

bool SystemOpener::open (const juce::String& target)
{
    const auto command = commandFor (target, program);
    if (command.isEmpty())
    {
        failed (target);
        return false;
    }

    if (program.isEmpty())
    {
        const bool started = isOpenerWebAddress (target) ? juce::URL (target).launchInDefaultBrowser()
                                                         : juce::File (target).startAsProcess();
        if (! started)
            failed (target);

        return started;
    }

    auto process = std::make_unique<juce::ChildProcess>();
    if (! process->start (command, 0))
    {
        failed (target);
        return false;
    }

    launched.push_back ({ target, std::move (process) });
    startTimer (pollIntervalMs);
    return true;
}

void SystemOpener::timerCallback()
{
    // Collected first, reported after: a report may show a window, and the
    // list must be consistent by then.
    juce::StringArray failures;

    for (auto it = launched.begin(); it != launched.end();)
    {
        // Asking whether it runs collects the exit of one that has ended.
        if (it->process->isRunning())
        {
            ++it;
            continue;
        }

        // xdg-open answers 0 when it handed the target on; a program that
        // could not be started at all ends with 255.
        if (it->process->getExitCode() != 0)
            failures.add (it->target);

        it = launched.erase (it);
    }

    if (launched.empty())
        stopTimer();

    for (const auto& target : failures)
        failed (target);
}

void SystemOpener::failed (const juce::String& target)
{
    if (onFailure != nullptr)
        onFailure (target);
}
