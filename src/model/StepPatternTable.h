#pragma once

#include "model/ModelKey.h"
#include "model/Relaxed.h"

#include <array>

// One step-effect slot in one pattern: four effect parameters, four switches,
// the dry/wet mix (always 0..1) and the slot's step row.
struct FxSlotStepParams
{
    std::array<Relaxed<float>, 4> p {};
    std::array<Relaxed<bool>, 4> flags {};
    Relaxed<float> mix { 1.0f };
    std::array<Relaxed<bool>, 16> stepOn {};
};

// The step-effect lane of one pattern: its running direction and clock divide
// (choices counted from 1), its last step, and which tracks pass through the
// step effects.
struct StepPatternSettings
{
    Relaxed<int> settingB { 1 };     // running direction, 1..6
    Relaxed<int> lastStep { 15 };    // 0..15
    Relaxed<int> settingC { 1 };     // clock divide, 1..4
    std::array<Relaxed<bool>, 5> trackFlags { { true, true, true, true, true } };

    void reset() noexcept;
};

// The step-effect slots and pattern settings of all 32 patterns, and the
// slots' effect types, which hold for every pattern.
struct StepPatternTable
{
    std::array<std::array<FxSlotStepParams, 32>, 4> slots {};
    std::array<StepPatternSettings, 32> patternSettings {};

    struct SlotState
    {
        Relaxed<int> step { -1 };
        Relaxed<bool> on { false };
    };
    std::array<SlotState, 4> slotState {};

    std::array<Relaxed<int>, 4> slotType { { 6, 7, 4, 8 } };
    std::array<Relaxed<bool>, 4> slotTypeChanged {};
    Relaxed<int> fxCurrentStep { -1 };

    // Pattern settings and the four slots of pattern n as a cleared pattern has them.
    void resetPattern (int pattern) noexcept;
    // A slot key "B_C_<S>_<item>": type (b), switches (c..f), parameters (g..j), mix (k).
    void setSlotValue (const ModelKey& key, float value, int slot, int pattern) noexcept;
    void setSlotType (int slot, int type) noexcept;
};
