#pragma once

#include <juce_core/juce_core.h>

class TembrixAudioProcessor;

// What a preset save or open came to. The editor acts on the status and may
// show the text; a result never leaves anything half done.
struct PresetResult
{
    enum class Status
    {
        saved,              // the archive named by `file` is on disk, complete
        opened,             // the state was restored from `file`
        cancelled,          // nothing was chosen: nothing to do or say
        chooseFile,         // no archive to overwrite: ask for a new file, with `withSamples`
        confirmOverwrite,   // `file` exists; confirmPendingSave replaces it
        failed              // nothing changed; `text` says why
    };

    Status status = Status::cancelled;
    juce::File file;
    bool withSamples = false;
    juce::String text;

    bool succeeded() const noexcept { return status == Status::saved || status == Status::opened; }
};

// Preset files: one zip archive holding the state as XML (the first entry,
// named after the preset with the ".tmbx2" extension) and, when saved with
// samples, the units' audio as the entries "unit1" to "unit8".
//
// Message thread only. An archive is always written to a temporary file next
// to its target and moved over it in one step once every entry is in, so a
// failed save leaves the old preset as it was; the settings (preset name,
// current file, last folder) and the sample source change only when a save
// or an open succeeded.
class PresetArchive
{
public:
    static constexpr const char* archiveExtension = ".zip";
    static constexpr const char* stateExtension = ".tmbx2";
    static constexpr const char* saveChooserTitle = "Save preset as...";

    // Every entry is deflated at this level.
    static constexpr int compressionLevel = 6;

    // With every pattern stored a state is about 1.5 MB; a first entry
    // beyond this is not one of ours and is not read in.
    static constexpr int maxStateBytes = 8 * 1024 * 1024;

    // The zip format without its 64-bit extension cannot address more.
    static constexpr juce::int64 maxArchiveBytes = 0xffffffffLL;

    // On-screen texts.
    static const juce::String cantWriteFolderText;
    static const juce::String cantSaveText;
    static const juce::String cantOpenText;
    static const juce::String notAPresetText;
    static const juce::String tooOldText;

    explicit PresetArchive (TembrixAudioProcessor& processor);

    // Restores the state from an archive. The archive is checked whole first
    // (readable, a state of ours that this version reads); only then do the
    // current preset file, the last folder and the sample source follow it.
    PresetResult open (const juce::File& archive);

    // Writes the current preset again, with the sample choice of its last
    // save. Only a current preset that is a ".zip" archive is replaced;
    // otherwise the result asks for a new file (chooseFile).
    PresetResult overwrite();

    // The "Save preset as..." chooser's answer. A chosen name ending ".zip"
    // or ".tmbx2" loses that ending; the archive is the name + ".zip" in the
    // chosen folder. When that archive exists and the chooser did not name it
    // (so never asked), the result asks first (confirmOverwrite) and keeps the
    // save pending.
    PresetResult saveChosenPreset (const juce::File& chosen, bool withSamples);

    // Carries out the save that confirmOverwrite held back.
    PresetResult confirmPendingSave();
    void cancelPendingSave() { pending.reset(); }
    bool hasPendingSave() const noexcept { return pending != nullptr; }

    // Where the chooser opens: the last preset folder while it exists, else
    // the preset location, made when missing. A chooser given a missing
    // folder opens the folder above it with the missing name as the file
    // name, and the save lands outside the preset folder.
    juce::File saveAsStartFolder();

    // A dropped file that opens as a preset rather than loading as audio.
    static bool isPresetFileName (const juce::String& path);

    // The overwrite dialog's message for a file name.
    static juce::String overwriteQuestion (const juce::String& fileName);

private:
    struct SaveTarget
    {
        juce::File archive;
        juce::String name;
        bool withSamples = false;
        juce::String samplePath;
        bool isSaveAs = true;
    };

    PresetResult write (const SaveTarget& target);
    bool writeArchive (const juce::File& destination, const juce::String& entryName, const juce::String& stateText,
                       bool withSamples);

    TembrixAudioProcessor& processor;
    std::unique_ptr<SaveTarget> pending;

    JUCE_DECLARE_NON_COPYABLE (PresetArchive)
};
