#include "engine/LofiFx.h"

#include "dsp/DspHelpers.h"

#include <cmath>

namespace
{
float aboveZero (float x) noexcept
{
    return juce::jmax (DspHelpers::clampUnit (x), 0.00001f);
}
}

void LofiFx::updateParameters (const Parameters& p) noexcept
{
    // Each filter glides one step per sample and is redesigned only while
    // it moves; the ends switch it off.
    chain.tone().setPositions (p.highPass, p.lowPass);

    // The crusher's drive depends on the mode, so the mode goes first.
    chain.crusher().setMode (p.mode);
    chain.rateReducer().setRate (aboveZero (p.rate));
    chain.crusher().setDrive (aboveZero (p.quality));
    chain.crusher().setBits (aboveZero (p.bits));

    mixer.setMix (std::pow (DspHelpers::clampUnit (p.mix), 1.5f));
}

void LofiFx::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    spec = newSpec;
    chain.prepare (spec);
    mixer.prepare (spec);
    reset();
}

void LofiFx::reset()
{
    chain.reset();
    mixer.reset();
}

void LofiFx::processInPlace (juce::dsp::AudioBlock<float> block) noexcept
{
    processBlended (block, chain);
}
