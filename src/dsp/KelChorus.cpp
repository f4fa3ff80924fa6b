/*
 * Sweeps a delay time with an LFO, feeds part of the delayed signal back and blends the result
 * with the dry input, as a chorus and as a flanger. Both share a base class: prepare sizes the
 * buffers and must run before process, which turns stored settings into ramp targets, jumps to
 * them if a reset is pending, saves the dry signal, renders the LFO for the block and then runs
 * the delay loop one channel at a time. Delay contents, feedback and ramps carry over between
 * blocks.
 */
#include "dsp/KelChorus.h"

#include "dsp/FastShapers.h"
#include "dsp/LfoShaping.h"

#include <cmath>

namespace
{
    void snapChorusRamp (juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>& ramp) noexcept
    {
        ramp.setCurrentAndTargetValue (ramp.getTargetValue());
    }

    void snapChorusSmallToZero (std::array<float, 2>& values) noexcept
    {
        for (auto& v : values)
            if (std::abs (v) <= 1.0e-8f)
                v = 0.0f;
    }
}

//==============================================================================
KelModDelayBlock::KelModDelayBlock (float defaultFeedback, double centreRampSecondsToUse)
    : feedback (defaultFeedback), centreRampSeconds (centreRampSecondsToUse)
{
    // At half wet this rule gives dry and wet a gain of about 0.707 each.
    mixer.setMixingRule (juce::dsp::DryWetMixingRule::squareRoot3dB);
}

void KelModDelayBlock::prepareShared (const juce::dsp::ProcessSpec& spec, int maxDelaySamples)
{
    // Stored first, since resetShared and setCutoff work from it.
    sampleRate = spec.sampleRate;
    samplesPerMs = (float) (sampleRate / 1000.0);

    phasor.prepare (spec);
    delayLine.setMaximumDelay (2, maxDelaySamples);
    mixer.prepare ({ sampleRate, spec.maximumBlockSize, 2 });
    lfoBuffer.setSize (2, (int) spec.maximumBlockSize);
}

void KelModDelayBlock::resetShared() noexcept
{
    feedbackState = {};
    delayLine.reset();
    mixer.reset();
    phasor.resetPhase();
    filterA.reset();
    filterB.reset();

    // Resetting a ramp sets its length and puts it at its present target, so later target changes
    // glide over that many samples.
    const auto rampSteps = DspHelpers::secondsToSamples (0.05, sampleRate);

    for (auto& ramp : centre)
        ramp.reset (DspHelpers::secondsToSamples (centreRampSeconds, sampleRate));

    depthRamp.reset (rampSteps);

    for (auto& ramp : feedbackRamps)
        ramp.reset (rampSteps);

    // The jump waits for the next processed block, so values set between the reset and that block
    // are included.
    snapPending = true;
}

// Call this after updateShared: the ramps jump to whatever targets they hold. Resetting the mixer
// likewise ends the glide of its dry and wet gains.
void KelModDelayBlock::snapToTargets() noexcept
{
    for (auto& ramp : centre)
        snapChorusRamp (ramp);

    for (auto& ramp : feedbackRamps)
        snapChorusRamp (ramp);

    snapChorusRamp (depthRamp);
    phasor.resetPhase();
    mixer.reset();
}

void KelModDelayBlock::updateShared (float depthScale) noexcept
{
    // A negative rate runs the LFO at the same speed as its positive counterpart.
    phasor.setFrequency (std::abs (rateHz));
    depthRamp.setTargetValue (depth * depthScale);
    mixer.setWetMixProportion (DspHelpers::clampUnit (mix));

    for (auto& ramp : centre)
        ramp.setTargetValue (centreMs);

    for (auto& ramp : feedbackRamps)
        ramp.setTargetValue (invertFeedback ? -feedback : feedback);
}

// The returned block is a view into lfoBuffer, so the next call overwrites it. numSamples must not
// exceed the prepared maximum block size.
juce::dsp::AudioBlock<float> KelModDelayBlock::renderLfo (const CurveTable& shape, size_t numSamples) noexcept
{
    auto lfo = juce::dsp::AudioBlock<float> (lfoBuffer).getSubBlock (0, numSamples);
    phasor.process (lfo);
    shapeAndScale (lfo, shape, depthRamp);
    return lfo;
}

void KelModDelayBlock::setCutoff (OnePole& filter, float hz) noexcept
{
    // process calls this for each block, so the filter is set again only when the limited
    // frequency differs from the one it holds.
    if (DspHelpers::limitOnePoleCutoff ((double) hz, sampleRate) != filter.getCutoff())
        filter.setCutoff (hz, sampleRate);
}

//==============================================================================
KelChorus::KelChorus() : KelModDelayBlock (0.0f, 0.05)
{
    filterA.setType (OnePole::Type::lowPass);
    filterB.setType (OnePole::Type::highPass);
    phasor.setRateRampSeconds (0.04f);
}

void KelChorus::setToneLow (float x) noexcept
{
    lowPassHz = DspHelpers::sweepHz (DspHelpers::clampUnit (x), 800.0f, lowPassTop);
}

void KelChorus::setToneHigh (float x) noexcept
{
    highPassHz = DspHelpers::sweepHz (DspHelpers::clampUnit (x), 20.0f, 1000.0f);
}

void KelChorus::prepare (const juce::dsp::ProcessSpec& spec)
{
    // Centre plus the full sweep, with room to spare at any rate.
    const auto longest = juce::jmax (5000, (int) std::ceil (spec.sampleRate * 0.013));
    // The sweep peaks near 12 ms, or 576 samples at 48 kHz, where the minimum of 5000 applies; the
    // 13 ms term takes over above about 384 kHz.
    prepareShared (spec, longest);

    // At 48 kHz 0.49 of the rate is 23520 Hz, so 20000 applies; at 32 kHz the top drops to 15680
    // Hz and a higher stored cutoff is pulled down to it.
    lowPassTop = (float) juce::jmin (0.49 * sampleRate, 20000.0);
    lowPassHz = juce::jmin (lowPassHz, lowPassTop);
    setCutoff (filterA, lowPassHz);
    setCutoff (filterB, highPassHz);

    // Targets go in before the reset because the ramps restart from them.
    updateShared (0.99999f);
    reset();
}

void KelChorus::reset()
{
    resetShared();
}

void KelChorus::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    // Returning here leaves a pending snap in place for the first block that is not bypassed.
    if (context.isBypassed)
    {
        context.getOutputBlock().copyFrom (context.getInputBlock());
        return;
    }

    updateShared (0.99999f);
    setCutoff (filterA, lowPassHz);
    setCutoff (filterB, highPassHz);

    if (takeSnapRequest())
        snapToTargets();

    auto io = context.getOutputBlock();
    const auto numSamples = io.getNumSamples();
    const auto numChannels = juce::jmin ((size_t) 2, io.getNumChannels());
    // The dry copy is taken before the filters, so the tone controls colour just the wet side.
    // Both filters run ahead of the delay, high-pass first.
    mixer.pushDrySamples (io);
    filterB.process (io);
    filterA.process (io);

    const auto lfo = renderLfo (shapes->get (ParamCurveTables::trianglePow15), numSamples);

    for (size_t ch = 0; ch < numChannels; ++ch)
    {
        const auto channel = (int) ch;
        auto* data = io.getChannelPointer (ch);
        const auto* sweep = lfo.getChannelPointer (ch);
        auto& centreRamp = centre[ch];
        auto& feedbackRamp = feedbackRamps[ch];
        auto state = feedbackState[ch];

        for (size_t i = 0; i < numSamples; ++i)
        {
            const auto x = data[i];
            // With a centre of 7 ms and a sweep value of -0.99 this is 7 - 4.95 = 2.05 ms, about
            // 98 samples at 48 kHz. The floor of 1 ms holds if the centre is set lower.
            const auto ms = juce::jmax (depthMs * sweep[i] + centreRamp.getNextValue(), 1.0f);

            // The state is the previous sample's delayed output times the feedback gain. It is
            // subtracted here, so a positive gain inverts the signal on each trip round the loop;
            // the flanger adds it.
            delayLine.push (channel, x - state);
            const auto delayed = delayLine.read (channel, ms * samplesPerMs);

            // The 1.3 lifts the blend back to about the level of the input.
            data[i] = (delayed * 1.15f + x * 0.15f) * 1.3f;
            state = feedbackRamp.getNextValue() * delayed;
        }

        feedbackState[ch] = state;
    }

    snapChorusSmallToZero (feedbackState);
    mixer.mixWetSamples (io);
}

//==============================================================================
KelFlanger::KelFlanger() : KelModDelayBlock (feedbackGainFor (0.0f), 0.055)
{
    filterA.setType (OnePole::Type::highPass);
    filterB.setType (OnePole::Type::lowPass);
}

void KelFlanger::prepare (const juce::dsp::ProcessSpec& spec)
{
    // Far more room than the sweep uses: at 48 kHz the line holds 14400 samples and the longest
    // read is about 631.
    prepareShared (spec, (int) std::ceil (spec.sampleRate * 0.3));
    setCutoff (filterA, 100.0f);
    setCutoff (filterB, 14000.0f);
    updateShared (1.0f);
    reset();
}

void KelFlanger::reset()
{
    resetShared();
    // The length is 4.8 samples at 48 kHz, but process takes one step per block, so a change of
    // offset spreads over a handful of blocks.
    stereoRamp.reset (DspHelpers::secondsToSamples (0.0001, sampleRate));
}

void KelFlanger::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    if (context.isBypassed)
    {
        context.getOutputBlock().copyFrom (context.getInputBlock());
        return;
    }

    // Reading the request clears it, so the answer is kept for two uses: the stereo ramp must jump
    // before its offset reaches the phasor, the other ramps after updateShared has set their
    // targets.
    const auto snapNow = takeSnapRequest();

    if (snapNow)
        snapChorusRamp (stereoRamp);

    // The stereo ramp steps once per block.
    phasor.setStereoOffset (stereoRamp.getNextValue());
    updateShared (1.0f);

    if (snapNow)
        snapToTargets();

    auto io = context.getOutputBlock();
    const auto numSamples = io.getNumSamples();
    const auto numChannels = juce::jmin ((size_t) 2, io.getNumChannels());
    mixer.pushDrySamples (io);

    const auto& shape = shapes->get (shapeIndex == 0 ? ParamCurveTables::raisedCosine : ParamCurveTables::squaredTriangle);
    const auto lfo = renderLfo (shape, numSamples);

    for (size_t ch = 0; ch < numChannels; ++ch)
    {
        const auto channel = (int) ch;
        auto* data = io.getChannelPointer (ch);
        const auto* sweep = lfo.getChannelPointer (ch);
        auto& centreRamp = centre[ch];
        auto& feedbackRamp = feedbackRamps[ch];
        auto state = feedbackState[ch];

        for (size_t i = 0; i < numSamples; ++i)
        {
            // A sweep value of 0.99 gives 5.445 + 7 = 12.445 ms, about 597 samples at 48 kHz, and
            // the fixed 31 samples bring the read to about 628.
            const auto ms = juce::jmax (sweepMs * sweep[i] + centreRamp.getNextValue(), 1.0f);

            delayLine.push (channel, data[i] + state);
            const auto delayed = delayLine.read (channel, ms * samplesPerMs + extraDelaySamples);
            // The filters sit inside the feedback loop, so each repeat loses more of its lows and
            // highs.
            const auto y = filterB.processSample (ch, filterA.processSample (ch, delayed));

            data[i] = y;
            // The limiter acts on the fed-back copy and leaves the output sample as it is.
            state = FastShapers::tanh (feedbackRamp.getNextValue() * y);
        }

        // Written back so the next block continues the loop where this one stopped.
        feedbackState[ch] = state;
    }

    filterA.snapToZero();
    filterB.snapToZero();
    snapChorusSmallToZero (feedbackState);
    mixer.mixWetSamples (io);
}
