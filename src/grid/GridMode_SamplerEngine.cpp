#include "grid/GridMode_SamplerEngine.h"

#include <cmath>

GridMode_SamplerSound::GridMode_SamplerSound (int note) : rootNote (note) {}

void GridMode_SamplerSound::setSource (const juce::dsp::AudioBlock<float>& view, int start, int count)
{
    const int channels = (int) view.getNumChannels();
    if (channels <= 0)
        return;

    // The region is read from the view only where the view has samples.
    const int available = (int) view.getNumSamples();
    const int first = juce::jlimit (0, available, start);
    const int n = juce::jlimit (0, available - first, count);

    store.setSize (channels, n + 4);
    store.clear();

    for (int c = 0; c < channels; ++c)
        if (n > 0)
            juce::FloatVectorOperations::copy (store.getWritePointer (c), view.getChannelPointer ((size_t) c) + first, n);

    length = juce::jmin ((int) std::trunc (maxLength * sampleRate), n);
}

void GridMode_SamplerSound::setSampleRate (float rate) noexcept
{
    sampleRate = rate;
    attackSamples = juce::roundToInt (rate * attack);
    releaseSamples = juce::roundToInt (rate * release);
}

//==============================================================================
GridMode_SamplerVoice::GridMode_SamplerVoice (MasterData& md, int t) : track (t)
{
    for (int i = 0; i < 2; ++i)
        envelopes[(size_t) i] = std::make_unique<EnvEngine> (md, t, i);
}

bool GridMode_SamplerVoice::canPlaySound (juce::SynthesiserSound* sound)
{
    return dynamic_cast<GridMode_SamplerSound*> (sound) != nullptr;
}

void GridMode_SamplerVoice::prepare (const juce::dsp::ProcessSpec& spec)
{
    setCurrentPlaybackSampleRate (spec.sampleRate);
    outputGain.reset ((int) std::floor (0.01 * spec.sampleRate));
    outputGain.setCurrentAndTargetValue (1.0f);

    const juce::dsp::ProcessSpec stereo { spec.sampleRate, spec.maximumBlockSize, 2 };
    ringModDry.setSize (2, (int) juce::jmax<juce::uint32> (1, spec.maximumBlockSize));
    ringModDry.clear();
    ringMod.setDryStorage (juce::dsp::AudioBlock<float> (ringModDry));
    ringMod.prepare (stereo);

    for (auto& e : envelopes)
        e->prepare (spec);
    for (auto& l : lfo2d)
        l.prepare (spec);
}

void GridMode_SamplerVoice::reset()
{
    ringMod.reset();
    outputGain.setCurrentAndTargetValue (outputGain.getTargetValue());
    for (auto& e : envelopes)
        e->reset();
    for (auto& l : lfo2d)
        l.reset();
}

const juce::BigInteger& GridMode_SamplerVoice::addNote (int note)
{
    if (note >= 0)
        notes.setBit (note);

    return notes;
}

void GridMode_SamplerVoice::fadeOut() noexcept
{
    if (outputGain.getTargetValue() != 0.0f)
        outputGain.setTargetValue (0.0f);
}

void GridMode_SamplerVoice::setWorkBlock (juce::dsp::AudioBlock<float> view) noexcept
{
    compressorDry = lofiDry = fourthStageDry = view;
}

//==============================================================================
GridMode_SamplerEngine::GridMode_SamplerEngine (MasterData& md)
{
    silence.clear();
    const juce::dsp::AudioBlock<float> silent (silence);

    for (int k = 0; k < numTracks; ++k)
    {
        auto* voice = new GridMode_SamplerVoice (md, k);
        voice->addNote (firstNote + k);
        addVoice (voice);

        auto* sound = new GridMode_SamplerSound (firstNote + k);
        sound->setSource (silent, 0, silence.getNumSamples());
        addSound (sound);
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

void GridMode_SamplerEngine::prepare (const juce::dsp::ProcessSpec& spec)
{
    setCurrentPlaybackSampleRate (spec.sampleRate);

    const int count = getNumVoices();
    for (int i = 0; i < count; ++i)
        if (auto* voice = getGridVoice (i))
            voice->prepare (spec);
}

void GridMode_SamplerEngine::reset()
{
    const int count = getNumVoices();
    for (int i = 0; i < count; ++i)
        if (auto* voice = getGridVoice (i))
            voice->reset();
}

void GridMode_SamplerEngine::setModelTree (juce::ValueTree root)
{
    cachedValue.referTo (root, "mastertree", nullptr);
}

void GridMode_SamplerEngine::setUnitView (const juce::dsp::AudioBlock<float>& view, int unit) noexcept
{
    if (juce::isPositiveAndBelow (unit, (int) unitViews.size()))
        unitViews[(size_t) unit] = view;
}

void GridMode_SamplerEngine::setWorkBlock (juce::dsp::AudioBlock<float> view) noexcept
{
    const int count = getNumVoices();
    for (int i = 0; i < count; ++i)
        if (auto* voice = getGridVoice (i))
            voice->setWorkBlock (view);
}

void GridMode_SamplerEngine::setScratchBlock (juce::dsp::AudioBlock<float> view) noexcept
{
    const int count = getNumVoices();
    for (int i = 0; i < count; ++i)
        if (auto* voice = getGridVoice (i))
            voice->setScratchBlock (view);
}
