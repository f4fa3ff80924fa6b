#include "core/SettingsFile.h"

#include "core/OutsideXml.h"

#include <cstring>
#include <limits>

namespace
{
// The framework's properties file reads its file as it is made. A file that
// must not be read steps aside for that moment, so that the properties start
// empty yet save where the file lives; it comes back unless a save from
// elsewhere has replaced it meanwhile. Where it cannot step aside (a folder
// that cannot be written, a file another program holds), the properties save
// nowhere this time rather than read it.
std::unique_ptr<juce::PropertiesFile> openEmpty (const juce::File& file, const juce::PropertiesFile::Options& options)
{
    const auto aside = file.getSiblingFile (file.getFileName() + ".unread").getNonexistentSibling();
    if (! file.moveFileTo (aside))
        return std::make_unique<juce::PropertiesFile> (juce::File(), options);

    auto properties = std::make_unique<juce::PropertiesFile> (file, options);

    if (file.exists())
        aside.deleteFile();
    else
        aside.moveFileTo (file);

    return properties;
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
    auto properties = isSafeToRead (file) ? std::make_unique<juce::PropertiesFile> (file, options)
                                          : openEmpty (file, options);
    leaveOutUnsafeXmlValues (*properties);
    return properties;
}
} // namespace SettingsFile
