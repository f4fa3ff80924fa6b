/*
 * Crossfades a slot between its untouched input and its effect when the gate switches. beginFrame
 * copies the input as the dry signal, then fades the copy and the effect's input in opposite
 * directions; once an engine has worked on the block in place, addDry puts the copy back. Both
 * gains carry over between blocks, so a fade that outlasts one block goes on in the next. prepare
 * must run before the first block, as it sizes the scratch.
 */
#include "effects/KelFxEngineBase.h"

KelFxEngineBase::KelFxEngineBase (int slotIndexToUse, int paramGroupToUse)
    : slotIndex (slotIndexToUse), paramGroup (paramGroupToUse)
{
}

void KelFxEngineBase::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    spec = newSpec;
    scratch.setSize (6, (int) spec.maximumBlockSize, false, true, false);
    updateRampLengths();
}

void KelFxEngineBase::reset()
{
    // A fade still under way is cut short: both gains jump to where they were heading.
    dryGain.setCurrentAndTargetValue (dryGain.getTargetValue());
    wetInputGain.setCurrentAndTargetValue (wetInputGain.getTargetValue());
}

void KelFxEngineBase::updateRampLengths() noexcept
{
    // Half a millisecond: short enough that a switch lands on its sample,
    // long enough not to click.
    const auto steps = DspHelpers::secondsToSamples (0.0005, spec.sampleRate);
    // At 48 kHz this is 24 steps. Setting the length also jumps the gain to its target.
    dryGain.reset (steps);
    wetInputGain.reset (steps);
}

juce::dsp::AudioBlock<float> KelFxEngineBase::beginFrame (juce::dsp::AudioBlock<float>& io) noexcept
{
    auto dry = copyDryInput (io);
    applyGateGains (io, dry, defaultLatestChangePoint (io.getNumSamples()));
    return dry;
}

juce::dsp::AudioBlock<float> KelFxEngineBase::copyDryInput (const juce::dsp::AudioBlock<float>& io) noexcept
{
    // The caller splits host blocks to the prepared maximum; should one slip
    // through, the dry path covers only what the scratch holds rather than
    // writing past it.
    jassert (io.getNumSamples() <= spec.maximumBlockSize);

    auto dry = blockB();
    const auto numSamples = juce::jmin (io.getNumSamples(), dry.getNumSamples());
    const auto numChannels = juce::jmin (io.getNumChannels(), dry.getNumChannels());

    // An empty view is a valid result: applyGateRamp and addDry both do nothing with it.
    if (numSamples == 0 || numChannels == 0)
        return {};

    dry = dry.getSubsetChannelBlock (0, numChannels).getSubBlock (0, numSamples);
    dry.copyFrom (io.getSubsetChannelBlock (0, numChannels).getSubBlock (0, numSamples));
    return dry;
}

void KelFxEngineBase::applyGateGains (juce::dsp::AudioBlock<float>& io,
                                      juce::dsp::AudioBlock<float>& dry,
                                      int latestChangePoint) noexcept
{
    const auto& gate = blockInputs.gate;
    // Setting an unchanged target doesn't restart a ramp, so this can run in every block.
    dryGain.setTargetValue (gate.on ? 0.0f : 1.0f);
    wetInputGain.setTargetValue (gate.on ? 1.0f : 0.0f);

    // In a block of 64 an offset of 63 becomes 62; a one-sample block has a limit of -1, which is
    // raised to 0.
    const auto change = (size_t) juce::jlimit (0, juce::jmax (0, latestChangePoint), gate.sampleOffset);
    applyGateRamp (io, wetInputGain, change);
    applyGateRamp (dry, dryGain, change);
}

void KelFxEngineBase::applyGateRamp (juce::dsp::AudioBlock<float>& block,
                                     juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>& ramp,
                                     size_t change) noexcept
{
    const auto numSamples = block.getNumSamples();
    const auto held = juce::jmin (change, numSamples);

    // Held samples take the current gain without stepping the ramp, so the fade keeps its full
    // length after the change point.
    if (held > 0)
        block.getSubBlock (0, held).multiplyBy (ramp.getCurrentValue());

    if (held < numSamples)
        DspHelpers::applyGainRamp (block.getSubBlock (held), ramp);
}

void KelFxEngineBase::addDry (juce::dsp::AudioBlock<float>& io, const juce::dsp::AudioBlock<float>& dry) noexcept
{
    const auto numChannels = juce::jmin (io.getNumChannels(), dry.getNumChannels());
    const auto numSamples = juce::jmin (io.getNumSamples(), dry.getNumSamples());

    if (numChannels > 0 && numSamples > 0)
        io.getSubsetChannelBlock (0, numChannels).getSubBlock (0, numSamples).add (dry);
}
