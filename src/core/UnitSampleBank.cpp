#include "core/UnitSampleBank.h"

#include "core/AudioFileOpener.h"
#include "core/RegularFile.h"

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

// The most an entry can inflate to from an archive of `archiveBytes`: deflate
// never expands data more than about 1032 times. An entry's directory may
// claim gigabytes its archive cannot hold, and the Ogg reader looks for the
// last page backwards from the claimed end, a step at a time.
juce::int64 mostBytesAnEntryHolds (juce::int64 archiveBytes)
{
    constexpr juce::int64 maxInflation = 1032;
    return juce::jlimit ((juce::int64) 0, maxArchiveEntryBytes, archiveBytes * maxInflation + 1024);
}

bool isRx2 (const juce::File& file)
{
    return file.getFileExtension() == ".rx2";
}

// Stored paths may be relative; they count from the working directory.
juce::File resolvePath (const juce::String& path)
{
    return juce::File::getCurrentWorkingDirectory().getChildFile (path);
}

// A path from a state, the settings or a drop is input: only an ordinary file
// is opened (a pipe or a device named there could block the reader for ever).
bool isReadable (const juce::String& path, const juce::File& resolved)
{
    return path.isNotEmpty() && isRegularFile (resolved.getFullPathName());
}

// The framework's WAV and AIFF readers read whole frames through a buffer of
// 5760 bytes and never finish a read whose frame is larger, and a header may
// claim up to 65535 channels of up to 65535 bits. Files whose frames are
// beyond any real one are refused before a sample is read: 256 channels of
// 64 bits make 2 KB.
constexpr unsigned int maxUnitFileChannels = 256;
constexpr unsigned int maxUnitFileBits = 64;

bool hasReadableUnitFrames (const juce::AudioFormatReader& reader) noexcept
{
    return reader.numChannels >= 1 && reader.numChannels <= maxUnitFileChannels
        && reader.bitsPerSample >= 1 && reader.bitsPerSample <= maxUnitFileBits;
}

// A WAV or AIFF header states its length, and the framework's readers fill
// what the file does not hold with silence: a header of a few bytes could ask
// for minutes at a high rate and gigabytes of memory. Uncompressed frames
// cannot outnumber the bytes behind them, so the length read is bounded by
// them; compressed formats decode only what they hold.
juce::int64 presentUnitFrames (const juce::AudioFormatReader& reader)
{
    const auto format = reader.getFormatName();
    const bool uncompressed = format == "WAV file" || format == "AIFF file";
    const auto bytesPerFrame = (juce::int64) reader.numChannels * (juce::int64) ((reader.bitsPerSample + 7) / 8);

    if (! uncompressed || reader.input == nullptr || bytesPerFrame <= 0)
        return reader.lengthInSamples;

    const auto streamBytes = reader.input->getTotalLength();
    if (streamBytes < 0)
        return reader.lengthInSamples;

    return juce::jmin (reader.lengthInSamples, streamBytes / bytesPerFrame);
}

// An archive entry whose data runs past the end of the archive reads as no
// bytes while it still claims more, and the FLAC decoder asks for them again
// for ever. The entry ends where its bytes do.
class UnitEntryStream final : public juce::InputStream
{
public:
    explicit UnitEntryStream (std::unique_ptr<juce::InputStream> s) : source (std::move (s)) {}

    juce::int64 getTotalLength() override { return source->getTotalLength(); }
    bool isExhausted() override { return dry || source->isExhausted(); }
    juce::int64 getPosition() override { return source->getPosition(); }

    bool setPosition (juce::int64 newPosition) override
    {
        dry = false;
        return source->setPosition (newPosition);
    }

    int read (void* destination, int maxBytes) override
    {
        const int got = source->read (destination, maxBytes);
        if (got <= 0 && maxBytes > 0)
            dry = true;

        return juce::jmax (0, got);
    }

private:
    std::unique_ptr<juce::InputStream> source;
    bool dry = false;
};

// No registered format opened the file: a kind no format here reads, a file
// of a known kind with nothing in it, or one whose contents are broken.
UnitSampleBank::LoadResult whyNoReader (const juce::AudioFormatManager& formats, const juce::File& file)
{
    if (formats.findFormatForFileExtension (file.getFileExtension()) == nullptr)
        return UnitSampleBank::LoadResult::notAudio;

    return file.getSize() == 0 ? UnitSampleBank::LoadResult::tooShort : UnitSampleBank::LoadResult::unreadable;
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
UnitSampleBank::UnitSampleBank (Owner& o, double initialRate)
    : owner (o), unitSampleRate (initialRate)
{
    formatManager.registerBasicFormats();

    for (int unit = 0; unit < numUnits; ++unit)
    {
        thumbnailCaches[(size_t) unit] = std::make_unique<juce::AudioThumbnailCache> (5);
        thumbnails[(size_t) unit] = std::make_unique<MyAudioThumbnail> (formatManager, *thumbnailCaches[(size_t) unit]);

        auto& slot = unitSlots[(size_t) unit];
        slot.initialise (UnitSample::allocate (silenceLength, initialRate));
        unitBlocks[(size_t) unit] = liveUnitBlocks[(size_t) unit] = slot.live()->getBlock();
    }
}

UnitSampleBank::~UnitSampleBank()
{
    // A thumbnail reads through its cache: the thumbnails go first.
    for (auto& thumbnail : thumbnails)
        thumbnail.reset();
    for (auto& cache : thumbnailCaches)
        cache.reset();
}

//==============================================================================
UnitSampleBank::LoadResult UnitSampleBank::planDecode (juce::int64 fileLength, double fileRate,
                                                       double targetRate, float maxSeconds,
                                                       int& decodedLength) noexcept
{
    decodedLength = 0;

    if (! (fileRate >= minFileRate && fileRate <= maxFileRate) || ! (targetRate > 0.0 && std::isfinite (targetRate)))
        return LoadResult::unsupportedRate;

    if (fileLength <= 0)
        return LoadResult::tooShort;

    if ((double) fileLength / fileRate > (double) maxSeconds)
        return LoadResult::tooLong;

    constexpr auto maxLength = (double) std::numeric_limits<int>::max();
    const double ratio = fileRate / targetRate;
    const double length = ratio == 1.0 ? (double) fileLength : std::trunc ((double) fileLength / ratio);

    if ((double) fileLength > maxLength || length > maxLength)
        return LoadResult::tooLarge;

    // A short file at a far higher rate can shrink to nothing.
    if (length < 1.0)
        return LoadResult::tooShort;

    decodedLength = (int) length;
    return LoadResult::loaded;
}

UnitSampleBank::LoadResult UnitSampleBank::decode (juce::AudioFormatReader& reader,
                                                   std::unique_ptr<UnitSample>& result) const
{
    const double targetRate = unitSampleRate.load();
    int decodedLength = 0;
    if (! hasReadableUnitFrames (reader))
        return LoadResult::unreadable;

    const auto presentFrames = presentUnitFrames (reader);
    const auto plan = planDecode (presentFrames, reader.sampleRate, targetRate, maxSampleSeconds, decodedLength);

    if (plan != LoadResult::loaded)
        return plan;

    const int fileLength = (int) presentFrames;
    auto source = UnitSample::allocate (fileLength, reader.sampleRate);

    if (source == nullptr)
        return LoadResult::tooLarge;

    // Channels beyond the second are not read; a mono file plays on both.
    float* channels[] = { source->getChannel (0), source->getChannel (1) };
    if (! reader.read (channels, UnitSample::numChannels, 0, fileLength))
        return LoadResult::unreadable;

    if (reader.numChannels == 1)
        std::copy (channels[0], channels[0] + fileLength, channels[1]);

    for (auto* channel : channels)
        replaceNonFinite (channel, fileLength);

    const double ratio = reader.sampleRate / targetRate;

    if (ratio == 1.0)
    {
        result = std::move (source);
        return LoadResult::loaded;
    }

    auto resampled = UnitSample::allocate (decodedLength, targetRate);

    if (resampled == nullptr)
        return LoadResult::tooLarge;

    for (int channel = 0; channel < UnitSample::numChannels; ++channel)
    {
        juce::LagrangeInterpolator interpolator;
        interpolator.process (ratio, source->getChannel (channel), resampled->getChannel (channel),
                              decodedLength, fileLength, 0);
    }

    result = std::move (resampled);
    return LoadResult::loaded;
}

UnitSampleBank::LoadResult UnitSampleBank::readAudioFile (const juce::File& file,
                                                          std::unique_ptr<UnitSample>& result)
{
    const auto opened = AudioFileOpener::open (formatManager, file);

    if (opened.reader != nullptr)
        return decode (*opened.reader, result);

    if (opened.damaged || ! isRx2 (file))
        return LoadResult::unreadable;

    result = UnitSample::allocate (rx2SilenceLength, unitSampleRate.load());
    return result != nullptr ? LoadResult::loaded : LoadResult::tooLarge;
}

UnitSampleBank::LoadResult UnitSampleBank::readAudioStream (std::unique_ptr<juce::InputStream> stream,
                                                            juce::int64 mostBytes, std::unique_ptr<UnitSample>& result)
{
    if (stream == nullptr)
        return LoadResult::unreadable;

    auto window = std::make_unique<juce::SubregionStream> (stream.release(), 0, mostBytes, true);
    const auto opened = AudioFileOpener::open (formatManager, std::make_unique<UnitEntryStream> (std::move (window)));

    if (opened.reader == nullptr)
        return LoadResult::unreadable;

    return decode (*opened.reader, result);
}

//==============================================================================
UnitSampleBank::LoadResult UnitSampleBank::loadSlicerSample (const juce::String& path, int unit,
                                                             bool clearSlicePoints)
{
    auditionPlaying = false;

    if (unit == -1)
        unit = owner.selectedUnit();

    if (! juce::isPositiveAndBelow (unit, numUnits))
        return LoadResult::noUnit;

    const auto file = resolvePath (path);

    if (! isReadable (path, file))
        return LoadResult::noFile;

    std::unique_ptr<UnitSample> sample;
    const auto result = readAudioFile (file, sample);

    if (result == LoadResult::loaded)
        installUnitSample (unit, std::move (sample), clearSlicePoints, ! isRx2 (file));

    owner.requestHandOver();
    return result;
}

void UnitSampleBank::installUnitSample (int unit, std::unique_ptr<UnitSample> sample, bool clearSlicePoints,
                                        bool analyse)
{
    feedThumbnail (unit, *sample);

    const int length = sample->getNumSamples();
    std::vector<OnsetDetector::Onset> onsets;

    // The analysis runs before the sample is handed over, so nothing waits
    // on it.
    if (clearSlicePoints && analyse)
    {
        onsetDetector.detectOnsets (sample->getBlock(), sample->getSampleRate());
        onsets = onsetDetector.getOnsets();
    }

    publishUnitSample (unit, std::move (sample), true);

    if (clearSlicePoints)
    {
        // Positions become fractions in single precision, as the slicer
        // displays have always stored them.
        const float scale = 1.0f / (float) length;
        std::vector<double> fractions;
        fractions.reserve (onsets.size());

        for (const auto& onset : onsets)
            fractions.push_back ((double) ((float) onset.position * scale));

        owner.replaceSlicePoints (unit, fractions);
    }
}

void UnitSampleBank::publishUnitSample (int unit, std::unique_ptr<UnitSample> sample, bool decoded)
{
    {
        const juce::ScopedLock sl (unitLock);
        decodedRates[(size_t) unit] = decoded ? sample->getSampleRate() : 0.0;
        unitBlocks[(size_t) unit] = sample->getBlock();
        unitSlots[(size_t) unit].publish (std::move (sample));
    }

    unitLoadPending.store (true, std::memory_order_release);
}

void UnitSampleBank::silenceUnit (int unit)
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
        publishUnitSample (unit, std::move (silence), false);
}

void UnitSampleBank::feedThumbnail (int unit, const UnitSample& sample)
{
    auto& thumbnail = *thumbnails[(size_t) unit];
    const int length = sample.getNumSamples();

    // The thumbnail only reads through this view.
    float* channels[] = { const_cast<float*> (sample.getChannel (0)), const_cast<float*> (sample.getChannel (1)) };
    const juce::AudioBuffer<float> view (channels, UnitSample::numChannels, length);

    thumbnail.reset (UnitSample::numChannels, sample.getSampleRate(), 0);
    thumbnail.addBlock (0, view, 0, length);
}

//==============================================================================
void UnitSampleBank::reloadUnitSamples()
{
    // Decoding touches the state tree and may take long: it belongs on the
    // message thread. From elsewhere (a host's prepareToPlay on its own
    // thread) the block loop stays silent until the timer has done it there.
    if (! juce::MessageManager::existsAndIsCurrentThread())
    {
        waitingForSamples = true;
        owner.requestReload();
        return;
    }

    std::unique_ptr<juce::ZipFile> archive;
    juce::int64 archiveBytes = 0;

    if (stateHasSamples)
    {
        const auto path = sampleArchivePath.get();
        const auto archiveFile = resolvePath (path);

        if (isReadable (path, archiveFile))
        {
            archive = std::make_unique<juce::ZipFile> (archiveFile);
            archiveBytes = archiveFile.getSize();
        }
    }

    for (int unit = 0; unit < numUnits; ++unit)
    {
        const int entry = archive != nullptr ? archive->getIndexOfFileName (archiveEntryName (unit)) : -1;

        if (entry >= 0)
            reloadUnitFromArchive (*archive, archiveBytes, entry, unit);
        else
            reloadUnitFromFile (unit);
    }

    owner.requestHandOver();
    handOverPending = true;
    waitingForSamples = false;
}

void UnitSampleBank::reloadUnitFromArchive (juce::ZipFile& archive, juce::int64 archiveBytes, int entry, int unit)
{
    std::unique_ptr<juce::InputStream> stream (archive.createStreamForEntry (entry));
    const bool hasStream = stream != nullptr;

    std::unique_ptr<UnitSample> sample;
    const auto result = readAudioStream (std::move (stream), mostBytesAnEntryHolds (archiveBytes), sample);

    if (result == LoadResult::loaded)
        installUnitSample (unit, std::move (sample), false, false);
    else if (! hasStream || result == LoadResult::unreadable)
        thumbnails[(size_t) unit]->reset (0, 0.0, 0);

    // An entry whose length or rate a unit refuses leaves the unit as it was.
}

void UnitSampleBank::reloadUnitFromFile (int unit)
{
    const auto path = owner.storedUnitFile (unit);

    if (path.isNotEmpty())
    {
        const auto file = resolvePath (path);
        std::unique_ptr<UnitSample> sample;

        if (isReadable (path, file) && readAudioFile (file, sample) == LoadResult::loaded)
        {
            installUnitSample (unit, std::move (sample), false, false);
            return;
        }
    }

    // The restored state names no audio this unit can play: silence, at the
    // unit's length, rather than whatever the unit held before.
    silenceUnit (unit);
}

void UnitSampleBank::handOver (const std::function<void (const Blocks&)>& receive)
{
    {
        const juce::ScopedLock sl (unitLock);
        receive (unitBlocks);
    }

    // The hand-over ends whatever the block loop has taken so far: a host
    // may hold processing back for as long as it likes while it loads a
    // project, and a unit still waiting is taken (and given to the step
    // sampler) at the start of the next block anyway.
    handOverPending = false;
}

bool UnitSampleBank::prepare (double sampleRate)
{
    unitSampleRate = sampleRate;

    auditionGain.reset ((int) std::floor (sampleRate * 0.005));
    auditionGain.setCurrentAndTargetValue (auditionGain.getTargetValue());

    const juce::ScopedLock sl (unitLock);
    return std::any_of (decodedRates.begin(), decodedRates.end(),
                        [sampleRate] (double rate) { return rate > 0.0 && rate != sampleRate; });
}

juce::uint32 UnitSampleBank::commitPendingUnits() noexcept
{
    if (! unitLoadPending.exchange (false, std::memory_order_acq_rel))
        return 0;

    bool waiting = false;
    juce::uint32 changed = 0;

    for (int unit = 0; unit < numUnits; ++unit)
    {
        auto& slot = unitSlots[(size_t) unit];

        if (! slot.isPending())
            continue;

        if (const auto* sample = slot.takeOver())
        {
            liveUnitBlocks[(size_t) unit] = sample->getBlock();
            changed |= 1u << unit;
        }
        else
        {
            waiting = true;
        }
    }

    if (waiting)
        unitLoadPending.store (true, std::memory_order_release);

    return changed;
}

//==============================================================================
void UnitSampleBank::setAuditionFile (const juce::String& path, bool play)
{
    if (! play)
    {
        auditionPlaying = false;
        return;
    }

    auditionFile.set (path);
    loadAuditionFile();
}

UnitSampleBank::LoadResult UnitSampleBank::loadAuditionFile()
{
    const auto path = auditionFile.get();
    const auto file = resolvePath (path);

    if (! isReadable (path, file))
        return LoadResult::noFile;

    std::unique_ptr<UnitSample> sample;
    const auto result = readAudioFile (file, sample);

    // An empty audition stops whatever plays when the block loop takes it.
    if (result != LoadResult::loaded)
        sample = UnitSample::allocate (0, unitSampleRate.load());

    if (sample != nullptr)
    {
        auditionSlot.publish (std::move (sample));
        auditionRequested.store (true, std::memory_order_release);
    }

    return result;
}

void UnitSampleBank::startRequestedAudition() noexcept
{
    if (! auditionRequested.exchange (false, std::memory_order_acq_rel))
        return;

    if (const auto* sample = auditionSlot.takeOver())
    {
        auditionView = sample->getBlock();
        auditionPlayPosition = 0;
        auditionPlaying = sample->getNumSamples() > 0;
    }
    else if (auditionSlot.isPending())
    {
        auditionRequested.store (true, std::memory_order_release);
    }
}

void UnitSampleBank::renderAudition (juce::AudioBuffer<float>& buffer, float level) noexcept
{
    const int n = buffer.getNumSamples();
    const int m = juce::jmin ((int) auditionView.getNumSamples() - auditionPlayPosition, n);

    if (! juce::approximatelyEqual (level, auditionGain.getTargetValue()))
        auditionGain.setTargetValue (level);

    if (m > 0 && buffer.getNumChannels() >= 2)
    {
        const auto channels = (int) auditionView.getNumChannels();
        const bool mono = channels == 1;

        if (mono || channels == 2)
            for (int channel = 0; channel < 2; ++channel)
                juce::FloatVectorOperations::add (buffer.getWritePointer (channel),
                                                  auditionView.getChannelPointer (mono ? 0 : (size_t) channel)
                                                      + auditionPlayPosition,
                                                  m);
    }

    // The audition's level scales everything in these samples, the
    // sequencer's output included, for as long as the audition plays.
    if (m > 0)
        auditionGain.applyGain (buffer, m);

    auditionPlayPosition += juce::jmax (0, m);
    if (auditionPlayPosition >= (int) auditionView.getNumSamples())
        auditionPlaying = false;
}

//==============================================================================
bool UnitSampleBank::copyUnitAudio (int unit, juce::AudioBuffer<float>& destination, double& sampleRate)
{
    if (! juce::isPositiveAndBelow (unit, numUnits))
        return false;

    const juce::ScopedLock sl (unitLock);
    const auto& sample = *unitSlots[(size_t) unit].newest();
    const int length = sample.getNumSamples();

    sampleRate = sample.getSampleRate();
    destination.setSize (UnitSample::numChannels, length);

    for (int channel = 0; channel < UnitSample::numChannels; ++channel)
        destination.copyFrom (channel, 0, sample.getChannel (channel), length);

    return true;
}

bool UnitSampleBank::acceptsAudioFile (const juce::File& file, LoadResult* reason)
{
    const auto answer = [reason] (LoadResult result)
    {
        if (reason != nullptr)
            *reason = result;

        return result == LoadResult::loaded;
    };

    if (! isRegularFile (file.getFullPathName()))
        return answer (LoadResult::noFile);

    const auto opened = AudioFileOpener::open (formatManager, file);
    const auto* reader = opened.reader.get();
    if (reader == nullptr)
        return answer (opened.damaged ? LoadResult::unreadable : whyNoReader (formatManager, file));

    if (! hasReadableUnitFrames (*reader))
        return answer (LoadResult::unreadable);

    int decodedLength = 0;
    return answer (planDecode (presentUnitFrames (*reader), reader->sampleRate, unitSampleRate.load(),
                               maxSampleSeconds, decodedLength));
}

void UnitSampleBank::releaseRetiredSamples()
{
    for (auto& slot : unitSlots)
        slot.releaseRetired();

    auditionSlot.releaseRetired();
}
