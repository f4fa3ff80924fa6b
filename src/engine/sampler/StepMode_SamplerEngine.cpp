/*
 * Plays the step notes through a fixed grid of voices in which a voice and its sound share one
 * index. render carries out the stops that other threads left in two atomics, then lets
 * juce::Synthesiser walk the MIDI, which calls back into noteOn and handleController. noteOn
 * replaces the framework's own voice choice: it takes a free voice of the note's track and uses
 * startOrder to decide which older note fades out.
 */
#include "engine/sampler/StepMode_SamplerEngine.h"

#include "model/MasterData.h"

StepMode_SamplerEngine::StepMode_SamplerEngine (MasterData& md, const StepUnitBlocks& blocks)
    : unitBlocks (blocks), masterData (md)
{
    for (int track = 0; track < numTracks; ++track)
    {
        for (int i = 0; i < voicesPerTrack; ++i)
        {
            // addVoice takes ownership. Adding track by track is what puts voice i of a track at
            // index 4 * track + i, which the other methods rely on. Track 2 gets the range 68 to
            // 84, one past its last note, 83.
            auto* voice = new StepMode_SamplerVoice (track, i, masterData);
            const int low = firstNote + notesPerTrack * track;
            voice->setNoteRange (low, low + notesPerTrack);
            addVoice (voice);
        }
    }

    for (int track = 0; track < numTracks; ++track)
        for (int i = 0; i < voicesPerTrack; ++i)
            addSound (new StepMode_SamplerSound (firstNote + notesPerTrack * track, unitBlocks));
}

StepMode_SamplerEngine::~StepMode_SamplerEngine()
{
    // The sounds refer to this engine's unit table: voices and sounds go
    // before it does.
    clearVoices();
    clearSounds();
}

void StepMode_SamplerEngine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    spec = newSpec;
    // When the rate changes, juce::Synthesiser cuts all sounding notes before it passes the new
    // rate to the voices.
    setCurrentPlaybackSampleRate (spec.sampleRate);

    const juce::ScopedLock sl (lock);

    for (auto* voice : voices)
        if (auto* v = dynamic_cast<StepMode_SamplerVoice*> (voice))
            v->prepare (spec);

    for (auto& sound : sounds)
        if (auto* s = dynamic_cast<StepMode_SamplerSound*> (sound))
            s->setSampleRate (spec.sampleRate);
}

void StepMode_SamplerEngine::setScratchBlock (juce::dsp::AudioBlock<float> block) noexcept
{
    const juce::ScopedLock sl (lock);

    for (auto* voice : voices)
        static_cast<StepMode_SamplerVoice*> (voice)->setScratchBlock (block);
}

StepMode_SamplerVoice* StepMode_SamplerEngine::getSamplerVoice (int index) const noexcept
{
    // An index outside the list gives nullptr, because OwnedArray checks the range in this
    // operator.
    return static_cast<StepMode_SamplerVoice*> (voices[index]);
}

void StepMode_SamplerEngine::setUnitBlock (int unit, const juce::dsp::AudioBlock<float>& block) noexcept
{
    if (! juce::isPositiveAndBelow (unit, numUnits))
        return;

    stopVoicesOfUnit (unit);
    unitBlocks[(size_t) unit] = block;
}

void StepMode_SamplerEngine::stopVoicesOfUnit (int unit) noexcept
{
    const juce::ScopedLock sl (lock);

    for (auto* voice : voices)
    {
        auto* v = static_cast<StepMode_SamplerVoice*> (voice);

        if (v->isVoiceActive() && v->getUnit() == unit)
            v->stopNote (0.0f, false);
    }
}

void StepMode_SamplerEngine::stopAllVoices() noexcept
{
    const juce::ScopedLock sl (lock);

    for (auto* voice : voices)
        voice->stopNote (0.0f, false);
}

void StepMode_SamplerEngine::requestStopVoicesOfUnit (int unit) noexcept
{
    // One bit per unit lets requests gather until the next render: units 2 and 5 together give 4 +
    // 32 = 36. The range check also keeps the shift valid.
    if (juce::isPositiveAndBelow (unit, numUnits))
        stopUnitRequests.fetch_or (1u << unit, std::memory_order_acq_rel);
}

void StepMode_SamplerEngine::carryOutRequests() noexcept
{
    if (stopAllRequest.exchange (false, std::memory_order_acq_rel))
        stopAllVoices();

    // exchange reads and clears the mask in one step, so a request arriving during the loop stays
    // set for the next render.
    if (const auto units = stopUnitRequests.exchange (0, std::memory_order_acq_rel); units != 0)
        for (int unit = 0; unit < numUnits; ++unit)
            if ((units & (1u << unit)) != 0)
                stopVoicesOfUnit (unit);
}

void StepMode_SamplerEngine::render (juce::AudioBuffer<float>& trackBuffer, const juce::MidiBuffer& blockMidi,
                                     int startSample, int numSamples)
{
    const juce::ScopedNoDenormals noDenormals;
    carryOutRequests();
    renderNextBlock (trackBuffer, blockMidi, startSample, numSamples);
}

//==============================================================================
void StepMode_SamplerEngine::StartOrder::moveToBack (int voice) noexcept
{
    // Closes the gap the voice leaves and then appends it, so no voice is listed twice: { 0, 1, 2
    // } with voice 1 becomes { 0, 2, 1 }.
    int kept = 0;

    for (int i = 0; i < size; ++i)
        if (entries[(size_t) i] != voice)
            entries[(size_t) kept++] = entries[(size_t) i];

    entries[(size_t) kept] = voice;
    size = kept + 1;
}

void StepMode_SamplerEngine::StartOrder::popFront() noexcept
{
    for (int i = 1; i < size; ++i)
        entries[(size_t) i - 1] = entries[(size_t) i];

    size = juce::jmax (0, size - 1);
}

void StepMode_SamplerEngine::noteOn (int midiChannel, int midiNoteNumber, float velocity)
{
    // Only the step notes reach the sampler; anything else has no track.
    if (midiNoteNumber < firstNote || midiNoteNumber >= firstNote + numTracks * notesPerTrack)
        return;

    // The render call that leads here already holds this lock; juce::CriticalSection is
    // re-entrant, so taking it again does not block.
    const juce::ScopedLock sl (lock);

    // Note 70 gives 34 / 16 = 2, so track 2, whose voices start at index 8.
    const int track = (midiNoteNumber - firstNote) / notesPerTrack;
    const int pattern = juce::jlimit (0, 31, masterData.stepMode.currentStepPattern.load());
    const bool mono = masterData.stepMode.samplerData.track (track, pattern).mono;
    const int first = voicesPerTrack * track;
    int freeIndex = -1;

    // The loop runs on after finding a free voice, because in mono every active voice of the track
    // must be told to fade. A voice told so here is not taken as free in this pass.
    for (int i = 0; i < voicesPerTrack; ++i)
    {
        auto* voice = voices[first + i];

        if (voice->isVoiceActive())
        {
            if (mono)
                voice->stopNote (0.0f, true);
        }
        else if (freeIndex < 0)
        {
            freeIndex = i;
        }
    }

    // With all four voices busy the new note is dropped; none is stolen.
    if (freeIndex < 0)
        return;

    auto* sound = sounds.getObjectPointerUnchecked (first + freeIndex);

    if (! (sound->appliesToNote (midiNoteNumber) && sound->appliesToChannel (midiChannel)))
        return;

    startVoice (voices[first + freeIndex], sound, midiChannel, midiNoteNumber, velocity);

    auto& order = startOrder[(size_t) track];
    order.moveToBack (freeIndex);

    // A fourth entry pushes out the oldest: { 0, 1, 2, 3 } fades voice 0 and leaves { 1, 2, 3 }.
    // Entries stay when their note ends by itself, so the oldest may already be silent, and in
    // mono the loop above has faded it.
    if (order.size > 3)
    {
        auto* oldest = voices[first + order.entries[0]];

        if (oldest->isVoiceActive() && ! mono)
            oldest->stopNote (0.0f, true);

        order.popFront();
    }
}

void StepMode_SamplerEngine::handleController (int midiChannel, int controllerNumber, int controllerValue)
{
    if (controllerNumber < firstController || controllerNumber >= firstController + numTracks * notesPerTrack)
        return;

    const juce::ScopedLock sl (lock);

    const int track = (controllerNumber - firstController) / notesPerTrack;
    // The MIDI channel carries the step, channel 1 being step 0, while the controller number picks
    // the track: controller 64 gives 44 / 16 = 2.
    const int step = juce::jlimit (0, 15, midiChannel - 1);

    for (int i = 0; i < voicesPerTrack; ++i)
    {
        auto* voice = static_cast<StepMode_SamplerVoice*> (voices[voicesPerTrack * track + i]);

        // A voice whose last note was this step takes it, also while it
        // fades out: the step's values belong to the step.
        if (voice->getStep() == step)
            voice->controllerMoved (controllerNumber, controllerValue);
    }
}
