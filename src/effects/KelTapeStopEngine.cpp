/*
 * Imitates a tape machine slowing to a halt by reading a delay line ever further behind the input.
 * trigger() latches the stop time and starts a ramp from 0 to 1; process() squares that ramp into
 * a curve that sets the delay, the closing low-pass and the final fade. The switch mixer swaps
 * this wet path in when the gate goes on and out when it goes off. prepare() has to run first to
 * size the line and the curve buffer.
 */
#include "effects/KelTapeStopEngine.h"

#include "dsp/FxSyncRates.h"

#include <cmath>

namespace
{
    constexpr int speedLagSamples = 4000;
    constexpr int cutoffInterval = 32;
    constexpr float fadeStart = 0.9f;
    constexpr float openCutoffHz = 20000.0f;
}

// A changed goal restarts a 4000-step line from the present value. While the goal moves at every
// sample, each call therefore covers 1/4000 of the gap; once it rests, the value arrives in 4000
// calls.
float KelTapeStopEngine::SpeedSmoother::next (float goal) noexcept
{
    if (goal != target || length != speedLagSamples)
    {
        target = goal;
        length = speedLagSamples;
        stepsLeft = speedLagSamples;
        step = (goal - current) / (float) speedLagSamples;
    }

    if (stepsLeft > 0)
    {
        --stepsLeft;
        // The last step assigns the target itself, so rounding errors from the additions do not
        // remain.
        current = stepsLeft == 0 ? target : current + step;
    }

    return current;
}

KelTapeStopEngine::KelTapeStopEngine (int slotIndexToUse)
    : KelFxEngineBase (slotIndexToUse, paramGroupNumber)
{
    switchMixer.setRule (RampDryWetMixer::balanced);
}

// 240 bpm gives 3 s, and 360 bpm or more gives the 2 s minimum.
float KelTapeStopEngine::maxSecondsFor (float tempoRecip5) noexcept
{
    return DspHelpers::clampFinite (720.0f * tempoRecip5, 2.0f, longestLineSeconds);
}

float KelTapeStopEngine::stopTimeFor (const KelFxSlotValues& values, float tempoRecip5) const noexcept
{
    if (values.flags[0])
    {
        const auto index = (int) (DspHelpers::clampUnit (values.p0) * 19.5f);
        const auto seconds = FxSyncRates::noteDelaySeconds (index, tempoRecip5);
        return juce::jmin (juce::jmax (seconds, 0.005f), maxSeconds);
    }

    const auto knob = DspHelpers::clampFinite (values.p0, 0.00001f, 0.999999f);
    return tables->read (ParamCurveTables::expCurve20, knob) * 3.995f + 0.005f;
}

void KelTapeStopEngine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    KelFxEngineBase::prepare (newSpec);
    sampleRate = (float) spec.sampleRate;

    switchMixer.prepare (spec);
    switchMixer.setDryStorage (blockC());

    // The line is sized once for the longest span any tempo may ask for, so
    // a tempo change later only moves the limit and never reallocates.
    delay.setMaximumDelay (2, (int) (longestLineSeconds * spec.sampleRate) + 512);

    curve.setSize (2, (int) spec.maximumBlockSize);
    curve.clear();

    resizeDelay();
    reset();
}

void KelTapeStopEngine::resizeDelay() noexcept
{
    tempo = inputs().hostTempo;
    maxSeconds = maxSecondsFor (inputs().hostTempoRecip5);
    // The smaller of the tempo's span and the allocated line, so the read limit in process() stays
    // within the storage.
    lineCapacity = juce::jmin ((int) (maxSeconds * sampleRate) + 512, (int) delay.getMaximumDelay() + 1);
}

void KelTapeStopEngine::reset()
{
    if (tempo != inputs().hostTempo)
        resizeDelay();

    KelFxEngineBase::reset();
    delay.reset();
    switchMixer.setMix (0.0f);
    switchMixer.reset();
    stopRamp.reset (DspHelpers::secondsToSamples (0.5, sampleRate));
    stopRamp.setCurrentAndTargetValue (stopRamp.getTargetValue());
    stopFilter.reset();
}

// The argument is the lagging stop curve, 0 at the start and 1 at standstill, so it lowers the
// cutoff: 0.25 gives 15 kHz and 1 gives 0 Hz.
void KelTapeStopEngine::setCutoffFromSpeed (float s) noexcept
{
    stopFilter.setCutoff (openCutoffHz - openCutoffHz * DspHelpers::clampUnit (s), sampleRate);
}

// Acts only on changes of the gate, with active as the memory. Knob and tempo moves during a stop
// have no effect on its length, as the time is read once here.
void KelTapeStopEngine::trigger (bool on) noexcept
{
    if (active)
    {
        if (! on)
        {
            active = false;
            switchMixer.setMix (0.0f);
        }

        return;
    }

    if (! on)
        return;

    stopTime = stopTimeFor (inputs().values, inputs().hostTempoRecip5);
    active = true;

    const auto length = DspHelpers::secondsToSamples (stopTime, sampleRate);
    // The length must be set first, because setTargetValue() spreads its glide over the steps
    // given here.
    stopRamp.reset (length);
    stopRamp.setCurrentAndTargetValue (0.0f);
    stopRamp.setTargetValue (1.0f);
    stopExponent = 2.0f;

    speed.restart();
    switchMixer.setMix (1.0f);
    stopFilter.setCutoff (openCutoffHz, sampleRate);
}

void KelTapeStopEngine::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    auto io = context.getOutputBlock();
    const auto numSamples = io.getNumSamples();
    const auto numChannels = juce::jmin (io.getNumChannels(), (size_t) 2);

    if (numSamples == 0 || numChannels == 0)
        return;

    jassert (numSamples <= (size_t) curve.getNumSamples());

    trigger (inputs().gate.on);
    switchMixer.pushDrySamples (io);

    auto* m = curve.getWritePointer (0);
    auto* fade = curve.getWritePointer (1);

    // Once the ramp has ended at 1 the curve holds there, so the delay stays at its maximum and
    // the fade at 0 for as long as the gate is on.
    if (! stopRamp.isSmoothing())
        juce::FloatVectorOperations::fill (m, std::pow (stopRamp.getTargetValue(), stopExponent), (int) numSamples);
    else if (stopExponent == 2.0f)
        for (size_t i = 0; i < numSamples; ++i)
            m[i] = juce::square (stopRamp.getNextValue());
    else
        for (size_t i = 0; i < numSamples; ++i)
            m[i] = std::pow (stopRamp.getNextValue(), stopExponent);

    // Full level up to 0.9 of the curve, then a straight line down: 0.95 gives 0.5 and 1 gives
    // silence.
    for (size_t i = 0; i < numSamples; ++i)
        fade[i] = m[i] <= fadeStart ? 1.0f : 1.0f - (m[i] - fadeStart) / (1.0f - fadeStart);

    // The read head falls behind by m T fs / 2 samples, so with m = (t/T)^2
    // it moves at speed 1 - t/T and stands still at T. The low-pass closes
    // with the lagging speed, retuned every 32 samples.
    const auto delayScale = stopTime * sampleRate * 0.5f;
    // A 1 s stop at 48 kHz has a scale of 24000, so halfway through, at m = 0.25, the read head is
    // 6000 samples behind. The cap keeps that distance inside the line.
    const auto longestDelay = (float) (lineCapacity - 1);

    for (size_t start = 0; start < numSamples; start += cutoffInterval)
    {
        const auto count = juce::jmin ((size_t) cutoffInterval, numSamples - start);
        setCutoffFromSpeed (speed.next (m[start]));

        // The smoother advances once per sample even though the cutoff is set once per chunk;
        // otherwise its lag would be 32 times longer.
        for (size_t i = start + 1; i < start + count; ++i)
            speed.next (m[i]);

        for (size_t ch = 0; ch < numChannels; ++ch)
        {
            auto* data = io.getChannelPointer (ch);

            for (size_t i = start; i < start + count; ++i)
            {
                delay.push ((int) ch, fade[i] * data[i]);
                data[i] = delay.read ((int) ch, juce::jmin (m[i] * delayScale, longestDelay));
            }
        }

        auto chunk = io.getSubsetChannelBlock (0, numChannels).getSubBlock (start, count);
        stopFilter.process (chunk);

        // The fade was already applied to what went into the line; this second pass also silences
        // the older audio being read from it.
        for (size_t ch = 0; ch < numChannels; ++ch)
            juce::FloatVectorOperations::multiply (chunk.getChannelPointer (ch), fade + start, (int) count);
    }

    if (speed.stepsLeft == 0 && ! inputs().gate.on)
    {
        active = false;
        switchMixer.setMix (0.0f);
    }

    switchMixer.mixWetSamples (io);
}
