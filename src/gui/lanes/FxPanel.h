#pragma once

#include "gui/step/CenterTabButton.h"
#include "gui/widgets/KelGuiBase.h"

#include <array>

class MasterData;

// The step-effect panel, content of the step-mode panel's centre tab 0: the
// four step-effect units, their step rows and LED strip or their MIDI
// trigger pads, the step-effect clock settings and the track switches. It
// carries its own row of centre tabs at its top left.
class FxPanel : public KelGuiBase
{
public:
    explicit FxPanel (MasterData& model);
    ~FxPanel() override;

    // Binds the panel to a (new) model root.
    void setTree (juce::ValueTree state);

    // The four step-effect MIDI notes (-1 for none), for the trigger pads.
    void setTriggerNotes (const std::array<int, 4>& notes);
    const std::array<int, 4>& getTriggerNotes() const noexcept { return triggerNotes; }

    // On: the trigger pads show in place of the step rows and LED strip.
    void setStepFxMidiMode (bool on);
    bool isStepFxMidiMode() const noexcept { return stepFxMidiMode; }

    // 5000: the main panel went back to this tab.
    void handleCommandMessage (int commandId) override;
    void resized() override;

    CenterTabButton centreTabs;

private:
    juce::ValueTree tree;
    std::array<int, 4> triggerNotes { { -1, -1, -1, -1 } };
    bool stepFxMidiMode = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FxPanel)
};
