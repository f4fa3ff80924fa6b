/*
 * Rings at a note's pitch by feeding a delay line back into itself through a loop filter, a
 * damping stage and a gain. The note sets the loop length, and note and decay together set the
 * gain, so a change to either recomputes it. Gain and damping ramp over a millisecond and the
 * delay length glides, which lets the setters be called between blocks while sound is running.
 * Preparing comes first, because it sizes the delay line that bounds the period.
 */
#include "dsp/NoteResonator.h"

#include "dsp/DspHelpers.h"

#include <cmath>

float NoteResonator::frequencyForNote (int n) noexcept
{
    // Note 9 lies 12 semitones below 21 and gives 220 Hz; note 0 gives 130.81 Hz.
    return 440.0f * std::pow (2.0f, (float) (n - 21) / 12.0f);
}

void NoteResonator::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    spec = newSpec;
    const auto rate = spec.sampleRate;

    const auto capacity = juce::jmax (2, juce::roundToInt (1.5 * rate));
    delayLine.setMaximumDelayInSamples (capacity);
    delayLine.prepare ({ rate, spec.maximumBlockSize, (juce::uint32) maxChannels });
    maxDelay = (float) (capacity - 1);

    const auto g = std::tan (juce::MathConstants<double>::pi * DspHelpers::limitOnePoleCutoff (120.0, rate) / rate);
    timeCoefficient = g / (1.0 + g);
    loopLowPass.setCutoff (50.0, rate);

    const auto steps = DspHelpers::secondsToSamples (0.001, rate);
    feedbackRamp.reset (steps);
    dampingRamp.reset (steps);

    // The period depends on the rate, so a stored note is tuned again.
    const auto wasStored = noteStored;
    // Clearing the flag gets past setNote's early return for an unchanged note. The reset has to
    // follow, since it snaps the glide and the ramps to the values computed here.
    noteStored = false;
    setNote (wasStored ? note : 0);
    reset();
}

void NoteResonator::setNote (int n) noexcept
{
    if (noteStored && n == note)
        return;

    noteStored = true;
    note = n;
    frequency = frequencyForNote (n);

    // The feedback path adds one sample to the loop.
    periodSamples = juce::jlimit (0.0f, maxDelay, (float) spec.sampleRate / frequency - 1.0f);
    // The gain applies once per trip round the loop, so it depends on the new frequency too.
    updateFeedback();
}

void NoteResonator::setDecay (float seconds) noexcept
{
    decaySeconds = DspHelpers::clampFinite (seconds, 0.0f, 600.0f);
    updateFeedback();
}

void NoteResonator::setDamping (float amount) noexcept
{
    // The limit stays below 1 because at 1 the damping stage would hold its old value and take in
    // nothing new.
    dampingRamp.setTargetValue (DspHelpers::clampFinite (amount, 0.0f, 0.999f));
}

void NoteResonator::updateFeedback() noexcept
{
    // The loop runs decay * frequency times within the decay time, and the exponent is ln 0.001
    // shared over those trips. One second at 440 Hz gives about 0.984 per trip. A decay of zero
    // meets the floor and yields a gain of 0.
    feedbackGain = (float) std::exp (-6.9077554 / juce::jmax ((double) decaySeconds * frequency, 1.0e-6));
    feedbackRamp.setTargetValue (feedbackGain);
}

void NoteResonator::reset() noexcept
{
    delayLine.reset();
    loopLowPass.reset();
    loopOut.fill (0.0f);

    // Starting the glide on the note itself keeps a fresh start in tune.
    timeState.fill ((double) periodSamples);

    feedbackRamp.setCurrentAndTargetValue (feedbackRamp.getTargetValue());
    dampingRamp.setCurrentAndTargetValue (dampingRamp.getTargetValue());
}

float NoteResonator::loopFilter (size_t channel, float x) noexcept
{
    const auto low = loopLowPass.processSample (channel, x);

    switch (loopResponse)
    {
        case LoopResponse::lowPass:  return low;
        // Low-pass minus high-pass, low - (x - low), so all three responses come from the same
        // filter step and state.
        case LoopResponse::allPass:  return 2.0f * low - x;
        case LoopResponse::highPass: break;
    }

    return x - low;
}

void NoteResonator::process (const juce::dsp::ProcessContextReplacing<float>& context) noexcept
{
    auto& output = context.getOutputBlock();

    if (context.usesSeparateInputAndOutputBlocks())
        output.copyFrom (context.getInputBlock());

    const auto numChannels = juce::jmin (output.getNumChannels(), maxChannels);
    const auto numSamples = output.getNumSamples();

    if (context.isBypassed || numChannels == 0)
        return;

    for (size_t i = 0; i < numSamples; ++i)
    {
        // Both ramps advance once per sample, outside the channel loop, so the channels share the
        // same gain and damping.
        const auto g = feedbackRamp.getNextValue();
        const auto e = dampingRamp.getNextValue();

        for (size_t ch = 0; ch < numChannels; ++ch)
        {
            auto* data = output.getChannelPointer (ch);
            const auto w = loopFilter (ch, loopOut[ch]);

            auto& t = timeState[ch];
            // One-pole step towards the target period. Once settled, v is 0 and d equals the
            // period.
            const auto v = timeCoefficient * ((double) periodSamples - t);
            const auto d = v + t;
            t = d + v;

            // Pushing before popping lets a delay of 0 return the sample just written. The
            // feedback in w dates from the previous sample, which is the extra sample setNote
            // subtracts: 440 Hz at 44.1 kHz takes 100.23 - 1 = 99.23.
            delayLine.pushSample ((int) ch, w + data[i]);
            const auto y = delayLine.popSample ((int) ch, juce::jlimit (0.0f, maxDelay, (float) d));
            data[i] = y;
            loopOut[ch] = e * loopOut[ch] + (1.0f - e) * g * y;
        }
    }

    loopLowPass.snapToZero();

    for (auto& l : loopOut)
        if (std::abs (l) < 1.0e-15f)
            l = 0.0f;
}
