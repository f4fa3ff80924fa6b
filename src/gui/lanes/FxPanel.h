#pragma once

#include "gui/lanes/FxUnit.h"
#include "gui/lanes/StepFx_LedPanel.h"
#include "gui/look/KelCLAF_DropMenuLooks.h"
#include "gui/look/KelCLAF_SizeBox.h"
#include "gui/look/KelCLAF_StpFxLooks.h"
#include "gui/look/KelCLAF_SwitchButtonLooks.h"
#include "gui/step/CenterTabButton.h"
#include "gui/step/StpFxTrigPanel.h"
#include "gui/widgets/AniControls.h"
#include "gui/widgets/KelGuiBase.h"
#include "gui/widgets/KelTreeBinder.h"
#include "gui/widgets/Mbutton.h"

#include <array>
#include <memory>

class MasterData;

// The step-effect panel, content of the step-mode panel's centre tab 0: the
// four step-effect units, their step rows and LED strip or their MIDI
// trigger pads, and on the left the step-effect clock settings (direction,
// clock divide, step size), the five track switches and a dice and reset
// button per slot. It carries its own row of centre tabs at its top left.
class FxPanel : public KelGuiBase,
                private juce::Value::Listener
{
public:
    static constexpr int numSlots = 4;
    static constexpr int numTracks = 5;
    static constexpr int stepAreaWidth = 928;
    static constexpr int bottomStripHeight = 102;

    explicit FxPanel (MasterData& model);
    ~FxPanel() override;

    // Binds the panel to a (new) model root.
    void setTree (juce::ValueTree state);

    // The four step-effect MIDI notes (-1 for none), for the trigger pads.
    void setTriggerNotes (const std::array<int, 4>& notes);
    const std::array<int, 4>& getTriggerNotes() const noexcept { return triggerPads.getTriggerNotes(); }

    // On: the trigger pads show in place of the step rows and LED strip.
    void setStepFxMidiMode (bool on);
    bool isStepFxMidiMode() const noexcept { return stepFxMidiMode; }

    // The rows follow the step size: cells 0 to the size are enabled.
    void applyStepCount();
    int getStepSize() const noexcept;

    // Dice (even operation) or reset (odd) of slot operation / 2's row, over
    // its unlocked cells up to the step size.
    void editStepFxRow (int operation);

    // 1000: re-read the step size; 5000: the main panel went back to this tab.
    void handleCommandMessage (int commandId) override;
    void resized() override;

    FxUnit& getUnit (int slot) { return *units[(size_t) juce::jlimit (0, numSlots - 1, slot)]; }

private:
    void valueChanged (juce::Value&) override;

    // Ahead of the controls, which they outlive.
    juce::SharedResourcePointer<KelCLAF_StpFxTrkButton> trackSwitchLook;
    juce::SharedResourcePointer<KelCLAF_RsButton> diceLook;
    juce::SharedResourcePointer<KelCLAF_SizeBox> sizeLook;
    juce::SharedResourcePointer<KelCLAF_FlatMenu2> directionLook;
    juce::SharedResourcePointer<KelCLAF_FlatMenu3> divideLook;
    juce::SharedResourcePointer<KelTreeBinder> binder;

public:
    std::array<Mbutton, numSlots> stepRows;
    std::array<std::unique_ptr<FxUnit>, numSlots> units;
    std::array<AniButton, numTracks> trackSwitches;
    CenterTabButton centreTabs;
    StpFxTrigPanel triggerPads;
    AniSlider stepSize;
    AniCombo direction, clockDivide;
    StepFx_LedPanel leds;
    std::array<AniButton, numSlots> diceButtons, resetButtons;

private:
    juce::DrawablePath background, bottomLine;
    juce::ValueTree tree;
    MasterData& model;
    bool stepFxMidiMode = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FxPanel)
};
