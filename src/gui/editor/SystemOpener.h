#pragma once

#include <juce_core/juce_core.h>

#include <memory>
#include <vector>

// Opens a folder in the system's file browser or a web page in the default
// browser. The target is handed over as one argument, never through a shell,
// so no character in a path can become a command.
class SystemOpener
{
public:
    SystemOpener() = default;
    ~SystemOpener();

    // The program and its arguments that open `target` on this system, or
    // nothing when there is nothing to open: an empty text, a folder or file
    // that does not exist, an address that is not a web page.
    static juce::StringArray commandFor (const juce::String& target);

    // Message thread. Returns false when nothing was started.
    bool open (const juce::String& target);

private:
    // Started programs, kept until they end so that each is reaped.
    std::vector<std::unique_ptr<juce::ChildProcess>> launched;

    JUCE_DECLARE_NON_COPYABLE (SystemOpener)
};
