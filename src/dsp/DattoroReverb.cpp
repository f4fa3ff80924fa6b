/*
 * Builds a reverb from two in-place block processors. DattoroDiffuser folds the block to mono,
 * pre-delays and low-passes it, smears it through four allpasses and writes the result to both
 * channels. DattoroTank circulates its input through two halves that feed each other, each an
 * allpass, a delay, damping, a second allpass and a swept delay, and mixes their taps into stereo.
 * In both, prepare ends in reset, which clears the delay lines and sets snapPending so that the
 * next block starts at the target values. The allpass and tank delay lengths are sample counts
 * that do not follow the sample rate.
 */
#include "dsp/DattoroReverb.h"

#include "dsp/ExpTaper.h"
#include "dsp/LfoShaping.h"
#include "dsp/PadeExp.h"

#include <cmath>

namespace
{
    void snapReverbRamp (juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>& ramp) noexcept
    {
        ramp.setCurrentAndTargetValue (ramp.getTargetValue());
    }

    // Applied to the tank's feedback after a block, so a dying tail ends at zero instead of
    // shrinking into slow denormal numbers.
    void snapReverbSmallToZero (float& value) noexcept
    {
        if (std::abs (value) <= 1.0e-8f)
            value = 0.0f;
    }

    // The diffuser's allpasses, in the order the signal passes them.
    constexpr int diffuserD = 139, diffuserC = 107, diffuserB = 379, diffuserA = 277;
}

//==============================================================================
void APF_For_Reverb::setup (int delaySamples, float gain)
{
    // At least one cell, so a delay of 0 or less still leaves a ring to index.
    ring.assign ((size_t) juce::jmax (1, delaySamples), 0.0f);
    pos = 0;
    g = gain;
}

//==============================================================================
void ModulatedAPF_For_Reverb::setup (int nominalSamples, float gain)
{
    // Keeps the delay at one sample or more even if the sweep shortens it by all of sweepSamples.
    nominal = juce::jmax (sweepSamples + 1, nominalSamples);

    // One cell beyond the longest delay for the interpolation's older read.
    const auto size = juce::nextPowerOfTwo (nominal + 2);
    // A nominal of 683 asks for 685 cells and gets 1024; a mask of 1023 then lets an index wrap
    // with a single AND.
    ring.assign ((size_t) size, 0.0f);
    mask = size - 1;
    pos = 0;
    g = gain;
    wholeDelay = nominal;
    fraction = 0.0f;
    updateCounter = 0;
}

void ModulatedAPF_For_Reverb::prepare (double sampleRate) noexcept
{
    // The floor of 1000 rules out a division by zero and caps the increment at 0.0001.
    phaseIncrement = 0.1f / (float) juce::jmax (sampleRate, 1000.0);
}

void ModulatedAPF_For_Reverb::reset() noexcept
{
    std::fill (ring.begin(), ring.end(), 0.0f);
    phase = 0.0f;

    // The delay follows the restarted oscillator from the first sample.
    updateCounter = 0;
}

//==============================================================================
void KelNoFbMtapDelay::setup (int length, int newEndTap, int newTap1, int newTap2, int newTap3)
{
    // At least length + 1 cells: reads of up to `length` samples ago come
    // before the write of the same sample.
    const auto size = juce::nextPowerOfTwo (juce::jmax (1, length) + 2);
    ring.assign ((size_t) size, 0.0f);
    mask = size - 1;
    pos = 0;
    endTap = newEndTap;
    tap1 = newTap1;
    tap2 = newTap2;
    tap3 = newTap3;
}

void KelModMtapDelay::setup (int length, int newEndTap, int newTap1, int newTap2, float depthFraction)
{
    lines.setup (length, newEndTap, newTap1, newTap2, 0);
    endTap = newEndTap;
    tap1 = newTap1;
    tap2 = newTap2;
    // Widest sweep in samples, as a fraction of the end tap: 3719 times 0.03 is about 112.
    sweepDepth = (float) newEndTap * depthFraction;
}

//==============================================================================
DattoroDiffuser::DattoroDiffuser()
{
    // These lengths do not depend on the sample rate, so the constructor can set them and prepare
    // need not.
    apfA.setup (diffuserA, 0.625f);
    apfB.setup (diffuserB, 0.625f);
    apfC.setup (diffuserC, 0.75f);
    apfD.setup (diffuserD, 0.75f);
}

float DattoroDiffuser::preDelaySamplesFor (float knob, double sampleRate) noexcept
{
    // A curve value of 1 stands for half a second, 24000 samples at 48 kHz.
    return expCurve20 (DspHelpers::clampUnit (knob)) * 0.5f * (float) sampleRate;
}

void DattoroDiffuser::setPreDelay (float knob) noexcept
{
    // Kept so that prepare can turn the same knob position into samples at a new rate.
    lastKnob = DspHelpers::clampUnit (knob);
    preDelay.setTargetValue (preDelaySamplesFor (lastKnob, sampleRate));
}

void DattoroDiffuser::prepare (const juce::dsp::ProcessSpec& spec)
{
    sampleRate = spec.sampleRate;
    preDelayLine.setMaximumDelay (1, (int) std::ceil (0.52 * sampleRate));
    inputLowPass.setCutoff (12000.0, sampleRate);
    preDelay.reset (DspHelpers::secondsToSamples (0.03, sampleRate));

    // The knob's time at the new rate.
    setPreDelay (lastKnob);
    reset();
}

void DattoroDiffuser::reset()
{
    inputLowPass.reset();

    for (auto* apf : { &apfA, &apfB, &apfC, &apfD })
        apf->reset();

    preDelayLine.reset();

    // The pre-delay takes the knob's time at the next block instead of
    // gliding there from zero.
    snapPending = true;
}

void DattoroDiffuser::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    run (context, [] (float x) { return x; });
}

void DattoroDiffuser::process (const juce::dsp::ProcessContextReplacing<float>& context, OnePoleTpt& first, OnePoleTpt& second) noexcept
{
    // Local copies keep the filters' states in registers: through the
    // references, every write to the pre-delay could be a write to them.
    auto a = first, b = second;
    run (context, [&a, &b] (float x) { return b.processSample (0, a.processSample (0, x)); });
    a.snapToZero();
    b.snapToZero();
    first = a;
    second = b;
}

// Works in channel 0 throughout and copies to channel 1 at the end. A bypassed block, or one
// without channels, returns early with the samples and snapPending unchanged. prefilter runs on
// each mono sample before it enters the pre-delay.
template <typename Prefilter>
void DattoroDiffuser::run (const juce::dsp::ProcessContextReplacing<float>& context, Prefilter&& prefilter) noexcept
{
    auto io = context.getOutputBlock();
    const auto numChannels = io.getNumChannels();
    const auto numSamples = io.getNumSamples();

    if (numChannels == 0 || context.isBypassed)
        return;

    auto* mono = io.getChannelPointer (0);

    if (numChannels == 2)
    {
        juce::FloatVectorOperations::add (mono, io.getChannelPointer (1), (int) numSamples);
        // About 1 / sqrt 2: two equal channels come out 1.414 times as loud as one, uncorrelated
        // ones at about the level of one.
        juce::FloatVectorOperations::multiply (mono, 0.707f, (int) numSamples);
    }

    if (std::exchange (snapPending, false))
        snapReverbRamp (preDelay);

    // The pre-delay's reads do not depend on one another, so the low-passes'
    // recursions set the pace of this loop.
    const auto ramping = preDelay.isSmoothing();
    const auto steadyDelay = preDelay.getTargetValue();
    auto lowPass = inputLowPass;

    for (size_t i = 0; i < numSamples; ++i)
    {
        preDelayLine.push (0, prefilter (mono[i]));
        const auto delayed = preDelayLine.read (0, ramping ? preDelay.getNextValue() : steadyDelay);
        mono[i] = lowPass.processSample (0, delayed);
    }

    lowPass.snapToZero();
    inputLowPass = lowPass;

    for (auto* apf : { &apfD, &apfC, &apfB, &apfA })
        apf->process (mono, numSamples);

    if (numChannels == 2)
        juce::FloatVectorOperations::copy (io.getChannelPointer (1), mono, (int) numSamples);
}

//==============================================================================
DattoroTank::DattoroTank()
{
    oscillators.setSize (2, (int) spec.maximumBlockSize);
}

float DattoroTank::decayFor (float knob) noexcept
{
    // Runs from 0.11 at knob 0 to 0.9995 at knob 1, with about 0.78 at 0.5. Staying below 1 makes
    // the loop die away.
    return 0.11f + 0.8895f * std::pow (DspHelpers::clampUnit (knob), 0.4f);
}

float DattoroTank::dampingFor (float knob) noexcept
{
    constexpr float ln8 = 2.0794415f;
    // Close to (8^(1 - knob) - 1) / 7, so the direction is reversed: knob 0 gives 1, knob 0.5
    // about 0.26 and knob 1 gives 0.
    return (padeExp ((1.0f - DspHelpers::clampUnit (knob)) * ln8) - 1.0f) / 7.0f;
}

float DattoroTank::dampingCutoffFor (float value, double sampleRate) noexcept
{
    // The 0.49 keeps the top below half the sample rate. At 44.1 kHz the top is 14000, so a value
    // of 0.26 gives 5120 Hz.
    const auto top = juce::jmin (0.49f * (float) sampleRate, 14000.0f);
    return 2000.0f + (top - 2000.0f) * value;
}

void DattoroTank::setModulation (float rateHz, float depth) noexcept
{
    modRate.setTargetValue (DspHelpers::clampFinite (rateHz, 0.0f, 100.0f));
    modDepth.setTargetValue (DspHelpers::clampUnit (depth));
}

void DattoroTank::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    spec = newSpec;
    oscillators.setSize (2, (int) spec.maximumBlockSize);
    oscillators.clear();

    phasorL.prepare (spec);
    phasorR.prepare (spec);

    modApfL.setup (683, 0.7f);
    modApfR.setup (929, 0.7f);
    apfL.setup (1801, 0.51f);
    apfR.setup (2657, 0.51f);
    modApfL.prepare (spec.sampleRate);
    modApfR.prepare (spec.sampleRate);

    delayL.setup (4451, 4451, 353, 3623, 1987);
    delayR.setup (4217, 4217, 263, 2971, 2111);
    // processRun reads a whole run of these taps before writing it, so none may be shorter than a
    // run. The swept delays are read sample by sample and are exempt.
    jassert (juce::jmin ({ delayL.tap1, delayL.tap2, delayL.tap3, delayR.tap1, delayR.tap2, delayR.tap3 }) >= (int) maxRun);
    modDelayL.setup (3719, 3719, 1063, 2671, 0.03f);
    modDelayR.setup (3163, 3163, 127, 1997, 0.03f);

    const auto rate = spec.sampleRate;
    // About 34 steps at 48 kHz. process advances decay, damping and modRate once per block, so
    // their glides are counted in blocks, not samples.
    decay.reset (DspHelpers::secondsToSamples (0.0007, rate));
    damping.reset (DspHelpers::secondsToSamples (0.0004, rate));
    modRate.reset (DspHelpers::secondsToSamples (0.0005, rate));
    modDepth.reset (DspHelpers::secondsToSamples (0.005, rate));
    updateDampingCutoff (damping.getCurrentValue());

    reset();
}

void DattoroTank::reset()
{
    feedbackL = feedbackR = 0.0f;

    for (auto* apf : { &apfL, &apfR })
        apf->reset();

    modApfL.reset();
    modApfR.reset();
    delayL.reset();
    delayR.reset();
    modDelayL.reset();
    modDelayR.reset();
    dampingFilter.reset();

    // Decay, damping and modulation take their set values at the next block
    // rather than gliding there from before the reset.
    snapPending = true;
}

void DattoroTank::updateDampingCutoff (float value) noexcept
{
    dampingFilter.setCutoff (dampingCutoffFor (value, spec.sampleRate), spec.sampleRate);
}

void DattoroTank::renderOscillators (size_t numSamples) noexcept
{
    // One rate for the whole block. The right phasor runs at 0.7 of it, so the two sides drift
    // apart in phase.
    const auto rate = modRate.getNextValue();
    phasorL.setFrequency (rate);
    phasorR.setFrequency (0.7f * rate);

    auto block = juce::dsp::AudioBlock<float> (oscillators).getSubBlock (0, numSamples);
    phasorL.process (block.getSingleChannelBlock (0));
    phasorR.process (block.getSingleChannelBlock (1));

    shapeAndScale (block, tables->get (ParamCurveTables::tankShape), modDepth);
}

void DattoroTank::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    auto io = context.getOutputBlock();
    const auto numSamples = io.getNumSamples();
    jassert (io.getNumChannels() >= 2 && numSamples <= spec.maximumBlockSize);

    if (io.getNumChannels() < 2 || context.isBypassed)
        return;

    if (std::exchange (snapPending, false))
    {
        for (auto* ramp : { &decay, &damping, &modRate, &modDepth })
            snapReverbRamp (*ramp);

        // The jump of the ramp alone does not reach the filter, whose cutoff changes only through
        // this call.
        updateDampingCutoff (damping.getCurrentValue());
    }
    else if (damping.isSmoothing())
    {
        // The cutoff is recomputed only while its ramp moves, one step per block.
        updateDampingCutoff (damping.getNextValue());
    }

    renderOscillators (numSamples);
    const auto k = decay.getNextValue();

    auto* left = io.getChannelPointer (0);
    auto* right = io.getChannelPointer (1);
    const auto* oscL = oscillators.getReadPointer (0);
    const auto* oscR = oscillators.getReadPointer (1);

    // Splitting the block changes no sample, because processRun keeps its state in members between
    // runs; the last run may be shorter.
    for (size_t start = 0; start < numSamples; start += maxRun)
    {
        const auto n = juce::jmin (maxRun, numSamples - start);
        processRun (left + start, right + start, oscL + start, oscR + start, n, k);
    }

    snapReverbSmallToZero (feedbackL);
    snapReverbSmallToZero (feedbackR);
    dampingFilter.snapToZero();
}

// Reads the fixed taps of both long delays first, computes the samples in place, then writes the
// two delays. This order is right only while numSamples does not exceed the shortest of those
// taps.
void DattoroTank::processRun (float* left, float* right, const float* oscL, const float* oscR, size_t numSamples, float k) noexcept
{
    jassert (numSamples <= maxRun);
    const float* taps[numRunLanes] {};

    for (int lane = 0; lane < numRunLanes; ++lane)
        taps[lane] = runLanes.getReadPointer (lane);

    delayL.readRun (delayL.endTap, runLanes.getWritePointer (endL), numSamples);
    delayL.readRun (delayL.tap1, runLanes.getWritePointer (tapL1), numSamples);
    delayL.readRun (delayL.tap2, runLanes.getWritePointer (tapL2), numSamples);
    delayL.readRun (delayL.tap3, runLanes.getWritePointer (tapL3), numSamples);
    delayR.readRun (delayR.endTap, runLanes.getWritePointer (endR), numSamples);
    delayR.readRun (delayR.tap1, runLanes.getWritePointer (tapR1), numSamples);
    delayR.readRun (delayR.tap2, runLanes.getWritePointer (tapR2), numSamples);
    delayR.readRun (delayR.tap3, runLanes.getWritePointer (tapR3), numSamples);

    auto* writesL = runLanes.getWritePointer (inL);
    auto* writesR = runLanes.getWritePointer (inR);
    const auto sweepL = modDelayL.sweepDepth, sweepR = modDelayR.sweepDepth;
    auto fbL = feedbackL, fbR = feedbackR;

    // A local copy keeps the filter's states in registers: through the
    // member, every write to a delay line could be a write to them.
    auto damper = dampingFilter;

    for (size_t i = 0; i < numSamples; ++i)
    {
        // Each half is fed by the other half's end: a figure of eight.
        const auto aL = modApfL.processSample (left[i] + fbR);
        const auto aR = modApfR.processSample (right[i] + fbL);

        writesL[i] = aL;
        writesR[i] = aR;

        // What leaves the long delay is damped, scaled by k and diffused again. The swept delay's
        // end is scaled by k once more, so one half costs k squared: a k of 0.5 leaves 0.25.
        const auto bL = apfL.processSample (damper.processSample (0, taps[endL][i]) * k);
        const auto bR = apfR.processSample (damper.processSample (1, taps[endR][i]) * k);

        const auto sweptL = modDelayL.readSwept (oscL[i] * sweepL);
        modDelayL.write (bL);

        const auto sweptR = modDelayR.readSwept (oscR[i] * sweepR);
        modDelayR.write (bR);

        fbL = k * sweptL.end;
        fbR = k * sweptR.end;

        // Each output adds three taps of the other half and subtracts two of its own. Both inputs
        // were consumed above, so they can be overwritten in place, and the output holds taps
        // only.
        left[i] = 0.6f * (taps[tapR1][i] + taps[tapR2][i] + sweptR.second - taps[tapL3][i] - sweptL.first);
        right[i] = 0.6f * (taps[tapL1][i] + taps[tapL2][i] + sweptL.second - taps[tapR3][i] - sweptR.first);
    }

    delayL.writeRun (writesL, numSamples);
    delayR.writeRun (writesR, numSamples);
    feedbackL = fbL;
    feedbackR = fbR;
    dampingFilter = damper;
}
