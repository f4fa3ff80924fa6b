/*
 * Turns a send block into echoes in place, with the settings read anew for each block.
 * processBlock updates times and targets first, then either takes the cheap idle path or fades the
 * input, writes one delay length per sample into modBuffer, runs the straight or ping-pong loop
 * over it, and ends with drive and ducking. The refresh flag links reset to the next block: while
 * it is set, ramps and smoother jump instead of gliding. quietSamples carries the silence count
 * between blocks and opens the idle path. prepare has to come first, since it sizes the line and
 * both work buffers.
 */
#include "engine/SendFX_Delay.h"

#include "dsp/DspHelpers.h"
#include "dsp/FastShapers.h"
#include "dsp/PadeExp.h"
#include "engine/SendFX_Shared.h"
#include "model/MasterData.h"

#include <cmath>

namespace
{
    using DspHelpers::sweepHz;

    // Settling of the tone filters and the interpolation on top of the
    // longest delay before a quiet line counts as empty.
    constexpr int reachMargin = 1024;

    constexpr float delayHighPassLow = 20.0f, delayHighPassHigh = 1500.0f, delayLowPassLow = 200.0f;

    void snap (juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>& ramp) noexcept
    {
        ramp.setCurrentAndTargetValue (ramp.getTargetValue());
    }

    // A feedback value that decays forever would end in denormal numbers, which are slow on many
    // processors; 1.0e-8 is about -160 dB, far below hearing.
    void snapSmallToZero (float& value) noexcept
    {
        if (std::abs (value) <= 1.0e-8f)
            value = 0.0f;
    }
}

SendFX_Delay::Tables::Tables()
{
    // Both ends of the range give 1, so a phase wrapping from 1 to 0 makes no jump in the delay
    // time. A quarter of the way in, the value is 1 - 2 * 0.707, about -0.41.
    wobble.build ([] (float x) { return 1.0f - 2.0f * std::abs (std::sin (juce::MathConstants<float>::pi * x)); },
                  0.0f, 1.0f, 128);
}

// Only references into the model are kept, so the model has to outlive this object.
SendFX_Delay::SendFX_Delay (MasterData& model, bool isStep)
    : SendFX_Delay (isStep ? model.stepMode.sendSettings[0] : model.gridSendSettings[0],
                    isStep ? model.hostTempoInverse : model.gridSeqData.hostTempoInverse)
{
}

SendFX_Delay::SendFX_Delay (const SendFxSettings& settingsToUse, const Relaxed<float>& minutesPerBeatToUse)
    : settings (settingsToUse), minutesPerBeat (minutesPerBeatToUse)
{
    // Until the first block sets the target to 1, the fade rests at 0, so the first input after
    // construction fades in over 10 ms. Later resets snap to 1 and add no fade.
    inputFade.setTargetValue (0.0f);
}

SendFX_Delay::~SendFX_Delay() = default;

//==============================================================================
float SendFX_Delay::syncedSeconds (int index, int type, float minutesPerBeatToUse) noexcept
{
    // A 1/128 note is 1.875 seconds per beat-per-second; each index doubles it.
    const auto note = 1.875f * (float) (1 << juce::jlimit (0, 7, index));
    const auto kind = juce::jlimit (0, 2, type);
    const auto factor = kind == 1 ? 0.666667f : (kind == 2 ? 1.5f : 1.0f);
    // For example, index 5 gives 1.875 * 32 = 60; at 120 beats per minute that is 60 / 120 = 0.5
    // s, a quarter note. Dotted makes it 0.75 s, triplet about 0.333 s.
    return note * minutesPerBeatToUse * factor;
}

float SendFX_Delay::freeSeconds (float knob) noexcept
{
    // The rational exponential puts the bottom at 30.13 ms, not 30.
    const auto lo = std::log (minSeconds), hi = 0.0f;
    // Interpolating the logarithm makes equal knob steps equal ratios: the middle lands near sqrt
    // (0.03 * 1), about 0.173 s, not halfway at 0.515 s.
    return padeExp (lo + (hi - lo) * DspHelpers::clampUnit (knob));
}

float SendFX_Delay::offsetFactor (float knob) noexcept
{
    // The line below gives 1.00167 at the centre, which would put the right side 0.8 ms late at
    // 500 ms. The exact centre therefore bypasses it and keeps both sides together.
    if (knob == 0.5f)
        return 1.0f;

    return DspHelpers::clampFinite (knob, 1.0e-8f, 1.0f) * 0.66333336f + 0.67f;
}

float SendFX_Delay::modRateHz (float knob) noexcept
{
    // An exponential curve gives the slow rates most of the knob: the middle is about 1.14 Hz.
    return std::abs ((std::pow (300.0f, DspHelpers::clampUnit (knob)) - 1.0f) / 299.0f * 19.95f + 0.05f);
}

//==============================================================================
void SendFX_Delay::prepare (const juce::dsp::ProcessSpec& spec)
{
    jassert (spec.sampleRate > 0.0);
    sampleRate = spec.sampleRate;
    samplesPerMs = (float) (sampleRate / 1000.0);
    maxBlock = (int) spec.maximumBlockSize;
    // The top stays under half the sample rate: 20000 Hz at 44.1 kHz, but 15680 Hz at 32 kHz.
    lowPassTop = (float) juce::jmin (0.49 * sampleRate, 20000.0);

    // Both work buffers have two channels even for a mono send, because the times are rendered as
    // a pair.
    timeBuffer.setSize (2, maxBlock);
    modBuffer.setSize (2, maxBlock);

    const auto samples = juce::roundToInt (juce::jmax (sampleRate * (double) maxSeconds, 2048.0));
    // The longest delay stays 144 samples short of the size asked for the line. At 48 kHz, 18 s is
    // 864000 samples, the cap is 863984 and the line gets 864128.
    maxDelaySamples = (float) (samples - 16);
    delayLine.setMaximumDelay (2, samples + 128);

    const juce::dsp::ProcessSpec stereo { sampleRate, spec.maximumBlockSize, 2 };
    ducker.prepare (stereo);
    phasor.prepare (stereo);
    // This very low cut-off has a time constant of about 0.45 s, so a changed delay time glides,
    // bending the pitch of the echoes on the way.
    timeSmoother.setCutoff (0.35, sampleRate);
    highPass.setCutoff (delayHighPassLow, sampleRate);
    lowPass.setCutoff (12000.0, sampleRate);
    drive.prepare (stereo);

    // The feedback and tone ramps advance one step per block, not per sample, so their glides are
    // counted in blocks. Depth and input fade move with the samples.
    const auto toneSteps = DspHelpers::secondsToSamples (0.001, sampleRate);
    feedback.reset (toneSteps);
    highPassPosition.reset (toneSteps);
    lowPassPosition.reset (toneSteps);
    depth.reset (DspHelpers::secondsToSamples (0.02, sampleRate));
    inputFade.reset (DspHelpers::secondsToSamples (0.01, sampleRate));

    reset();
}

void SendFX_Delay::reset()
{
    // Only the part of the line that the current times can reach is
    // cleared: the whole memory is megabytes, too much to clear in a block
    // at every transport start.
    const auto reach = longestReachSamples();
    // Zero samples refreshes the two times without touching timeBuffer. The reach is measured
    // before and after, because the old and new times may differ and the longer stretch has to be
    // cleared.
    updateDelayTimes (0);
    delayLine.clearRecent (juce::jmax (reach, longestReachSamples()));

    highPass.reset();
    lowPass.reset();
    timeSmoother.reset();
    drive.reset();
    timeBuffer.clear();
    ducker.reset();
    duckActive = false;

    for (auto* ramp : { &feedback, &highPassPosition, &lowPassPosition, &depth, &inputFade })
        snap (*ramp);

    phasor.resetPhase();
    feedbackState = {};
    // Counting starts over, so a full reach of quiet has to pass again before the idle path opens.
    quietSamples = 0;
    idle = false;

    // The next block takes its times and tones at once: a smoother left at
    // zero would sweep every echo up from a millisecond after each start.
    refresh = true;
}

int SendFX_Delay::longestReachSamples() const noexcept
{
    const auto ms = juce::jmax (leftSeconds, rightSeconds) * 1000.0f + 2.0f * modRangeMs;
    // After the time is shortened, the smoothed value lags behind and still reads further back, so
    // the longer of the two counts. With both at 500 ms and 48 kHz, the result is 515 * 48 + 1024
    // = 25744 samples.
    const auto smoothed = juce::jmax (lastSmoothedMs[0], lastSmoothedMs[1]) + 2.0f * modRangeMs;
    const auto samples = juce::jmin (juce::jmax (ms, smoothed) * samplesPerMs, maxDelaySamples);
    return (int) samples + reachMargin;
}

//==============================================================================
void SendFX_Delay::updateDelayTimes (size_t numSamples) noexcept
{
    // A host without a usable tempo reads as the slowest tempo the line holds.
    const auto beat = DspHelpers::clampFinite (minutesPerBeat.load(), 0.0f, 1.0f / 5.0f);
    const auto seconds = settings.delaySync ? syncedSeconds (settings.delaySyncTime, settings.delaySyncType, beat)
                                            : freeSeconds (settings.delayFreeTime);

    // Short synced notes are raised to the minimum: a 1/128 at 120 beats per minute would be 15.6
    // ms and becomes 30 ms.
    leftSeconds = DspHelpers::clampFinite (seconds, minSeconds, maxSeconds);
    // The right time follows the clamped left one and is limited only at the top, so it can go
    // down to 0.67 * 30 = 20.1 ms.
    rightSeconds = juce::jmin (offsetFactor (settings.delayTimeOffset) * leftSeconds, maxSeconds);

    // The buffer holds the plain target in milliseconds; renderDelays smooths it in place, while
    // processIdle reads it unsmoothed.
    if (numSamples > 0)
    {
        juce::FloatVectorOperations::fill (timeBuffer.getWritePointer (0), leftSeconds * 1000.0f, (int) numSamples);
        juce::FloatVectorOperations::fill (timeBuffer.getWritePointer (1), rightSeconds * 1000.0f, (int) numSamples);
    }
}

void SendFX_Delay::updateToneCutoffs (bool snapNow) noexcept
{
    if (snapNow)
    {
        snap (highPassPosition);
        snap (lowPassPosition);
        highPass.setCutoff (sweepHz (highPassPosition.getCurrentValue(), delayHighPassLow, delayHighPassHigh), sampleRate);
        // Taking the smaller value as the lower limit keeps the sweep from turning upside down
        // when lowPassTop falls below 200 Hz.
        lowPass.setCutoff (sweepHz (lowPassPosition.getCurrentValue(), juce::jmin (delayLowPassLow, lowPassTop), lowPassTop), sampleRate);
        return;
    }

    // A resting ramp leaves the cut-off as it is, which saves recomputing the filter in each
    // block.
    if (highPassPosition.isSmoothing())
        highPass.setCutoff (sweepHz (highPassPosition.getNextValue(), delayHighPassLow, delayHighPassHigh), sampleRate);

    if (lowPassPosition.isSmoothing())
        lowPass.setCutoff (sweepHz (lowPassPosition.getNextValue(), juce::jmin (delayLowPassLow, lowPassTop), lowPassTop), sampleRate);
}

void SendFX_Delay::updateParameters (size_t numSamples) noexcept
{
    inputFade.setTargetValue (1.0f);
    updateDelayTimes (numSamples);
    pingPong = settings.delayPingPong;

    // Knob settings above about 0.83 give a loop gain over 1, where repeats build up until the
    // tanh in the loop holds them.
    feedback.setTargetValue (DspHelpers::clampFinite (settings.delayFeedback * 1.2f, 1.0e-5f, 1.2f));
    highPassPosition.setTargetValue (DspHelpers::clampFinite (settings.delayHighPass.load(), 1.0e-5f, 0.999999f));
    lowPassPosition.setTargetValue (DspHelpers::clampFinite (settings.delayLowPass.load(), 1.0e-5f, 0.999999f));
    // This has to follow the new targets, because snapping copies the target into the current
    // value.
    updateToneCutoffs (refresh);

    drive.setDrive (DspHelpers::clampFinite (settings.delayDrive.load(), 1.0e-6f, 1.0f));
    phasor.setFrequency (modRateHz (settings.delayModRate));
    // Half depth is the most used: the wobble of -1..1 then moves the time by at most 3.75 ms
    // either way.
    depth.setTargetValue (DspHelpers::clampUnit (settings.delayModDepth) * 0.5f);

    // The flag stays set here because renderDelays still needs it; the block's end clears it.
    if (refresh)
    {
        snap (feedback);
        snap (depth);
    }
}

void SendFX_Delay::updateDucking() noexcept
{
    ducker.setSensitivity (settings.delayDuckSens);
    ducker.setRelease (settings.delayDuckRelease);
}

void SendFX_Delay::renderDelays (size_t numSamples) noexcept
{
    auto times = juce::dsp::AudioBlock<float> (timeBuffer).getSubBlock (0, numSamples);
    auto delays = juce::dsp::AudioBlock<float> (modBuffer).getSubBlock (0, numSamples);
    // modBuffer is reused in place: it holds phases first, then scaled wobble, and finally delay
    // lengths in samples.
    phasor.process (delays);

    auto* left = delays.getChannelPointer (0);
    auto* right = delays.getChannelPointer (1);
    const auto& wobble = tables->wobble;

    for (size_t i = 0; i < numSamples; ++i)
    {
        const auto scale = depth.getNextValue();
        left[i] = wobble (left[i]) * scale;
        right[i] = wobble (right[i]) * scale;
    }

    if (refresh)
    {
        for (size_t ch = 0; ch < 2; ++ch)
            timeSmoother.settleAt (ch, times.getSample ((int) ch, 0));
    }
    else
    {
        timeSmoother.process (times);
    }

    // The wobble swings around half the depth, so with it the delay only
    // ever grows: 0 .. 7.5 ms on top of the time.
    const auto offsetMs = modRangeMs * depth.getTargetValue();

    for (size_t ch = 0; ch < 2; ++ch)
    {
        auto* d = delays.getChannelPointer (ch);
        const auto* t = times.getChannelPointer (ch);

        // With a 500 ms time, full depth and 48 kHz, the result swings between 24000 and 24360
        // samples. The floor of 1 ms and the cap keep the read inside the line.
        for (size_t i = 0; i < numSamples; ++i)
            d[i] = juce::jmin (juce::jmax (modRangeMs * d[i] + t[i] + offsetMs, 1.0f) * samplesPerMs, maxDelaySamples);

        // Needs at least one sample, since the unsigned index would wrap at zero; processBlock
        // returns early for empty blocks.
        lastSmoothedMs[ch] = t[numSamples - 1];
    }
}

float SendFX_Delay::readTone (size_t channel, float delayed) noexcept
{
    // The filters sit inside the feedback loop, so each repeat is filtered once more than the one
    // before. They carry state, so each channel needs exactly one call per sample.
    return lowPass.processSample (channel, highPass.processSample (channel, delayed));
}

void SendFX_Delay::processStraight (juce::dsp::AudioBlock<float> send, float feedbackGain) noexcept
{
    for (size_t ch = 0; ch < send.getNumChannels(); ++ch)
    {
        const auto channel = (int) ch;
        auto* data = send.getChannelPointer (ch);
        const auto* delay = modBuffer.getReadPointer (channel);
        auto state = feedbackState[ch];

        for (size_t i = 0; i < send.getNumSamples(); ++i)
        {
            // Subtracting the feedback alternates the polarity of successive
            // repeats; tanh keeps a loop gain up to 1.2 bounded.
            delayLine.push (channel, data[i] - state);
            const auto wet = readTone (ch, delayLine.read (channel, delay[i]));
            data[i] = wet;
            state = FastShapers::tanh (feedbackGain * wet);
        }

        // Stored so that the loop carries on unbroken in the next block.
        feedbackState[ch] = state;
    }
}

void SendFX_Delay::processPingPong (juce::dsp::AudioBlock<float> send, float feedbackGain) noexcept
{
    auto* left = send.getChannelPointer (0);
    auto* right = send.getChannelPointer (1);
    const auto* leftDelay = modBuffer.getReadPointer (0);
    const auto* rightDelay = modBuffer.getReadPointer (1);

    // The input enters the left line only; each left echo feeds the right
    // line, and only the right side returns to the start, so the repeats
    // alternate between the sides.
    for (size_t i = 0; i < send.getNumSamples(); ++i)
    {
        // Two equal sides of 0.5 enter as 0.707, so the sum rises by 3 dB rather than 6.
        delayLine.push (0, (left[i] + right[i]) * 0.707f - feedbackState[1]);
        const auto wetLeft = readTone (0, delayLine.read (0, leftDelay[i]));
        left[i] = wetLeft;
        feedbackState[0] = wetLeft;

        // The right line is fed by the left echo, so the delays add up: with 500 ms on both sides,
        // the first right echo comes at 1000 ms and the next left one at 1500 ms.
        delayLine.push (1, wetLeft);
        const auto wetRight = readTone (1, delayLine.read (1, rightDelay[i]));
        right[i] = wetRight;
        feedbackState[1] = FastShapers::tanh (feedbackGain * wetRight);
    }
}

void SendFX_Delay::processIdle (juce::dsp::AudioBlock<float> send, const juce::dsp::AudioBlock<const float>& key, bool ducking) noexcept
{
    // Nothing audible is left in the line: keep it moving with silence, as
    // running it would, and let the smoother sit on the time it would reach.
    idle = true;
    send.clear();

    const auto numSamples = (int) send.getNumSamples();

    for (int ch = 0; ch < 2; ++ch)
    {
        for (int i = 0; i < numSamples; ++i)
            delayLine.push (ch, 0.0f);

        // No smoothing has run in this block, so the first sample is still the plain target time.
        lastSmoothedMs[(size_t) ch] = timeBuffer.getSample (ch, 0);
        timeSmoother.settleAt ((size_t) ch, lastSmoothedMs[(size_t) ch]);
    }

    highPass.reset();
    lowPass.reset();
    feedbackState = {};
    inputFade.skip (numSamples);
    depth.skip (numSamples);
    // One step only, matching the single step per block on the running path, so the glide takes
    // the same number of blocks either way.
    feedback.getNextValue();
    refresh = false;

    // The follower keeps tracking the key, so echoes that start again are
    // ducked as the main pair is loud now, not as it was.
    if (ducking)
    {
        updateDucking();
        ducker.processKey (key.getSubBlock (0, (size_t) numSamples));
    }

    sendfx::finishDucking (ducker, duckActive, send, ducking);
}

//==============================================================================
void SendFX_Delay::processBlock (juce::dsp::AudioBlock<float> send, const juce::dsp::AudioBlock<const float>& key) noexcept
{
    jassert (send.getNumSamples() <= (size_t) maxBlock);
    // Release builds drop the assertion, so this limit is what keeps writes inside the work
    // buffers; samples beyond it are left untouched.
    const auto numSamples = juce::jmin (send.getNumSamples(), (size_t) maxBlock);
    const auto numChannels = juce::jmin (send.getNumChannels(), (size_t) 2);

    if (numSamples == 0 || numChannels == 0)
        return;

    auto io = send.getSubsetChannelBlock (0, numChannels).getSubBlock (0, numSamples);
    // Comes before the idle test, which depends on the new times, and before processIdle, which
    // reads timeBuffer.
    updateParameters (numSamples);

    const auto duckSensitivity = settings.delayDuckSens.load();
    // A key shorter than the block cannot cover it, so ducking is then off, as it is for an empty
    // key.
    const bool ducking = duckSensitivity > 0.0f && key.getNumChannels() > 0 && key.getNumSamples() >= numSamples;
    // Measured before the loops overwrite the input with echoes in the same memory.
    const bool silent = sendfx::peakOf (io) <= sendfx::silenceLevel;

    if (silent && quietSamples >= longestReachSamples())
    {
        processIdle (io, key, ducking);
        return;
    }

    idle = false;
    DspHelpers::applyGainRamp (io, inputFade);
    const auto feedbackGain = feedback.getNextValue();

    if (ducking)
    {
        updateDucking();
        ducker.processKey (key.getSubBlock (0, numSamples));
    }

    renderDelays (numSamples);

    // Ping-pong needs two sides, so a mono send takes the straight loop whatever the setting.
    if (pingPong && numChannels > 1)
        processPingPong (io, feedbackGain);
    else
        processStraight (io, feedbackGain);

    highPass.snapToZero();
    lowPass.snapToZero();

    for (auto& state : feedbackState)
        snapSmallToZero (state);

    refresh = false;
    // Judged before drive and ducking: a ducked output may be quiet while the line still holds
    // loud echoes.
    quietSamples = sendfx::quietAfter (quietSamples, silent, io);

    // Drive comes after the loop, so distortion does not pile up from repeat to repeat.
    drive.processBlock (io);
    sendfx::finishDucking (ducker, duckActive, io, ducking);
}

void SendFX_Delay::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    if (DspHelpers::passIfBypassed (context))
        return;

    // The empty key has no channels, which turns ducking off in processBlock.
    processBlock (context.getOutputBlock(), juce::dsp::AudioBlock<const float>());
}
