/*
 * Turns outside numbers into values the model can index and compute with. The plain converters
 * clamp, truncate or substitute a float; the read functions fetch a tree property, parse its text
 * and pass the result through those converters. There is no shared state.
 */
#include "model/ModelValues.h"

#include "core/OutsideNumber.h"

#include <cmath>
#include <limits>

namespace ModelValues
{
int clampBank (int bank) noexcept
{
    return juce::jlimit (0, ModelLimits::numBanks - 1, bank);
}

int clampSlotInBank (int slot) noexcept
{
    return juce::jlimit (0, ModelLimits::patternsPerBank - 1, slot);
}

int patternIndex (int bank, int slotInBank) noexcept
{
    // Both parts are clamped before they are combined: bank 2, slot 3 gives 19, while bank 9, slot
    // -1 gives 3 × 8 + 0 = 24.
    return clampBank (bank) * ModelLimits::patternsPerBank + clampSlotInBank (slotInBank);
}

int toInt (float value) noexcept
{
    // Beyond ±2^24 every model range is long exceeded.
    constexpr int limit = 1 << 24;
    return OutsideNumber::toInt (value, -limit, limit, 0);
}

bool toFlag (float value) noexcept
{
    // NaN compares false and therefore reads as off.
    return value > 0.5f;
}

float finiteOr (float value, float fallback) noexcept
{
    return std::isfinite (value) ? value : fallback;
}

int clampInt (float value, int lowest, int highest) noexcept
{
    return OutsideNumber::toInt (value, lowest, highest, 0);
}

int stepUnit (int unit) noexcept
{
    // An unknown unit becomes an empty step rather than the nearest unit, which would play a
    // different sample.
    return juce::isPositiveAndBelow (unit, 8) ? unit : noUnit;
}

float sliceFraction (float value) noexcept
{
    // Only -1 and below mean no slice; -0.5 passes this test and is clamped to 0, the start of the
    // unit.
    if (! std::isfinite (value) || value <= noSlice)
        return noSlice;

    return juce::jlimit (0.0f, 1.0f, value);
}

float unitFraction (float value, float fallback) noexcept
{
    return juce::jlimit (0.0f, 1.0f, finiteOr (value, fallback));
}

float slotMix (float value) noexcept
{
    // A negative mix turns fully wet, but 0 is kept as a real, fully dry setting.
    if (! std::isfinite (value) || value < 0.0f)
        return 1.0f;

    return juce::jmin (value, 1.0f);
}

float propertyAsFloat (const juce::var& value) noexcept
{
    if (value.isInt() || value.isInt64() || value.isDouble() || value.isBool())
        return (float) (double) value;

    return value.toString().getFloatValue();
}

int readInteger (const juce::ValueTree& tree, const juce::Identifier& key, int fallback)
{
    const auto* value = tree.getPropertyPointer (key);
    // Through the double reading: the framework's integer reading of text
    // overflows on "-2147483648".
    return value != nullptr ? OutsideNumber::toInt (value->toString(), std::numeric_limits<int>::min(),
                                                    std::numeric_limits<int>::max(), fallback)
                            : fallback;
}

float readReal (const juce::ValueTree& tree, const juce::Identifier& key, float fallback)
{
    const auto* value = tree.getPropertyPointer (key);
    // The fallback covers a missing key or a non-finite number. Text that is present but not
    // numeric parses as 0, not as the fallback.
    return value != nullptr ? finiteOr ((float) value->toString().getDoubleValue(), fallback) : fallback;
}

int readWhole (const juce::ValueTree& tree, const juce::Identifier& key, float fallback)
{
    return toInt (readReal (tree, key, fallback));
}

bool readFlag (const juce::ValueTree& tree, const juce::Identifier& key, float fallback)
{
    return toFlag (readReal (tree, key, fallback));
}

bool readIntFlag (const juce::ValueTree& tree, const juce::Identifier& key, int fallback)
{
    return readInteger (tree, key, fallback) > 0;
}
} // namespace ModelValues
