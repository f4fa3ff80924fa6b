#include "core/SettingsFile.h"

#include "core/OutsideXml.h"

#include <cstring>
#include <filesystem>
#include <limits>
#include <system_error>

namespace
{
// Properties that read nothing and save nowhere.
std::unique_ptr<juce::PropertiesFile> savingNowhere (const juce::PropertiesFile::Options& options)
{
    return std::make_unique<juce::PropertiesFile> (juce::File(), options);
}

std::filesystem::path pathOnDisk (const juce::File& file)
{
#if JUCE_WINDOWS
    return file.getFullPathName().toWideCharPointer();
#else
    return file.getFullPathName().toStdString();
#endif
}

// The system's own rename, which moves the file or fails: where that fails,
// the framework's move copies instead, and from a file another opener moved
// away a moment before it makes an empty copy.
bool moveOrFail (const juce::File& from, const juce::File& to)
{
    std::error_code error;
    std::filesystem::rename (pathOnDisk (from), pathOnDisk (to), error);
    return ! error;
}

// The first of "<name>.damaged", "<name>.damaged-2", "<name>.damaged-3"...
// that does not exist yet.
juce::File keptDamagedFile (const juce::File& file)
{
    const auto name = file.getFileName() + ".damaged";
    auto kept = file.getSiblingFile (name);

    for (int number = 2; kept.exists(); ++number)
        kept = file.getSiblingFile (name + "-" + juce::String (number));

    return kept;
}

// Moved rather than copied: the bytes stay exactly as they were, and of
// several openers at the same moment (instances of the plug-in in one host, a
// second copy of the program) only one can move the file; the others find it
// gone, kept already. It moves to a name of its own first: should another
// opener have kept the file and saved a new one between this opener's look and
// its move, a rename straight onto the number the other took would replace
// the other's copy.
bool keepDamaged (const juce::File& file)
{
    const auto taken = file.getSiblingFile (file.getFileName() + ".damaged-" + juce::Uuid().toString());
    if (! moveOrFail (file, taken))
        return ! file.exists();

    moveOrFail (taken, keptDamagedFile (file));
    return true;
}

void leaveOutUnsafeXmlValues (juce::PropertiesFile& properties)
{
    auto& values = properties.getAllProperties();
    const auto keys = values.getAllKeys();

    for (const auto& key : keys)
    {
        const auto value = values[key];
        if (value.trimStart().startsWithChar ('<') && ! OutsideXml::isSafeToParse (value))
            values.remove (juce::StringRef (key));
    }
}
} // namespace

namespace SettingsFile
{
bool isSafeToRead (const juce::File& file)
{
    juce::MemoryBlock data;
    if (! file.existsAsFile() || ! file.loadFileAsData (data))
        return true;

    // Decoded as the framework's reader decodes a file: shorter than three
    // bytes reads as nothing, UTF-16 by its byte-order mark, anything else as
    // UTF-8 up to the first zero byte, after its byte-order mark if any.
    auto* bytes = static_cast<const char*> (data.getData());
    const auto size = (int) juce::jmin (data.getSize(), (size_t) std::numeric_limits<int>::max());
    if (size <= 2)
        return true;

    if (juce::CharPointer_UTF16::isByteOrderMarkBigEndian (bytes) || juce::CharPointer_UTF16::isByteOrderMarkLittleEndian (bytes))
        return OutsideXml::isSafeToParse (juce::String::createStringFromData (bytes, size));

    const auto bomBytes = juce::CharPointer_UTF8::isByteOrderMark (bytes) ? 3 : 0;
    const auto* text = bytes + bomBytes;
    const auto* zero = static_cast<const char*> (std::memchr (text, 0, (size_t) (size - bomBytes)));
    const auto numBytes = zero != nullptr ? (int) (zero - text) : size - bomBytes;

    return juce::CharPointer_UTF8::isValidString (text, numBytes)
        && OutsideXml::isSafeToParse (juce::String::fromUTF8 (text, numBytes));
}

std::unique_ptr<juce::PropertiesFile> open (const juce::PropertiesFile::Options& options)
{
    const auto file = options.getDefaultFile();
    auto properties = isSafeToRead (file) ? std::make_unique<juce::PropertiesFile> (file, options) : nullptr;

    // One the framework cannot read at all (cut short, not its format) would
    // be replaced by the next save as well; a file of no bytes holds nothing
    // to keep.
    const auto damaged = properties == nullptr
                      || (! properties->isValidFile() && file.existsAsFile() && file.getSize() > 0);
    if (damaged)
        properties = keepDamaged (file) ? std::make_unique<juce::PropertiesFile> (file, options) : savingNowhere (options);

    leaveOutUnsafeXmlValues (*properties);
    return properties;
}
} // namespace SettingsFile
