/*
 * Folds the driven signal at twice the sample rate, then applies an output gain and a tone stage,
 * all in place on the wet block. The oversampling filters make that path late, so prepare reads
 * their latency and gives the same figure to the mixer and to the dry delay line. That latency is
 * known only once the folder has been prepared, which fixes the order of the steps there. Knob
 * changes arrive through updateParameters as targets for the stages.
 */
#include "effects/KelWavefolderEngine.h"

#include <cmath>
#include <cstdint>

void KelWavefolder::prepare (const juce::dsp::ProcessSpec& spec)
{
    sampleRate = juce::jmax (spec.sampleRate, 8000.0);

    // Holds the count between 1 and 2, so it can index the drive array; it stays 0 until the first
    // prepare, which getLatency and process both test for.
    oversampledChannels = juce::jmax ((size_t) 1, juce::jmin ((size_t) spec.numChannels, maxChannels));
    oversampler.prepare (spec.maximumBlockSize);

    for (auto& d : drive)
        d.reset (DspHelpers::secondsToSamples (0.05, sampleRate));

    reset();
}

void KelWavefolder::reset()
{
    oversampler.reset();

    // Jumps to the target, so that audio after a reset does not begin with the rest of an old
    // drive glide.
    for (auto& d : drive)
        d.setCurrentAndTargetValue (d.getTargetValue());
}

void KelWavefolder::setDrive (float x) noexcept
{
    const auto target = 1.0f + 9.0f * tables->read (ParamCurveTables::powerOneThree, x);

    // Each channel has its own ramp because process finishes one channel before it starts the
    // next; a shared ramp would already have moved on when the second channel began.
    for (auto& d : drive)
        d.setTargetValue (target);
}

int KelWavefolder::getLatency() const noexcept
{
    return oversampledChannels > 0 ? (int) oversampler.getLatencyInSamples() : 0;
}

float KelWavefolder::fold (double drivenSample) noexcept
{
    // Far beyond any real drive the triangle's phase no longer matters; the
    // limit keeps the whole-number conversion in range (NaN lands on the
    // top), and the offset makes truncation round down, without a branch,
    // so the loop vectorises.
    constexpr double limit = 1.0e6, offset = 2097152.0;
    const auto x = std::max (-limit, std::min (limit, drivenSample));
    // The triangle is measured as the distance from e to its nearest whole number, which runs from
    // 0 to 0.5. For x = 1, e is 0.5, the nearest is taken as 1, and (0.5 - 0.25) * 4 gives 1; for
    // x = 3, e is 1, the distance is 0 and the result is -1.
    const auto e = x * 0.25 + 0.25;
    const auto nearest = (double) (std::int32_t) (e + 0.5 + offset) - offset;
    return (float) ((std::abs (e - nearest) - 0.25) * 4.0);
}

void KelWavefolder::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    auto& output = context.getOutputBlock();

    if (context.usesSeparateInputAndOutputBlocks())
        output.copyFrom (context.getInputBlock());

    // The copy has already been made, so a bypassed or unprepared folder still passes its input
    // through.
    if (context.isBypassed || oversampledChannels == 0 || output.getNumSamples() == 0)
        return;

    // Channels beyond the prepared count stay in the output unfolded.
    auto block = output.getSubsetChannelBlock (0, juce::jmin (output.getNumChannels(), oversampledChannels));
    auto up = oversampler.processSamplesUp (block);

    for (size_t ch = 0; ch < up.getNumChannels(); ++ch)
    {
        auto* data = up.getChannelPointer (ch);
        auto& g = drive[ch];

        // A settled drive needs no per-sample ramp step, which leaves a plain loop with a constant
        // gain.
        if (! g.isSmoothing())
        {
            const auto gain = (double) g.getTargetValue();

            for (size_t i = 0; i < up.getNumSamples(); ++i)
                data[i] = fold (gain * data[i]);

            continue;
        }

        for (size_t i = 0; i < up.getNumSamples(); ++i)
            data[i] = fold ((double) g.getNextValue() * data[i]);
    }

    oversampler.processSamplesDown (block);
}

//==============================================================================
void WholeSampleDelay::setDelay (int samples) noexcept
{
    // The longest delay is 63: at 64 the masked read position would be the slot just written,
    // giving no delay at all.
    delay = juce::jlimit (0, (int) capacity - 1, samples);
    // Clears the old samples, which would otherwise come out at the wrong distance after the
    // change.
    reset();
}

void WholeSampleDelay::reset() noexcept
{
    for (auto& line : lines)
        line.fill (0.0f);

    writePos = 0;
}

void WholeSampleDelay::process (juce::dsp::AudioBlock<float> block) noexcept
{
    if (delay == 0)
        return;

    const auto numChannels = juce::jmin (block.getNumChannels(), lines.size());
    // Both channels start from the same position, and writePos moves on only through the local
    // pos, so the lines stay in step.
    const auto start = writePos;

    for (size_t ch = 0; ch < numChannels; ++ch)
    {
        auto* data = block.getChannelPointer (ch);
        auto& line = lines[ch];
        auto pos = start;

        for (size_t i = 0; i < block.getNumSamples(); ++i)
        {
            line[pos] = data[i];
            // The unsigned subtraction may wrap below zero, but the mask still finds the right
            // slot because the capacity is a power of two: pos 1 with delay 3 reads slot 62.
            // Writing first and reading second makes the delay exact.
            data[i] = line[(pos - (size_t) delay) & mask];
            pos = (pos + 1) & mask;
        }

        writePos = pos;
    }
}

//==============================================================================
KelWavefolderEngine::KelWavefolderEngine (int slotIndexToUse)
    : KelMixedFxEngine (slotIndexToUse, paramGroupNumber, maxLatency)
{
}

float KelWavefolderEngine::gainDbFor (float position) noexcept
{
    return 24.0f * juce::jlimit (0.00000001f, 1.0f, DspHelpers::clampUnit (position)) - 12.0f;
}

void KelWavefolderEngine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    KelMixedFxEngine::prepare (newSpec);

    folder.prepare (newSpec);
    // Kept within what the dry delay line can hold, so the mixer, the dry delay and getLatency all
    // use one value.
    latency = juce::jlimit (0, maxLatency, folder.getLatency());

    outputGain.prepare (newSpec);
    outputGain.setRampDurationSeconds (mixRampSeconds);
    tone.prepare (newSpec);

    // Both dry paths wait for the oversampler: the mixer's at partial mix,
    // and the gate's while the slot is off or fading.
    mixer.setWetLatency ((float) latency);
    dryDelay.setDelay (latency);

    reset();
}

void KelWavefolderEngine::reset()
{
    KelMixedFxEngine::reset();
    folder.reset();
    outputGain.reset();
    tone.reset();
    dryDelay.reset();
}

void KelWavefolderEngine::updateParameters() noexcept
{
    // p2 belongs to the knob without effect and is not read.
    const auto& values = inputs().values;
    tone.setTone (values.p3);
    folder.setDrive (juce::jlimit (0.000001f, 0.9999999f, DspHelpers::clampUnit (values.p0)));
    outputGain.setGainDecibels (gainDbFor (values.p1));
    mixer.setMix (curvedMix (values.mix));
}

void KelWavefolderEngine::processWet (juce::dsp::AudioBlock<float> io) noexcept
{
    const juce::dsp::ProcessContextReplacing<float> wet (io);
    folder.process (wet);
    outputGain.process (wet);
    tone.process (io);
}
