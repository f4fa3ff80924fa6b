/*
 * Keeps a track's effect order in two forms, the layout text and the packed positions, and routes
 * modulation edits to their fields. A new order text is stored under the lock, then parsed into
 * positions that are published as one word. Writing an order goes the other way, from positions to
 * text, so parsing and formatting must agree on numbering from 1.
 */
#include "model/SamplerFxData.h"

#include "model/ModelValues.h"

void ModulatedValue::setFromId (const ModelKey& key, float newValue) noexcept
{
    switch (key.lastDigit())
    {
        case 0: value = newValue; break;
        // A source or amount edit must refresh the modulated flag, which is stored rather than
        // computed on reading; a plain value edit cannot change it.
        case 1: source1 = ModelValues::toInt (newValue); updateModulated(); break;
        case 2: amount1 = newValue; updateModulated(); break;
        case 3: source2 = ModelValues::toInt (newValue); updateModulated(); break;
        case 4: amount2 = newValue; updateModulated(); break;
        default: break;
    }
}

void ModulatedValue::updateModulated() noexcept
{
    // A slot counts only with both a source above 0 and a non-zero amount: source 2 with amount 0
    // is inactive, while a negative amount is active.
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
        // The other object's lock is released before this one is taken. Holding both could
        // deadlock two objects being assigned to each other.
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

    const auto isGap = [] (juce::juce_wchar c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };

    FxOrder::Positions parsed {};
    bool seen[4] = {};
    int found = 0;
    auto p = text.getCharPointer() + 3;

    for (;;)
    {
        while (isGap (*p))
            ++p;

        if (p.isEmpty())
            break;

        // A token is one digit 1..4 followed by a gap or the end; anything
        // else, a fifth token included, names no order.
        const auto c = *p;
        ++p;

        // The count is tested first, so the write below never passes index 3. In "TB:12 3 4" the 1
        // is followed by 2, not a gap, which gives the default order.
        if (found == 4 || c < '1' || c > '4' || ! (p.isEmpty() || isGap (*p)))
            return defaultOrder;

        const int unit = (int) (c - '1');

        if (seen[unit])
            return defaultOrder;

        seen[unit] = true;
        parsed[(size_t) found++] = unit;
    }

    // Fewer than four tokens also give the default. "TB:3 1 2 4" arrives here as {2, 0, 1, 3}.
    return found == 4 ? parsed : defaultOrder;
}

juce::String SamplerFxData::orderTextFor (const FxOrder::Positions& positions)
{
    juce::String text ("TB:");

    for (size_t i = 0; i < positions.size(); ++i)
        text << (i > 0 ? " " : "") << (positions[i] + 1);

    return text;
}

juce::String SamplerFxData::playedOrderText (const juce::String& text)
{
    return orderTextFor (parseFxOrder (text));
}
