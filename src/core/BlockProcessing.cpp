#include "core/TembrixAudioProcessor.h"

#include <cstring>

namespace
{
constexpr float clipLimit = 20.0f;

// The slice preview's request word (see previewRequest).
namespace PreviewRequest
{
constexpr juce::uint64 armedBit = (juce::uint64) 1 << 63;
constexpr int unitShift = 60, startShift = 30;
constexpr juce::uint64 fractionMask = ((juce::uint64) 1 << 30) - 1;

// Fractions outside 0..1 (NaN included) become 0 or 1 here, so that their
// bits fit.
juce::uint64 fractionBits (float fraction) noexcept
{
    const float limited = fraction >= 0.0f ? juce::jmin (fraction, 1.0f) : 0.0f;
    juce::uint32 bits;
    std::memcpy (&bits, &limited, sizeof (bits));
    return bits & fractionMask;
}

float fractionOf (juce::uint64 bits) noexcept
{
    const auto word = (juce::uint32) (bits & fractionMask);
    float fraction;
    std::memcpy (&fraction, &word, sizeof (fraction));
    return fraction;
}

juce::uint64 encode (int unit, float start, float end) noexcept
{
    return armedBit | ((juce::uint64) (unit & 7) << unitShift) | (fractionBits (start) << startShift) | fractionBits (end);
}

int unitOf (juce::uint64 request) noexcept { return (int) ((request >> unitShift) & 7); }
float startOf (juce::uint64 request) noexcept { return fractionOf (request >> startShift); }
float endOf (juce::uint64 request) noexcept { return fractionOf (request); }
} // namespace PreviewRequest

// A sub-range of the host buffer, channel pointers offset, no copy.
juce::AudioBuffer<float> chunkOf (juce::AudioBuffer<float>& buffer, int start, int length)
{
    return juce::AudioBuffer<float> (buffer.getArrayOfWritePointers(), buffer.getNumChannels(), start, length);
}

// Where a playing transport stands `offset` samples into the host's block:
// each chunk of a block served in chunks starts its clock there, not again at
// the block's start.
juce::Optional<juce::AudioPlayHead::PositionInfo> positionAt (const juce::Optional<juce::AudioPlayHead::PositionInfo>& position,
                                                              int offset, double sampleRate)
{
    if (offset == 0 || ! position.hasValue() || ! position->getIsPlaying() || ! (sampleRate > 0.0))
        return position;

    auto info = *position;
    if (const auto samples = info.getTimeInSamples())
        info.setTimeInSamples (*samples + offset);
    if (const auto seconds = info.getTimeInSeconds())
        info.setTimeInSeconds (*seconds + offset / sampleRate);
    if (const auto ppq = info.getPpqPosition())
        if (const auto bpm = info.getBpm())
            info.setPpqPosition (*ppq + offset * *bpm / 60.0 / sampleRate);

    return info;
}
} // namespace

void TembrixAudioProcessor::prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock)
{
    const bool rateChanged = sampleRate != processSpec.sampleRate;
    processSpec = { sampleRate, (juce::uint32) juce::jmax (1, maximumExpectedSamplesPerBlock), 2 };

    mainEngine->prepare (processSpec);

    // Room for a full queue of editor notes, so the block never grows it.
    blockMidi.ensureSize ((size_t) GuiNoteQueue::capacity * 16);

    // Never during a block: units waiting are taken over now, the engines get
    // the live table, and loads decode at the prepared rate from now on.
    const bool unitsAtOtherRate = unitSamples.prepare (sampleRate);
    takeOverLoadedUnits();
    mainEngine->setUnitBlocks (unitSamples.liveBlocks());

    restoreFadeRequest.store (RestoreFade::none);
    if (firstRestorePending)
    {
        restoreFadeLength = (int) std::floor (sampleRate * 0.5);
        restoreFade.reset (restoreFadeLength);
        restoreFade.setCurrentAndTargetValue (0.0f);
        restoreFade.setTargetValue (1.0f);
    }
    else
    {
        restoreFade.setCurrentAndTargetValue (1.0f);
    }

    previewRamp.reset ((int) std::floor (sampleRate * (double) 0.01f));
    previewRamp.setCurrentAndTargetValue (1.0f);

    // Audio decoded at another rate would play at the wrong speed: a sample
    // loaded before the first prepare (some hosts open the editor before they
    // activate the plug-in) or before the rate changed is read again now.
    if (unitsAtOtherRate || (! firstRestorePending && rateChanged))
        unitSamples.reloadUnitSamples();
}

void TembrixAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& hostMidi)
{
    const bool offline = isNonRealtime();
    const bool settledOffline = offline && settleForOfflineBlock();

    takeOverLoadedUnits();

    // Offline on the message thread no poll timer runs between blocks: what
    // this block let go of is freed now, or a later load would never be taken.
    if (offline && juce::MessageManager::existsAndIsCurrentThread())
        unitSamples.releaseRetiredSamples();

    if (unitSamples.handOverPending)
        raiseTimerRequest (blockHandOverTimer);
    else
        unitSamples.startRequestedAudition();

    juce::ScopedNoDenormals noDenormals;

    const int numSamples = buffer.getNumSamples();
    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
        buffer.clear (channel, 0, numSamples);

    const auto position = getPlayHead() != nullptr ? getPlayHead()->getPosition()
                                                   : juce::Optional<juce::AudioPlayHead::PositionInfo>();

    // An offline render that begins after a restore starts at full level and
    // with the engines at the restored levels and effect settings, not
    // gliding to them from the ones before.
    if (applyRestoreFadeRequest (settledOffline))
        mainEngine->startFromModel();

    if (unitSamples.waitingForSamples || unitSamples.handOverPending || numSamples <= 0)
        return;

    // The engines are prepared for blocks of at most the prepared size; a host
    // that sends more is served in chunks.
    const int maxChunk = (int) processSpec.maximumBlockSize;
    for (int start = 0; start < numSamples; start += maxChunk)
    {
        const int length = juce::jmin (maxChunk, numSamples - start);
        auto chunk = chunkOf (buffer, start, length);
        renderChunk (chunk, hostMidi, start, positionAt (position, start, processSpec.sampleRate));
    }

    restoreFadeUnheard = false;
    hostMidi.clear();
}

bool TembrixAudioProcessor::settleForOfflineBlock()
{
    if (! restoreSettling())
    {
        offlineWaitAbandoned = false;
        return true;
    }

    // A host that renders on the message thread gets the work done right
    // here; waiting would be for itself.
    if (juce::MessageManager::existsAndIsCurrentThread())
    {
        settleRestore();
        return ! restoreSettling();
    }

    if (offlineWaitAbandoned || juce::MessageManager::getInstanceWithoutCreating() == nullptr)
        return false;

    ++settleWaits;
    if (waitForSettle())
        return true;

    // The message thread may itself be waiting for this render (a host that
    // blocks it until the bounce ends): the render goes on, and later blocks
    // do not wait again for this restore.
    offlineWaitAbandoned = true;
    return false;
}

bool TembrixAudioProcessor::waitForSettle()
{
    // The poll timer answers within a few milliseconds; the flag is raised
    // again after each short wait, so a signal missed between the reset and
    // the wait costs no more than that.
    constexpr int recheckMs = 20;
    const auto start = juce::Time::getMillisecondCounter();

    while (restoreSettling())
    {
        const auto waited = (int) (juce::Time::getMillisecondCounter() - start);
        if (waited >= offlineSettleWaitMs)
            return false;

        settleDone.reset();
        settleRequested = true;
        settleDone.wait (juce::jmin (recheckMs, offlineSettleWaitMs - waited));
    }

    return true;
}

void TembrixAudioProcessor::renderChunk (juce::AudioBuffer<float>& buffer, const juce::MidiBuffer& hostMidi,
                                         int chunkStart, const juce::Optional<juce::AudioPlayHead::PositionInfo>& position)
{
    const int n = buffer.getNumSamples();
    blockMidi.clear();

    for (int note; guiNoteQueue.pop (note);)
        blockMidi.addEvent (juce::MidiMessage::noteOn (1, note & 0x7f, (juce::uint8) 127), 0);

    renderSlicePreview (buffer);
    handleMidiTriggers (hostMidi, chunkStart, n);

    bool run = true;
    mainEngine->setNonRealtime (isNonRealtime());
    mainEngine->syncToHost (position, blockMidiPattern, n, run);
    mainEngine->processBlock (buffer, outputBusOffsets (buffer.getNumChannels()), blockMidi, run);

    applyMasterVolume (buffer);

    if (unitSamples.auditionPlaying)
        unitSamples.renderAudition (buffer, browserVolume.load() * 1.08f);

    restoreFade.applyGain (buffer, n);

    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
        juce::FloatVectorOperations::clip (buffer.getWritePointer (channel), buffer.getReadPointer (channel),
                                           -clipLimit, clipLimit, n);
}

void TembrixAudioProcessor::takeOverLoadedUnits() noexcept
{
    const auto changed = unitSamples.commitPendingUnits();

    for (int unit = 0; unit < numUnits; ++unit)
    {
        if ((changed & (1u << unit)) == 0)
            continue;

        // A preview of the old audio must not read on into the new.
        if (previewUnit == unit)
            previewUnit = -1;

        mainEngine->setUnitBlock (unit, unitSamples.liveBlocks()[(size_t) unit]);
    }
}

TembrixAudioProcessor::BusOffsets TembrixAudioProcessor::outputBusOffsets (int numChannels) const noexcept
{
    BusOffsets offsets;
    offsets.fill (-1);

    // Disabled buses take no channels in the host's buffer, so each enabled
    // bus's offset is counted, never assumed to be 2k.
    int channel = 0;
    for (int bus = 0; bus < numOutputBuses && bus < getBusCount (false); ++bus)
    {
        const auto* output = getBus (false, bus);
        if (output == nullptr || ! output->isEnabled())
            continue;

        if (channel + 2 <= numChannels)
            offsets[(size_t) bus] = channel;

        channel += output->getNumberOfChannels();
    }

    return offsets;
}

bool TembrixAudioProcessor::applyRestoreFadeRequest (bool fullLevel) noexcept
{
    switch (restoreFadeRequest.exchange (RestoreFade::none))
    {
        case RestoreFade::silence:
            restoreFade.setCurrentAndTargetValue (0.0f);
            restoreFadeUnheard = true;
            break;

        case RestoreFade::fadeIn:
            // a restore always silences first, then fades in over the length
            // the last prepare set (none before the first prepare)
            restoreFade.reset (restoreFadeLength);
            restoreFade.setCurrentAndTargetValue (0.0f);
            restoreFade.setTargetValue (1.0f);
            restoreFadeUnheard = true;
            break;

        case RestoreFade::none:
        default:
            break;
    }

    // The fade hides the change from one state to the next while audio runs.
    // An offline render that begins after the restore has nothing to hide:
    // nothing of the restored state has been rendered yet.
    if (! (fullLevel && restoreFadeUnheard))
        return false;

    restoreFade.setCurrentAndTargetValue (1.0f);
    return true;
}

void TembrixAudioProcessor::applyMasterVolume (juce::AudioBuffer<float>& buffer) noexcept
{
    mainEngine->updateMasterGain();
    mainEngine->applyMasterGain (buffer);
}

void TembrixAudioProcessor::handleMidiTriggers (const juce::MidiBuffer& hostMidi, int chunkStart, int chunkLength)
{
    auto& md = *masterData;
    blockMidiPattern = -1;

    for (const auto metadata : hostMidi)
    {
        const int s = metadata.samplePosition - chunkStart;
        if (s < 0 || s >= chunkLength || metadata.numBytes < 3)
            continue;

        const auto status = metadata.data[0] & 0xf0;
        if (status != 0x80 && status != 0x90)
            continue;

        const int note = metadata.data[1] & 0x7f;
        const bool noteOn = status == 0x90 && metadata.data[2] > 0;
        const int stopMode = md.midiStopMode;

        if (md.midiPatternTriggerOn)
        {
            const auto window = md.midiPatternWindow.load();

            if (window.contains (note))
            {
                if (! noteOn && stopMode == 1)
                {
                    md.midiStopRequest = true;
                    md.restartRequest = true;
                }

                if (noteOn)
                {
                    blockMidiPattern = juce::jlimit (0, 31, note - window.first);
                    md.midiStopRequest = false;
                    md.restartRequest = true;
                    md.midiPatternNoteOffset = s;

                    if (md.midiFollow)
                        raiseTimerRequest (midiFollowTimer);
                }
            }

            if (noteOn && stopMode == 0 && note == md.midiStopNote)
            {
                md.midiStopRequest = true;
                md.restartRequest = true;
            }
            else if (noteOn && stopMode == 1)
            {
                md.restartRequest = true;
            }
        }

        if (md.stepFxMidiOn)
        {
            for (size_t k = 0; k < md.stepFxNotes.size(); ++k)
            {
                if (md.stepFxNotes[k] == note)
                {
                    md.stepFxNoteStates[k].held = noteOn;
                    md.stepFxNoteStates[k].sampleOffset = s;
                }
            }
        }
    }
}

void TembrixAudioProcessor::startSlotPreview (int unit, float startFraction, float endFraction)
{
    if (! juce::isPositiveAndBelow (unit, numUnits) || ! (endFraction > startFraction))
        return;

    previewRequest.store (PreviewRequest::encode (unit, startFraction, endFraction), std::memory_order_release);
}

void TembrixAudioProcessor::renderSlicePreview (juce::AudioBuffer<float>& buffer) noexcept
{
    // The unit's length is read here, on the thread that replaces unit
    // buffers, so the preview always fits the sample the unit holds now.
    if (const auto request = previewRequest.exchange (0, std::memory_order_acquire); request != 0)
    {
        const int armed = PreviewRequest::unitOf (request);
        const int length = (int) unitSamples.liveBlocks()[(size_t) armed].getNumSamples();
        const float startFraction = PreviewRequest::startOf (request);
        const float endFraction = PreviewRequest::endOf (request);

        if (length >= 64)
        {
            previewUnit = armed;
            previewPosition = juce::jmin ((int) (startFraction * (float) length), length - 1);
            previewRemaining = juce::jmin ((int) ((endFraction - startFraction) * (float) length),
                                           length - previewPosition - 1);
            previewRamp.setCurrentAndTargetValue (0.0f);
            previewRamp.setTargetValue (1.0f);
        }
    }

    if (previewUnit < 0)
        return;

    const int n = buffer.getNumSamples();
    const auto& unit = unitSamples.liveBlocks()[(size_t) previewUnit];

    // The unit may have been replaced by a shorter sample since the preview
    // was armed: read only what it holds now.
    const int available = juce::jmax (0, (int) unit.getNumSamples() - previewPosition);
    const int m = juce::jmin (n, previewRemaining, available);
    const float gain = std::pow ((float) masterData->masterLevel, 0.8f);

    for (int channel = 0; channel < juce::jmin (2, buffer.getNumChannels(), (int) unit.getNumChannels()); ++channel)
        if (m > 0)
            juce::FloatVectorOperations::addWithMultiply (buffer.getWritePointer (channel),
                                                          unit.getChannelPointer ((size_t) channel) + previewPosition,
                                                          gain, m);

    previewRamp.applyGain (buffer, n);

    previewRemaining -= m;
    previewPosition += m;
    if (previewRemaining <= 0 || m <= 0)
        previewUnit = -1;
}
