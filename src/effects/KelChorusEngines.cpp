/*
 * Converts the slot's 0..1 knob values into settings for the chorus and flanger blocks, with
 * exponential rate sweeps that give slow speeds more knob travel.
 */
#include "effects/KelChorusEngines.h"

#include "dsp/DspHelpers.h"

#include <cmath>

float KelChorusEngine::rateHzFor (float knob) noexcept
{
    // At 0.5, 64^0.5 = 8, so the rate is 7 / 63 * 4.9 + 0.1, about 0.64 Hz.
    return (std::pow (64.0f, DspHelpers::clampUnit (knob)) - 1.0f) / 63.0f * 4.9f + 0.1f;
}

void KelChorusEngine::applyValues (const KelFxBlockInputs& in) noexcept
{
    const auto& values = in.values;
    block.setRate (rateHzFor (values.p0));
    block.setDepth (values.p1);
    block.setStereo (values.p2);
    // One knob drives two controls in turn: 0.25 gives low 0.5 and high 0, 0.75 gives low 1 and
    // high 0.5.
    block.setToneLow (juce::jmin (2.0f * values.p3, 1.0f));
    block.setToneHigh (juce::jmax (2.0f * values.p3 - 1.0f, 0.0f));
    block.setMix (values.mix);
}

//==============================================================================
float KelFlangerEngine::rateHzFor (float knob) noexcept
{
    const auto r = DspHelpers::clampFinite (knob, 1.0e-5f, 1.0f);
    return (std::pow (300.0f, r) - 1.0f) / 299.0f * 19.95f + 0.05f;
}

void KelFlangerEngine::applyValues (const KelFxBlockInputs& in) noexcept
{
    const auto& values = in.values;
    block.setRate (rateHzFor (values.p0));
    block.setDepth (values.p1);
    block.setStereo (values.p2);
    block.setFeedback (values.p3);
    block.setMix (DspHelpers::clampFinite (values.mix, 1.0e-5f, 1.0f));
}
