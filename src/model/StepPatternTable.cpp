/*
 * Puts the step effects of a pattern back to their starting state and writes single slot values
 * that arrive under keys. Parameters, switches and mix are held per slot and pattern, but an
 * effect type is held once per slot, so a type written through one pattern's key holds for all
 * patterns, and resetting a pattern leaves it alone.
 */
#include "model/StepPatternTable.h"

#include "model/ModelValues.h"

void StepPatternSettings::reset() noexcept
{
    settingB = 1;
    lastStep = 15;
    settingC = 1;
    for (auto& flag : trackFlags)
        flag = true;
}

void StepPatternTable::resetPattern (int pattern) noexcept
{
    if (! juce::isPositiveAndBelow (pattern, ModelLimits::numPatterns))
        return;

    // What each effect type starts from once a pattern has been cleared.
    static constexpr float clearedParameters[4][4] = { { 1.0f, 0.0f, 0.0f, 0.0f },
                                                       { 0.0f, 0.0f, 0.5f, 0.5f },
                                                       { 0.3f, 0.3f, 0.5f, 0.5f },
                                                       { 1.0f, 1.0f, 0.0f, 0.5f } };

    patternSettings[(size_t) pattern].reset();

    for (size_t k = 0; k < slots.size(); ++k)
    {
        auto& slot = slots[k][(size_t) pattern];
        for (auto& on : slot.stepOn)
            on = false;
        for (auto& flag : slot.flags)
            flag = false;
        slot.mix = 1.0f;
        // The row goes by slot index, so slot 2 starts from 0.3, 0.3, 0.5, 0.5.
        for (size_t i = 0; i < slot.p.size(); ++i)
            slot.p[i] = clearedParameters[k][i];
    }
}

void StepPatternTable::setSlotType (int slot, int type) noexcept
{
    if (! juce::isPositiveAndBelow (slot, ModelLimits::numFxSlots))
        return;

    // A code that names no effect plays as bypass, which is also what the
    // effect unit shows for it: never some other effect at the range's end.
    const bool known = type >= ModelValues::minSlotType && type <= ModelValues::maxSlotType;
    slotType[(size_t) slot] = known ? type : ModelValues::minSlotType;
    // Raised even when the type is the same as before or fell back to bypass.
    slotTypeChanged[(size_t) slot] = true;
}

void StepPatternTable::setSlotValue (const ModelKey& key, float value, int slot, int pattern) noexcept
{
    if (! juce::isPositiveAndBelow (slot, ModelLimits::numFxSlots)
        || ! juce::isPositiveAndBelow (pattern, ModelLimits::numPatterns))
        return;

    auto& record = slots[(size_t) slot][(size_t) pattern];
    // In "B_C_<S>_<item>" with a one-character slot, the item letter is at index 6.
    const char item = key.at (6);

    switch (item)
    {
        case 'b':
            // The type ignores the pattern, yet a pattern out of range has already stopped the
            // write above.
            setSlotType (slot, ModelValues::toInt (value));
            break;

        case 'c': case 'd': case 'e': case 'f':
            // The letter's distance from 'c' is the index: 'c' gives 0, 'f' gives 3.
            record.flags[(size_t) (item - 'c')] = ModelValues::toFlag (value);
            break;

        case 'g': case 'h': case 'i': case 'j':
            record.p[(size_t) (item - 'g')] = value;
            break;

        case 'k':
            record.mix = ModelValues::slotMix (value);
            break;

        default:
            break;
    }
}
