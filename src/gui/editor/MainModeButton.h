#pragma once

#include "gui/look/KelCLAF_BankButton.h"
#include "gui/widgets/AniControls.h"
#include "gui/widgets/KelGuiBase.h"
#include "gui/widgets/KelTreeBinder.h"

#include <array>

// The main-mode selector: two joined toggle buttons, "GRID" and "STEP", kept
// in step with the main mode stored in the model (0 grid, 1 step). The main
// panel gives it no area, so it is never seen; every update re-applies the
// main panel's step-mode background.
class MainModeButton : public KelGuiBase,
                       public juce::Slider::Listener,
                       public juce::Button::Listener,
                       public juce::Value::Listener,
                       public juce::AsyncUpdater
{
public:
    MainModeButton();
    ~MainModeButton() override;

    void resized() override;

    // Binds the selector to `property` of `tree` (the slicer tree's "Z_m");
    // a missing property is created with 0.
    void bindToTree (juce::ValueTree tree, const juce::String& property);

    void sliderValueChanged (juce::Slider*) override;
    void sliderDragStarted (juce::Slider*) override {}
    void sliderDragEnded (juce::Slider*) override {}
    void buttonClicked (juce::Button*) override;
    void buttonStateChanged (juce::Button*) override {}
    void valueChanged (juce::Value&) override;
    void handleAsyncUpdate() override;

    void setupModeButton (AniButton& button, const juce::String& text);

    int getCurrentMode() const noexcept { return currentMode; }

private:
    juce::SharedResourcePointer<KelCLAF_BankButton> look;
    juce::SharedResourcePointer<KelTreeBinder> binder;
    int currentMode = 0;

public:
    std::array<AniButton, 2> modeButtons;
    juce::Slider modeSlider { "MainMode" };

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainModeButton)
};
