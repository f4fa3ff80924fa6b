/*
 * Runs a two-channel resonator in place, sample by sample. The setters only store times or ramp
 * targets; process turns them into per-sample delay times, then follows the loop through the first
 * delay, the tanh, both filters and an allpass built round the second delay. That result plus the
 * input waits in loopState until the first delay takes it in. prepare has to come before process
 * because it sizes the rings and the time buffer, and reset makes the next block start at the
 * current settings.
 */
#include "dsp/KelDualComb.h"

#include "dsp/FastShapers.h"

#include <cmath>

namespace
{
    constexpr float shortRange[] = { 0.001f, 0.035f };
    // The longest time, detuned by 1.1 to 0.33 s, has to fit the 0.5 s rings that prepare
    // requests.
    constexpr float longRange[] = { 0.001f, 0.3f };

    // In cross-feedback mode the right channel's two delays are pulled apart
    // so the channels do not simply swap the same resonance.
    constexpr float crossDetuneFirst = 1.1f, crossDetuneSecond = 0.9f;

    void snapCombSmallToZero (float& value) noexcept
    {
        if (std::abs (value) <= 1.0e-8f)
            value = 0.0f;
    }
}

//==============================================================================
void KelDualComb::AllpassDelay::prepare (double sampleRate, float longestSeconds)
{
    rate = (float) juce::jmax (sampleRate, 1000.0);
    // A power-of-two size lets the mask wrap negative indices too. At 48 kHz and 0.5 s, 24002
    // becomes 32768 and longest 32766, as read also needs the sample one further back.
    const auto size = juce::nextPowerOfTwo ((int) (rate * longestSeconds) + 2);
    mask = size - 1;
    longest = (float) (size - 2);
    lanes.setSize (2, size);
    reset();
}

void KelDualComb::AllpassDelay::reset() noexcept
{
    lanes.clear();
    writePos = {};
    state = {};
    // Times are positive, so -1 forces the next read to recompute whole and coefficient, which a
    // new rate also requires.
    lastSeconds = { { -1.0f, -1.0f } };
}

float KelDualComb::AllpassDelay::read (int channel, float seconds) noexcept
{
    const auto c = (size_t) channel;

    if (seconds != lastSeconds[c])
    {
        lastSeconds[c] = seconds;
        // The minimum is 1 because read runs before write, when the slot at writePos still holds
        // the oldest sample. A delay of 48.25 samples gives whole 48 and coefficient 0.75.
        const auto d = DspHelpers::clampFinite (seconds * rate, 1.0f, longest);
        whole[c] = (int) d;
        coefficient[c] = 1.0f - (d - (float) whole[c]);
    }

    const auto* data = lanes.getReadPointer (channel);
    const auto newer = data[(writePos[c] - whole[c]) & mask];
    const auto older = data[(writePos[c] - whole[c] - 1) & mask];
    // The recursion needs the previous output in state, so a channel may be read only once per
    // sample.
    const auto y = coefficient[c] * (newer - state[c]) + older;
    state[c] = y;
    return y;
}

void KelDualComb::AllpassDelay::write (int channel, float value) noexcept
{
    auto& pos = writePos[(size_t) channel];
    lanes.getWritePointer (channel)[pos] = value;
    pos = (pos + 1) & mask;
}

void KelDualComb::AllpassDelay::snapStatesToZero() noexcept
{
    for (auto& s : state)
        snapCombSmallToZero (s);
}

//==============================================================================
float KelDualComb::timeSecondsFor (float knob, bool longRangeOn) noexcept
{
    const auto* range = longRangeOn ? longRange : shortRange;
    const auto x = DspHelpers::clampFinite (knob, 1.0e-5f, 1.0f);
    // The exponential curve gives short times more knob travel: 0.5 yields (4.472 - 1) / 19 =
    // 0.183 of the range, about 7.2 ms short or 55.6 ms long.
    return range[0] + (range[1] - range[0]) * (std::pow (20.0f, x) - 1.0f) / 19.0f;
}

float KelDualComb::loopGainFor (float knob) noexcept
{
    // process repeats this curve on the ramped knob, so both have to change together. The floor of
    // 1e-5 gives about 0.322.
    return std::pow (DspHelpers::clampFinite (knob, 1.0e-5f, 1.0f), 0.3f) * 0.699f + 0.3f;
}

float KelDualComb::allpassCoefficientFor (float knob) noexcept
{
    return DspHelpers::clampFinite (1.0f - DspHelpers::clampFinite (knob, 1.0e-5f, 1.0f), 0.01f, 0.9f);
}

void KelDualComb::setTimes (float newKnob1, bool newLong1, float newKnob2, bool newLong2) noexcept
{
    knob1 = newKnob1;
    long1 = newLong1;
    knob2 = newKnob2;
    long2 = newLong2;
}

void KelDualComb::setFeedback (float knob, bool crossFeedbackOn) noexcept
{
    feedbackRamp.setTargetValue (DspHelpers::clampFinite (knob, 1.0e-5f, 1.0f));
    crossFeedback = crossFeedbackOn;
}

void KelDualComb::prepare (const juce::dsp::ProcessSpec& spec)
{
    sampleRate = spec.sampleRate;
    timeBuffer.setSize (2, (int) spec.maximumBlockSize);

    for (auto& comb : combs)
        comb.prepare (sampleRate, 0.5f);

    const juce::dsp::ProcessSpec stereo { sampleRate, spec.maximumBlockSize, 2 };
    mixer.setMixingRule (juce::dsp::DryWetMixingRule::squareRoot3dB);
    mixer.prepare (stereo);

    highPass.setCutoff (120.0, sampleRate);
    lowPass.setCutoff (13000.0, sampleRate);

    const auto rate = juce::jmax (sampleRate, 1000.0);
    const auto u = std::tan (juce::MathConstants<double>::pi * 9.0 / rate);
    smootherBase = (float) (2.0 * u / (1.0 + u));

    const auto rampSteps = DspHelpers::secondsToSamples (0.001, sampleRate);
    feedbackRamp.reset (rampSteps);
    allpassRamp.reset (rampSteps);

    reset();
}

void KelDualComb::reset()
{
    for (auto& comb : combs)
        comb.reset();

    loopState = {};
    allpassState = {};
    smootherState = {};
    highPass.reset();
    lowPass.reset();
    timeBuffer.clear();
    mixer.reset();
    snapPending = true;
}

void KelDualComb::smoothTimes (size_t numSamples) noexcept
{
    for (int ch = 0; ch < 2; ++ch)
    {
        auto* t = timeBuffer.getWritePointer (ch);
        auto& state = smootherState[(size_t) ch];
        auto& first = state[0];
        auto& second = state[1];

        const auto step = [&] (float target) noexcept
        {
            // Stages 50 ms apart add 4 * 0.05 = 0.2 to the step gain. The cap at 1 stops a stage
            // from overshooting what it follows.
            const auto g = juce::jmin (smootherBase + 4.0f * std::abs (first - second), 1.0f);
            first += g * (target - first);
            second += g * (first - second);
            return second;
        };

        // A settled smoother (one whose stages no longer move at all) holds
        // its value for the whole block, which spares the serial loop.
        const auto before = smootherState[(size_t) ch];
        t[0] = step (t[0]);

        // The target is constant over the block, so if one step leaves both stages bit-identical,
        // later steps would too.
        if (smootherState[(size_t) ch] == before)
        {
            juce::FloatVectorOperations::fill (t, second, (int) numSamples);
            continue;
        }

        for (size_t i = 1; i < numSamples; ++i)
            t[i] = step (t[i]);
    }
}

void KelDualComb::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    if (context.isBypassed)
    {
        context.getOutputBlock().copyFrom (context.getInputBlock());
        return;
    }

    auto io = context.getOutputBlock();
    const auto numSamples = io.getNumSamples();
    const auto numChannels = (int) juce::jmin ((size_t) 2, io.getNumChannels());
    const auto target1 = timeSecondsFor (knob1, long1);
    const auto target2 = timeSecondsFor (knob2, long2);

    // The first block after a reset starts at the set times, gains and mix.
    if (std::exchange (snapPending, false))
    {
        // Snapping here rather than in reset includes settings made in between. The mixer's reset
        // has to precede pushDrySamples, as it discards buffered dry samples.
        smootherState = { { { target1, target1 }, { target2, target2 } } };
        feedbackRamp.setCurrentAndTargetValue (feedbackRamp.getTargetValue());
        allpassRamp.setCurrentAndTargetValue (allpassRamp.getTargetValue());
        mixer.reset();
    }

    mixer.pushDrySamples (io);

    juce::FloatVectorOperations::fill (timeBuffer.getWritePointer (0), target1, (int) numSamples);
    juce::FloatVectorOperations::fill (timeBuffer.getWritePointer (1), target2, (int) numSamples);
    smoothTimes (numSamples);

    // Each ramp moves one step per block, so k and f are constant within it.
    const auto k = allpassRamp.getNextValue();
    const auto f = std::pow (feedbackRamp.getNextValue(), 0.3f) * 0.699f + 0.3f;
    const auto* times1 = timeBuffer.getReadPointer (0);
    const auto* times2 = timeBuffer.getReadPointer (1);

    for (size_t i = 0; i < numSamples; ++i)
    {
        for (int c = 0; c < numChannels; ++c)
        {
            const auto ch = (size_t) c;
            const auto from = crossFeedback ? (size_t) (1 - c) : ch;
            const auto detuned = crossFeedback && c == 1;
            const auto x = io.getChannelPointer (ch)[i];

            const auto y1 = combs[0].read (c, times1[i] * (detuned ? crossDetuneFirst : 1.0f));
            // Without cross-feedback this is the channel's own value from the previous sample.
            // With it, the left channel gets the right's previous value, but the right gets the
            // left's value from this same sample, so the channel order matters.
            combs[0].write (c, loopState[from]);

            const auto z = lowPass.processSample (ch, highPass.processSample (ch, FastShapers::tanh (y1 * f)));

            const auto y2 = combs[1].read (c, times2[i] * (detuned ? crossDetuneSecond : 1.0f));
            combs[1].write (c, allpassState[from]);

            allpassState[ch] = z - k * y2;
            const auto y = k * allpassState[ch] + y2;

            loopState[ch] = x + y;
            io.getChannelPointer (ch)[i] = 0.3f * (x + y) + y;
        }
    }

    for (auto& comb : combs)
        comb.snapStatesToZero();

    for (auto* states : { &loopState, &allpassState })
        for (auto& s : *states)
            snapCombSmallToZero (s);

    highPass.snapToZero();
    lowPass.snapToZero();
    mixer.mixWetSamples (io);
}
