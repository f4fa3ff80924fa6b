/*
 * Moves a signal's spectrum by a number of hertz: two filtered copies of it are multiplied by a
 * cosine and a sine and the products added. setShift and setStereoOffset only set ramp targets;
 * process turns the ramped knobs into a rate per channel, renders the carrier phases, splits the
 * input and combines the result in place. The engine at the end limits the slot's knobs and runs
 * the shifter on the wet block. prepare must come first, since it sizes the work buffers to the
 * longest block.
 */
#include "effects/KelFreqShifterEngine.h"

#include "dsp/ExpTaper.h"

#include <cmath>

void KelFreqShifter2::prepare (const juce::dsp::ProcessSpec& spec)
{
    sampleRate = spec.sampleRate;
    left.prepare (sampleRate);
    right.prepare (sampleRate);
    phases.setSize (2, (int) spec.maximumBlockSize);
    pathA.setSize (2, (int) spec.maximumBlockSize);
    pathB.setSize (2, (int) spec.maximumBlockSize);
    carriers.setSize (4, (int) spec.maximumBlockSize);
    reset();
}

void KelFreqShifter2::reset() noexcept
{
    left.reset();
    right.reset();
    hilbert.reset();
    phases.clear();
    pathA.clear();
    pathB.clear();
    carriers.clear();

    // process takes one step of each ramp per block, so these steps count blocks: at 48 kHz 0.0003
    // s gives about 14.
    const auto steps = DspHelpers::secondsToSamples (0.0003, sampleRate);

    for (auto* ramp : { &coarseKnob, &fineKnob, &offsetKnob })
    {
        ramp->reset (steps);
        // The targets go back to the middle too, so there is no shift until the setters are called
        // again.
        ramp->setCurrentAndTargetValue (0.5f);
    }
}

void KelFreqShifter2::setShift (float coarse, float fine) noexcept
{
    coarseKnob.setTargetValue (coarse);
    fineKnob.setTargetValue (fine);
}

float KelFreqShifter2::shiftHz (float coarse, float fine) noexcept
{
    float coarseHz = 0.0f, fineHz = 0.0f;

    // The exact middle skips the formula, whose constant 1 Hz would otherwise stay in.
    if (coarse != 0.5f)
    {
        const auto hz = expCurve20 (std::abs (2.0f * coarse - 1.0f)) * 1000.1f + 1.0f;
        coarseHz = coarse < 0.5f ? -hz : hz;
    }

    if (fine != 0.5f)
    {
        // Floored to whole hertz: 0.7545 gives 50.9 and so +50 Hz, and positions less than 0.005
        // from the middle give no shift.
        const auto hz = std::floor (std::abs (2.0f * fine - 1.0f) * 100.0f);
        fineHz = fine < 0.5f ? -hz : hz;
    }

    return coarseHz + fineHz;
}

void KelFreqShifter2::process (const juce::dsp::ProcessContextReplacing<float>& context) noexcept
{
    if (DspHelpers::passIfBypassed (context))
        return;

    auto io = context.getOutputBlock();

    const auto numSamples = io.getNumSamples();
    const auto numChannels = juce::jmin (io.getNumChannels(), (size_t) 2);

    if (numSamples == 0 || numChannels == 0)
        return;

    jassert (numSamples <= (size_t) phases.getNumSamples());

    const auto shift = shiftHz (coarseKnob.getNextValue(), fineKnob.getNextValue());
    // Read before the ramp is stepped, so the block that takes the last step still counts as
    // running even if that step lands on 0.5.
    const auto offsetRunning = offsetKnob.isSmoothing();
    const auto offset = offsetKnob.getNextValue();
    auto* leftPhase = phases.getWritePointer (0);
    auto* rightPhase = phases.getWritePointer (1);

    const auto spread = offsetRunning || offset != 0.5f;

    if (spread)
    {
        const auto hz = stereoOffsetHz (offset);
        // With a shift of 100 Hz and the offset knob at 0.75, the left runs at 112.5 Hz and the
        // right at 87.5 Hz.
        left.setRate (shift + hz);
        right.setRate (shift - hz);
        left.render (leftPhase, numSamples);
        right.render (rightPhase, numSamples);
    }
    else
    {
        // The right carrier holds still while the offset is centred and both
        // channels share the left one's phase.
        left.setRate (shift);
        right.setRate (shift);
        left.render (leftPhase, numSamples);
        juce::FloatVectorOperations::copy (rightPhase, leftPhase, (int) numSamples);
    }

    auto signal = io.getSubsetChannelBlock (0, numChannels);
    // Both paths must be filled before the output loop, which writes over the input.
    hilbert.process (signal,
                     juce::dsp::AudioBlock<float> (pathA).getSubBlock (0, numSamples),
                     juce::dsp::AudioBlock<float> (pathB).getSubBlock (0, numSamples));

    constexpr auto twoPi = juce::MathConstants<float>::twoPi;

    // One cosine and sine per sample and carrier; the right channel reuses
    // the left's while both share a phase.
    const auto numCarriers = spread && numChannels > 1 ? 2 : 1;

    for (int c = 0; c < numCarriers; ++c)
    {
        const auto* phase = c == 0 ? leftPhase : rightPhase;
        auto* cosine = carriers.getWritePointer (2 * c);
        auto* sine = carriers.getWritePointer (2 * c + 1);

        for (size_t i = 0; i < numSamples; ++i)
        {
            const auto angle = twoPi * phase[i];
            cosine[i] = std::cos (angle);
            sine[i] = std::sin (angle);
        }
    }

    for (size_t ch = 0; ch < numChannels; ++ch)
    {
        // With one carrier both channels read rows 0 and 1; with two, the second channel reads
        // rows 2 and 3.
        const auto c = juce::jmin ((int) ch, numCarriers - 1);
        auto* out = signal.getChannelPointer (ch);
        // With the two paths a quarter cycle apart, the mirror sideband cancels in this sum and
        // one shifted copy is left, whose direction follows the sign of the rate.
        juce::FloatVectorOperations::multiply (out, pathA.getReadPointer ((int) ch), carriers.getReadPointer (2 * c), (int) numSamples);
        juce::FloatVectorOperations::addWithMultiply (out, pathB.getReadPointer ((int) ch), carriers.getReadPointer (2 * c + 1), (int) numSamples);
    }
}

KelFreqShifterEngine::KelFreqShifterEngine (int slotIndexToUse)
    : KelMixedFxEngine (slotIndexToUse, paramGroupNumber)
{
    mixer.setRampSeconds (0.05);
}

void KelFreqShifterEngine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    KelMixedFxEngine::prepare (newSpec);
    // spec is stored by the base prepare, so that call has to come first.
    shifter.prepare (spec);
    reset();
}

void KelFreqShifterEngine::reset()
{
    KelMixedFxEngine::reset();
    shifter.reset();
}

void KelFreqShifterEngine::updateParameters() noexcept
{
    const auto& values = inputs().values;
    shifter.setShift (DspHelpers::clampFinite (values.p0, 0.00001f, 0.999999f),
                    DspHelpers::clampFinite (values.p1, 0.00001f, 0.999999f));
    shifter.setStereoOffset (DspHelpers::clampFinite (values.p2, 0.00001f, 0.999999f));

    // A touch of the shifted signal always stays in, as the unit has always sounded.
    mixer.setMix (DspHelpers::clampFinite (values.mix, 0.0000001f, 0.9999999f));
}

void KelFreqShifterEngine::processWet (juce::dsp::AudioBlock<float> io) noexcept
{
    shifter.process (juce::dsp::ProcessContextReplacing<float> (io));
}
