/*
 * Turns audio files and archive entries into two-channel float samples at the processor's rate and
 * moves them to the block loop. A load runs planDecode inside decode; then installUnitSample feeds
 * the thumbnail, and publishUnitSample fills the unit's slot and raises unitLoadPending.
 * commitPendingUnit lowers that flag on the audio side, makes waiting samples live and passes
 * their blocks to the engine, while handOverUnitBuffers gives it the newest blocks under unitLock.
 * releaseRetiredSamples has to keep running, because a slot with an unfreed retired sample takes
 * nothing new. Auditions travel the same way through a slot and flag of their own.
 */
#include "core/TembrixAudioProcessor.h"

#include "model/ModelKey.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
constexpr double minFileRate = 1.0;
constexpr double maxFileRate = 768000.0;

// No reader here knows ".rx2" files; one loads as this much silence so that
// states naming one still restore.
constexpr int rx2SilenceLength = 1000;

// Archive entries are decoded straight from the entry's stream, never read
// whole into memory; this window also bounds how much a hostile entry can
// make the inflater chew through while a reader looks for its data.
constexpr juce::int64 maxArchiveEntryBytes = (juce::int64) 1 << 32;

constexpr int numGridTracks = 16;

bool isRx2 (const juce::File& file)
{
    return file.getFileExtension() == ".rx2";
}

// Stored paths may be relative; they count from the working directory.
juce::File resolvePath (const juce::String& path)
{
    return juce::File::getCurrentWorkingDirectory().getChildFile (path);
}

// Entries count from 1 while units count from 0, so unit 0 is looked up as "unit1".
juce::String archiveEntryName (int unit)
{
    return "unit" + juce::String (unit + 1);
}

// A float file may carry NaN or infinity; neither may reach a voice.
void replaceNonFinite (float* samples, int count) noexcept
{
    for (int i = 0; i < count; ++i)
        if (! std::isfinite (samples[i]))
            samples[i] = 0.0f;
}
} // namespace

//==============================================================================
TembrixAudioProcessor::SampleLoadResult TembrixAudioProcessor::planDecode (juce::int64 fileLength, double fileRate,
                                                                           double targetRate, float maxSeconds,
                                                                           int& decodedLength) noexcept
{
    decodedLength = 0;

    // Written as a negated range test so that a NaN rate is refused: both comparisons are false
    // for NaN, and the negation turns that into unsupportedRate.
    if (! (fileRate >= minFileRate && fileRate <= maxFileRate) || ! (targetRate > 0.0 && std::isfinite (targetRate)))
        return SampleLoadResult::unsupportedRate;

    if (fileLength <= 0)
        return SampleLoadResult::tooShort;

    if ((double) fileLength / fileRate > (double) maxSeconds)
        return SampleLoadResult::tooLong;

    constexpr auto maxLength = (double) std::numeric_limits<int>::max();
    // Source samples per output sample. A file of 100001 samples at 88200, wanted at 44100, has
    // ratio 2 and a length of 50000, the half sample dropped.
    const double ratio = fileRate / targetRate;
    const double length = ratio == 1.0 ? (double) fileLength : std::trunc ((double) fileLength / ratio);

    // Both lengths are later used as int, the file's for reading and the converted one for the
    // result. Converting upward can break the limit alone: 1.5e9 samples at ratio 0.5 become 3e9.
    if ((double) fileLength > maxLength || length > maxLength)
        return SampleLoadResult::tooLarge;

    // A short file at a far higher rate can shrink to nothing.
    if (length < 1.0)
        return SampleLoadResult::tooShort;

    decodedLength = (int) length;
    return SampleLoadResult::loaded;
}

TembrixAudioProcessor::SampleLoadResult TembrixAudioProcessor::decode (juce::AudioFormatReader& reader,
                                                                       std::unique_ptr<UnitSample>& result) const
{
    // Loaded once, so the planned length and the resampling below use one rate even if
    // prepareUnitSamples stores another meanwhile.
    const double targetRate = unitSampleRate.load();
    int decodedLength = 0;
    const auto plan = planDecode (reader.lengthInSamples, reader.sampleRate, targetRate, maxSampleSeconds, decodedLength);

    if (plan != SampleLoadResult::loaded)
        return plan;

    const int fileLength = (int) reader.lengthInSamples;
    auto source = UnitSample::allocate (fileLength, reader.sampleRate);

    if (source == nullptr)
        return SampleLoadResult::tooLarge;

    // Channels beyond the second are not read; a mono file plays on both.
    float* channels[] = { source->getChannel (0), source->getChannel (1) };
    if (! reader.read (channels, UnitSample::numChannels, 0, fileLength))
        return SampleLoadResult::unreadable;

    if (reader.numChannels == 1)
        std::copy (channels[0], channels[0] + fileLength, channels[1]);

    // Done before resampling, where one NaN would spread into every output sample interpolated
    // from it.
    for (auto* channel : channels)
        replaceNonFinite (channel, fileLength);

    const double ratio = reader.sampleRate / targetRate;

    // planDecode makes the same exact test, so decodedLength equals fileLength here and the source
    // can be passed on without a second buffer.
    if (ratio == 1.0)
    {
        result = std::move (source);
        return SampleLoadResult::loaded;
    }

    auto resampled = UnitSample::allocate (decodedLength, targetRate);

    if (resampled == nullptr)
        return SampleLoadResult::tooLarge;

    for (int channel = 0; channel < UnitSample::numChannels; ++channel)
    {
        // A new interpolator for each channel: it remembers its last inputs, and a shared one
        // would carry the end of the left channel into the start of the right.
        juce::LagrangeInterpolator interpolator;
        interpolator.process (ratio, source->getChannel (channel), resampled->getChannel (channel),
                              decodedLength, fileLength, 0);
    }

    result = std::move (resampled);
    return SampleLoadResult::loaded;
}

TembrixAudioProcessor::SampleLoadResult TembrixAudioProcessor::readAudioFile (const juce::File& file,
                                                                              std::unique_ptr<UnitSample>& result)
{
    std::unique_ptr<juce::AudioFormatReader> reader (formatManager.createReaderFor (file));

    if (reader != nullptr)
        return decode (*reader, result);

    // Reached only when no registered format accepts the file, so the extension is a fallback and
    // not a shortcut past the readers.
    if (! isRx2 (file))
        return SampleLoadResult::unreadable;

    result = UnitSample::allocate (rx2SilenceLength, unitSampleRate.load());
    return result != nullptr ? SampleLoadResult::loaded : SampleLoadResult::tooLarge;
}

TembrixAudioProcessor::SampleLoadResult TembrixAudioProcessor::readAudioStream (std::unique_ptr<juce::InputStream> stream,
                                                                                std::unique_ptr<UnitSample>& result)
{
    if (stream == nullptr)
        return SampleLoadResult::unreadable;

    // Ownership moves along a chain: the window deletes the entry's stream, and the reader made
    // from the window deletes the window. Both therefore live as long as the reader.
    auto window = std::make_unique<juce::SubregionStream> (stream.release(), 0, maxArchiveEntryBytes, true);
    std::unique_ptr<juce::AudioFormatReader> reader (formatManager.createReaderFor (std::move (window)));

    if (reader == nullptr)
        return SampleLoadResult::unreadable;

    return decode (*reader, result);
}

//==============================================================================
TembrixAudioProcessor::SampleLoadResult TembrixAudioProcessor::loadSlicerSample (const juce::String& path, int unit,
                                                                                 bool clearSlicePoints)
{
    auditionPlaying = false;

    // -1 means the unit that parameter 0 holds; the value is truncated and then range-checked like
    // a unit passed in.
    if (unit == -1)
        unit = (int) getParameterValue (0);

    if (! juce::isPositiveAndBelow (unit, numUnits))
        return SampleLoadResult::noUnit;

    const auto file = resolvePath (path);

    if (path.isEmpty() || ! file.existsAsFile())
        return SampleLoadResult::noFile;

    std::unique_ptr<UnitSample> sample;
    const auto result = readAudioFile (file, sample);

    // A ".rx2" file is not analysed. With clearSlicePoints its unit's old points are still
    // removed, since an empty onset list is written.
    if (result == SampleLoadResult::loaded)
        installUnitSample (unit, std::move (sample), clearSlicePoints, ! isRx2 (file));

    requestTimer (loadHandOverTimer);
    return result;
}

// Needs a non-null sample and a unit in range. The thumbnail, the length and the onsets are all
// taken while the sample is still owned here, because publishing moves it away.
void TembrixAudioProcessor::installUnitSample (int unit, std::unique_ptr<UnitSample> sample, bool clearSlicePoints,
                                               bool analyse)
{
    feedThumbnail (unit, *sample);

    const int length = sample->getNumSamples();
    std::vector<OnsetDetector::Onset> onsets;

    // The analysis runs before the sample is handed over, so nothing waits
    // on it.
    if (clearSlicePoints && analyse)
    {
        onsetDetector->detectOnsets (sample->getBlock(), sample->getSampleRate());
        onsets = onsetDetector->getOnsets();
    }

    publishUnitSample (unit, std::move (sample));

    if (clearSlicePoints)
    {
        writeSlicePoints (unit, onsets, length);
        postCommandToEditor (1001);
    }
}

void TembrixAudioProcessor::publishUnitSample (int unit, std::unique_ptr<UnitSample> sample)
{
    {
        // unitBlocks and the slot's newest sample change together under the lock, so copyUnitAudio
        // and handOverUnitBuffers see no half-made swap. It also keeps them out while publish
        // frees a replaced sample.
        const juce::ScopedLock sl (unitLock);
        unitBlocks[(size_t) unit] = sample->getBlock();
        unitSlots[(size_t) unit].publish (std::move (sample));
    }

    // Raised after the slot is filled. The other way round, commitPendingUnit could lower the
    // flag, find an empty slot and leave the sample waiting until the next publication.
    unitLoadPending.store (true, std::memory_order_release);
}

// Replaces the unit's audio with zeros of the same length and rate. The slot must have been
// initialised, as newest() is dereferenced without a test.
void TembrixAudioProcessor::silenceUnit (int unit)
{
    thumbnails[(size_t) unit]->reset (0, 0.0, 0);

    int length = 0;
    double rate = 0.0;
    {
        const juce::ScopedLock sl (unitLock);
        const auto* current = unitSlots[(size_t) unit].newest();
        length = current->getNumSamples();
        rate = current->getSampleRate();
    }

    if (auto silence = UnitSample::allocate (length, rate))
        publishUnitSample (unit, std::move (silence));
}

void TembrixAudioProcessor::feedThumbnail (int unit, const UnitSample& sample)
{
    auto& thumbnail = *thumbnails[(size_t) unit];
    const int length = sample.getNumSamples();

    // The thumbnail only reads through this view.
    float* channels[] = { const_cast<float*> (sample.getChannel (0)), const_cast<float*> (sample.getChannel (1)) };
    const juce::AudioBuffer<float> view (channels, UnitSample::numChannels, length);

    thumbnail.reset (UnitSample::numChannels, sample.getSampleRate(), 0);
    thumbnail.addBlock (0, view, 0, length);
}

void TembrixAudioProcessor::writeSlicePoints (int unit, const std::vector<OnsetDetector::Onset>& onsets, int length)
{
    auto unitTree = modelTree.getOrCreateChildWithName ("slicertree", nullptr)
                        .getOrCreateChildWithName (ModelKeys::unitTreeType (unit), nullptr);
    auto slicePoints = unitTree.getOrCreateChildWithName ("sliceptree", nullptr);

    slicePoints.removeAllProperties (nullptr);

    // Positions are stored as fractions of the length: a first onset at 11025 in 44100 samples
    // becomes 0.25 under "E_slp1". The length is at least 1, because planDecode refuses anything
    // shorter.
    const float scale = 1.0f / (float) length;
    int number = 1;

    for (const auto& onset : onsets)
        slicePoints.setProperty ("E_slp" + juce::String (number++), (double) ((float) onset.position * scale), nullptr);
}

//==============================================================================
void TembrixAudioProcessor::reloadUnitSamples()
{
    // Decoding touches the state tree and may take long: it belongs on the
    // message thread. From elsewhere (a host's prepareToPlay on its own
    // thread) the block loop stays silent until the timer has done it there.
    if (! juce::MessageManager::existsAndIsCurrentThread())
    {
        // Set before the timer is requested, so the timer cannot finish the reload and then have
        // the flag raised behind it.
        waitingForSamples = true;
        requestTimer (reloadSamplesTimer);
        return;
    }

    std::unique_ptr<juce::ZipFile> archive;

    if (stateHasSamples)
    {
        const auto path = sampleArchivePath.get();
        const auto archiveFile = resolvePath (path);

        if (path.isNotEmpty() && archiveFile.existsAsFile())
            archive = std::make_unique<juce::ZipFile> (archiveFile);
    }

    for (int unit = 0; unit < numUnits; ++unit)
    {
        // getIndexOfFileName gives -1 for a missing name, so one unit can come from the archive
        // and the next from its own file.
        const int entry = archive != nullptr ? archive->getIndexOfFileName (archiveEntryName (unit)) : -1;

        if (entry >= 0)
            reloadUnitFromArchive (*archive, entry, unit);
        else
            reloadUnitFromFile (unit);
    }

    startTimer (loadHandOverTimer, 300);
    // Raised before waitingForSamples drops, so there is no moment with both flags down while the
    // hand-over is still due.
    handOverPending = true;
    waitingForSamples = false;
}

void TembrixAudioProcessor::reloadUnitFromArchive (juce::ZipFile& archive, int entry, int unit)
{
    std::unique_ptr<juce::InputStream> stream (archive.createStreamForEntry (entry));
    const bool hasStream = stream != nullptr;

    std::unique_ptr<UnitSample> sample;
    const auto result = readAudioStream (std::move (stream), sample);

    // No analysis and no clearing: the slice points restored with the state stay as they are.
    if (result == SampleLoadResult::loaded)
        installUnitSample (unit, std::move (sample), false, false);
    else if (! hasStream || result == SampleLoadResult::unreadable)
        thumbnails[(size_t) unit]->reset (0, 0.0, 0);

    // An entry whose length or rate a unit refuses leaves the unit as it was.
}

void TembrixAudioProcessor::reloadUnitFromFile (int unit)
{
    // A missing child yields an invalid tree and then an empty string, so a state without this
    // unit needs no test of its own and ends in silenceUnit.
    const auto path = modelTree.getChildWithName ("slicertree")
                          .getChildWithName (ModelKeys::unitTreeType (unit))
                          .getProperty ("E_0_fname")
                          .toString();

    if (path.isNotEmpty())
    {
        const auto file = resolvePath (path);
        std::unique_ptr<UnitSample> sample;

        if (file.existsAsFile() && readAudioFile (file, sample) == SampleLoadResult::loaded)
        {
            installUnitSample (unit, std::move (sample), false, false);
            return;
        }
    }

    // The restored state names no audio this unit can play: silence, at the
    // unit's length, rather than whatever the unit held before.
    silenceUnit (unit);
}

void TembrixAudioProcessor::handOverUnitBuffers()
{
    {
        const juce::ScopedLock sl (unitLock);
        mainEngine->setUnitTable (unitBlocks);

        for (int track = 0; track < numGridTracks; ++track)
            mainEngine->gridEngine.loadTrackSample (track);
    }

    // The block loop has given the step sampler every unit it took over; a
    // unit it has not taken yet keeps the loop silent, and the loop's own
    // hand-over timer comes back once it has.
    const bool allTaken = std::none_of (unitSlots.begin(), unitSlots.end(),
                                        [] (const UnitSampleSlot& slot) { return slot.isPending(); });
    if (allTaken)
        handOverPending = false;
}

// Stores the rate first, so later loads decode to it; samples already live keep theirs.
// commitPendingUnit does the audio thread's part here, so this must not overlap with the block
// loop.
void TembrixAudioProcessor::prepareUnitSamples()
{
    unitSampleRate = processSpec.sampleRate;
    commitPendingUnit();
    mainEngine->setUnitBlocks (liveUnitBlocks);
}

// One exchange is all a call without news costs. The flag is lowered before the scan, so a sample
// published during the scan raises it again for the next call.
void TembrixAudioProcessor::commitPendingUnit() noexcept
{
    if (! unitLoadPending.exchange (false, std::memory_order_acq_rel))
        return;

    bool waiting = false;

    for (int unit = 0; unit < numUnits; ++unit)
    {
        auto& slot = unitSlots[(size_t) unit];

        if (! slot.isPending())
            continue;

        if (const auto* sample = slot.takeOver())
        {
            liveUnitBlocks[(size_t) unit] = sample->getBlock();

            // A preview of the old audio must not read on into the new.
            if (previewUnit == unit)
                previewUnit = -1;

            mainEngine->setUnitBlock (unit, liveUnitBlocks[(size_t) unit]);
        }
        else
        {
            // The slot still holds a retired sample that releaseRetiredSamples has not freed, so
            // this unit stays on its old audio for now.
            waiting = true;
        }
    }

    // Without this the skipped unit would wait until some later publication raised the flag.
    if (waiting)
        unitLoadPending.store (true, std::memory_order_release);
}

//==============================================================================
TembrixAudioProcessor::SampleLoadResult TembrixAudioProcessor::loadAuditionFile()
{
    const auto path = auditionFile.get();
    const auto file = resolvePath (path);

    if (path.isEmpty() || ! file.existsAsFile())
        return SampleLoadResult::noFile;

    std::unique_ptr<UnitSample> sample;
    const auto result = readAudioFile (file, sample);

    // An empty audition stops whatever plays when the block loop takes it.
    if (result != SampleLoadResult::loaded)
        sample = UnitSample::allocate (0, unitSampleRate.load());

    if (sample != nullptr)
    {
        auditionSlot.publish (std::move (sample));
        auditionRequested.store (true, std::memory_order_release);
    }

    return result;
}

void TembrixAudioProcessor::startRequestedAudition() noexcept
{
    if (! auditionRequested.exchange (false, std::memory_order_acq_rel))
        return;

    // If neither branch applies, an earlier request has already taken the sample and this one is
    // dropped.
    if (const auto* sample = auditionSlot.takeOver())
    {
        auditionBlock = sample->getBlock();
        auditionPosition = 0;
        // The empty sample published after a failed load ends playback here.
        auditionPlaying = sample->getNumSamples() > 0;
    }
    else if (auditionSlot.isPending())
    {
        auditionRequested.store (true, std::memory_order_release);
    }
}

//==============================================================================
bool TembrixAudioProcessor::copyUnitAudio (int unit, juce::AudioBuffer<float>& destination, double& sampleRate)
{
    if (! juce::isPositiveAndBelow (unit, numUnits))
        return false;

    // Held for the whole copy: the newest sample may still be waiting in its slot, and a
    // publication in the middle would free it.
    const juce::ScopedLock sl (unitLock);
    const auto& sample = *unitSlots[(size_t) unit].newest();
    const int length = sample.getNumSamples();

    sampleRate = sample.getSampleRate();
    destination.setSize (UnitSample::numChannels, length);

    for (int channel = 0; channel < UnitSample::numChannels; ++channel)
        destination.copyFrom (channel, 0, sample.getChannel (channel), length);

    return true;
}

// Needs no lock: a sample retires only after a newer one was published, so newest() never points
// at one freed here.
void TembrixAudioProcessor::releaseRetiredSamples()
{
    for (auto& slot : unitSlots)
        slot.releaseRetired();

    auditionSlot.releaseRetired();
}
