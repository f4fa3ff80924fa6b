#pragma once

#include "core/GuiNoteQueue.h"
#include "core/ModSourceHover.h"
#include "core/HostStateExchange.h"
#include "core/KelParamBase.h"
#include "core/PluginHostInfo.h"
#include "core/PluginSettingState.h"
#include "core/SharedText.h"
#include "core/UnitSampleBank.h"
#include "engine/Tembrix_MainEngine.h"
#include "model/MasterData.h"
#include "model/PatternActions.h"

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
                              public PluginSettingState,
                              public ModelOwner,
                              private UnitSampleBank::Owner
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

    static constexpr int numUnits = UnitSampleBank::numUnits;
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

    // Starts numbered timer `timerId` from any thread but the audio thread. On
    // the message thread it starts at once; elsewhere it raises the flag below.
    void requestTimer (int timerId) noexcept;

    // Any thread, the audio thread included: only raises a flag that the
    // running poll timer turns into the start (asking which thread this is
    // would take a lock). A timer that already runs keeps its countdown.
    void raiseTimerRequest (int timerId) noexcept;
    void parameterChanged (const juce::String& parameterId, float newValue) override;

    //==============================================================================
    // Block processing.
    void handleMidiTriggers (const juce::MidiBuffer& hostMidi, int chunkStart, int chunkLength);
    // Message thread: copies the settings' trigger notes into the fields the
    // MIDI scan reads in its next block.
    void updateMidiTriggerNotes();
    // Message thread: arms the slice preview of a unit between two fractions
    // of its length (0..1). The block loop takes the request whole.
    void startSlotPreview (int unit, float startFraction, float endFraction);
    BusOffsets outputBusOffsets (int numChannels) const noexcept;
    // Message thread: queues grid track `index`'s note (36 + index) for the
    // start of the next block, a preview of the track; false when the index
    // names no grid track or the queue is full.
    bool queueGuiNote (int index) noexcept { return juce::isPositiveAndBelow (index, 16) && guiNoteQueue.push (36 + index); }
    // Message thread: the modulation-source handle under the pointer (or none
    // once it has left), for the grid's modulation slots.
    void setHoveredModSource (const juce::String& sourceId, bool entered) { modSources.setHovered (sourceId, entered); }
    ModSourceHover modSources;

    //==============================================================================
    // Host state. getStateInformation and setStateInformation may come on any
    // thread; everything else here runs on the message thread, which alone
    // touches the state tree. A host thread hands its save or restore over and
    // waits for the message thread, at most this long.
    int stateWaitTimeoutMs = 4000;

    // Message thread, from the poll timer: keeps the state a timed-out host
    // save falls back on no older than a couple of seconds, so a host whose
    // message thread is busy while it saves never stores a stale or empty
    // project.
    void refreshStateFallback();
    int stateFallbackIntervalMs = 2000;

    // An offline render is not heard while it runs, so its first block after
    // a restore has the restore's deferred work (the model load, the unit
    // reload, the hand-over to the engines) done before it renders: on the
    // message thread at once, from any other thread by the message thread,
    // waited for at most this long. A message thread that does not answer in
    // time costs one wait per restore; the render then goes on with what
    // there is. Real-time blocks never wait.
    int offlineSettleWaitMs = 4000;
    // Any thread: how many such waits offline blocks have begun, so that the
    // one wait a restore may cost can be counted rather than timed.
    int offlineSettleWaits() const noexcept { return settleWaits.load(); }

    std::unique_ptr<juce::XmlElement> createPresetXml (const juce::String& presetName, bool withSamples,
                                                       const juce::String& samplePath);
    void createStateXml (juce::XmlElement& xml, const juce::String& presetName, bool withSamples,
                         const juce::String& samplePath, bool isPreset);
    // Message thread (the editor's preset open, or a host call handed over).
    void restoreStateFromXml (const juce::XmlElement& xml, const juce::String& sourceName);

    // Checks the framework's binary wrapper by hand (signature, a positive
    // length, never past the data) before parsing the text.
    static std::unique_ptr<juce::XmlElement> parseStateBlob (const void* data, int sizeInBytes);

    // True for a state the restore takes values from: this program's root tag
    // and a version it can still read.
    bool acceptsState (const juce::XmlElement& xml) const;

    //==============================================================================
    // Ends the restore phase and runs the pattern switch it held back, if any.
    void endRestorePhase();

    // ModelOwner
    float getParameterValue (int index) const override { return KelParamBase::getParameterValue (index); }
    void setParameterValue (int index, float plainValue) override { KelParamBase::setParameterValue (index, plainValue); }
    int numParameters() const noexcept override { return parameterIds.size(); }
    const juce::String& parameterId (int index) const override { return parameterIds.getReference (index); }
    bool isRestorePhase() const noexcept override { return restorePhase.load(); }
    void request (Request what) noexcept override;
    void postEditorCommand (int commandId) override;

    //==============================================================================
    std::atomic<bool> firstRestorePending { true };
    std::atomic<bool> editorBindingReady { false };
    std::atomic<bool> restorePhase { true };
    int blockMidiPattern = -1;
    juce::dsp::ProcessSpec processSpec { 2000.0, 128, 2 };
    int previewUnit = -1, previewRemaining = 0, previewPosition = 0;
    int stepPatternCopySource = -1, gridPatternCopySource = -1;
    juce::SmoothedValue<float> previewRamp, restoreFade;
    juce::Value browsePath;
    SharedText initialBrowsePath;

    // The host, detected once; the editor and the engine adjust to it.
    PluginHostInfo hostInfo = PluginHostInfo::detect();

    //==============================================================================
    // The units' samples and the audition; the editor, the engines' hand-over
    // and the state code reach them here.
    UnitSampleBank unitSamples { *this, 2000.0 };

    // Message thread (timers 7 and 8): gives the engines the newest unit table.
    void handOverUnitBuffers();


    // The file the state names for a unit; empty when it names none. Message
    // thread: the unit reload and the preset save read it.
    juce::String storedUnitFile (int unit) override;

    std::unique_ptr<MasterData> masterData;
    std::unique_ptr<PatternActions> patterns;
    std::unique_ptr<Tembrix_MainEngine> mainEngine;

private:
    enum class RestoreFade { none, silence, fadeIn };

    void renderChunk (juce::AudioBuffer<float>& buffer, const juce::MidiBuffer& hostMidi, int chunkStart,
                      const juce::Optional<juce::AudioPlayHead::PositionInfo>& position);
    void renderSlicePreview (juce::AudioBuffer<float>& buffer) noexcept;
    // Audio thread: swaps in freshly loaded units and hands them to the
    // engines in the same step.
    void takeOverLoadedUnits() noexcept;
    void applyMasterVolume (juce::AudioBuffer<float>& buffer) noexcept;
    // `fullLevel`: an offline block with nothing left to settle, where a
    // restore whose state has not been heard yet starts at full level. True
    // when this block is such a start.
    bool applyRestoreFadeRequest (bool fullLevel) noexcept;
    void applyRestoredState (const juce::XmlElement& xml, const juce::String& sourceName);
    void writeStateBlob (juce::MemoryBlock& destination);
    // Message thread: applies a restore a host thread handed over and answers
    // its save requests.
    void serveStateRequests();
    static bool isMessageThreadOrAlone();
    static bool isExistingFile (const juce::String& path);

    // Timer 2's work: the units read again, then the steps' samples.
    void reloadUnitsAndSteps();
    // Stops a timer and drops a start asked for from another thread.
    void cancelTimer (int timerId) noexcept;

    // Any thread: a restore (or a reload) has work the timers have not done.
    bool restoreSettling() const noexcept;
    // Message thread: does that work now, in the order the timers would.
    void settleRestore();
    // Offline blocks: settles before the block renders (see
    // offlineSettleWaitMs). True when nothing is left to settle.
    bool settleForOfflineBlock();
    bool waitForSettle();

    // The restore runs on the host's state thread; the fade it asks for is
    // applied by the block loop.
    std::atomic<RestoreFade> restoreFadeRequest { RestoreFade::none };
    HostStateExchange stateExchange;

    // Audio thread: the last restore's fade has not reached a rendered block.
    bool restoreFadeUnheard = false;

    // An offline block on another thread asks the poll timer to settle and
    // waits for its signal; after a wait in vain it asks again only once the
    // message thread has answered.
    std::atomic<bool> settleRequested { false }, offlineWaitAbandoned { false };
    std::atomic<int> settleWaits { 0 };
    juce::WaitableEvent settleDone;

    // Notes any change of the two state trees (message thread only).
    struct StateChangeWatch : juce::ValueTree::Listener
    {
        void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override { changed = true; }
        void valueTreeChildAdded (juce::ValueTree&, juce::ValueTree&) override { changed = true; }
        void valueTreeChildRemoved (juce::ValueTree&, juce::ValueTree&, int) override { changed = true; }
        void valueTreeChildOrderChanged (juce::ValueTree&, int, int) override { changed = true; }
        void valueTreeRedirected (juce::ValueTree&) override { changed = true; }

        bool changed = true;
    };
    StateChangeWatch stateWatch;
    juce::uint32 lastStateFallbackMs = 0;
    int restoreFadeLength = 0;

    // The slice preview is armed on the message thread and taken over by the
    // block loop as one word, so a request is never read half old, half new:
    // 0 when none waits, else a flag, the unit (3 bits) and the bits of the
    // two fractions. A float in 0..1 has its two top bits clear, so its other
    // 30 bits carry it exactly.
    std::atomic<juce::uint64> previewRequest { 0 };
    static_assert (std::atomic<juce::uint64>::is_always_lock_free, "the block loop never waits for a lock");

    juce::MidiBuffer blockMidi;
    GuiNoteQueue guiNoteQueue;

    // UnitSampleBank::Owner
    int selectedUnit() override;
    void replaceSlicePoints (int unit, const std::vector<double>& fractions) override;
    void requestHandOver() override;
    void requestReload() override;

    void startRequestedTimers();

    std::atomic<juce::uint32> requestedTimers { 0 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TembrixAudioProcessor)
};
