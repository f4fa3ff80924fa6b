#pragma once

#include "gui/look/KelCLAF_BankButton.h"
#include "gui/look/KelCLAF_FlatButton.h"
#include "gui/look/KelCLAF_SwitchButtonLooks.h"
#include "gui/step/LanePanelBase.h"
#include "gui/widgets/AniControls.h"
#include "gui/widgets/KelGuiBase.h"
#include "gui/widgets/KelTreeBinder.h"
#include "gui/widgets/Mbutton.h"

#include <array>

class MasterData;

// Small step-mode widgets the editor keeps in reserve: a five-row step-light
// strip, a six-way direction choice, a "Connect" lane, a five-track selector
// and two parameter-lane pop-ups.

// Five rows of sixteen light shapes, right-aligned in a block of at most 928
// pixels like the step grid.
class StepMode_LedPanel2 : public KelGuiBase,
                           public juce::MultiTimer
{
public:
    static constexpr int numRows = 5, numSteps = 16;
    static constexpr int watchdogTimer = 1, lightTimer = 0;

    StepMode_LedPanel2();
    ~StepMode_LedPanel2() override;

    void resized() override;
    void timerCallback (int timerId) override;

    juce::Rectangle<float> getLed (int row, int step) const;

private:
    juce::DrawablePath shapes;
    std::array<std::array<juce::Path, numSteps>, numRows> leds;
    std::array<std::array<juce::Rectangle<float>, numSteps>, numRows> ledAreas;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StepMode_LedPanel2)
};

// Six buttons side by side, one of which is on; the choice lives in a hidden
// slider an owner may bind. Values outside 0..5 select nothing.
class DirButton : public juce::Component,
                  public juce::Button::Listener,
                  public juce::Slider::Listener,
                  public juce::Value::Listener,
                  public juce::MultiTimer
{
public:
    static constexpr int numChoices = 6;

    DirButton();
    ~DirButton() override;

    void setTree (juce::ValueTree tree, const juce::String& property);

    int getCurrentChoice() const noexcept { return currentChoice; }
    juce::Slider& getChoiceSlider() noexcept { return choiceSlider; }
    AniButton& getButton (int i) { return buttons[(size_t) juce::jlimit (0, numChoices - 1, i)]; }

    void resized() override;
    void buttonClicked (juce::Button*) override;
    void sliderValueChanged (juce::Slider*) override { startTimer (0, 100); }
    void valueChanged (juce::Value&) override { startTimer (0, 100); }
    void timerCallback (int timerId) override;

private:
    juce::SharedResourcePointer<KelCLAF_DirButton2> look;
    juce::SharedResourcePointer<KelGuiPalette> palette;
    juce::SharedResourcePointer<KelTreeBinder> binder;
    int currentChoice = 0;
    juce::Slider choiceSlider;
    std::array<AniButton, numChoices> buttons;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DirButton)
};

// A lane strip of sixteen "Connect" switches beside its caption; its menu's
// shifts leave the first step where it is.
class ConnectLane : public LanePanelBase
{
public:
    static constexpr int stepAreaWidth = 928;

    explicit ConnectLane (MasterData& model);
    ~ConnectLane() override;

    void resized() override;
    // 2 shifts the cells left, 3 right; 0 and 1 do nothing.
    void applyLaneOperation (int op) override;

    Mbutton cells;

    juce::Rectangle<int> getCaptionArea() const noexcept { return captionArea; }

private:
    juce::Rectangle<int> captionArea;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ConnectLane)
};

// Five track buttons, one of which is on; the track lives in a hidden slider.
// A change of the slider lights its button and selects that track for
// editing in the step-mode panel above; -1 and values outside 0..4 change
// nothing.
class TrkButton : public KelGuiBase,
                  public juce::Slider::Listener,
                  public juce::Button::Listener,
                  public juce::Value::Listener,
                  public juce::AsyncUpdater
{
public:
    static constexpr int numTracks = 5;

    TrkButton();
    ~TrkButton() override;

    int getCurrentTrack() const noexcept { return currentTrack; }
    juce::Slider& getTrackSlider() noexcept { return trackSlider; }
    AniButton& getButton (int i) { return buttons[(size_t) juce::jlimit (0, numTracks - 1, i)]; }

    void resized() override;
    void buttonClicked (juce::Button*) override;
    void sliderValueChanged (juce::Slider*) override { triggerAsyncUpdate(); }
    void valueChanged (juce::Value&) override { triggerAsyncUpdate(); }
    void handleAsyncUpdate() override;

private:
    juce::SharedResourcePointer<KelCLAF_BankButton> look;
    juce::SharedResourcePointer<KelTreeBinder> binder;
    int currentTrack = -1;
    std::array<AniButton, numTracks> buttons;
    juce::Slider trackSlider;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TrkButton)
};

// A list of eleven parameter-lane buttons, 19 pixels a row. When it goes
// away its owner lane releases its menu button 200 ms later.
class PrmAddPopup : public KelGuiBase
{
public:
    static constexpr int numRows = 11;

    explicit PrmAddPopup (LanePanelBase* owner = nullptr);
    ~PrmAddPopup() override;

    void resized() override;

    AniButton& getButton (int i) { return buttons[(size_t) juce::jlimit (0, numRows - 1, i)]; }

private:
    juce::SharedResourcePointer<KelCLAF_FlatButton2> look;
    std::array<AniButton, numRows> buttons;
    juce::Component::SafePointer<LanePanelBase> owner;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PrmAddPopup)
};

// The pop-up menu of a parameter lane in three layouts (1, 2, 4) of its ten
// buttons: A1..A4, B1, B2, C1..C4.
class PrmLanePopupMenuPanel : public KelGuiBase
{
public:
    enum Button { A1, A2, A3, A4, B1, B2, C1, C2, C3, C4, numButtons };

    explicit PrmLanePopupMenuPanel (int layoutMode, LanePanelBase* owner = nullptr);
    ~PrmLanePopupMenuPanel() override;

    void resized() override;

    int layoutMode = 1;
    AniButton& getButton (int i) { return buttons[(size_t) juce::jlimit (0, (int) numButtons - 1, i)]; }

private:
    juce::SharedResourcePointer<KelCLAF_FlatButton2> look;
    std::array<AniButton, numButtons> buttons;
    juce::Component::SafePointer<LanePanelBase> owner;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PrmLanePopupMenuPanel)
};
