/*
 * Ties track k to voice k, sound k and MIDI note 36 + k, so a note-on finds its voice by number
 * instead of searching for a free one. A sound's audio is replaced by copying from a slicer unit's
 * view outside the synthesiser's lock, then swapping inside it. The unit view has to be set first,
 * because an empty one leaves the sound unchanged.
 */
#include "grid/GridMode_SamplerEngine.h"

#include "dsp/DspHelpers.h"
#include "model/MasterData.h"

#include <cmath>

GridMode_SamplerEngine::GridMode_SamplerEngine (MasterData& md, const juce::dsp::AudioBlock<float>& sharedWorkBlock)
    : masterData (md), workBlock (sharedWorkBlock)
{
    // A new AudioBuffer holds undefined samples, and every sound starts as a copy of this one.
    silentBlock.clear();

    for (int k = 0; k < numTracks; ++k)
        addVoice (new GridMode_SamplerVoice (k, md));

    for (int k = 0; k < numTracks; ++k)
    {
        auto* sound = new GridMode_SamplerSound (firstNote + k, silentBlock, silentLength);
        sound->setSampleRate (44100.0f);

        {
            const juce::ScopedLock sl (lock);
            addSound (sound);
        }

        getGridVoice (k)->setSharedWorkBlock (workBlock);
    }
}

GridMode_SamplerVoice* GridMode_SamplerEngine::getGridVoice (int index) const
{
    return dynamic_cast<GridMode_SamplerVoice*> (getVoice (index));
}

GridMode_SamplerSound* GridMode_SamplerEngine::getGridSound (int index) const
{
    return dynamic_cast<GridMode_SamplerSound*> (getSound (index).get());
}

void GridMode_SamplerEngine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    spec = newSpec;
    setCurrentPlaybackSampleRate (spec.sampleRate);

    for (int i = 0; i < getNumVoices(); ++i)
    {
        GridMode_SamplerVoice* voice = nullptr;
        {
            const juce::ScopedLock sl (lock);
            voice = getGridVoice (i);
        }

        if (voice != nullptr)
            voice->prepare (spec);
    }

    for (int i = 0; i < getNumSounds(); ++i)
        if (auto* sound = getGridSound (i))
            sound->setSampleRate ((float) spec.sampleRate);
}

void GridMode_SamplerEngine::noteOn (int midiChannel, int midiNoteNumber, float velocity)
{
    const juce::ScopedLock sl (lock);

    // Notes outside 36..51 fall on the nearest track: note 60 gives 24, limited to 15. The choke
    // below then uses that track's group.
    const int track = juce::jlimit (0, numTracks - 1, midiNoteNumber - firstNote);
    const int group = masterData.gridTracks[(size_t) track].paramS;

    if (group > 0)
    {
        for (int i = 0; i < numTracks; ++i)
        {
            if (i == track || masterData.gridTracks[(size_t) i].paramS != group)
                continue;

            if (auto* other = getGridVoice (i); other != nullptr && other->isVoiceActive())
                other->chokeOut();
        }
    }

    auto* voice = getGridVoice (track);

    if (voice == nullptr)
        return;

    // Velocity 0 without a tail is the one combination that makes the voice drop its note at once.
    if (voice->isVoiceActive() && voice->getCurrentlyPlayingNote() == midiNoteNumber)
        voice->stopNote (0.0f, false);

    for (auto* sound : sounds)
    {
        if (sound->appliesToNote (midiNoteNumber) && sound->appliesToChannel (midiChannel))
        {
            startVoice (voice, sound, midiChannel, midiNoteNumber, velocity);
            return;
        }
    }
}

void GridMode_SamplerEngine::setSoundRegion (int track, int unit, float start, float end)
{
    if (! juce::isPositiveAndBelow (unit, numUnits))
        return;

    const auto& view = unitViews[(size_t) unit];
    const auto unitLength = (double) view.getNumSamples();

    if (unitLength <= 0.0)
        return;

    // Fractions come from the state: kept inside the unit, in either order.
    const float a = DspHelpers::clampUnit (start), b = DspHelpers::clampUnit (end);
    const double from = (double) juce::jmin (a, b);
    const double to = (double) juce::jmax (a, b);
    const double span = to - from;

    if (span <= 0.0 || ! juce::isPositiveAndBelow (track, numTracks))
        return;

    auto* sound = getGridSound (track);
    const int channels = (int) view.getNumChannels();

    if (sound == nullptr || channels < 1)
        return;

    // A unit of 1000 samples with 0.25..0.75 gives first 250 and n 500. The second limit keeps
    // first + n inside the unit whatever the rounding.
    const int first = (int) juce::jlimit (0.0, unitLength, std::floor (unitLength * from));
    const int n = juce::jmin ((int) (unitLength * span), (int) unitLength - first);

    // The cleared samples behind the region are there for the voice's interpolation, which reads
    // one sample past the current one.
    juce::AudioBuffer<float> audio (channels, n + GridMode_SamplerSound::paddingSamples);
    audio.clear();

    for (int ch = 0; ch < channels; ++ch)
        audio.copyFrom (ch, 0, view.getChannelPointer ((size_t) ch) + first, n);

    {
        const juce::ScopedLock sl (lock);
        sound->swapAudio (audio, n);

        // The voice's position and region end were worked out from the old audio and could lie
        // beyond the new one, so its note is dropped under the same lock.
        if (auto* voice = getGridVoice (track))
            voice->silence();
    }

    // `audio` now holds what the sound played before; it is freed here,
    // on this thread, once no voice can read it.
}

void GridMode_SamplerEngine::setUnitView (const juce::dsp::AudioBlock<float>& view, int unit) noexcept
{
    if (juce::isPositiveAndBelow (unit, numUnits))
        unitViews[(size_t) unit] = view;
}

void GridMode_SamplerEngine::setWorkBlock (juce::dsp::AudioBlock<float> view) noexcept
{
    workBlock = view;

    // Each voice keeps its own copy of the view, so a renewed block has to be handed to all of
    // them.
    for (int i = 0; i < getNumVoices(); ++i)
        if (auto* voice = getGridVoice (i))
            voice->setSharedWorkBlock (view);
}

void GridMode_SamplerEngine::setSendBlock (juce::dsp::AudioBlock<float> view) noexcept
{
    for (int i = 0; i < getNumVoices(); ++i)
        if (auto* voice = getGridVoice (i))
            voice->setSendBlock (view);
}
