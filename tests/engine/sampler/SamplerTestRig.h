#pragma once

#include "core/TembrixAudioProcessor.h"
#include "engine/sampler/StepMode_SamplerEngine.h"
#include "model/MasterData.h"

#include <juce_dsp/juce_dsp.h>

#include <cmath>
#include <memory>
#include <utility>
#include <vector>

// Drives a step sampler on its own the way the step engine does: the block
// MIDI holds each step's note-on and then its controllers on channel step + 1
// at the same sample; the sampler renders into a ten-channel track buffer
// and adds its sends into a six-channel scratch block.
namespace samplertest
{
constexpr float guardValue = 1.0e9f;   // around every unit: a read outside it shows at once

struct Trigger
{
    int sample = 0;     // absolute sample of the render
    int track = 0;
    int step = 0;
    std::vector<std::pair<int, int>> controllers {};   // (slot 0..12, value)
};

// The render of every block, laid end to end: channels 0..9 the tracks,
// 10..15 the scratch block.
struct Render
{
    juce::AudioBuffer<float> audio;

    const float* track (int t, int channel = 0) const { return audio.getReadPointer (2 * t + channel); }
    const float* scratch (int channel) const { return audio.getReadPointer (10 + channel); }
    int length() const { return audio.getNumSamples(); }

    // Index of the last sample whose magnitude exceeds the threshold, or -1.
    int lastSounding (int channel, float threshold = 0.0f) const
    {
        for (int i = audio.getNumSamples(); --i >= 0;)
            if (std::abs (audio.getSample (channel, i)) > threshold)
                return i;
        return -1;
    }

    int firstSounding (int channel, int from = 0, float threshold = 0.0f) const
    {
        for (int i = from; i < audio.getNumSamples(); ++i)
            if (std::abs (audio.getSample (channel, i)) > threshold)
                return i;
        return -1;
    }

    bool allFiniteAndBelow (float limit) const
    {
        for (int ch = 0; ch < audio.getNumChannels(); ++ch)
            for (int i = 0; i < audio.getNumSamples(); ++i)
                if (! (std::abs (audio.getSample (ch, i)) < limit))
                    return false;
        return true;
    }
};

class Rig
{
public:
    explicit Rig (double sampleRate = 48000.0, int maxBlock = 128)
        : rate (sampleRate), blockSize (maxBlock)
    {
        for (auto& unit : units)
            unit = {};

        engine = std::make_unique<StepMode_SamplerEngine> (md, units);
        engine->prepare ({ rate, (juce::uint32) blockSize, 2 });
        trackBuffer.setSize (10, blockSize);
        scratch.setSize (6, blockSize);
        engine->setScratchBlock (juce::dsp::AudioBlock<float> (scratch));
        md.stepMode.currentStepPattern = 0;

        for (int t = 0; t < 5; ++t)
            track (t).mono = false;
    }

    StepTrackData& track (int t, int pattern = 0) { return md.stepMode.samplerData.track (t, pattern); }

    // A unit whose sample k holds k (left) and -k (right), so each output
    // sample tells which input sample was read; guard values lie around it.
    void setRampUnit (int unit, int length, int channels = 2)
    {
        auto& buffer = unitBuffers[(size_t) unit];
        buffer.setSize (channels, length + 2 * guard);

        for (int ch = 0; ch < channels; ++ch)
        {
            auto* data = buffer.getWritePointer (ch);
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                data[i] = guardValue;
            for (int k = 0; k < length; ++k)
                data[guard + k] = ch == 0 ? (float) k : -(float) k;
        }

        units[(size_t) unit] = viewOf (unit, length);
        engine->setUnitBlocks (units);
    }

    // A unit of silence with a single full-scale sample at its start.
    void setClickUnit (int unit, int length)
    {
        auto& buffer = unitBuffers[(size_t) unit];
        buffer.setSize (2, length + 2 * guard);
        buffer.clear();
        buffer.setSample (0, guard, 1.0f);
        buffer.setSample (1, guard, 1.0f);
        units[(size_t) unit] = viewOf (unit, length);
        engine->setUnitBlocks (units);
    }

    juce::dsp::AudioBlock<float> viewOf (int unit, int length)
    {
        auto& buffer = unitBuffers[(size_t) unit];
        return { buffer.getArrayOfWritePointers(), (size_t) buffer.getNumChannels(), (size_t) guard, (size_t) length };
    }

    void setStep (int t, int step, float sliceStart, float sliceEnd, int unit = 0, float start = 0.0f, float end = 1.0f)
    {
        auto& entry = track (t).steps[(size_t) step];
        entry.sliceStart = sliceStart;
        entry.sliceEnd = sliceEnd;
        entry.start = start;
        entry.end = end;
        entry.unit = unit;
    }

    static void addTrigger (juce::MidiBuffer& midi, const Trigger& trigger, int offset)
    {
        const int note = 36 + 16 * trigger.track + trigger.step;
        midi.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 127), offset);

        for (const auto& [slot, value] : trigger.controllers)
            midi.addEvent (juce::MidiMessage::controllerEvent (trigger.step + 1, 20 + 16 * trigger.track + slot, value), offset);
    }

    // Renders `length` samples in blocks, with the triggers at their samples.
    Render render (int length, const std::vector<Trigger>& triggers = {})
    {
        Render result;
        result.audio.setSize (16, length);
        result.audio.clear();
        juce::MidiBuffer midi;

        for (int start = 0; start < length; start += blockSize)
        {
            const int n = juce::jmin (blockSize, length - start);
            midi.clear();

            for (const auto& t : triggers)
                if (t.sample >= start && t.sample < start + n)
                    addTrigger (midi, t, t.sample - start);

            // Cleared through views: the sampler writes the scratch block through
            // a view too, which a buffer-level clear flag would hide.
            juce::dsp::AudioBlock<float> (trackBuffer).clear();
            juce::dsp::AudioBlock<float> (scratch).clear();
            engine->render (trackBuffer, midi, 0, n);

            for (int ch = 0; ch < 10; ++ch)
                result.audio.copyFrom (ch, start, trackBuffer, ch, 0, n);
            for (int ch = 0; ch < 6; ++ch)
                result.audio.copyFrom (10 + ch, start, scratch, ch, 0, n);
        }

        return result;
    }

    StepMode_SamplerVoice& voice (int index) { return *engine->getSamplerVoice (index); }

    int activeVoices (int t)
    {
        int count = 0;
        for (int i = 0; i < 4; ++i)
            count += voice (4 * t + i).isVoiceActive() ? 1 : 0;
        return count;
    }

    TembrixAudioProcessor processor;
    MasterData& md = *processor.masterData;
    const double rate;
    const int blockSize;
    static constexpr int guard = 64;
    std::array<juce::AudioBuffer<float>, 8> unitBuffers;
    StepUnitBlocks units;
    std::unique_ptr<StepMode_SamplerEngine> engine;
    juce::AudioBuffer<float> trackBuffer, scratch;
};

// What the voice's filter makes of a read sequence at the track's default
// settings (cutoff fully open, no resonance): the framework's own
// state-variable filter over the expected reads.
inline std::vector<float> filtered (const std::vector<double>& reads, double sampleRate, float sign = 1.0f)
{
    juce::dsp::StateVariableTPTFilter<float> filter;
    filter.prepare ({ sampleRate, 1, 1 });
    filter.setType (juce::dsp::StateVariableTPTFilterType::lowpass);
    const auto maxHz = (float) juce::jmin (0.49 * sampleRate, 22000.0);
    filter.setCutoffFrequency (maxHz);
    filter.setResonance ((float) (1.0 / std::sqrt (2.0)));

    std::vector<float> out;
    out.reserve (reads.size());
    for (auto r : reads)
        out.push_back (filter.processSample (0, sign * (float) r));
    return out;
}
} // namespace samplertest
