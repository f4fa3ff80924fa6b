#pragma once

#include "gui/look/KelCLAF_BankButton.h"
#include "gui/widgets/KelGuiBase.h"
#include "gui/widgets/KelTreeBinder.h"

// The "SETTING" page: whether each step-sample slot of the track rows offers
// a one-shot or a repeating preview. The choice lives in the state's
// step-mode tree ("Z_w": false one-shot, true repeat), so projects and presets
// keep it. Shown in a call-out box while the page is open.
class SettingPanel : public KelGuiBase,
                     public juce::MultiTimer
{
public:
    static constexpr const char* captionText = "Step Preview";
    // Posted to the owner when the page goes (its box closed).
    static constexpr int closedCommand = 6003;

    explicit SettingPanel (juce::Component* owner);
    ~SettingPanel() override;

    // Binds the mode button to the model's step-mode tree and, shortly after,
    // tells the track rows the stored mode.
    void setTree (juce::ValueTree model);

    // Tells the track rows the mode the button shows.
    void applyStepPreviewMode();

    void resized() override;
    void timerCallback (int timerId) override { stopTimer (timerId); }

    juce::TextButton modeButton { "E" };
    juce::DrawablePath captionShape;

private:
    juce::SharedResourcePointer<KelTreeBinder> binder;
    juce::SharedResourcePointer<KelCLAF_ChoiseButton2> look;
    juce::Component::SafePointer<juce::Component> owner;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SettingPanel)
};
