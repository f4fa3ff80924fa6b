/*
 * A stereo delay with filtered, saturated feedback, run either as two independent lines or as a
 * ping-pong pair. For each block, updateTimes writes the target delay of both channels into
 * blockA, updateParameters moves the feedback, filter and mix settings, and processDelay smooths
 * the times in place and runs the loop. A reset raises refresh, which makes the next block jump to
 * its settings. updateTimes copies that flag and updateParameters clears it, so they must run in
 * that order.
 */
#include "effects/KelDelayEngine.h"

#include "dsp/FastShapers.h"
#include "dsp/FxSyncRates.h"
#include "dsp/PadeExp.h"

#include <cmath>

namespace
{
    using DspHelpers::sweepHz;

    // Keeps a fading feedback tail from running on in very small, slow denormal values.
    void snapSmallToZero (float& value) noexcept
    {
        if (std::abs (value) <= 1.0e-8f)
            value = 0.0f;
    }
}

KelDlEngineBase::KelDlEngineBase (int slotIndexToUse, int paramGroupToUse)
    : KelFxEngineBase (slotIndexToUse, paramGroupToUse)
{
}

float KelDlEngineBase::timeSecondsFor (float knob, bool synced, float minutesPerBeat) noexcept
{
    const auto x = DspHelpers::clampUnit (knob);

    // The factor 19.5 selects notes 0 to 19: a knob at 0.5 gives 9.75, cut to 9, and the last note
    // starts at about 0.974.
    if (synced)
        return FxSyncRates::noteDelaySeconds ((int) (x * 19.5f), minutesPerBeat);

    // The free time is minFreeSeconds raised to (1 - x): the minimum at 0, its square root at the
    // centre and one second at 1.
    return padeExp (std::log (minFreeSeconds) * (1.0f - x));
}

float KelDlEngineBase::offsetFactorFor (float knob) noexcept
{
    // The centre is handled apart so that both channels get exactly the same time there, whatever
    // the linear range below would give.
    if (knob == 0.5f)
        return 1.0f;

    return minOffsetFactor + (maxOffsetFactor - minOffsetFactor) * DspHelpers::clampFinite (knob, 1.0e-8f, 1.0f);
}

void KelDlEngineBase::prepareDelay (const juce::dsp::ProcessSpec& newSpec)
{
    const auto rate = newSpec.sampleRate;

    // The memory is sized once, here, for the longest note at the slowest
    // tempo the delay follows in full, stretched by the widest offset: the
    // host's tempo can then change freely without the line ever being
    // resized (or a broken tempo ever reaching the size).
    const auto longestNote = FxSyncRates::noteDelaySeconds (FxSyncRates::numNoteDelays - 1, 1.0f / floorTempo);
    maxDelaySeconds = longestNote * maxOffsetFactor;

    // The line holds at least 2048 samples. The same figure becomes delayLimitSamples, so a
    // limited read cannot ask for more than was allocated.
    const auto longest = juce::jmax (2048, juce::roundToInt (rate * (double) maxDelaySeconds));
    delayLimitSamples = (float) longest;
    delayLine.setMaximumDelay (2, longest);

    timeSmoother.setCutoff (5.0, rate);
    highPass.setCutoff (highPassLow, rate);
    lowPass.setCutoff (lowPassHigh, rate);

    mixer.prepare (newSpec);
    mixer.setRule (RampDryWetMixer::squareRoot3dB);
    mixer.setRampSeconds (0.05);
    mixer.setMix (0.3f);
    // blockA carries the delay times during the block, so the mixer's dry copy needs a different
    // scratch block.
    mixer.setDryStorage (blockC());

    const auto rampSteps = DspHelpers::secondsToSamples (paramRampSeconds, rate);

    for (auto* ramp : { &feedbackRamp, &highPassRamp, &lowPassRamp })
        ramp->reset (rampSteps);
}

void KelDlEngineBase::resetDelay() noexcept
{
    delayLine.reset();
    highPass.reset();
    lowPass.reset();

    timeSmoother.reset();

    mixer.reset();
    feedbackState = {};
    // Clearing the memories does not move the ramps; this flag makes the next block set them, and
    // the delay times, without a glide.
    refresh = true;
}

void KelDlEngineBase::updateTimes (const KelFxSlotValues& values, size_t numSamples) noexcept
{
    // A host without a usable tempo reads as the slowest one the knob maps.
    const auto minutesPerBeat = DspHelpers::clampFinite (inputs().hostTempoRecip5, 0.0f, 1.0f / 5.0f);
    const auto seconds = timeSecondsFor (values.p0, values.flags[0], minutesPerBeat);

    // A tempo slower than floorTempo can ask for a longer note than the memory was sized for, so
    // both sides are capped. At the cap, an offset that lengthens the right side has no effect.
    leftSeconds = DspHelpers::clampFinite (seconds, minFreeSeconds, maxDelaySeconds);
    rightSeconds = juce::jmin (offsetFactorFor (values.p1) * leftSeconds, maxDelaySeconds);

    auto times = blockA().getSubBlock (0, numSamples);
    const auto rate = (float) spec.sampleRate;
    juce::FloatVectorOperations::fill (times.getChannelPointer (0), leftSeconds * rate, (int) numSamples);
    juce::FloatVectorOperations::fill (times.getChannelPointer (1), rightSeconds * rate, (int) numSamples);

    // Copied now because updateParameters clears refresh before processDelay runs.
    timeJump = refresh;
}

void KelDlEngineBase::updateParameters (const KelFxSlotValues& values) noexcept
{
    // The knob reaches a gain of 1.2 at the top and passes 1 at about 0.83, where repeats can
    // sustain themselves.
    feedbackRamp.setTargetValue (DspHelpers::clampFinite (values.p2 * 1.2f, 1.0e-5f, 1.2f));

    const auto tone = DspHelpers::clampUnit (values.p3);
    // At the centre high is 0 and low is 1, which leaves both filters at their widest. A tone of
    // 0.25 lowers only the low-pass, to 0.5; 0.75 raises only the high-pass, to 0.5.
    const auto high = tone >= 0.5f ? (tone - 0.5f) * 2.0f : 0.0f;
    const auto low = tone <= 0.5f ? tone * 2.0f : 1.0f;
    highPassRamp.setTargetValue (DspHelpers::clampFinite (high, 1.0e-5f, 0.999999f));
    lowPassRamp.setTargetValue (DspHelpers::clampFinite (low, 1.0e-5f, 0.999999f));

    const auto mixKnob = DspHelpers::clampFinite (values.mix, 1.0e-6f, 0.9999999f);
    mixer.setMix (DspHelpers::clampUnit (syncRates->read (SyncRateTable::delayMixCurve, mixKnob)));

    if (refresh)
    {
        // After a reset the knobs take effect at once rather than gliding in
        // from whatever the ramps held before.
        for (auto* ramp : { &feedbackRamp, &highPassRamp, &lowPassRamp })
            ramp->setCurrentAndTargetValue (ramp->getTargetValue());

        mixer.reset();
        // A ramp set directly to its target no longer counts as smoothing, so the branches below
        // would skip it and leave the old cutoffs in place.
        highPass.setCutoff (sweepHz (highPassRamp.getCurrentValue(), highPassLow, highPassHigh), spec.sampleRate);
        lowPass.setCutoff (sweepHz (lowPassRamp.getCurrentValue(), lowPassLow, lowPassHigh), spec.sampleRate);
        refresh = false;
        return;
    }

    // The ramp takes one step per block and the cutoff is recomputed only while it moves.
    if (highPassRamp.isSmoothing())
        highPass.setCutoff (sweepHz (highPassRamp.getNextValue(), highPassLow, highPassHigh), spec.sampleRate);

    if (lowPassRamp.isSmoothing())
        lowPass.setCutoff (sweepHz (lowPassRamp.getNextValue(), lowPassLow, lowPassHigh), spec.sampleRate);
}

// Each call advances both filters' states, so it must run once per sample and channel. It sits
// inside the feedback loop, so every repeat is filtered again.
float KelDlEngineBase::readTone (int channel, float delayed) noexcept
{
    return lowPass.processSample ((size_t) channel, highPass.processSample ((size_t) channel, delayed));
}

float KelDlEngineBase::limitDelay (float samples) const noexcept
{
    return DspHelpers::clampFinite (samples, 0.0f, delayLimitSamples);
}

void KelDlEngineBase::processDelay (juce::dsp::AudioBlock<float> io) noexcept
{
    const auto feedbackGain = feedbackRamp.getNextValue();
    auto times = blockA().getSubBlock (0, io.getNumSamples());

    // The times were filled with one constant per channel, so settling the smoother on the first
    // sample is enough and the block can be used as it stands.
    if (timeJump)
    {
        for (size_t ch = 0; ch < 2; ++ch)
            timeSmoother.settleAt (ch, times.getSample ((int) ch, 0));
    }
    else
    {
        // Overwrites the constant targets with gliding times, so a knob or tempo change bends the
        // pitch of the repeats instead of making the read position jump.
        timeSmoother.process (times);
    }

    // Ping-pong needs two channels; a mono block falls back to the straight path.
    if (pingPong && io.getNumChannels() >= 2)
        processPingPong (io, feedbackGain);
    else
        processStraight (io, feedbackGain);

    highPass.snapToZero();
    lowPass.snapToZero();

    for (auto& state : feedbackState)
        snapSmallToZero (state);
}

void KelDlEngineBase::processStraight (juce::dsp::AudioBlock<float> io, float feedbackGain) noexcept
{
    const auto numChannels = juce::jmin ((size_t) 2, io.getNumChannels());
    const auto times = blockA();

    for (size_t ch = 0; ch < numChannels; ++ch)
    {
        const auto channel = (int) ch;
        auto* data = io.getChannelPointer (ch);
        const auto* delay = times.getChannelPointer (ch);
        // Feedback is one sample old: the output of sample i is subtracted from input i + 1. The
        // value is written back after the loop so the next block continues from it.
        auto feedback = feedbackState[ch];

        for (size_t i = 0; i < io.getNumSamples(); ++i)
        {
            // Subtracting the feedback at the input alternates the polarity of
            // successive repeats; tanh keeps gains above 1 bounded.
            delayLine.push (channel, data[i] - feedback);
            const auto wet = readTone (channel, delayLine.read (channel, limitDelay (delay[i])));
            data[i] = wet;
            feedback = FastShapers::tanh (wet * feedbackGain);
        }

        feedbackState[ch] = feedback;
    }
}

void KelDlEngineBase::processPingPong (juce::dsp::AudioBlock<float> io, float feedbackGain) noexcept
{
    auto* left = io.getChannelPointer (0);
    auto* right = io.getChannelPointer (1);
    const auto times = blockA();
    const auto* leftDelay = times.getChannelPointer (0);
    const auto* rightDelay = times.getChannelPointer (1);

    // The input enters the left line only; the left repeats feed the right
    // line, and only the right side's saturated output returns to the start,
    // so every repeat lands on the other side.
    for (size_t i = 0; i < io.getNumSamples(); ++i)
    {
        // Equal inputs of 1 on both sides sum to about 1.41 rather than 2. With times of 300 and
        // 400 ms, the repeats fall left at 300, right at 700 and left again at 1000 ms.
        delayLine.push (0, (left[i] + right[i]) * 0.707f - feedbackState[1]);
        const auto wetLeft = readTone (0, delayLine.read (0, limitDelay (leftDelay[i])));
        left[i] = wetLeft;
        // This mode does not read the left state itself; storing it lets the straight path
        // continue from the latest left output if the mode is switched.
        feedbackState[0] = wetLeft;

        delayLine.push (1, wetLeft);
        const auto wetRight = readTone (1, delayLine.read (1, limitDelay (rightDelay[i])));
        right[i] = wetRight;
        // Gain and saturation are applied once per round trip through both lines, not once per
        // side.
        feedbackState[1] = FastShapers::tanh (wetRight * feedbackGain);
    }
}

//==============================================================================
void KelSmpDlEngine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    // The base goes first because prepareDelay hands the base's scratch block to the mixer; the
    // final reset then arms refresh for the first block.
    KelFxEngineBase::prepare (newSpec);
    prepareDelay (newSpec);
    reset();
}

void KelSmpDlEngine::reset()
{
    resetDelay();
    KelFxEngineBase::reset();
}

void KelSmpDlEngine::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    auto io = context.getOutputBlock();
    const auto dry = beginFrame (io);
    const auto& values = inputs().values;

    updateTimes (values, io.getNumSamples());
    updateParameters (values);
    pingPong = values.flags[1];

    // The dry signal is stored before processDelay overwrites io with the wet one.
    mixer.pushDrySamples (io);
    processDelay (io);
    mixer.mixWetSamples (io);

    addDry (io, dry);
}
