#pragma once

#include <juce_events/juce_events.h>

#include <functional>
#include <memory>
#include <vector>

// Opens a folder in the system's file browser or a web page in the default
// browser. The target is handed over as one argument, never through a shell,
// so no character in a path can become a command.
//
// Where a helper program does the opening (xdg-open), it is watched until it
// ends: its exit is collected, so no finished program lingers in the process
// table, and an opener that is missing or reports an error is a failure like
// one the system reports at once. Message thread only.
class SystemOpener : private juce::Timer
{
public:
    // The helper program that opens targets where the system offers no call
    // for it; empty where the framework asks the system itself.
#if JUCE_LINUX || JUCE_BSD
    static constexpr const char* defaultProgram = "xdg-open";
#else
    static constexpr const char* defaultProgram = "";
#endif

    static constexpr int pollIntervalMs = 200;

    explicit SystemOpener (const juce::String& program = defaultProgram);
    ~SystemOpener() override;

    // The program and its arguments that open `target` on this system, or
    // nothing when there is nothing to open: an empty text, a folder or file
    // that does not exist, an address that is not a web page.
    static juce::StringArray commandFor (const juce::String& target, const juce::String& program = defaultProgram);

    // Another helper program from now on (a test's stand-in for xdg-open).
    void setProgram (const juce::String& newProgram) { program = newProgram; }

    // Returns false when nothing was started; onFailure has heard of it then.
    bool open (const juce::String& target);

    // Hears of every target that could not be opened: at once, or when the
    // helper program ended without success.
    std::function<void (const juce::String& target)> onFailure;

    // Helper programs started and not yet ended.
    int numRunning() const noexcept { return (int) launched.size(); }

private:
    struct Launched
    {
        juce::String target;
        std::unique_ptr<juce::ChildProcess> process;
    };

    void timerCallback() override;
    void failed (const juce::String& target);

    juce::String program;
    std::vector<Launched> launched;

    JUCE_DECLARE_NON_COPYABLE (SystemOpener)
};
