#pragma once

#include "gui/lanes/FxTypeLabelTable.h"
#include "gui/look/KelCLAF_DropMenuLooks.h"
#include "gui/look/KelCLAF_FlatButton4Looks.h"
#include "gui/look/KelCLAF_FxUnitLooks.h"
#include "gui/widgets/AniControls.h"
#include "gui/widgets/KelGuiBase.h"
#include "gui/widgets/KelTreeBinder.h"

#include <array>

// The text a step-effect unit's knob `knob` (1 to 4) shows at value x (0..1)
// for type `typeCode`, given the unit's four switches: the effect family's
// own text, except where the unit's switches change what the knob means (a
// synced time reads as a note length, a "Long" comb delay over its longer
// range) or the unit prints a plainer form.
juce::String fxUnitKnobText (int typeCode, int knob, double x, const std::array<bool, 4>& switches);

// The editor of one step-effect slot: the effect type menu, four knobs and
// four switches that the type names and enables, a vertical mix slider, and a
// badge with the slot number. Every control is bound to the slot's keys
// "B_C_M_" to "B_C_P_" + item in "stepmodetree".
//
// Only a type the user picks in the menu brings the type's default knobs,
// switches and mix. A type that arrives through the tree (a restored state, a
// preset, a cleared pattern) only changes what the controls are called and
// which of them are enabled; the stored values stay as they are. A stored
// code that names no type reads as "Bypass" and is left in the tree.
class FxUnit : public KelGuiBase,
               private juce::ValueTree::Listener
{
public:
    static constexpr int numControls = FxTypeLabelTable::numControls;

    FxUnit (int slot, juce::Colour slotColour);
    ~FxUnit() override;

    // Binds every control to the slot's keys in the root's "stepmodetree"
    // (missing keys are written with their defaults). Without that child
    // nothing is bound.
    void setTree (juce::ValueTree root);

    // The type menu's change handler: stores the type and gives the slot its
    // default switches, knobs and mix. Codes outside 1..18 are ignored.
    void chooseType (int typeCode);

    // The type whose names, enabled controls and texts the unit shows (1 for
    // a stored code that names no type).
    int getShownType() const noexcept { return shownType; }
    int getSlot() const noexcept { return slot; }
    // The slot's keys: "B_C_M_" .. "B_C_P_" + "b" (type), "c".."f"
    // (switches), "g".."j" (knobs), "k" (mix).
    const juce::Identifier& getTypeKey() const noexcept { return typeKey; }

    void resized() override;

private:
    // Ahead of the controls, which they outlive.
    juce::SharedResourcePointer<KelCLAF_FlatButton5> toggleLook;
    juce::SharedResourcePointer<KelCLAF_FxMenu> menuLook;
    juce::SharedResourcePointer<KelCLAF_FlatKnob3> knobLook;
    juce::SharedResourcePointer<KelCLAF_VerSlider> mixLook;
    juce::SharedResourcePointer<KelCLAF_Base> captionLook;
    juce::SharedResourcePointer<FxTypeLabelTable> table;
    juce::SharedResourcePointer<KelTreeBinder> binder;

public:
    AniCombo typeMenu;
    std::array<AniSlider, numControls> knobs;
    std::array<AniButton, numControls> toggles;
    AniSlider mix;
    juce::Label mixCaption;

private:
    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override;

    void showStoredType();
    // Names, enables and texts the controls after the shown type; values stay.
    void presentShownType();
    void refreshKnobTexts();
    std::array<bool, numControls> switchStates() const;

    const int slot;
    const juce::Colour slotColour;
    const juce::Identifier typeKey, mixKey;
    std::array<juce::Identifier, numControls> switchKeys, knobKeys;
    int shownType = FxTypeLabelTable::bypassType;
    juce::ValueTree stepTree;

    juce::DrawablePath background, badge, digit, digitOverlay;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FxUnit)
};
