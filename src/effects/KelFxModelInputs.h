#pragma once

#include "effects/KelFxEngineBase.h"
#include "model/StepPatternTable.h"

// The one place where a step-effect slot's block inputs are read out of the
// data model's shared records: each field is loaded once per block, so an
// engine sees one consistent set of values however the message thread
// writes meanwhile.
namespace KelFxModelInputs
{
    KelFxSlotValues slotValuesFrom (const FxSlotStepParams& record) noexcept;

    // `records` are the slot's 32 pattern records; `playingPattern` is the
    // pattern the step clock plays (clamped to 0..31 here).
    KelFxBlockInputs blockInputsFrom (const std::array<FxSlotStepParams, KelFxEngineBase::numPatterns>& records,
                                      int playingPattern, KelFxGate gate, float hostTempo) noexcept;
}
