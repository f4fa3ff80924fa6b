#include "core/TembrixAudioProcessor.h"

#include "core/OutsideNumber.h"
#include "gui/editor/TembrixAudioProcessorEditor.h"
#include "model/ModelKey.h"

namespace
{
// A requested timer starts within one poll interval of the request, well
// inside the shortest deferral the timers use (5 ms).
constexpr int requestPollIntervalMs = 2;

int timerInterval (int timerId)
{
    switch (timerId)
    {
        case TembrixAudioProcessor::reloadSamplesTimer:  return 200;
        case TembrixAudioProcessor::gridCopyNoticeTimer: return 50;
        case TembrixAudioProcessor::blockHandOverTimer:  return 10;
        case TembrixAudioProcessor::loadHandOverTimer:   return 300;
        case TembrixAudioProcessor::patternSwitchTimer:  return 5;
        case TembrixAudioProcessor::restorePhaseTimer:   return 100;
        case TembrixAudioProcessor::editorBindingTimer:  return 1000;
        case TembrixAudioProcessor::midiFollowTimer:     return 100;
        default:                                         return 0;
    }
}
} // namespace

juce::AudioProcessor::BusesProperties TembrixAudioProcessor::createBusesProperties()
{
    auto buses = BusesProperties().withOutput ("Main Out", juce::AudioChannelSet::stereo(), true);

    for (int bus = 1; bus < numOutputBuses; ++bus)
        buses = buses.withOutput ("Bus" + juce::String (bus), juce::AudioChannelSet::stereo(), false);

    return buses;
}

TembrixAudioProcessor::TembrixAudioProcessor()
    : juce::AudioProcessor (createBusesProperties()),
      KelParamBase (static_cast<juce::AudioProcessor&> (*this))
{
    masterData = std::make_unique<MasterData> (*this, undoManager);
    patterns = std::make_unique<PatternActions> (*masterData, *this);

    setPresetName ("Preset");
    firstRestorePending = true;
    restorePhase = true;
    processSpec = { 2000.0, 128, 2 };

    initModelTrees();
    loadSettings();

    initialBrowsePath.set (browserRoot);
    browsePath = browserRoot;

    updateMidiTriggerNotes();

    masterData->setModelTree (modelTree);

    // The step-effect slots take their types from the fresh tree, as a
    // restore of the default state (and the effect units, which write the
    // missing keys) would give them. Until then the records' built-in types
    // stood, which no state or panel names: four effect engines ran on every
    // block, gated off, and a project saved fresh played other effects when
    // it was opened again.
    masterData->loadSlotTypesFromTree();

    mainEngine = std::make_unique<Tembrix_MainEngine> (*masterData, unitSamples.newestBlocks());
    mainEngine->setModelTree (modelTree);

    valueTreeState.state.addListener (&stateWatch);
    modelTree.addListener (&stateWatch);

    // These hosts start their transport a little before the beat; waiting for
    // the beat keeps the first step on time.
    if (hostInfo.startsTransportEarly())
        mainEngine->startOnBeat = true;

    startTimer (restorePhaseTimer, 2000);
    startTimer (editorBindingTimer, 1000);
    startTimer (requestPollTimer, requestPollIntervalMs);
}

TembrixAudioProcessor::~TembrixAudioProcessor()
{
    for (int id = 0; id <= 14; ++id)
        stopTimer (id);

    valueTreeState.state.removeListener (&stateWatch);
    modelTree.removeListener (&stateWatch);

    for (auto& id : parameterIds)
        valueTreeState.removeParameterListener (id, this);
    parameterIds.clear();

    // The engine must not touch the data model in its destructor: the model
    // goes first.
    patterns.reset();
    masterData.reset();
    mainEngine.reset();
}

bool TembrixAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    for (auto& input : layouts.inputBuses)
        if (! input.isDisabled())
            return false;

    for (auto& output : layouts.outputBuses)
        if (output != juce::AudioChannelSet::stereo())
            return false;

    return true;
}

void TembrixAudioProcessor::updateMidiTriggerNotes()
{
    // The window's end is exclusive and may reach 128, so a window that
    // starts at note 96 still lets note 127 select the last pattern.
    const auto firstNote = juce::jlimit (0, 127, midiPatternNote);
    const auto endNote = juce::jmax (firstNote, juce::jlimit (0, 128, midiPatternNote + 32));
    masterData->midiPatternWindow = MasterData::NoteWindow::between (firstNote, endNote);
    masterData->midiStopNote = midiPatternStopNote;

    for (size_t i = 0; i < midiStepFxNotes.size(); ++i)
        masterData->stepFxNotes[i] = midiStepFxNotes[i];
}

juce::AudioProcessorEditor* TembrixAudioProcessor::createEditor()
{
    std::array<MyAudioThumbnail*, numUnits> thumbs {};
    for (size_t i = 0; i < thumbs.size(); ++i)
        thumbs[i] = &unitSamples.thumbnail ((int) i);

    return new TembrixAudioProcessorEditor (*this, modelTree, bookmarkTree, browsePath, presetName,
                                            thumbs, *masterData, browserRoot);
}

void TembrixAudioProcessor::releaseResources()
{
    mainEngine->reset();
}

void TembrixAudioProcessor::parameterChanged (const juce::String& parameterId, float newValue)
{
    masterData->parameterChanged (parameterId, newValue);
}

void TembrixAudioProcessor::postEditorCommand (int commandId)
{
    if (auto* editor = getActiveEditor())
        editor->postCommandMessage (commandId);
}

void TembrixAudioProcessor::requestTimer (int timerId) noexcept
{
    if (timerInterval (timerId) <= 0)
        return;

    if (juce::MessageManager::existsAndIsCurrentThread())
    {
        startTimer (timerId, timerInterval (timerId));
        return;
    }

    raiseTimerRequest (timerId);
}

void TembrixAudioProcessor::raiseTimerRequest (int timerId) noexcept
{
    requestedTimers.fetch_or (1u << timerId, std::memory_order_relaxed);
}

void TembrixAudioProcessor::request (Request what) noexcept
{
    // Host automation asks for the pattern switch on the audio thread too.
    raiseTimerRequest (what == Request::patternSwitch ? patternSwitchTimer : gridCopyNoticeTimer);
}

void TembrixAudioProcessor::endRestorePhase()
{
    restorePhase = false;

    // A bank or pattern change that arrived while the restore settled made
    // another pattern current without an exchange; the live tree still holds
    // the restored one.
    const auto& stepMode = masterData->stepMode;
    if (stepMode.currentPattern() != stepMode.livePattern)
        patterns->switchStepPattern (stepMode.currentPattern(), stepMode.livePattern);
}

void TembrixAudioProcessor::startRequestedTimers()
{
    auto requests = requestedTimers.exchange (0, std::memory_order_relaxed);

    // A request for a timer that already runs keeps its countdown: the block
    // loop asks again with every block, and restarting would hold the timer
    // off for as long as blocks come faster than its interval.
    for (int id = 0; requests != 0; ++id, requests >>= 1)
        if ((requests & 1u) != 0 && ! isTimerRunning (id))
            startTimer (id, timerInterval (id));
}

void TembrixAudioProcessor::cancelTimer (int timerId) noexcept
{
    requestedTimers.fetch_and (~(1u << timerId), std::memory_order_relaxed);
    stopTimer (timerId);
}

void TembrixAudioProcessor::timerCallback (int timerId)
{
    if (timerId == requestPollTimer)
    {
        if (settleRequested.exchange (false))
        {
            settleRestore();
            settleDone.signal();
        }

        serveStateRequests();
        refreshStateFallback();
        startRequestedTimers();
        unitSamples.releaseRetiredSamples();
        return;
    }

    stopTimer (timerId);

    switch (timerId)
    {
        case reloadSamplesTimer:
            reloadUnitsAndSteps();
            break;

        case gridCopyNoticeTimer:
            postEditorCommand (2000);
            break;

        case blockHandOverTimer:
        case loadHandOverTimer:
            handOverUnitBuffers();
            break;

        case patternSwitchTimer:
            masterData->patternSwitchTaken();
            patterns->switchStepPattern (masterData->stepMode.currentPattern(), masterData->stepMode.livePattern);
            break;

        case restorePhaseTimer:
            endRestorePhase();
            break;

        case editorBindingTimer:
            postEditorCommand (4000);
            editorBindingReady = true;
            break;

        case midiFollowTimer:
        {
            const int pattern = masterData->midiSelectedPattern;
            setParameterValue (55, (float) juce::jlimit (0, 3, pattern / 8));
            setParameterValue (56, (float) juce::jlimit (0, 7, pattern % 8));
            break;
        }

        default:
            break;
    }
}

//==============================================================================
void TembrixAudioProcessor::reloadUnitsAndSteps()
{
    unitSamples.reloadUnitSamples();
    masterData->stepMode.samplerData.rebuildFromTree();
}

void TembrixAudioProcessor::handOverUnitBuffers()
{
    unitSamples.handOver ([this] (const UnitSampleBank::Blocks& blocks)
    {
        mainEngine->setUnitTable (blocks);

        for (int track = 0; track < ModelLimits::numGridTracks; ++track)
            mainEngine->gridEngine.loadTrackSample (track);
    });
}

int TembrixAudioProcessor::selectedUnit()
{
    return OutsideNumber::toInt (getParameterValue (0), 0, numUnits - 1, 0);
}

juce::String TembrixAudioProcessor::storedUnitFile (int unit)
{
    return modelTree.getChildWithName ("slicertree")
        .getChildWithName (ModelKeys::unitTreeType (unit))
        .getProperty ("E_0_fname")
        .toString();
}

void TembrixAudioProcessor::replaceSlicePoints (int unit, const std::vector<double>& fractions)
{
    auto unitTree = modelTree.getOrCreateChildWithName ("slicertree", nullptr)
                        .getOrCreateChildWithName (ModelKeys::unitTreeType (unit), nullptr);
    auto slicePoints = unitTree.getOrCreateChildWithName ("sliceptree", nullptr);

    slicePoints.removeAllProperties (nullptr);

    int number = 1;
    for (const auto fraction : fractions)
        slicePoints.setProperty ("E_slp" + juce::String (number++), fraction, nullptr);

    postEditorCommand (1001);
}

void TembrixAudioProcessor::requestHandOver()
{
    requestTimer (loadHandOverTimer);
}

void TembrixAudioProcessor::requestReload()
{
    requestTimer (reloadSamplesTimer);
}

//==============================================================================
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new TembrixAudioProcessor();
}
