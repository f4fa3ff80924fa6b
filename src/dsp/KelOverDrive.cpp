/*
 * Applies a gain k, a fixed curve and a levelling gain g to mono or stereo blocks in place. While
 * the drive glides, processBlock refreshes k and g once per chunk; otherwise it reuses the pair
 * left by the last update.
 */
#include "dsp/KelOverDrive.h"

#include "dsp/DspHelpers.h"

KelOverDrive::KelOverDrive()
{
    // Zero steps make setDrive take effect at once until prepare sets a ramp length.
    drive.reset (0);
    updateCoefficients();
}

void KelOverDrive::prepare (const juce::dsp::ProcessSpec& spec)
{
    // The ramp advances once per chunk, not per sample: at 48 kHz these are 24 chunks.
    drive.reset (DspHelpers::secondsToSamples (0.0005, spec.sampleRate));
    reset();
}

void KelOverDrive::reset()
{
    drive.setCurrentAndTargetValue (drive.getTargetValue());
    updateCoefficients();
}

void KelOverDrive::setDrive (float x) noexcept
{
    drive.setTargetValue (0.8f * x);

    if (! drive.isSmoothing())
        updateCoefficients();
}

void KelOverDrive::updateCoefficients() noexcept
{
    const auto b = drive.getNextValue();
    const auto c = 0.48f + 0.52f * b;
    const auto c2 = c * c;
    const auto c5 = c2 * c2 * c;
    k = (float) ((double) (24.0f * c5 - 0.5f * c) * (double) c2 + 0.5 * (double) c);
    const auto s = (2.0f - c) * c * (k - 0.33f) + 0.33f;
    // An input of s / k comes out at exactly 1. At zero drive c is 0.48, k about 0.326 and s about
    // 0.327, so that input is close to full scale.
    g = 1.0f / shape (s);
}

void KelOverDrive::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    if (context.isBypassed)
    {
        if (context.usesSeparateInputAndOutputBlocks())
            context.getOutputBlock().copyFrom (context.getInputBlock());
        return;
    }

    if (context.usesSeparateInputAndOutputBlocks())
        context.getOutputBlock().copyFrom (context.getInputBlock());

    processBlock (context.getOutputBlock());
}

void KelOverDrive::processBlock (juce::dsp::AudioBlock<float> block) noexcept
{
    const auto numChannels = block.getNumChannels();

    if (numChannels != 1 && numChannels != 2)
        return;

    if (! drive.isSmoothing())
    {
        shapeChunk (block);
        return;
    }

    for (size_t start = 0; start < block.getNumSamples(); start += chunkSize)
    {
        // The ramp's last step returns the target itself, so k and g are already final when later
        // blocks take the settled path.
        updateCoefficients();
        shapeChunk (block.getSubBlock (start, juce::jmin ((size_t) chunkSize, block.getNumSamples() - start)));
    }
}

void KelOverDrive::shapeChunk (juce::dsp::AudioBlock<float> block) const noexcept
{
    for (size_t ch = 0; ch < block.getNumChannels(); ++ch)
    {
        auto* data = block.getChannelPointer (ch);

        for (size_t i = 0; i < block.getNumSamples(); ++i)
            data[i] = shape (k * data[i]) * g;
    }
}
