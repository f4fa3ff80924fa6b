#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <memory>

// A user's settings file (the plug-in's, the Standalone's) through the
// framework's properties file, which hands what it reads to the framework's
// XML reader unchecked. A damaged file, one that reader cannot read safely
// (OutsideXml) or cannot read at all, opens empty; as the program saves on its
// own soon after it starts, the damaged file is first moved aside, bytes
// unchanged, to "<name>.damaged" ("<name>.damaged-2" and on when that is
// taken), where the user can mend it and rename it back. A file of no bytes
// holds nothing to keep.
namespace SettingsFile
{
    // True when `file` is missing or its text is safe to parse.
    bool isSafeToRead (const juce::File& file);

    // The properties file `options` names. Once open, a value that reads as
    // XML but is not safe to parse (the framework parses some values itself)
    // is left out, without marking the file changed. A damaged file that
    // cannot be moved aside (a folder that cannot be written, a file another
    // program holds) is neither read nor saved over: the properties save
    // nowhere this time.
    std::unique_ptr<juce::PropertiesFile> open (const juce::PropertiesFile::Options& options);
} // namespace SettingsFile
