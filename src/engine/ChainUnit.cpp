/*
 * Passes a bypassed context through; otherwise it makes sure the output block holds the input
 * before processInPlace works on it.
 */
#include "engine/ChainUnit.h"

#include "dsp/DspHelpers.h"

void ChainUnit::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    if (DspHelpers::passIfBypassed (context))
        return;

    auto block = context.getOutputBlock();

    if (context.usesSeparateInputAndOutputBlocks())
        block.copyFrom (context.getInputBlock());

    jassert (block.getNumSamples() <= spec.maximumBlockSize);
    processInPlace (block);
}
