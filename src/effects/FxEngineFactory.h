#pragma once

#include "effects/KelFxEngineBase.h"

#include <memory>

// Builds the engine of a step-effect type code (1 "Bypass" .. 18
// "Distortion") for a slot. Codes outside 1..18 build nothing: the slot then
// keeps the engine it has.
namespace FxEngineFactory
{
    constexpr int firstTypeCode = 1;
    constexpr int lastTypeCode = 18;

    std::unique_ptr<KelFxEngineBase> createEngine (int typeCode, int slotIndex);

    // The parameter group each type code's engine carries.
    int paramGroupFor (int typeCode) noexcept;
}
