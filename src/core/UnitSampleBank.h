#pragma once

#include "core/OnsetDetector.h"
#include "core/SharedText.h"
#include "core/UnitSampleStorage.h"
#include "gui/slicer/MyAudioThumbnail.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_dsp/juce_dsp.h>

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

// The eight slicer units' samples and the sample browser's audition.
//
// Decoding, resampling, allocating and freeing happen on the message thread;
// the block loop only takes over what the message thread has published
// (commitPendingUnits, startRequestedAudition) and never waits for a lock.
// Each unit keeps two views: the newest sample (what the editor shows, the
// preset save copies and the engines' table receives at a hand-over) and the
// live one the block loop plays.
class UnitSampleBank
{
public:
    static constexpr int numUnits = 8;
    static constexpr int silenceLength = 512;

    using Blocks = std::array<juce::dsp::AudioBlock<float>, numUnits>;

    // Why a file did not load. notAudio: no format here reads files of its
    // kind; unreadable: a file of a kind read here whose contents are broken;
    // tooShort: it holds no samples (or fewer than one at the unit's rate).
    enum class LoadResult { loaded, noUnit, noFile, notAudio, unreadable, unsupportedRate, tooShort, tooLong, tooLarge };

    // What the bank needs of the object that owns it. Message thread, apart
    // from requestReload.
    class Owner
    {
    public:
        virtual ~Owner() = default;

        // The unit the slicer shows, for loads into unit -1.
        virtual int selectedUnit() = 0;
        // The file the state names for a unit; empty when it names none.
        virtual juce::String storedUnitFile (int unit) = 0;
        // Replaces a unit's slice points by these fractions of its length and
        // tells the editor.
        virtual void replaceSlicePoints (int unit, const std::vector<double>& fractions) = 0;
        // Units were published: the engines' table follows a little later.
        virtual void requestHandOver() = 0;
        // Any thread: a reload asked for away from the message thread runs
        // there soon.
        virtual void requestReload() = 0;
    };

    UnitSampleBank (Owner& owner, double initialRate);
    ~UnitSampleBank();

    // Checks a file's length and rate against what a unit accepts and works
    // out the length of the sample at `targetRate`.
    static LoadResult planDecode (juce::int64 fileLength, double fileRate, double targetRate, float maxSeconds,
                                  int& decodedLength) noexcept;

    // The name of a unit's entry in a preset archive: "unit1" to "unit8".
    static juce::String archiveEntryName (int unit) { return "unit" + juce::String (unit + 1); }

    //==============================================================================
    // Message thread.
    LoadResult loadSlicerSample (const juce::String& path, int unit, bool clearSlicePoints);
    // Reads every unit again (from the preset archive or the unit's file).
    // From another thread it only asks the owner to run it on the message
    // thread and keeps the block loop silent until then.
    void reloadUnitSamples();
    bool copyUnitAudio (int unit, juce::AudioBuffer<float>& destination, double& sampleRate);
    // True for an ordinary file that a unit would load: a registered format
    // reads it and it lasts no longer than a unit takes. `reason`, when
    // given, receives why not (or loaded).
    bool acceptsAudioFile (const juce::File& file, LoadResult* reason = nullptr);

    // Gives `receive` the newest descriptors of all units (under the unit
    // lock, so no load replaces one meanwhile) and ends the hand-over; units
    // the block loop has not taken yet are taken at its next block.
    void handOver (const std::function<void (const Blocks&)>& receive);

    void setAuditionFile (const juce::String& path, bool play);
    LoadResult loadAuditionFile();
    void releaseRetiredSamples();

    const Blocks& newestBlocks() const noexcept { return unitBlocks; }
    MyAudioThumbnail& thumbnail (int unit) noexcept { return *thumbnails[(size_t) unit]; }

    //==============================================================================
    // prepareToPlay, never during a block: decodes at `sampleRate` from now on
    // and sizes the audition's ramp. True when a unit holds audio decoded at
    // another rate (a host may open the editor, and a sample be loaded,
    // before it first prepares): that unit has to be read again.
    bool prepare (double sampleRate);

    // Audio thread, first thing in every block: makes freshly loaded units
    // live. Returns one bit per unit that changed.
    juce::uint32 commitPendingUnits() noexcept;

    // Audio thread, when no hand-over is pending: starts (or stops) the
    // audition the message thread decoded last.
    void startRequestedAudition() noexcept;

    // Audio thread: adds the audition to the first two channels; its level
    // scales everything in these samples.
    void renderAudition (juce::AudioBuffer<float>& buffer, float level) noexcept;

    const Blocks& liveBlocks() const noexcept { return liveUnitBlocks; }
    const juce::dsp::AudioBlock<float>& auditionBlock() const noexcept { return auditionView; }
    int auditionPosition() const noexcept { return auditionPlayPosition; }
    const juce::SmoothedValue<float>& auditionRamp() const noexcept { return auditionGain; }
    bool isUnitLoadPending() const noexcept { return unitLoadPending.load(); }

    //==============================================================================
    // A reload has published units the engines have not received yet; the
    // block loop stays silent meanwhile.
    std::atomic<bool> handOverPending { false };
    // A restore waits for the units to be read again; the block loop stays
    // silent meanwhile.
    std::atomic<bool> waitingForSamples { false };
    // The restored or opened preset carries the unit samples in its archive.
    std::atomic<bool> stateHasSamples { false };
    SharedText sampleArchivePath;
    SharedText auditionFile;
    std::atomic<bool> auditionPlaying { false };
    std::atomic<bool> auditionRequested { false };
    float maxSampleSeconds = 300.0f;

private:
    LoadResult readAudioFile (const juce::File& file, std::unique_ptr<UnitSample>& result);
    // `mostBytes`: where the stream ends at the latest, whatever it claims.
    LoadResult readAudioStream (std::unique_ptr<juce::InputStream> stream, juce::int64 mostBytes,
                                std::unique_ptr<UnitSample>& result);
    LoadResult decode (juce::AudioFormatReader& reader, std::unique_ptr<UnitSample>& result) const;
    void installUnitSample (int unit, std::unique_ptr<UnitSample> sample, bool clearSlicePoints, bool analyse);
    // `decoded`: the sample was read from audio (and so at the rate it was
    // decoded at), not made as silence.
    void publishUnitSample (int unit, std::unique_ptr<UnitSample> sample, bool decoded);
    void silenceUnit (int unit);
    void feedThumbnail (int unit, const UnitSample& sample);
    void reloadUnitFromArchive (juce::ZipFile& archive, juce::int64 archiveBytes, int entry, int unit);
    void reloadUnitFromFile (int unit);

    Owner& owner;

    juce::AudioFormatManager formatManager;
    std::array<std::unique_ptr<juce::AudioThumbnailCache>, numUnits> thumbnailCaches;
    std::array<std::unique_ptr<MyAudioThumbnail>, numUnits> thumbnails;
    OnsetDetector onsetDetector;

    std::array<UnitSampleSlot, numUnits> unitSlots;
    UnitSampleSlot auditionSlot;

    // Message thread: the newest sample of every unit.
    Blocks unitBlocks;
    // Audio thread: the samples the block loop and the engines play.
    Blocks liveUnitBlocks;

    juce::dsp::AudioBlock<float> auditionView;   // audio thread: the audition being played
    int auditionPlayPosition = 0;                // audio thread
    juce::SmoothedValue<float> auditionGain;

    // Under unitLock: the rate each unit's audio was decoded at, 0 while it
    // holds silence that no file gave.
    std::array<double, numUnits> decodedRates {};

    std::atomic<bool> unitLoadPending { false };
    std::atomic<double> unitSampleRate;

    // Guards the message-side unit state against loads from other threads;
    // the audio thread never takes it.
    juce::CriticalSection unitLock;

    JUCE_DECLARE_NON_COPYABLE (UnitSampleBank)
};
