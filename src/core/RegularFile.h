#pragma once

#include <juce_core/juce_core.h>

#include <filesystem>
#include <system_error>

// True for an absolute path naming an ordinary file (after following links).
// Paths from states and settings are input: a device, a pipe or a socket
// passes juce::File::existsAsFile but can block a reader for ever or never
// end, so code that reads such a path asks this first.
inline bool isRegularFile (const juce::String& path)
{
    if (path.isEmpty() || ! juce::File::isAbsolutePath (path))
        return false;

#if JUCE_WINDOWS
    const std::filesystem::path nativePath (path.toWideCharPointer());
#else
    const std::filesystem::path nativePath (path.toStdString());
#endif

    std::error_code error;
    return std::filesystem::is_regular_file (nativePath, error);
}
