/*
 * Runs a KelDualComb inside the slot's frame: KelFxBlockEngine does the gating and the dry path,
 * this class only maps the knobs.
 */
#pragma once

#include "dsp/KelDualComb.h"
#include "effects/KelFxBlockEngine.h"

// Type code 5 on the step-effect slots.
class KelDualCombEngine final : public KelFxBlockEngine<KelDualComb>
{
public:
    static constexpr int paramGroupNumber = 14;

    explicit KelDualCombEngine (int slotIndexToUse) : KelFxBlockEngine (slotIndexToUse, paramGroupNumber) {}

private:
    void applyValues (const KelFxBlockInputs& in) noexcept override;
};
