#pragma once

#include "core/GuiNoteQueue.h"
#include "core/KelParamBase.h"
#include "core/OnsetDetector.h"
#include "core/PluginSettingState.h"
#include "core/SharedText.h"
#include "core/UnitSampleStorage.h"
#include "engine/Tembrix_MainEngine.h"
#include "gui/slicer/MyAudioThumbnail.h"
#include "model/MasterData.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_audio_utils/juce_audio_utils.h>
#include <juce_dsp/juce_dsp.h>

#include <array>
#include <atomic>
#include <memory>

// The object the host creates for every plug-in instance, and the owner of
// everything that lives while the instance lives.
class TembrixAudioProcessor : public juce::AudioProcessor,
                              public KelParamBase,
                              public PluginSettingState
{
public:
    // Ids of the processor's numbered one-shot timers.
    enum TimerId
    {
        requestPollTimer = 1,
        reloadSamplesTimer = 2,
        gridCopyNoticeTimer = 6,
        blockHandOverTimer = 7,
        loadHandOverTimer = 8,
        patternSwitchTimer = 9,
        restorePhaseTimer = 10,
        editorBindingTimer = 11,
        midiFollowTimer = 14
    };

    static constexpr int numUnits = 8;
    static constexpr int numOutputBuses = 8;
    static constexpr int masterVolumeIndex = 2;

    // Channel offset of each output bus in the host's buffer, -1 when the host
    // disabled the bus or the buffer lacks its channels.
    using BusOffsets = Tembrix_MainEngine::BusOffsets;

    TembrixAudioProcessor();
    ~TembrixAudioProcessor() override;

    static BusesProperties createBusesProperties();

    //==============================================================================
    const juce::String getName() const override { return "Tembrix"; }
    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    using juce::AudioProcessor::processBlock;
    bool canAddBus (bool) const override { return false; }
    bool canRemoveBus (bool) const override { return false; }
    double getTailLengthSeconds() const override { return std::numeric_limits<double>::infinity(); }
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return false; }
    bool isMidiEffect() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override { return true; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    void timerCallback (int timerId) override;

    // Starts numbered timer `timerId` from any thread. On the message thread it
    // starts at once; elsewhere (host automation, the block loop) it only raises
    // a flag that the running poll timer turns into the start, so the audio
    // thread never touches the timer list.
    void requestTimer (int timerId) noexcept;
    void parameterChanged (const juce::String& parameterId, float newValue) override;

    //==============================================================================
    // Block processing.
    void handleMidiTriggers (const juce::MidiBuffer& hostMidi, int chunkStart, int chunkLength);
    void startSlotPreview (int unit, float startFraction, float endFraction);
    void setAuditionFile (const juce::String& path, bool play);
    BusOffsets outputBusOffsets (int numChannels) const noexcept;

    //==============================================================================
    // Host state.
    std::unique_ptr<juce::XmlElement> createPresetXml (const juce::String& presetName, bool withSamples,
                                                       const juce::String& samplePath);
    void createStateXml (juce::XmlElement& xml, const juce::String& presetName, bool withSamples,
                         const juce::String& samplePath, bool isPreset);
    void restoreStateFromXml (const juce::XmlElement& xml, const juce::String& sourceName);

    // Checks the framework's binary wrapper by hand (signature, a positive
    // length, never past the data) before parsing the text.
    static std::unique_ptr<juce::XmlElement> parseStateBlob (const void* data, int sizeInBytes);

    //==============================================================================
    // Pattern operations, message thread only. They write without the undo
    // manager, so they cannot be undone and leave the undo history alone.
    void switchStepPattern (int newPattern, int oldPattern);
    void clearStepPattern (int pattern);
    void copyStepPattern (int source, int destination);
    void rotateTrackSteps (int track, int direction);     // 0 left, 1 right
    void resetTrackSteps (int track, const bool keep[16]);
    void copyGridPattern (int source, int destination);
    // Ends the restore phase and runs the switch it held back, if any.
    void endRestorePhase();

    //==============================================================================
    std::atomic<bool> firstRestorePending { true };
    std::atomic<bool> handOverPending { false };
    std::atomic<bool> auditionPlaying { false };
    std::atomic<bool> auditionRequested { false };
    std::atomic<bool> editorBindingReady { false };
    std::atomic<bool> stateHasSamples { false };
    std::atomic<bool> waitingForSamples { false };
    std::atomic<bool> restorePhase { true };
    int blockMidiPattern = -1;
    juce::dsp::ProcessSpec processSpec { 2000.0, 128, 2 };
    float maxSampleSeconds = 300.0f;
    int previewUnit = -1, previewRemaining = 0, previewPosition = 0;
    int stepPatternCopySource = -1, gridPatternCopySource = -1;
    int lastEditedTrack = 0;
    juce::SmoothedValue<float> auditionGain, previewRamp, restoreFade;
    juce::Value browsePath;
    SharedText initialBrowsePath;
    SharedText auditionFile;
    SharedText sampleArchivePath;

    //==============================================================================
    // Unit samples and the audition. Decoding, resampling, allocating and
    // freeing happen on the message thread; the block loop only takes over
    // what the message thread has published (commitPendingUnit,
    // startRequestedAudition) and never waits for a lock.
    enum class SampleLoadResult { loaded, noUnit, noFile, unreadable, unsupportedRate, tooShort, tooLong, tooLarge };

    // Checks a file's length and rate against what a unit accepts and works
    // out the length of the sample at `targetRate`.
    static SampleLoadResult planDecode (juce::int64 fileLength, double fileRate, double targetRate,
                                        float maxSeconds, int& decodedLength) noexcept;

    SampleLoadResult readAudioFile (const juce::File& file, std::unique_ptr<UnitSample>& result);
    SampleLoadResult readAudioStream (std::unique_ptr<juce::InputStream> stream, std::unique_ptr<UnitSample>& result);
    SampleLoadResult loadSlicerSample (const juce::String& path, int unit, bool clearSlicePoints);
    void reloadUnitSamples();
    void handOverUnitBuffers();
    SampleLoadResult loadAuditionFile();
    bool copyUnitAudio (int unit, juce::AudioBuffer<float>& destination, double& sampleRate);
    void releaseRetiredSamples();

    // prepareToPlay, never during a block: takes over waiting units, gives the
    // engines the live table and decodes from now on at the prepared rate.
    void prepareUnitSamples();

    // Audio thread, first thing in every block: swaps in freshly loaded units
    // and hands their descriptors to the engines in the same step.
    void commitPendingUnit() noexcept;

    // Audio thread, when no hand-over is pending: starts (or stops) the
    // audition the message thread decoded last.
    void startRequestedAudition() noexcept;

    static constexpr int unitSilenceLength = 512;

    // Message-side view: the newest sample of every unit (what the editor
    // shows and the preset save copies). Message thread only.
    Tembrix_MainEngine::UnitBlocks unitBlocks;

    // Audio-side view: the samples the block loop and the engines play. Audio
    // thread only; the slice preview bounds its reads by these lengths.
    Tembrix_MainEngine::UnitBlocks liveUnitBlocks;

    juce::dsp::AudioBlock<float> auditionBlock;   // audio thread: the audition being played
    int auditionPosition = 0;                     // audio thread

    std::atomic<bool> unitLoadPending { false };
    std::atomic<double> unitSampleRate { 2000.0 };

    // Guards the message-side unit state against loads from other threads;
    // the audio thread never takes it.
    juce::CriticalSection unitLock;

    juce::AudioFormatManager formatManager;
    std::array<std::unique_ptr<juce::AudioThumbnailCache>, numUnits> thumbnailCaches;
    std::array<std::unique_ptr<MyAudioThumbnail>, numUnits> thumbnails;
    std::unique_ptr<OnsetDetector> onsetDetector;
    std::unique_ptr<MasterData> masterData;
    std::unique_ptr<Tembrix_MainEngine> mainEngine;

private:
    enum class RestoreFade { none, silence, fadeIn };

    void renderChunk (juce::AudioBuffer<float>& buffer, const juce::MidiBuffer& hostMidi, int chunkStart,
                      const juce::Optional<juce::AudioPlayHead::PositionInfo>& position);
    void renderSlicePreview (juce::AudioBuffer<float>& buffer) noexcept;
    void renderAudition (juce::AudioBuffer<float>& buffer) noexcept;
    void applyMasterVolume (juce::AudioBuffer<float>& buffer) noexcept;
    void applyRestoreFadeRequest() noexcept;
    void applyRestoredState (const juce::XmlElement& xml, const juce::String& sourceName);
    static bool isExistingFile (const juce::String& path);

    // The restore runs on the host's state thread; the fade it asks for is
    // applied by the block loop.
    std::atomic<RestoreFade> restoreFadeRequest { RestoreFade::none };
    int restoreFadeLength = 0;

    // The slice preview is armed on the message thread and taken over by the
    // block loop: the fractions first, then the unit as the release.
    std::atomic<int> previewArmedUnit { -1 };
    std::atomic<float> previewStartFraction { 0.0f }, previewEndFraction { 0.0f };

    juce::MidiBuffer blockMidi;
    GuiNoteQueue guiNoteQueue;

    void postCommandToEditor (int commandId);

    void installUnitSample (int unit, std::unique_ptr<UnitSample> sample, bool clearSlicePoints, bool analyse);
    void publishUnitSample (int unit, std::unique_ptr<UnitSample> sample);
    void silenceUnit (int unit);
    void writeSlicePoints (int unit, const std::vector<OnsetDetector::Onset>& onsets, int length);
    void feedThumbnail (int unit, const UnitSample& sample);
    SampleLoadResult decode (juce::AudioFormatReader& reader, std::unique_ptr<UnitSample>& result) const;
    void reloadUnitFromArchive (juce::ZipFile& archive, int entry, int unit);
    void reloadUnitFromFile (int unit);

    std::array<UnitSampleSlot, numUnits> unitSlots;
    UnitSampleSlot auditionSlot;

    void startRequestedTimers();

    std::atomic<juce::uint32> requestedTimers { 0 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TembrixAudioProcessor)
};
