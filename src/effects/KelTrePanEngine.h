#pragma once

#include "dsp/KelTrePan.h"
#include "effects/KelFxBlockEngine.h"

// Type code 6 on the step-effect slots.
class KelTrePanEngine final : public KelFxBlockEngine<KelTrePan>
{
public:
    static constexpr int paramGroupNumber = 15;

    explicit KelTrePanEngine (int slotIndexToUse) : KelFxBlockEngine (slotIndexToUse, paramGroupNumber) {}

    // "Rate" knob: 0.05 .. 10 Hz free, or one of the 26 note lengths at the
    // tempo (at least 10 BPM), limited to 0.001 .. 20 Hz.
    static float freeRateHzFor (float knob) noexcept;
    static float syncedRateHzFor (float knob, float bpm) noexcept;

    void resetLfoPhase() override { block.resetLfoPhase(); }

private:
    void applyValues (const KelFxBlockInputs& in) noexcept override;

    bool wasSynced = false;
};
