#pragma once

#include "gui/look/KelCLAF_SwitchButtonLooks.h"
#include "gui/widgets/AniControls.h"
#include "gui/widgets/KelGuiBase.h"
#include "gui/widgets/KelTreeBinder.h"

#include <array>

// The six joined tabs that choose what the step-mode panel's tabbed area
// shows: tab 0 the step-effect panel, tabs 1 to 5 the lanes of tracks A to E.
// Every tab content carries its own row; all rows share the state property
// "Z_f", so they always agree, and a change of it from anywhere (a click in
// another row, a preset, undo) reaches every row and the main panel.
class CenterTabButton : public KelGuiBase,
                        public juce::Slider::Listener,
                        public juce::Button::Listener,
                        public juce::Value::Listener,
                        public juce::AsyncUpdater
{
public:
    static constexpr int numTabs = 6;

    CenterTabButton();
    ~CenterTabButton() override;

    // Binds the row to "Z_f" of the model's "stepmodetree" (written 0 when
    // missing) and lights the stored tab.
    void setModelTree (juce::ValueTree model);

    // Lights a tab and stores it, without telling the main panel at once.
    void setSelectedTab (int index);
    int getSelectedTab() const noexcept { return selectedTab; }

    void resized() override;

    void buttonClicked (juce::Button*) override;
    void sliderValueChanged (juce::Slider*) override;
    void valueChanged (juce::Value&) override;
    void handleAsyncUpdate() override;

    std::array<AniButton, numTabs> tabButtons;
    // Never shown: it only carries the bound value.
    juce::Slider bankSlider;

private:
    void lightTab (int index);

    juce::SharedResourcePointer<KelCLAF_TabSelButton> look;
    juce::SharedResourcePointer<KelTreeBinder> binder;
    int selectedTab = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CenterTabButton)
};

// The tab a stored "Z_f" names: 0 to 5, 0 for anything that is no number.
int centreTabFromValue (double value) noexcept;
