#pragma once

#include "core/EffectParamTexts.h"

#include <juce_core/juce_core.h>

#include <array>

// How the effect units present each of the eighteen step-effect types: which
// of a unit's four switches and four knobs the type has, their names and
// defaults, which knobs are drawn from their centre, how a knob value reads,
// and the mix default. A value below 0 marks a control the type lacks (it is
// disabled). Built once and shared (juce::SharedResourcePointer); read-only.
class FxTypeLabelTable
{
public:
    static constexpr int numTypes = EffectParamText::numEffectTypes;
    static constexpr int numControls = EffectParamText::numKnobs;
    static constexpr int bypassType = 1;

    struct Row
    {
        std::array<int, numControls> toggleStates {};      // -1 none, 0 off, 1 on
        std::array<float, numControls> knobDefaults {};     // 0..1, or -1 for none
        std::array<int, numControls> knobCentred {};        // 1: drawn from the centre
        float mixDefault = 1.0f;                            // 0..1, or -1 for none
        std::array<juce::String, numControls> toggleLabels;
        std::array<juce::String, numControls> knobLabels;
        std::array<EffectParamText::TextFunction, numControls> knobTexts {};
    };

    FxTypeLabelTable();

    // Type codes 1 to 18; any other code reads as the bypass row, whose
    // controls are all absent.
    const Row& row (int typeCode) const noexcept;

    static bool isTypeCode (int typeCode) noexcept { return typeCode >= 1 && typeCode <= numTypes; }

    // The type menu's items, in menu order ("Distortion" follows "Fold Dist").
    struct MenuItem
    {
        const char* text;
        int typeCode;
    };

    static const std::array<MenuItem, numTypes>& menuItems() noexcept;

private:
    std::array<Row, numTypes> rows;

    JUCE_DECLARE_NON_COPYABLE (FxTypeLabelTable)
};
