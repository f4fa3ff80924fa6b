/*
 * Hands the slot's knobs and switches to the dual comb, limiting only the mix, to 1.0e-5 .. 1, on
 * the way.
 */
#include "effects/KelDualCombEngine.h"

#include "dsp/DspHelpers.h"

#include <cmath>

void KelDualCombEngine::applyValues (const KelFxBlockInputs& in) noexcept
{
    const auto& values = in.values;
    block.setTimes (values.p0, values.flags[0], values.p1, values.flags[1]);
    block.setFeedback (values.p2, values.flags[2]);
    block.setTone (values.p3);
    block.setMix (DspHelpers::clampFinite (values.mix, 1.0e-5f, 1.0f));
}
