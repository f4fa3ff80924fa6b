#include "core/PresetArchive.h"

#include "core/OutsideXml.h"
#include "core/RegularFile.h"
#include "core/TembrixAudioProcessor.h"
#include "model/ModelValues.h"

#include <vector>

const juce::String PresetArchive::cantWriteFolderText ("Can't write to the preset folder");
const juce::String PresetArchive::cantSaveText ("Can't save the preset");
const juce::String PresetArchive::cantOpenText ("Can't open the preset");
const juce::String PresetArchive::notAPresetText ("Not a Tembrix preset");
const juce::String PresetArchive::tooOldText ("The preset is from a version this one can't read");

namespace
{
const juce::Identifier withSamplesKey ("V_a");
const juce::Identifier samplePathKey ("V_b");

PresetResult failure (const juce::String& text)
{
    PresetResult result;
    result.status = PresetResult::Status::failed;
    result.text = text;
    return result;
}

// Gives the zip builder exactly `length` bytes of a source. A source that ends
// early reads as an error, so the builder gives up instead of storing a cut
// entry; one that grew meanwhile is cut at the length it had when the save
// began. (The builder also loops for ever on a source that returns nothing
// without being exhausted.)
class ExactLengthStream final : public juce::InputStream
{
public:
    ExactLengthStream (std::unique_ptr<juce::InputStream> s, juce::int64 expectedLength)
        : source (std::move (s)), length (expectedLength)
    {
    }

    juce::int64 getTotalLength() override { return length; }
    bool isExhausted() override { return position >= length; }
    juce::int64 getPosition() override { return position; }
    bool setPosition (juce::int64 newPosition) override { return newPosition == position; }

    int read (void* destination, int maxBytes) override
    {
        const auto wanted = (int) juce::jmin ((juce::int64) maxBytes, length - position);
        if (wanted <= 0)
            return 0;

        const int got = source->read (destination, wanted);
        if (got <= 0)
            return -1;

        position += got;
        return got;
    }

private:
    std::unique_ptr<juce::InputStream> source;
    juce::int64 length = 0, position = 0;
};

juce::String stateText (const juce::XmlElement& xml)
{
    // The framework's default header, lines wrapped at 60 characters, CR LF:
    // the text every preset has carried.
    juce::XmlElement::TextFormat format;
    format.lineWrapLength = 60;
    format.newLineChars = "\r\n";
    return xml.toString (format);
}

juce::MemoryBlock utf8Block (const juce::String& text)
{
    return { text.toRawUTF8(), text.getNumBytesAsUTF8() };
}

// Everything a save with samples reads while the archive is written: the
// builder only pulls the entries' bytes then, so the archive the units came
// from stays open and the temporary WAVs stay on disk until it is done.
struct UnitSources
{
    std::unique_ptr<juce::ZipFile> sourceArchive;
    std::vector<std::unique_ptr<juce::TemporaryFile>> wavFiles;
};

std::unique_ptr<juce::InputStream> openOwnFile (UnitSampleBank& units, const juce::String& path)
{
    // Only audio a unit would load: a path from a state must never make the
    // save read a device or pack some other local file.
    if (! isRegularFile (path) || ! units.acceptsAudioFile (juce::File (path)))
        return {};

    auto stream = std::make_unique<juce::FileInputStream> (juce::File (path));
    if (! stream->openedOk())
        return {};

    const auto length = stream->getTotalLength();
    return std::make_unique<ExactLengthStream> (std::move (stream), length);
}

std::unique_ptr<juce::InputStream> openSourceEntry (juce::ZipFile* archive, int unit)
{
    if (archive == nullptr)
        return {};

    const int index = archive->getIndexOfFileName (UnitSampleBank::archiveEntryName (unit));
    const auto* entry = archive->getEntry (index);
    if (entry == nullptr)
        return {};

    std::unique_ptr<juce::InputStream> stream (archive->createStreamForEntry (index));
    if (stream == nullptr || stream->isExhausted())
        return {};

    return std::make_unique<ExactLengthStream> (std::move (stream), entry->uncompressedSize);
}

// The unit's audio as a 24-bit WAV in a temporary file, at the rate the unit
// holds it. One unit is copied at a time, so the save never holds more than
// one unit's audio in memory.
std::unique_ptr<juce::InputStream> writeUnitWav (UnitSampleBank& units, int unit, UnitSources& sources)
{
    juce::AudioBuffer<float> audio;
    double sampleRate = 0.0;
    if (! units.copyUnitAudio (unit, audio, sampleRate))
        return {};

    auto temporary = std::make_unique<juce::TemporaryFile> (".wav");
    const auto file = temporary->getFile();
    {
        auto out = std::make_unique<juce::FileOutputStream> (file);
        if (! out->openedOk())
            return {};

        std::unique_ptr<juce::AudioFormatWriter> writer (juce::WavAudioFormat().createWriterFor (
            out.get(), sampleRate, (unsigned int) audio.getNumChannels(), 24, {}, 0));
        if (writer == nullptr)
            return {};

        out.release();
        if (! writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples()))
            return {};
    }

    auto stream = std::make_unique<juce::FileInputStream> (file);
    if (! stream->openedOk())
        return {};

    const auto length = stream->getTotalLength();
    sources.wavFiles.push_back (std::move (temporary));
    return std::make_unique<ExactLengthStream> (std::move (stream), length);
}

bool entriesAre (const juce::File& archive, const juce::StringArray& names)
{
    juce::ZipFile written (archive);
    if (written.getNumEntries() != names.size())
        return false;

    for (int i = 0; i < names.size(); ++i)
        if (written.getEntry (i)->filename != names[i])
            return false;

    return true;
}
} // namespace

//==============================================================================
PresetArchive::PresetArchive (TembrixAudioProcessor& p) : processor (p) {}

juce::String PresetArchive::overwriteQuestion (const juce::String& fileName)
{
    return "\"" + fileName + "\"" + " " + " already exists.";
}

bool PresetArchive::isPresetFileName (const juce::String& path)
{
    // Presets are saved as ".zip"; an archive renamed to the state's own
    // extension opens too. Either name is only a claim: open() takes the
    // file only if it is such an archive, so an unzipped state is refused.
    const auto name = juce::File::createFileWithoutCheckingPath (path).getFileName();
    return name.endsWith (stateExtension) || name.endsWith (archiveExtension);
}

juce::File PresetArchive::saveAsStartFolder()
{
    const auto& last = processor.lastPresetFolder;
    if (juce::File::isAbsolutePath (last) && juce::File (last).isDirectory())
        return juce::File (last);

    return processor.presetFolder();
}

//==============================================================================
PresetResult PresetArchive::open (const juce::File& file)
{
    const auto path = file.getFullPathName();
    if (! isRegularFile (path))
        return failure (cantOpenText);

    std::unique_ptr<juce::XmlElement> xml;
    int numEntries = 0;
    {
        juce::ZipFile archive (file);
        numEntries = archive.getNumEntries();

        std::unique_ptr<juce::InputStream> stream (numEntries > 0 ? archive.createStreamForEntry (0) : nullptr);
        if (stream == nullptr)
            return failure (cantOpenText);

        // The entry's own size is not trusted: at most one byte more than a
        // state may have is read.
        juce::MemoryBlock text;
        stream->readIntoMemoryBlock (text, maxStateBytes + 1);
        if (text.getSize() > (size_t) maxStateBytes)
            return failure (cantOpenText);

        xml = OutsideXml::parseUtf8 (static_cast<const char*> (text.getData()), (int) text.getSize());
    }

    if (xml == nullptr)
        return failure (cantOpenText);

    if (! xml->hasTagName (processor.stateTypeName))
        return failure (notAPresetText);

    if (! processor.acceptsState (*xml))
        return failure (tooOldText);

    // The restore falls back on the current preset file for the samples of a
    // state whose own archive path is gone, so the file is current before it.
    processor.setCurrentPresetFile (path);
    processor.setLastPresetFolder (file.getParentDirectory().getFullPathName());
    processor.restoreStateFromXml (*xml, file.getFileNameWithoutExtension());

    // The units are read again after the restore, from this archive when it
    // carries any entry beside the state.
    const bool hasSamples = numEntries >= 2;
    if (hasSamples)
        processor.unitSamples.sampleArchivePath.set (path);
    processor.unitSamples.stateHasSamples = hasSamples;

    PresetResult result;
    result.status = PresetResult::Status::opened;
    result.file = file;
    return result;
}

//==============================================================================
PresetResult PresetArchive::overwrite()
{
    pending.reset();

    const auto current = processor.currentPresetFile;
    const bool withSamples = ModelValues::readIntFlag (processor.modelTree, withSamplesKey, 0);

    // Only an archive of ours is replaced, and only that file; anything else
    // (a state opened under another name, no preset yet) is saved anew.
    if (! juce::File::isAbsolutePath (current) || ! current.endsWith (archiveExtension))
    {
        PresetResult result;
        result.status = PresetResult::Status::chooseFile;
        result.withSamples = withSamples;
        return result;
    }

    SaveTarget target;
    target.archive = juce::File (current);
    target.name = target.archive.getFileNameWithoutExtension();
    target.withSamples = withSamples;
    target.samplePath = processor.modelTree.getProperty (samplePathKey, juce::String()).toString();
    target.isSaveAs = false;
    return write (target);
}

PresetResult PresetArchive::saveChosenPreset (const juce::File& chosen, bool withSamples)
{
    pending.reset();

    if (chosen == juce::File())
        return {};

    // Only the file name is cleaned and loses its endings: the folder is the
    // one the chooser showed, whatever its name.
    auto name = juce::File::createLegalFileName (chosen.getFileName());
    while (name.endsWith (archiveExtension))
        name = name.dropLastCharacters (juce::String (archiveExtension).length());
    if (name.endsWith (stateExtension))
        name = name.dropLastCharacters (juce::String (stateExtension).length());

    if (name.isEmpty())
        return failure (cantSaveText);

    SaveTarget target;
    target.archive = chosen.getParentDirectory().getChildFile (name + archiveExtension);
    target.name = name;
    target.withSamples = withSamples;
    target.samplePath = target.archive.getFullPathName();
    target.isSaveAs = true;

    // The chooser asks before it returns a file that exists; an archive it
    // never named is asked about here.
    if (target.archive.exists() && target.archive != chosen)
    {
        PresetResult result;
        result.status = PresetResult::Status::confirmOverwrite;
        result.file = target.archive;
        result.withSamples = withSamples;
        result.text = overwriteQuestion (target.archive.getFileName());
        pending = std::make_unique<SaveTarget> (target);
        return result;
    }

    return write (target);
}

PresetResult PresetArchive::confirmPendingSave()
{
    if (pending == nullptr)
        return {};

    const auto target = *pending;
    pending.reset();
    return write (target);
}

//==============================================================================
PresetResult PresetArchive::write (const SaveTarget& target)
{
    const auto folder = target.archive.getParentDirectory();
    if (! folder.createDirectory().wasOk() || ! folder.hasWriteAccess())
        return failure (cantWriteFolderText);

    // A folder of that name is never replaced by a preset.
    if (target.archive.isDirectory())
        return failure (cantSaveText);

    // The state notes whether this save keeps samples and where; a save that
    // fails must not leave the live state saying so.
    auto& tree = processor.modelTree;
    const auto previousWithSamples = tree.getProperty (withSamplesKey);
    const auto previousSamplePath = tree.getProperty (samplePathKey);
    const bool hadWithSamples = tree.hasProperty (withSamplesKey);
    const bool hadSamplePath = tree.hasProperty (samplePathKey);

    auto xml = processor.createPresetXml (target.name, target.withSamples, target.samplePath);
    xml->setAttribute ("presetName", target.name);

    bool written = false;
    {
        juce::TemporaryFile temporary (target.archive, juce::TemporaryFile::useHiddenFile);
        written = writeArchive (temporary.getFile(), target.name + stateExtension, stateText (*xml), target.withSamples)
               && temporary.overwriteTargetFileWithTemporary();
    }

    if (! written)
    {
        const auto restore = [&tree] (const juce::Identifier& key, bool had, const juce::var& value)
        {
            if (had)
                tree.setProperty (key, value, nullptr);
            else
                tree.removeProperty (key, nullptr);
        };

        restore (withSamplesKey, hadWithSamples, previousWithSamples);
        restore (samplePathKey, hadSamplePath, previousSamplePath);
        return failure (cantSaveText);
    }

    if (target.isSaveAs)
    {
        processor.setLastPresetFolder (folder.getFullPathName());
        processor.setCurrentPresetFile (target.archive.getFullPathName());
    }

    processor.setPresetName (target.name);

    PresetResult result;
    result.status = PresetResult::Status::saved;
    result.file = target.archive;
    result.withSamples = target.withSamples;
    return result;
}

bool PresetArchive::writeArchive (const juce::File& destination, const juce::String& entryName,
                                  const juce::String& text, bool withSamples)
{
    UnitSources sources;
    juce::ZipFile::Builder builder;
    juce::StringArray names;
    const auto now = juce::Time::getCurrentTime();

    // The state goes in straight from memory: no file of its own is written
    // beside the archive.
    builder.addEntry (new juce::MemoryInputStream (utf8Block (text), true), compressionLevel, entryName, now);
    names.add (entryName);

    if (withSamples)
    {
        auto& units = processor.unitSamples;

        // The archive the units were read from, when they were: a stale path
        // from an earlier preset would give a unit someone else's audio.
        const auto sourcePath = units.sampleArchivePath.get();
        if (units.stateHasSamples && isRegularFile (sourcePath))
            sources.sourceArchive = std::make_unique<juce::ZipFile> (juce::File (sourcePath));

        for (int unit = 0; unit < UnitSampleBank::numUnits; ++unit)
        {
            const auto fileName = processor.storedUnitFile (unit);
            if (fileName.isEmpty())
                continue;

            auto stream = openOwnFile (units, fileName);
            if (stream == nullptr)
                stream = openSourceEntry (sources.sourceArchive.get(), unit);
            if (stream == nullptr)
                stream = writeUnitWav (units, unit, sources);
            if (stream == nullptr)
                return false;

            const auto entryName = UnitSampleBank::archiveEntryName (unit);
            builder.addEntry (stream.release(), compressionLevel, entryName, juce::Time::getCurrentTime());
            names.add (entryName);
        }
    }

    {
        juce::FileOutputStream out (destination, 16384);
        if (! out.openedOk() || ! out.truncate().wasOk())
            return false;

        if (! builder.writeToStream (out, nullptr))
            return false;

        out.flush();
        if (out.getStatus().failed() || out.getPosition() > maxArchiveBytes)
            return false;
    }

    return entriesAre (destination, names);
}
