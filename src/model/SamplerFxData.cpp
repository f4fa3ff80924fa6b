#include "model/SamplerFxData.h"

#include "model/ModelValues.h"

void ModulatedValue::setFromId (const ModelKey& key, float newValue) noexcept
{
    switch (key.lastDigit())
    {
        case 0: value = newValue; break;
        case 1: source1 = ModelValues::toInt (newValue); updateModulated(); break;
        case 2: amount1 = newValue; updateModulated(); break;
        case 3: source2 = ModelValues::toInt (newValue); updateModulated(); break;
        case 4: amount2 = newValue; updateModulated(); break;
        default: break;
    }
}

void ModulatedValue::updateModulated() noexcept
{
    modulated = (source1 > 0 && amount1 != 0.0f) || (source2 > 0 && amount2 != 0.0f);
}

//==============================================================================
SamplerFxData::SamplerFxData (const SamplerFxData& other)
    : SamplerFxValues (other), orderText (other.getOrderText())
{
}

SamplerFxData& SamplerFxData::operator= (const SamplerFxData& other)
{
    if (this != &other)
    {
        SamplerFxValues::operator= (other);
        const auto text = other.getOrderText();
        const juce::SpinLock::ScopedLockType sl (textLock);
        orderText = text;
    }
    return *this;
}

juce::String SamplerFxData::getOrderText() const
{
    const juce::SpinLock::ScopedLockType sl (textLock);
    return orderText;
}

void SamplerFxData::setFxOrder (const juce::String& text)
{
    {
        const juce::SpinLock::ScopedLockType sl (textLock);
        orderText = text;
    }

    order.set (parseFxOrder (text));
}

FxOrder::Positions SamplerFxData::parseFxOrder (const juce::String& text)
{
    const FxOrder::Positions defaultOrder { { 0, 1, 2, 3 } };

    if (! text.startsWith ("TB:"))
        return defaultOrder;

    juce::StringArray tokens;
    tokens.addTokens (text.substring (3), " \t\r\n", {});
    tokens.removeEmptyStrings();

    if (tokens.size() != 4)
        return defaultOrder;

    FxOrder::Positions parsed {};
    bool seen[4] = {};

    for (int i = 0; i < 4; ++i)
    {
        const auto& token = tokens[i];
        if (token.length() != 1 || token[0] < '1' || token[0] > '4')
            return defaultOrder;

        const int unit = token[0] - '1';
        if (seen[unit])
            return defaultOrder;

        seen[unit] = true;
        parsed[(size_t) i] = unit;
    }

    return parsed;
}
