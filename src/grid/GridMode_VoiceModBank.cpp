/*
 * Runs a grid voice's modulation units and reads their output back as a single offset per
 * parameter. render writes two LFOs, two two-channel LFOs, two sample-and-holds and two envelopes
 * into channels 1 to 10 of a buffer, while channel 0 carries per-note values. evaluateModulation
 * then mixes up to two of those signals by a field's amounts. A span has to be rendered before it
 * is evaluated, otherwise older contents are read.
 */
#include "grid/GridMode_VoiceModBank.h"

#include "dsp/DspHelpers.h"
#include "model/MasterData.h"

GridMode_VoiceModBank::GridMode_VoiceModBank (int t, MasterData& md)
    : track (juce::jlimit (0, 15, t)),
      lfos { { KelLfoEngine (track, 0, md), KelLfoEngine (track, 1, md) } },
      lfos2d { { TdLfoEngine (track, 0, md), TdLfoEngine (track, 1, md) } },
      sampleHolds { { SahEngine (track, 0, md), SahEngine (track, 1, md) } },
      envelopes { { EnvEngine (track, 0, md), EnvEngine (track, 1, md) } },
      masterData (md)
{
}

void GridMode_VoiceModBank::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    spec = newSpec;
    const juce::dsp::ProcessSpec one { spec.sampleRate, spec.maximumBlockSize, 1 };
    const juce::dsp::ProcessSpec two { spec.sampleRate, spec.maximumBlockSize, 2 };

    for (auto& e : lfos)        e.prepare (one);
    for (auto& e : lfos2d)      e.prepare (two);
    for (auto& e : sampleHolds) e.prepare (one);
    for (auto& e : envelopes)   e.prepare (one);

    reset();
}

void GridMode_VoiceModBank::reset()
{
    for (auto& e : lfos)        e.reset();
    for (auto& e : lfos2d)      e.reset();
    for (auto& e : sampleHolds) e.reset();
    for (auto& e : envelopes)   e.reset();
}

void GridMode_VoiceModBank::render (int numSamples, int start) noexcept
{
    const int length = (int) buffer.getNumSamples();

    // With no fitting buffer or an out-of-range start nothing is written, and the buffer keeps its
    // old contents.
    if (buffer.getNumChannels() < (size_t) numChannels || start < 0 || start >= length)
        return;

    // Cuts the span at the buffer's end: 64 samples from 500 in a buffer of 512 render 12.
    const int n = juce::jmin (numSamples, length - start);
    if (n <= 0)
        return;

    const auto channels = [&] (int first, int count)
    {
        return buffer.getSubsetChannelBlock ((size_t) first, (size_t) count).getSubBlock ((size_t) start, (size_t) n);
    };

    // This channel layout is tied to sourceValue, where source s reads channel s - 4: source 5 is
    // the first LFO and source 14 the second envelope. Moving a unit here means changing that
    // mapping too.
    lfos[0].renderBlock (channels (1, 1), gate);
    lfos[1].renderBlock (channels (2, 1), gate);
    lfos2d[0].renderBlock (channels (3, 2), gate);
    lfos2d[1].renderBlock (channels (5, 2), gate);
    sampleHolds[0].renderBlock (channels (7, 1), gate);
    sampleHolds[1].renderBlock (channels (8, 1), gate);
    envelopes[0].renderBlock (channels (9, 1), gate);
    envelopes[1].renderBlock (channels (10, 1), gate);
}

void GridMode_VoiceModBank::noteOn() noexcept
{
    // The gate reaches each unit at its next render; the envelopes are also told of the note
    // directly.
    gate = true;

    // Read whether or not the unit is on: its switch matters only while
    // it renders.
    for (auto& e : envelopes)
        e.noteOn();
}

void GridMode_VoiceModBank::noteOff() noexcept
{
    gate = false;

    for (auto& e : envelopes)
        e.noteOff();
}

float GridMode_VoiceModBank::sourceValue (int source, int numSamples, int start) const noexcept
{
    const int length = (int) buffer.getNumSamples();

    if (numSamples <= 0 || buffer.getNumChannels() < (size_t) numChannels || length <= 0)
        return 0.0f;

    // The per-note values sit in the first four samples of channel 0, whatever the start: source 3
    // reads sample 2.
    if (source >= 1 && source <= 4)
        return length >= source ? buffer.getSample (0, source - 1) : 0.0f;

    if (source >= 5 && source <= numSources)
    {
        // One sample stands for the whole block: the block's last, or an earlier one once the
        // block is longer than latestReadSample allows. The index is then kept inside the buffer.
        const int k = juce::jmin (numSamples - 1, latestReadSample);
        const int index = juce::jlimit (0, length - 1, juce::jmax (start, 0) + k);
        return buffer.getSample (source - 4, index);
    }

    return 0.0f;
}

float GridMode_VoiceModBank::evaluateModulation (const ModulatedValue& field, int numSamples, int start) const noexcept
{
    // Returning 0 lets callers add the result to a knob without checking whether the field is
    // modulated.
    if (! field.modulated || numSamples <= 0)
        return 0.0f;

    const float w1 = curves->bipolar1 (field.amount1);
    const float w2 = curves->bipolar1 (field.amount2);
    float amount = 0.0f;

    // A zero weight skips the buffer read.
    if (w1 != 0.0f)
        amount += w1 * sourceValue (field.source1, numSamples, start);
    if (w2 != 0.0f)
        amount += w2 * sourceValue (field.source2, numSamples, start);

    // Two sources can add up beyond full scale, so 0.8 plus 0.5 is held just below 1. Callers that
    // scale the result, as pitch does by 48 semitones, rely on this bound.
    return DspHelpers::clampFinite (amount, -0.9999999f, 0.9999999f);
}
