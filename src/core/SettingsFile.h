#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <memory>

// A user's settings file (the plug-in's, the Standalone's) through the
// framework's properties file, which hands what it reads to the framework's
// XML reader unchecked. A file that reader cannot read safely (OutsideXml)
// opens empty, as one it cannot read at all does, and stays as it is on disk
// until a change is saved over it.
namespace SettingsFile
{
    // True when `file` is missing or its text is safe to parse.
    bool isSafeToRead (const juce::File& file);

    // The properties file `options` names. Once open, a value that reads as
    // XML but is not safe to parse (the framework parses some values itself)
    // is left out, without marking the file changed.
    std::unique_ptr<juce::PropertiesFile> open (const juce::PropertiesFile::Options& options);
} // namespace SettingsFile
