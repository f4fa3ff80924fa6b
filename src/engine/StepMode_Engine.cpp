/*
 * Renders one block of the step mode: the clock position becomes step events, the held-note list
 * and the incoming MIDI together feed the sampler, and the sampler fills a stereo pair per track.
 * Each pair passes its chain and level, then joins the main pair or another output bus. Step
 * effects, send returns and master chain work on the main pair alone. `prepare` must run first,
 * because `processBlock` works within the buffers and lists sized there. Settings come from the
 * shared model on each block, so a pattern change needs no call from outside.
 */
#include "engine/StepMode_Engine.h"

#include "dsp/DspHelpers.h"
#include "model/MasterData.h"

#include <cmath>

namespace
{
constexpr float minimumTrackGain = 1.0e-7f, maximumTrackGain = 0.9999999f;
// About 38 samples at 48 kHz: long enough to soften a jump in level, short enough to follow a
// pattern change.
constexpr double trackGainRampSeconds = 0.0008;
constexpr int readyDelayMs = 500;

// A block holds at most one clock step per sample; beyond this many steps in
// one block (tempos no host offers) further steps are dropped, never stored
// by allocating.
constexpr int maxStepsPerBlock = 256;
// One note-on and up to twelve controller messages per step event, each
// stored with its time stamp and size.
constexpr int midiBytesPerEvent = 13 * (int) (sizeof (juce::int32) + sizeof (juce::uint16) + 3);
// Extra room for the MIDI that arrives with the block, which shares `renderMidi` with the messages
// of the steps.
constexpr int blockMidiReserveBytes = 4096;
} // namespace

StepMode_Engine::StepMode_Engine (MasterData& md, const UnitBlocks& units, const juce::dsp::AudioBlock<float>& work)
    : sampler (md, units), clockHandler (md), sendDelay (md, true), sendReverb (md, true),
      masterChain (md, work, true),
      trackChains { { { 0, md }, { 1, md }, { 2, md }, { 3, md }, { 4, md } } },
      stepFx (md), masterData (md)
{
}

StepMode_Engine::~StepMode_Engine()
{
    // Stopped before the members go, so that no callback can reach an engine that is partly
    // destroyed.
    stopTimer();
}

void StepMode_Engine::timerCallback()
{
    // A JUCE timer repeats until it is stopped; this one is needed once.
    stopTimer();
    ready = true;
}

void StepMode_Engine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    // Any later prepare ends the wait at once, even if the timer from the first one has not fired
    // yet.
    if (! firstPrepare)
        ready = true;

    spec = newSpec;
    const int maxBlock = (int) juce::jmax<juce::uint32> (1, spec.maximumBlockSize);

    sampler.prepare (spec);
    clockHandler.prepare (spec);
    masterChain.prepare (spec);
    sendDelay.prepare (spec);
    sendReverb.prepare (spec);
    stepFx.prepare (spec);

    // Track t owns channels 2t and 2t + 1, so track 3 lies in channels 6 and 7.
    trackBuffer.setSize (2 * numTracks, maxBlock, false, true, false);
    trackBuffer.clear();
    sideBlock.setSize (2, maxBlock, false, true, false);
    sideBlock.clear();

    // Each track adds at most one event per clock step. A block of 64 samples gives room for 5 *
    // 64 = 320 events, one of 512 is capped at 5 * 256 = 1280.
    const int eventCapacity = numTracks * juce::jmin (maxBlock, maxStepsPerBlock);
    stepEvents.reserve (eventCapacity);
    heldNotes.prepare (eventCapacity);
    // With 1280 events of 117 bytes this reserves 149760 + 4096 = 153856 bytes up front, to keep
    // the audio thread from growing the buffer.
    renderMidi.ensureSize ((size_t) (eventCapacity * midiBytesPerEvent + blockMidiReserveBytes));

    for (auto& chain : trackChains)
        chain.prepare (spec);

    const int gainSteps = DspHelpers::secondsToSamples (trackGainRampSeconds, spec.sampleRate);
    for (auto& gain : trackGains)
    {
        gain.reset (gainSteps);
        gain.setCurrentAndTargetValue (1.0f);
    }

    reset();
    // Only a request: the next `processBlock` takes it and stops the voices there, once. `reset`
    // itself leaves the voices alone.
    stopVoicesRequest = true;

    if (firstPrepare)
    {
        firstPrepare = false;
        startTimer (readyDelayMs);
    }
}

void StepMode_Engine::reset()
{
    heldNotes.clear();
    stepEvents.clear();

    for (auto& chain : trackChains)
        chain.reset();

    snapTrackGains();

    stepFx.reset();
    clockHandler.reset();
    sendDelay.reset();
    sendReverb.reset();
    masterChain.reset();
}

// Starts the chains and track levels on the model's present values instead of gliding from old
// ones. The step effects, the sends and the clock are not touched.
void StepMode_Engine::startFromModel() noexcept
{
    snapTrackGains();

    // Each stage's reset lands its ramps on the targets just read.
    for (auto& chain : trackChains)
    {
        chain.updateParameters();
        chain.reset();
    }

    masterChain.updateParameters();
    masterChain.reset();
}

void StepMode_Engine::snapTrackGains() noexcept
{
    // The pattern number serves as an index, so a negative one reads pattern 0.
    const int p = juce::jlimit (0, 31, masterData.stepMode.currentStepPattern.load());
    for (int t = 0; t < numTracks; ++t)
        trackGains[(size_t) t].setCurrentAndTargetValue (
            trackGainFor (masterData.stepMode.samplerData.track (t, p).volume));
}

void StepMode_Engine::restartModulation() noexcept
{
    stepFx.resetLfoPhases();
    sendDelay.resetLfoPhase();
    sendReverb.resetLfoPhase();
}

float StepMode_Engine::trackGainFor (float volume) const noexcept
{
    // A NaN would pass through the limit below, since every comparison with it is false, so it is
    // replaced before the lookup.
    const float level = rates->read (SyncRateTable::levelCurve, std::isfinite (volume) ? volume : 0.0f);
    return juce::jlimit (minimumTrackGain, maximumTrackGain, level);
}

void StepMode_Engine::updateTrackGains() noexcept
{
    const int p = juce::jlimit (0, 31, masterData.stepMode.currentStepPattern.load());

    for (int t = 0; t < numTracks; ++t)
    {
        const float target = trackGainFor (masterData.stepMode.samplerData.track (t, p).volume);
        auto& gain = trackGains[(size_t) t];

        // An unchanged target leaves a running ramp to finish. A new pattern with another volume
        // ramps just as a moved level does.
        if (target != gain.getTargetValue())
            gain.setTargetValue (target);
    }
}

void StepMode_Engine::applyTrackGains (int numSamples) noexcept
{
    for (int t = 0; t < numTracks; ++t)
    {
        auto& gain = trackGains[(size_t) t];
        auto* left = trackBuffer.getWritePointer (2 * t);
        auto* right = trackBuffer.getWritePointer (2 * t + 1);

        if (gain.isSmoothing())
        {
            for (int i = 0; i < numSamples; ++i)
            {
                // One value for both channels: drawing one per channel would run the ramp at
                // double speed and split the stereo image.
                const float g = gain.getNextValue();
                left[i] *= g;
                right[i] *= g;
            }
        }
        else
        {
            const float g = gain.getCurrentValue();
            juce::FloatVectorOperations::multiply (left, g, numSamples);
            juce::FloatVectorOperations::multiply (right, g, numSamples);
        }
    }
}

bool StepMode_Engine::isClockAllowed() const noexcept
{
    // Holds the clock just before the loop jumps back. With a loop end of 16, position 15.9 still
    // runs and 15.95 does not. The pattern chainer uses the same limit.
    return ! (masterData.isLooping && masterData.loopEnd - masterData.hostPosition < 0.085f);
}

int StepMode_Engine::mainBusChannel (const juce::AudioBuffer<float>& buffer, const BusOffsets& busOffsets) noexcept
{
    const int channel = busOffsets[0];
    // Both channels must exist: offset 2 in a buffer of three channels gives -1.
    return channel >= 0 && channel + 2 <= buffer.getNumChannels() ? channel : -1;
}

// Tracks are added to what the buffer already holds, so several can share a bus. Those sent to an
// output other than 0 bypass everything done on the main pair.
void StepMode_Engine::routeTracks (juce::AudioBuffer<float>& buffer, const BusOffsets& busOffsets, int numSamples) noexcept
{
    const int main = mainBusChannel (buffer, busOffsets);

    for (int t = 0; t < numTracks; ++t)
    {
        const int output = juce::jlimit (0, numOutputBuses - 1, masterData.stepMode.trackOutputs[(size_t) t].load());
        const float* source[2] = { trackBuffer.getReadPointer (2 * t), trackBuffer.getReadPointer (2 * t + 1) };
        float* destination[2] = { nullptr, nullptr };

        if (output == 0)
        {
            if (main < 0)
                continue;

            // Tracks with step effects go straight to the main pair, which the slots then process;
            // the others wait in `sideBlock` until that is done.
            if (blockStepFxOn[(size_t) t])
            {
                destination[0] = buffer.getWritePointer (main);
                destination[1] = buffer.getWritePointer (main + 1);
            }
            else
            {
                destination[0] = sideBlock.getWritePointer (0);
                destination[1] = sideBlock.getWritePointer (1);
            }
        }
        else
        {
            // A bus the host has not enabled has no channels and stays silent.
            const int first = busOffsets[(size_t) output];
            if (first < 0 || first + 2 > buffer.getNumChannels())
                continue;

            destination[0] = buffer.getWritePointer (first);
            destination[1] = buffer.getWritePointer (first + 1);
        }

        for (int c = 0; c < 2; ++c)
            juce::FloatVectorOperations::add (destination[c], source[c], numSamples);
    }
}

void StepMode_Engine::processBlock (juce::AudioBuffer<float>& buffer, const BusOffsets& busOffsets, ClockBlock clock,
                                    const juce::MidiBuffer& blockMidi, bool running, bool keepPlaying) noexcept
{
    // A block longer than the prepared size is rendered only up to that size.
    const int n = juce::jmin (buffer.getNumSamples(), trackBuffer.getNumSamples());
    jassert (buffer.getNumSamples() <= trackBuffer.getNumSamples());
    if (n <= 0)
        return;

    auto& md = masterData;

    // A stop asked for since the last block.
    if (stopVoicesRequest.exchange (false))
        sampler.stopAllVoices();

    // The playing pattern's switches and track levels.
    const int p = juce::jlimit (0, 31, md.stepMode.currentStepPattern.load());
    // Read before the clock runs, so a pattern entered during this block brings its switches and
    // levels from the next block on.
    for (int t = 0; t < numTracks; ++t)
        blockStepFxOn[(size_t) t] = md.stepMode.patternTable.patternSettings[(size_t) p].trackFlags[(size_t) t];
    updateTrackGains();

    // Silent until ready: live, for half a second after the first prepare.
    // An offline bounce is heard only once it is finished, so it has nothing
    // to wait for and plays whole from its first block.
    if (! ready)
    {
        // Leaves before the clock and the sampler, so no step fires during the wait.
        if (! nonRealtime)
            return;

        ready = true;
    }

    // Sends start from silence; the clock fills a fresh event list.
    const int scratchSamples = juce::jmin (n, (int) scratch.getNumSamples());
    // Channels 0 and 1 carry the delay send, 2 and 3 the reverb send.
    for (size_t c = 0; c < juce::jmin<size_t> (scratchChannels, scratch.getNumChannels()); ++c)
        juce::FloatVectorOperations::clear (scratch.getChannelPointer (c), scratchSamples);
    // Cleared even when the clock stands still, or the last block's steps would be handed to the
    // held notes again.
    stepEvents.clear();

    // The step clock.
    if (keepPlaying && md.isPlaying && md.stepMode.clockOn && isClockAllowed() && running && clock.ticks != nullptr)
        clockHandler.processBlock (md.isPlaying, clock.ticks, clock.start, juce::jmin (n, clock.numSamples), stepEvents);

    // Step notes and their controller messages.
    renderMidi.clear();
    // Incoming events at sample n or later are left out. The buffer must be complete before the
    // sampler reads it.
    renderMidi.addEvents (blockMidi, 0, n, 0);
    heldNotes.update (renderMidi, stepEvents, n);
    heldNotes.countDown (n);

    // The five tracks.
    for (int c = 0; c < trackBuffer.getNumChannels(); ++c)
        trackBuffer.clear (c, 0, n);
    sampler.render (trackBuffer, renderMidi, 0, n);

    // Track chains and levels.
    for (int t = 0; t < numTracks; ++t)
    {
        juce::dsp::AudioBlock<float> track (trackBuffer.getArrayOfWritePointers() + 2 * t, 2, (size_t) n);
        trackChains[(size_t) t].process (juce::dsp::ProcessContextReplacing<float> (track));
    }
    // Applied after the chains, so a track's level does not alter the signal its chain works on.
    applyTrackGains (n);

    // Routing.
    for (int c = 0; c < sideBlock.getNumChannels(); ++c)
        sideBlock.clear (c, 0, n);
    routeTracks (buffer, busOffsets, n);

    const int main = mainBusChannel (buffer, busOffsets);
    // Without a main pair, tracks on other buses have already been written and stay as they are.
    if (main < 0)
        return;

    float* mainPair[2] = { buffer.getWritePointer (main), buffer.getWritePointer (main + 1) };
    juce::dsp::AudioBlock<float> mainBlock (mainPair, 2, (size_t) n);

    // The step-effect slots.
    stepFx.process (juce::dsp::ProcessContextReplacing<float> (mainBlock));

    // Tracks that skip the step effects join the main pair.
    for (int c = 0; c < 2; ++c)
        juce::FloatVectorOperations::add (mainPair[c], sideBlock.getReadPointer (c), n);

    // The sends, each ducked by the finished main pair, and their returns.
    if (scratch.getNumChannels() >= 4)
    {
        // The key is a view of the main pair, not a copy. Both sends therefore run before either
        // return is added; otherwise the delay's echoes would duck the reverb.
        const juce::dsp::AudioBlock<const float> key (mainBlock.getSubBlock (0, (size_t) scratchSamples));
        sendDelay.processBlock (scratch.getSubsetChannelBlock (0, 2).getSubBlock (0, (size_t) scratchSamples), key);
        sendReverb.processBlock (scratch.getSubsetChannelBlock (2, 2).getSubBlock (0, (size_t) scratchSamples), key);

        for (int c = 0; c < 2; ++c)
        {
            juce::FloatVectorOperations::add (mainPair[c], scratch.getChannelPointer ((size_t) c + 2), scratchSamples);
            juce::FloatVectorOperations::add (mainPair[c], scratch.getChannelPointer ((size_t) c), scratchSamples);
        }
    }

    // The master chain: EQ, compressor, clipper and limiter, each when
    // switched on.
    masterChain.process (juce::dsp::AudioBlock<float> (mainPair, 2, (size_t) n));
}
