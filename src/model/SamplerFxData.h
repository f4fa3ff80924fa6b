#pragma once

#include "model/ModelKey.h"
#include "model/Relaxed.h"

#include <array>

// The order of a track's four effect units, packed into one word so that the
// chain, reading it without a lock, always sees a whole permutation and never
// half of an old and half of a new order.
class FxOrder
{
public:
    using Positions = std::array<int, 4>;   // chain position -> unit (0 tilt, 1 comp, 2 lofi, 3 drive)

    Positions get() const noexcept
    {
        const auto word = packed.load();
        return { { int (word & 0xff), int ((word >> 8) & 0xff), int ((word >> 16) & 0xff), int (word >> 24) } };
    }

    void set (const Positions& positions) noexcept
    {
        packed = (uint32_t) positions[0] | ((uint32_t) positions[1] << 8)
                 | ((uint32_t) positions[2] << 16) | ((uint32_t) positions[3] << 24);
    }

    int operator[] (size_t position) const noexcept { return get()[position]; }
    static constexpr size_t size() noexcept { return 4; }

private:
    Relaxed<uint32_t> packed { 0x03020100u };
};

// A track-effect value with its two modulation slots (used by the grid
// tracks; the step tracks only set the value).
struct ModulatedValue
{
    Relaxed<float> value;
    Relaxed<float> amount1, amount2;
    Relaxed<int> source1, source2;
    Relaxed<bool> modulated;

    // The id's last digit picks the field: 0 (or a letter) the value, 1..4
    // source 1, amount 1, source 2, amount 2.
    void setFromId (const ModelKey& key, float newValue) noexcept;
    void updateModulated() noexcept;
};

// The values of a track's effect chain that the engines read: tilt EQ,
// compressor, lofi, drive (plus ring modulator and sends of the grid tracks).
struct SamplerFxValues
{
    FxOrder order;

    Relaxed<bool> tiltOn { false };
    std::array<ModulatedValue, 3> tilt = withValues<3> ({ 0.5f, 0.5f, 0.5f });

    Relaxed<bool> compOn { false };
    Relaxed<bool> compMakeup { false };
    std::array<ModulatedValue, 6> comp = withValues<6> ({ 0.8728f, 0.552f, 0.15f, 0.43f, 0.5f, 1.0f });

    Relaxed<bool> lofiOn { false };
    Relaxed<int> lofiType { 0 };
    std::array<ModulatedValue, 6> lofi = withValues<6> ({ 1.0f, 1.0f, 1.0f, 1.0f, 0.0f, 1.0f });

    Relaxed<bool> ringOn { false };
    std::array<ModulatedValue, 4> ring = withValues<4> ({ 0.5f, 0.5f, 0.0f, 1.0f });

    Relaxed<bool> driveOn { false };
    Relaxed<int> driveType { 0 };
    std::array<ModulatedValue, 3> drive = withValues<3> ({ 0.0f, 0.5f, 1.0f });

    std::array<ModulatedValue, 2> sends {};

    template <size_t N>
    static std::array<ModulatedValue, N> withValues (const float (&values)[N]) noexcept
    {
        std::array<ModulatedValue, N> result {};
        for (size_t i = 0; i < N; ++i)
            result[i].value = values[i];
        return result;
    }
};

// The effect chain of one track in one pattern, with its order as the order
// toolbar's layout text. The text is only touched on the message thread; the
// chain reads the four parsed indices.
class SamplerFxData : public SamplerFxValues
{
public:
    static constexpr const char* defaultOrderText = "TB:1 2 3 4";

    SamplerFxData() = default;
    SamplerFxData (const SamplerFxData& other);
    SamplerFxData& operator= (const SamplerFxData& other);

    // Stores the text and applies its order. Only "TB:" followed by the four
    // unit numbers 1..4, each once, names an order; any other text gives the
    // default order, so the chain never sees a unit twice or an index past 3.
    void setFxOrder (const juce::String& text);
    juce::String getOrderText() const;

    // The one reader of order texts: the chain and the order strip both take
    // their order from it, so what the strip shows is what the chain plays.
    // Chain positions for an order text, {0, 1, 2, 3} when it names no order.
    // Tokens are separated by blanks, tabs and line breaks; the scan stops at
    // a fifth token, so a damaged text of any length costs the same.
    static FxOrder::Positions parseFxOrder (const juce::String& text);

    // "TB:" and the unit numbers (position + 1) one space apart: the text the
    // order strip writes for these positions.
    static juce::String orderTextFor (const FxOrder::Positions& positions);

    // The order a text plays, written the strip's way ("TB:1 2 3 4" for any
    // text that names no order).
    static juce::String playedOrderText (const juce::String& text);

private:
    juce::String orderText { defaultOrderText };
    mutable juce::SpinLock textLock;
};
