#include "effects/KelTapeStopEngine.h"

#include "effects/FxSyncRates.h"

#include <cmath>

namespace
{
    constexpr int speedLagSamples = 4000;
    constexpr int cutoffInterval = 32;
    constexpr float fadeStart = 0.9f;
    constexpr float openCutoffHz = 20000.0f;
}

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
        current = stepsLeft == 0 ? target : current + step;
    }

    return current;
}

KelTapeStopEngine::KelTapeStopEngine (int slotIndexToUse)
    : KelFxEngineBase (slotIndexToUse, paramGroupNumber)
{
    switchMixer.setRule (RampDryWetMixer::balanced);
}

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
    delay.prepare (spec);
    delay.setMaximumDelayInSamples ((int) (longestLineSeconds * spec.sampleRate) + 512);

    curve.setSize (1, (int) spec.maximumBlockSize);
    curve.clear();

    resizeDelay();
    reset();
}

void KelTapeStopEngine::resizeDelay() noexcept
{
    tempo = inputs().hostTempo;
    maxSeconds = maxSecondsFor (inputs().hostTempoRecip5);
    lineCapacity = juce::jmin ((int) (maxSeconds * sampleRate) + 512, delay.getMaximumDelayInSamples() + 1);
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

void KelTapeStopEngine::setCutoffFromSpeed (float s) noexcept
{
    const auto cutoff = openCutoffHz - openCutoffHz * DspHelpers::clampUnit (s);
    stopFilter.setCoefficient (TptOnePole::coefficientFor (cutoff, sampleRate));
}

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
    stopRamp.reset (length);
    stopRamp.setCurrentAndTargetValue (0.0f);
    stopRamp.setTargetValue (1.0f);
    stopExponent = 2.0f;

    delay.setDelay (0.0f);
    speed.restart();
    switchMixer.setMix (1.0f);
    stopFilter.setCoefficient (TptOnePole::coefficientFor (openCutoffHz, sampleRate));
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

    if (! stopRamp.isSmoothing())
        juce::FloatVectorOperations::fill (m, std::pow (stopRamp.getTargetValue(), stopExponent), (int) numSamples);
    else if (stopExponent == 2.0f)
        for (size_t i = 0; i < numSamples; ++i)
            m[i] = juce::square (stopRamp.getNextValue());
    else
        for (size_t i = 0; i < numSamples; ++i)
            m[i] = std::pow (stopRamp.getNextValue(), stopExponent);

    // The read head falls behind by m T fs / 2 samples, so with m = (t/T)^2
    // it moves at speed 1 - t/T and stands still at T.
    const auto delayScale = stopTime * sampleRate * 0.5f;
    const auto longestDelay = (float) (lineCapacity - 1);

    for (size_t i = 0; i < numSamples; ++i)
    {
        const auto position = m[i];
        const auto fade = position <= fadeStart ? 1.0f : 1.0f - (position - fadeStart) / (1.0f - fadeStart);
        const auto s = speed.next (position);

        if (i % cutoffInterval == 0)
            setCutoffFromSpeed (s);

        const auto delaySamples = juce::jlimit (0.0f, longestDelay, position * delayScale);

        for (size_t ch = 0; ch < numChannels; ++ch)
        {
            auto* data = io.getChannelPointer (ch);
            delay.pushSample ((int) ch, fade * data[i]);
            const auto y = delay.popSample ((int) ch, delaySamples);
            data[i] = stopFilter.lowPass (ch, y) * fade;
        }
    }

    stopFilter.snapToZero();

    if (speed.stepsLeft == 0 && ! inputs().gate.on)
    {
        active = false;
        switchMixer.setMix (0.0f);
    }

    switchMixer.mixWetSamples (io);
}
