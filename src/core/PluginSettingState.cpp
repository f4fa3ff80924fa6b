/*
 * Moves the user's settings between memory and one XML properties file. Loading and saving both go
 * through userSettings, which opens the file on first use, and loading brings the numbers into
 * range before they reach the members. Changing the preset location or the scale saves the whole
 * set at once, while a new window size stays in memory until the next save. Callers run
 * loadSettings before relying on stored values, because a save writes whatever the members hold.
 */
#include "core/PluginSettingState.h"

#include "core/OutsideNumber.h"
#include "core/OutsideXml.h"
#include "core/SettingsFile.h"

#include <cmath>
#include <limits>

namespace
{
namespace key
{
// These names are the keys in users' files: a renamed key is not found there, and its setting
// falls back to the default.
const char* const presetLocation = "presetLocation";
const char* const browserVolume = "brws_vol";
const char* const browserAutoPlay = "brws_autoply";
const char* const bookmark = "bookmark";
const char* const browserRoot = "brws_root";
const char* const windowWidth = "window_width";
const char* const windowHeight = "window_height";
const char* const windowScale = "window_scalefactor";
const char* const resizeFromRightCorner = "resize_rightcorner";
const char* const patternNote = "midiptrnnote";
const char* const patternStopNote = "midiptrnstpnote";

// Slots count from 0 in the array but from 1 in the file, so slot 0 is stored as midistpfxnote1.
juce::String stepFxNote (size_t slot) { return "midistpfxnote" + juce::String ((int) slot + 1); }
} // namespace key

// These stand in for keys missing from the file, while the member initialisers in the header apply
// when no file can be opened. The two sets must stay equal.
constexpr float defaultBrowserVolume = 0.8f;
constexpr float defaultWindowScale = 0.6f;
constexpr int defaultPatternNote = 36, defaultPatternStopNote = 35;
constexpr std::array<int, 4> defaultStepFxNotes { 72, 73, 74, 75 };
constexpr int patternWindowSize = 32;

// Values from the file are the user's own edits as much as ours: anything
// that is not a finite number in range falls back or is limited here, once.
float limitedOrDefault (double value, float low, float high, float fallback)
{
    // The finite test has to come first, since a NaN compares false with both limits and would
    // pass through jlimit. With the scale's limits, 7 becomes 4 and NaN becomes 0.6.
    return std::isfinite (value) ? juce::jlimit (low, high, (float) value) : fallback;
}

float limitedScale (float scale)
{
    return limitedOrDefault (scale, PluginSettingState::minWindowScale, PluginSettingState::maxWindowScale,
                             defaultWindowScale);
}

// Integers are read through their double reading and limited before they
// become ints: the framework's own integer reading of text overflows on
// "-2147483648".
int settingsInt (const juce::PropertiesFile& file, const juce::String& key, int fallback)
{
    // The fallback is also handed over as text, so a missing key takes the same path as a stored
    // number.
    return OutsideNumber::toInt (file.getValue (key, juce::String (fallback)), std::numeric_limits<int>::min(),
                                 std::numeric_limits<int>::max(), fallback);
}

int settingsNote (const juce::PropertiesFile& file, const juce::String& key, int fallback)
{
    return OutsideNumber::toInt (file.getValue (key, juce::String (fallback)), 0, 127, fallback);
}

int stepFxNoteOrNone (const juce::PropertiesFile& file, const juce::String& key, int fallback)
{
    // The bounds reach one past each end of 0 to 127, so a number outside the notes stays
    // recognisable and turns the slot off instead of becoming a playable edge note: 127 is kept,
    // 128 gives noStepFxNote.
    const auto note = OutsideNumber::toInt (file.getValue (key, juce::String (fallback)), -1, 128, fallback);
    return juce::isPositiveAndBelow (note, 128) ? note : PluginSettingState::noStepFxNote;
}

juce::String folderPath (juce::File::SpecialLocationType location)
{
    const auto folder = juce::File::getSpecialLocation (location);
    return folder == juce::File() ? juce::String() : folder.getFullPathName();
}

juce::String defaultPresetLocation()
{
    const auto documents = juce::File::getSpecialLocation (juce::File::userDocumentsDirectory);
    if (documents == juce::File())
        return {};

    return documents.getChildFile ("Corvane").getChildFile ("Tembrix").getFullPathName();
}
} // namespace

int PluginSettingState::stopNoteOutsidePatternWindow (int patternNote, int stopNote) noexcept
{
    // With pattern note 36 the window is 36 to 67, so stop notes 35 and 68 are left alone and 40
    // is moved to 35.
    if (stopNote < patternNote || stopNote >= patternNote + patternWindowSize)
        return stopNote;

    // The upper alternative is reached with pattern note 0, where it gives 32, so a valid pattern
    // note never yields a stop note above 127.
    return patternNote - 1 >= 0 ? patternNote - 1 : patternNote + patternWindowSize;
}

// Nothing is read until loadSettings.
PluginSettingState::PluginSettingState() = default;

PluginSettingState::~PluginSettingState() = default;

// The object keeps ownership of the returned file. A null result has to be checked by the caller,
// and the next call tries to open the file again.
juce::PropertiesFile* PluginSettingState::userSettings()
{
    if (settingsFile == nullptr)
        settingsFile = SettingsFile::open (getFileOptions());

    return settingsFile.get();
}

// Name, suffix and folders together decide where the file is found, so changing one of them makes
// existing settings appear missing.
juce::PropertiesFile::Options PluginSettingState::getFileOptions()
{
    juce::PropertiesFile::Options options;
    options.applicationName = "Tembrix";
    options.filenameSuffix = "ini";
    options.folderName = "Corvane";
    options.osxLibrarySubFolder = "Application Support";
    options.commonToAllUsers = false;
    options.ignoreCaseOfKeyNames = false;
    options.doNotSave = false;
    // A changed value would be written by the framework's timer after three seconds; saveSettings
    // does not wait for it.
    options.millisecondsBeforeSaving = 3000;
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    options.processLock = nullptr;
    return options;
}

void PluginSettingState::setPresetLocation (const juce::String& path)
{
    presetLocation = path;
    // Saves every stored setting, not just the new path.
    saveSettings();
}

// The current preset file, preset name and last preset folder live in memory only; saveSettings
// does not write them.
void PluginSettingState::setCurrentPresetFile (const juce::String& path) { currentPresetFile = path; }
void PluginSettingState::setPresetName (const juce::String& name) { presetName = name; }
juce::String PluginSettingState::getPresetName() const { return presetName.toString(); }
void PluginSettingState::setLastPresetFolder (const juce::String& path) { lastPresetFolder = path; }

juce::File PluginSettingState::presetFolder()
{
    const auto location = presetLocation.toString();
    // juce::File expects an absolute path, so an empty or relative one is turned away before a
    // File is made from it.
    if (! juce::File::isAbsolutePath (location))
        return {};

    const juce::File folder (location);
    if (! folder.isDirectory())
        folder.createDirectory();

    // Checked again because creation can fail, for example when an ordinary file already has that
    // name.
    return folder.isDirectory() ? folder : juce::File();
}

void PluginSettingState::loadSettings()
{
    auto* file = userSettings();
    if (file == nullptr)
        return;

    // Every number below, and the bookmarks' text, is read from these values:
    // they are made readable once, here, without marking the file changed.
    auto& values = file->getAllProperties();
    // A copy of the keys, so the loop does not walk a list belonging to the container it writes
    // to.
    const auto keys = values.getAllKeys();
    for (const auto& settingKey : keys)
    {
        auto readableValue = OutsideNumber::readable (values[settingKey]);

        if (readableValue != values[settingKey])
            values.set (settingKey, readableValue);
    }

    // The default folder is used when the key is missing; a key stored with empty text leaves
    // presetLocation as it was.
    const auto location = file->getValue (key::presetLocation, defaultPresetLocation());
    if (location.isNotEmpty())
        presetLocation = location;

    browserVolume = limitedOrDefault (file->getDoubleValue (key::browserVolume, defaultBrowserVolume),
                                      0.0f, 1.0f, defaultBrowserVolume);
    browserAutoPlay = file->getBoolValue (key::browserAutoPlay, true);

    if (const auto xml = OutsideXml::parse (file->getValue (key::bookmark)))
    {
        const auto stored = juce::ValueTree::fromXml (*xml);

        // Copied into the existing tree, which the sample browser may already
        // hold; a tree of any other type is not ours and is left out.
        if (stored.hasType (bookmarkTree.getType()))
            bookmarkTree.copyPropertiesAndChildrenFrom (stored, nullptr);
    }

    browserRoot = folderPath (juce::File::userHomeDirectory);
    browserRoot = file->getValue (key::browserRoot, browserRoot);

    // setWindowSize ignores a height that comes with an unchanged width: with 1280 by 980 in
    // place, a stored 1280 by 700 keeps 980.
    setWindowSize (settingsInt (*file, key::windowWidth, defaultWindowWidth),
                   settingsInt (*file, key::windowHeight, defaultWindowHeight));
    windowScale = limitedScale ((float) file->getDoubleValue (key::windowScale, defaultWindowScale));
    resizeFromRightCorner = file->getBoolValue (key::resizeFromRightCorner, true);

    midiPatternNote = settingsNote (*file, key::patternNote, defaultPatternNote);
    // The pattern note must be read first, because it decides which stop notes are allowed.
    midiPatternStopNote = stopNoteOutsidePatternWindow (
        midiPatternNote, settingsNote (*file, key::patternStopNote, defaultPatternStopNote));

    for (size_t slot = 0; slot < midiStepFxNotes.size(); ++slot)
        midiStepFxNotes[slot] = stepFxNoteOrNone (*file, key::stepFxNote (slot), defaultStepFxNotes[slot]);
}

void PluginSettingState::saveSettings()
{
    auto* file = userSettings();
    if (file == nullptr)
        return;

    // Taken through getWindowSize so that a size with a zero or negative side is stored as the
    // default size.
    const auto size = getWindowSize();

    file->setValue (key::presetLocation, presetLocation.toString());
    file->setValue (key::windowWidth, size.x);
    file->setValue (key::windowHeight, size.y);
    // windowScale is public and may have been set without setScaleFactor, so it is limited again
    // before it is stored.
    file->setValue (key::windowScale, limitedScale (windowScale));
    file->setValue (key::resizeFromRightCorner, resizeFromRightCorner);
    file->setValue (key::browserVolume, browserVolume.load());
    file->setValue (key::browserAutoPlay, browserAutoPlay);
    file->setValue (key::browserRoot, browserRoot);
    file->setValue (key::patternNote, midiPatternNote);
    file->setValue (key::patternStopNote, midiPatternStopNote);

    for (size_t slot = 0; slot < midiStepFxNotes.size(); ++slot)
        file->setValue (key::stepFxNote (slot), midiStepFxNotes[slot]);

    // The bookmark tree is stored as XML text inside a single value, hence one line and no header;
    // loadSettings parses it back.
    file->setValue (key::bookmark, bookmarkTree.toXmlString (juce::XmlElement::TextFormat().singleLine().withoutHeader()));

    // Writes only when a value changed, into a temporary file that then
    // replaces the old one.
    file->saveIfNeeded();
}

juce::Point<int> PluginSettingState::getWindowSize() const
{
    // One unusable side discards both, since mixing a stored side with a default one would break
    // the editor's proportions.
    if (windowWidth > 0 && windowHeight > 0)
        return { windowWidth, windowHeight };

    return { defaultWindowWidth, defaultWindowHeight };
}

void PluginSettingState::setWindowSize (int width, int height)
{
    // Only a new width counts: the editor keeps a fixed aspect ratio, so a
    // height alone never describes a new size.
    if (width != windowWidth)
    {
        windowWidth = width;
        windowHeight = height;
    }
}

void PluginSettingState::setScaleFactor (float scale)
{
    const auto limited = limitedScale (scale);

    // Compared after limiting, so repeated requests beyond the range do not save again: 9 is held
    // as 4, and a second 9 changes nothing.
    if (limited != windowScale)
    {
        windowScale = limited;
        saveSettings();
    }
}

void PluginSettingState::choosePresetLocation()
{
    const auto current = presetLocation.toString();
    // Starts one level up, where the current folder itself can be picked; without an absolute path
    // no starting folder is given.
    const auto start = juce::File::isAbsolutePath (current) ? juce::File (current).getParentDirectory() : juce::File();

    // launchAsync returns before the user answers, so the chooser is kept in a member; a local one
    // would be destroyed while still open.
    folderChooser = std::make_unique<juce::FileChooser> ("Choose a Patch to open...", start, juce::String(), true);
    folderChooser->launchAsync (juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectDirectories,
                                [this] (const juce::FileChooser& chooser) { presetLocationChosen (chooser.getResult()); });
}

void PluginSettingState::presetLocationChosen (const juce::File& folder)
{
    // A cancelled chooser answers with no file and changes nothing.
    if (folder.getFullPathName().isNotEmpty())
        setPresetLocation (folder.getFullPathName());
}
