#pragma once

#include "gui/grid/GridStepKeys.h"
#include "gui/grid/StepPanel.h"
#include "gui/look/KelCLAF_FlatButton.h"
#include "gui/look/KelCLAF_FlatButton4Looks.h"
#include "gui/look/KelCLAF_StepButtonLooks.h"

// The dice and erase icon buttons beside the lane selector (and two arrow
// buttons it keeps off the screen). No action is attached to them yet.
class StepCtrlButtonPanel : public KelGuiBase
{
public:
    StepCtrlButtonPanel();
    ~StepCtrlButtonPanel() override;

    void resized() override;

    juce::TextButton dice, erase, next, previous;

private:
    juce::SharedResourcePointer<KelCLAF_FlatButton> flatButtonLook;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StepCtrlButtonPanel)
};

// The lane selector: a column of eleven lane buttons (a radio group) with a
// power switch beside each. The shown lane lives in a hidden slider bound to
// the pattern's "z_z_z"; power switch k to the pattern's lane switch k.
class StepParamSelButton : public KelGuiBase,
                           public juce::MultiTimer,
                           public juce::Slider::Listener,
                           public juce::Button::Listener,
                           public juce::Value::Listener
{
public:
    static constexpr int laneTimer = 0;
    static constexpr int laneDelayMs = 100;

    StepParamSelButton();
    ~StepParamSelButton() override;

    // Binds the shown lane to `key` and the power switches to the pattern's
    // lane switches, and lights the shown lane's button.
    void attach (juce::ValueTree patternTree, const juce::Identifier& key, int track);
    void bindLaneFlags (juce::ValueTree patternTree, int track);

    int getCurrentLane() const noexcept { return currentLane; }
    bool isLaneOn (int lane) const;
    AniButton& getLaneButton (int lane) { return laneButtons[(size_t) juce::jlimit (0, gridstep::numLanes - 1, lane)]; }
    AniButton& getPowerButton (int lane) { return powerButtons[(size_t) juce::jlimit (0, gridstep::numLanes - 1, lane)]; }
    juce::Slider& getLaneSlider() noexcept { return laneSlider; }

    void resized() override;
    void buttonClicked (juce::Button*) override;
    void sliderValueChanged (juce::Slider*) override;
    void valueChanged (juce::Value&) override;
    void timerCallback (int timerId) override;

private:
    void powerClicked (int lane);

    juce::SharedResourcePointer<KelCLAF_StepPrmButton> laneLook;
    juce::SharedResourcePointer<KelCLAF_FlatButton> flatButtonLook;
    juce::SharedResourcePointer<KelTreeBinder> binder;

    int currentLane = 0;
    juce::Slider laneSlider;
    std::array<AniButton, gridstep::numLanes> laneButtons, powerButtons;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StepParamSelButton)
};

// The grid step editor: the per-step values of one grid track in one grid
// pattern, one of eleven lanes at a time, written straight into the
// pattern's own tree ("gridtree" / "gridsteptree" / "trktree<t + 1>" /
// "ptrntree<p + 1>"), from which the grid data model builds the engine's
// step arrays. The tree is found (or made) once per pattern and every
// control, the shown lane included, is bound to it.
class GridStepEditPanel : public KelGuiBase
{
public:
    static constexpr int laneVisibilityDelayMs = 300;

    GridStepEditPanel (int track, int pattern, juce::ValueTree modelRoot);
    ~GridStepEditPanel() override;

    // Shows the selector's lane when its power switch is on, hides every
    // other lane, and asks the track's sampler panel to re-read the switches.
    void updateLaneVisibility();
    void selectLane (int lane);

    // Moves the editor to another pattern of its track.
    void showPattern (int pattern);

    int getTrack() const noexcept { return track; }
    int getPattern() const noexcept { return pattern; }
    juce::ValueTree getPatternTree() const { return patternTree; }
    StepPanel& getLanePanel (int lane) { return *lanes[(size_t) juce::jlimit (0, gridstep::numLanes - 1, lane)]; }
    StepParamSelButton& getSelector() noexcept { return selector; }
    StepCtrlButtonPanel& getButtonColumn() noexcept { return buttonColumn; }
    juce::TabbedComponent& getLaneTabs() noexcept { return laneTabs; }
    juce::TextButton& getCloseButton() noexcept { return closeButton; }
    juce::Label& getTrackLabel() noexcept { return trackLabel; }

    void resized() override;

    // The editor's layout at a size, integer arithmetic.
    struct Layout
    {
        juce::Rectangle<int> closeButton, label, selector, buttonColumn, laneTabs;
    };
    static Layout layoutFor (int width, int height);

    static inline const juce::String closeText { "Close" };

private:
    void showLaneEditor (int lane);

    juce::SharedResourcePointer<KelCLAF_CloseButton> closeLook;
    juce::SharedResourcePointer<KelCLAF_Base> baseLook;

    const int track;
    int pattern;
    juce::DrawablePath background, outline;
    juce::TabbedComponent laneTabs { juce::TabbedButtonBar::TabsAtTop };
    juce::TextButton closeButton;
    std::array<std::unique_ptr<StepPanel>, gridstep::numLanes> lanes;
    StepParamSelButton selector;
    juce::Label trackLabel;
    StepCtrlButtonPanel buttonColumn;
    juce::ValueTree modelRoot, patternTree;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GridStepEditPanel)
};
