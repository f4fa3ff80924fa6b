/*
 * Builds the shared table that tells an effect unit how to present each step-effect type. The
 * constructor merges two sources for every type code: the switches, knob defaults, centring and
 * mix from the constant list here, and the knob names and value texts from EffectParamText.
 * Afterwards the rows are only read, through row(), which accepts any integer. Rows are found by
 * type code minus one, while the menu list carries its codes explicitly and so can have an order
 * of its own.
 */
#include "gui/lanes/FxTypeLabelTable.h"

namespace
{
// Negative so that readers can test a default with ">= 0": the SVF's second knob has the real
// default 0.0 and must stay distinct from a knob that does not exist.
constexpr float noFxControl = -1.0f;

// One type's switches (label and default, 0 off or 1 on; a null label for
// none), its knob defaults (noFxControl for none), which knobs are drawn
// from their centre, and its mix default (noFxControl for none).
struct FxTypeSpec
{
    // The label alone decides whether a switch exists; the default beside a null label is ignored.
    std::array<const char*, 4> toggleLabels;
    std::array<int, 4> toggleDefaults;
    std::array<float, 4> knobs;
    std::array<int, 4> centred;
    float mix;
};

// The position is the type code minus one, so entries must stay in code order. An entry left out
// at the end would be zero-filled, and its knobs would then count as present with default 0.
constexpr FxTypeSpec fxTypeSpecs[FxTypeLabelTable::numTypes] = {
    /*  1 Bypass     */ { { nullptr, nullptr, nullptr, nullptr }, { 0, 0, 0, 0 }, { noFxControl, noFxControl, noFxControl, noFxControl }, { 0, 0, 0, 0 }, noFxControl },
    /*  2 Delay      */ { { "Sync", "PPong", nullptr, nullptr }, { 1, 0, 0, 0 }, { 0.6f, 0.5f, 0.3f, 0.5f }, { 0, 1, 0, 1 }, 0.3f },
    /*  3 Chorus     */ { { nullptr, nullptr, nullptr, nullptr }, { 0, 0, 0, 0 }, { 0.3f, 0.4f, 0.5f, 0.5f }, { 0, 0, 0, 1 }, 1.0f },
    /*  4 Flanger    */ { { nullptr, nullptr, nullptr, nullptr }, { 0, 0, 0, 0 }, { 0.3f, 0.8f, 0.0f, 0.5f }, { 0, 0, 0, 0 }, 1.0f },
    /*  5 Comb       */ { { "Long", "Long", "XFB", nullptr }, { 0, 0, 0, 0 }, { 0.3f, 0.3f, 0.5f, 0.5f }, { 0, 0, 0, 1 }, 0.5f },
    /*  6 Tre/Pan    */ { { "Sync", nullptr, nullptr, nullptr }, { 1, 0, 0, 0 }, { 0.5f, 1.0f, 0.0f, 0.5f }, { 0, 0, 0, 1 }, noFxControl },
    /*  7 SVF        */ { { nullptr, nullptr, nullptr, nullptr }, { 0, 0, 0, 0 }, { 1.0f, 0.0f, 0.0f, 0.0f }, { 0, 0, 0, 0 }, noFxControl },
    /*  8 Formant    */ { { nullptr, nullptr, nullptr, nullptr }, { 0, 0, 0, 0 }, { 0.0f, 0.0f, 0.5f, 0.5f }, { 0, 0, 0, 1 }, 1.0f },
    /*  9 Lofi       */ { { nullptr, nullptr, nullptr, nullptr }, { 0, 0, 0, 0 }, { 1.0f, 1.0f, 0.0f, 0.5f }, { 0, 0, 0, 1 }, 1.0f },
    /* 10 Fold Dist  */ { { nullptr, nullptr, nullptr, nullptr }, { 0, 0, 0, 0 }, { 0.0f, 0.5f, noFxControl, 0.5f }, { 0, 1, 0, 1 }, 1.0f },
    /* 11 Pulse Mod  */ { { nullptr, nullptr, nullptr, nullptr }, { 0, 0, 0, 0 }, { 0.5f, 0.5f, 0.8f, 0.5f }, { 0, 0, 0, 1 }, 1.0f },
    /* 12 Ring Mod   */ { { nullptr, nullptr, nullptr, nullptr }, { 0, 0, 0, 0 }, { 0.5f, 0.5f, 0.5f, noFxControl }, { 0, 1, 1, 0 }, 1.0f },
    /* 13 Freq Shift */ { { nullptr, nullptr, nullptr, nullptr }, { 0, 0, 0, 0 }, { 0.5f, 0.5f, 0.5f, noFxControl }, { 1, 1, 1, 0 }, 1.0f },
    /* 14 Reverb     */ { { nullptr, nullptr, nullptr, nullptr }, { 0, 0, 0, 0 }, { 0.0f, 0.5f, 0.5f, 0.5f }, { 0, 0, 0, 1 }, 0.3f },
    /* 15 Tape Stop  */ { { "Sync", nullptr, nullptr, nullptr }, { 0, 0, 0, 0 }, { 0.5f, noFxControl, noFxControl, noFxControl }, { 0, 0, 0, 0 }, noFxControl },
    /* 16 Reverse    */ { { "Sync", nullptr, nullptr, nullptr }, { 1, 0, 0, 0 }, { 0.25f, 0.5f, 0.85f, 0.5f }, { 0, 0, 0, 1 }, 1.0f },
    /* 17 Repeat     */ { { "Sync", nullptr, nullptr, nullptr }, { 1, 0, 0, 0 }, { 0.25f, 0.5f, 0.85f, 0.5f }, { 0, 0, 0, 1 }, 1.0f },
    /* 18 Distortion */ { { nullptr, nullptr, nullptr, nullptr }, { 0, 0, 0, 0 }, { noFxControl, noFxControl, noFxControl, 0.6f }, { 0, 0, 0, 0 }, 1.0f },
};

// Each item brings its own code, so moving an item changes only where it appears, not what a
// choice of it stores.
constexpr std::array<FxTypeLabelTable::MenuItem, FxTypeLabelTable::numTypes> fxTypeMenuItems { {
    { "Bypass", 1 }, { "Delay", 2 }, { "Chorus", 3 }, { "Flanger", 4 }, { "Comb", 5 }, { "Tre/Pan", 6 },
    { "SVF", 7 }, { "Formant", 8 }, { "Lofi", 9 }, { "Fold Dist", 10 }, { "Distortion", 18 },
    { "Pulse Mod", 11 }, { "Ring Mod", 12 }, { "Freq Shift", 13 }, { "Reverb", 14 }, { "Tape Stop", 15 },
    { "Reverse", 16 }, { "Repeat", 17 },
} };
} // namespace

FxTypeLabelTable::FxTypeLabelTable()
{
    for (int t = 0; t < numTypes; ++t)
    {
        const auto& spec = fxTypeSpecs[t];
        auto& r = rows[(size_t) t];
        r.mixDefault = spec.mix;

        for (int k = 0; k < numControls; ++k)
        {
            const auto i = (size_t) k;
            const bool hasToggle = spec.toggleLabels[i] != nullptr;
            // Delay, for example, ends up with the states 1, 0, -1, -1 and the labels "Sync",
            // "PPong", "--", "--".
            r.toggleStates[i] = hasToggle ? spec.toggleDefaults[i] : -1;
            r.toggleLabels[i] = hasToggle ? spec.toggleLabels[i] : "--";

            r.knobDefaults[i] = spec.knobs[i];
            r.knobCentred[i] = spec.centred[i];

            // Names and value texts are the effect family's own, shared with
            // the host's texts; an absent knob is named "--".
            const auto& knobDefault = EffectParamText::defaultKnob (t + 1, k + 1);
            // The lookup above takes one-based numbers: t = 1 and k = 0 ask for type 2, knob 1.
            r.knobLabels[i] = knobDefault.label;
            r.knobTexts[i] = knobDefault.text;
        }
    }
}

// Code 18 gives the last row, while 0 or 19 gives the first, so the index stays in range for a
// damaged stored code as well. The reference is valid as long as the table lives.
const FxTypeLabelTable::Row& FxTypeLabelTable::row (int typeCode) const noexcept
{
    return rows[(size_t) (isTypeCode (typeCode) ? typeCode - 1 : bypassType - 1)];
}

const std::array<FxTypeLabelTable::MenuItem, FxTypeLabelTable::numTypes>& FxTypeLabelTable::menuItems() noexcept
{
    return fxTypeMenuItems;
}
