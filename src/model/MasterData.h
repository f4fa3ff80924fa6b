#pragma once

#include "model/EffectSettings.h"
#include "model/GridSeqData.h"
#include "model/GridTrackData.h"
#include "model/KelDataModelBase.h"
#include "model/ModelOwner.h"
#include "model/StepModeData.h"
#include "model/StepPatternKeys.h"

#include <juce_events/juce_events.h>

#include <array>
#include <cstdint>

// The data model: the flat, engine-side mirror of the host parameters and the
// state tree, and the one writer of the records the engines read while they
// render. Engines, the MIDI scan and the panels use the public fields directly.
class MasterData : public KelDataModelBase,
                   private juce::MultiTimer
{
public:
    enum TimerId
    {
        gridFocusTimer = 0,
        fxOrderTimer = 1,
        loadFromTreeTimer = 2
    };

    MasterData (ModelOwner& owner, juce::UndoManager& undoManager);
    ~MasterData() override;

    // Attaches the model to the root of the state tree ("mastertree").
    void setModelTree (juce::ValueTree root);
    const juce::ValueTree& getModelTree() const noexcept { return rootTree; }

    // Routes one changed host parameter by its identifier into the records.
    // Host automation calls it on the audio thread, so it decodes the id
    // without allocating, never touches the tree and takes no lock.
    void parameterChanged (const juce::String& id, float value) override;

    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property) override;

    // While set, parameterChanged drops every id (a pattern paste rewrites
    // keys and copies the records itself).
    void setSuspendParameterUpdates (bool suspended) noexcept { parameterUpdatesSuspended = suspended; }

    // Reads every step-mode value of the restored tree, for all 32 patterns,
    // into the records (all but the step samples, which follow once the unit
    // samples are back).
    void loadModelFromTree();
    // Reads the four step-effect slot types from the live tree (type 1, the
    // effect that does nothing, where it names none); the last step of
    // loadModelFromTree.
    void loadSlotTypesFromTree();
    // Schedules loadModelFromTree 10 ms from now; a burst of restores gives one load.
    void scheduleLoadFromTree();
    // Runs a scheduled load at once instead of when its timer fires, for an
    // offline render that cannot wait for the timer; nothing when none waits.
    void loadScheduledNow();
    // Reads the current pattern's records, step samples included, back from
    // the live tree and the track parameters. A pattern operation ends with
    // it: a rewrite of an unchanged value notifies nobody, so the routing
    // alone can leave records that the tree no longer agrees with.
    void reloadCurrentPatternFromTree();

    // Re-reads every grid pattern's direction, size, mute and solo values.
    void rebuildGridTracks();
    // Replays the grid trees into the grid track records after a restore.
    void rebuildGridTrackSettings();

    // Called by the pattern switch when it takes over a pending bank or
    // pattern change.
    void patternSwitchTaken() noexcept { patternSwitchPending = false; }

    //==============================================================================
    Relaxed<float> hostTempo { 120.0f };
    Relaxed<float> hostTempoInverse { 1.0f / 120.0f };
    Relaxed<float> hostPosition { 0.0f };
    Relaxed<float> midiBlockEndPosition { 0.0f };
    Relaxed<float> loopBlockEndPosition { 0.0f };
    Relaxed<int> pendingGridTrack { 0 };
    Relaxed<bool> modRoutingChanged { true };
    Relaxed<bool> isPlaying { false };
    Relaxed<bool> isLooping { false };
    Relaxed<bool> midiPatternTriggerOn { false };
    Relaxed<bool> midiFollow { false };
    Relaxed<bool> midiWaitForPatternNote { false };
    Relaxed<int> midiStopMode { 0 };
    Relaxed<int> midiSelectedPattern { -1 };
    // The 32 pattern-trigger keys. First and end travel together, so the MIDI
    // scan never pairs the start of one window with the end of another.
    struct NoteWindow
    {
        std::int16_t first = 36;
        std::int16_t end = 68;    // exclusive

        static NoteWindow between (int firstNote, int endNote) noexcept
        {
            return { (std::int16_t) firstNote, (std::int16_t) endNote };
        }

        bool contains (int note) const noexcept { return note >= first && note < end; }
        bool operator== (const NoteWindow& other) const noexcept { return first == other.first && end == other.end; }
    };
    Relaxed<NoteWindow> midiPatternWindow { NoteWindow {} };
    Relaxed<int> midiStopNote { -1 };
    Relaxed<bool> midiStopRequest { false };
    Relaxed<int> midiPatternNoteOffset { -1 };
    Relaxed<bool> stepFxMidiOn { false };
    std::array<Relaxed<int>, 4> stepFxNotes { { -1, -1, -1, -1 } };

    struct StepFxNoteState
    {
        Relaxed<bool> held { false };
        Relaxed<int> sampleOffset { 0 };
    };
    std::array<StepFxNoteState, 4> stepFxNoteStates {};

    // Each step-effect slot's gate for the block being rendered: whether the
    // slot is on and the sample of the block from which that holds. The step
    // clock writes it before the slots run; both sides are the audio thread.
    struct FxSlotGateState
    {
        Relaxed<int> sampleOffset { 0 };
        Relaxed<bool> on { false };
    };
    std::array<FxSlotGateState, 4> fxSlotGate {};

    Relaxed<bool> restartRequest { false };
    Relaxed<float> loopStart { 0.0f }, loopEnd { 0.0f };
    Relaxed<int> barCounter { 0 };
    Relaxed<bool> barCounterResync { true };
    Relaxed<float> barCounterScale { 1.0f };
    Relaxed<bool> parameterUpdatesSuspended { false };
    Relaxed<float> masterLevel { 1.0f };

    // Grid mode: never played in this version, but kept in step with the
    // grid trees that every state carries.
    GridSeqData gridSeqData;
    std::array<GridTrackData, 16> gridTracks {};
    Relaxed<int> focusedGridTrack { -1 };
    Relaxed<bool> gridSoloChanged { false };
    std::array<SendFxSettings, 32> gridSendSettings {};
    MasterChainSettings gridMasterChain;

    StepModeData stepMode;

    // A bank or pattern change is waiting for the pattern switch; later
    // changes join it until the switch has taken it.
    Relaxed<bool> patternSwitchPending { false };

    // A bank or pattern change makes its pattern current at once, while the
    // switch that stores the pattern left and loads the new one follows a few
    // milliseconds later on the message thread. What the twenty track
    // parameters held when the change arrived belongs to the pattern left;
    // a track parameter that changes in between belongs to the pattern the
    // user now hears, and the switch keeps it.
    struct PatternChangeTrackValues
    {
        std::array<Relaxed<float>, TrackParameterIndex::count> left {};
        std::array<Relaxed<bool>, TrackParameterIndex::count> changed {};
        Relaxed<bool> captured { false };
    };
    PatternChangeTrackValues patternChangeTrackValues;

    ModelOwner& owner;

    // Every key of a step pattern, built once per process.
    const juce::SharedResourcePointer<StepPatternKeys> patternKeys;

private:
    void timerCallback (int timerId) override;
    void applyPendingFxOrder();
    void startModelTimer (int timerId, int intervalMs);

    void routeStepMode (const ModelKey& key, float value);
    void routeTrack (const ModelKey& key, float value);
    void routeLaneSetting (StepTrackData& track, int laneIndex, char field, float value);
    void routeTrackEffect (const ModelKey& key, StepTrackData& track, int trackIndex, float value);
    void routeSendEffects (const ModelKey& key, float value);
    static void routeMasterChain (const ModelKey& key, MasterChainValues& chain, float value);
    void routePatternSelection (const ModelKey& key, float value);
    void route (const juce::String& id, float value, bool fromParameter);
    void noteTrackParameterChange (const ModelKey& key) noexcept;
    void routeGlobal (const ModelKey& key, float value);
    void routeGridTrack (const ModelKey& key, float value);
    void routeGridModSource (const ModelKey& key, float value);
    void routeGridEffect (const ModelKey& key, float value);
    void replayProperties (juce::ValueTree tree);
    void loadPatternFromTree (int pattern, const juce::ValueTree& live, bool isCurrent);

    juce::ValueTree rootTree;
    // The tracks whose effect-order keys changed since the last re-read, one
    // bit each (message thread).
    Relaxed<int> pendingFxOrderTracks { 0 };

    JUCE_DECLARE_NON_COPYABLE (MasterData)
};
