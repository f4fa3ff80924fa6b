#pragma once

#include "dsp/KelChorus.h"
#include "effects/KelFxBlockEngine.h"

// Type codes 3 and 4 on the step-effect slots.
class KelChorusEngine final : public KelFxBlockEngine<KelChorus>
{
public:
    static constexpr int paramGroupNumber = 8;

    explicit KelChorusEngine (int slotIndexToUse) : KelFxBlockEngine (slotIndexToUse, paramGroupNumber) {}

    // "Rate" knob to Hz: 0.1 .. 5 Hz on an exponential sweep.
    static float rateHzFor (float knob) noexcept;

    void resetLfoPhase() override { block.resetLfoPhase(); }

private:
    void applyValues (const KelFxBlockInputs& in) noexcept override;
};

class KelFlangerEngine final : public KelFxBlockEngine<KelFlanger>
{
public:
    static constexpr int paramGroupNumber = 11;

    explicit KelFlangerEngine (int slotIndexToUse) : KelFxBlockEngine (slotIndexToUse, paramGroupNumber) {}

    // "Rate" knob to Hz: 0.05 .. 20 Hz on an exponential sweep.
    static float rateHzFor (float knob) noexcept;

    void resetLfoPhase() override { block.resetLfoPhase(); }

private:
    void applyValues (const KelFxBlockInputs& in) noexcept override;
};
