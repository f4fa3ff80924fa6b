/*
 * Copies a pattern's record into the plain values an engine reads, picking the record by the
 * clamped pattern index; transportRunning and hostPosition keep their defaults.
 */
#include "effects/KelFxModelInputs.h"

namespace KelFxModelInputs
{
KelFxSlotValues slotValuesFrom (const FxSlotStepParams& record) noexcept
{
    KelFxSlotValues values;
    values.p0 = record.p[0];
    values.p1 = record.p[1];
    values.p2 = record.p[2];
    values.p3 = record.p[3];

    for (size_t i = 0; i < values.flags.size(); ++i)
        values.flags[i] = record.flags[i];

    values.mix = record.mix;
    return values;
}

KelFxBlockInputs blockInputsFrom (const std::array<FxSlotStepParams, KelFxEngineBase::numPatterns>& records,
                                  int playingPattern, KelFxGate gate, float hostTempo) noexcept
{
    KelFxBlockInputs inputs;
    inputs.values = slotValuesFrom (records[(size_t) KelFxEngineBase::clampPattern (playingPattern)]);
    inputs.gate = gate;
    inputs.hostTempo = hostTempo;
    // A tempo of 0 gives 0.2; a NaN fails the comparison and so also counts as 5.
    inputs.hostTempoRecip5 = 1.0f / (hostTempo > 5.0f ? hostTempo : 5.0f);
    return inputs;
}
}
