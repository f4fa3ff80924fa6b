#pragma once

#include "core/SyncRateTable.h"
#include "gui/grid/KelModulatableKnob.h"
#include "gui/look/KelCLAF_FlatButton.h"
#include "gui/look/KelCLAF_FlatKnob.h"
#include "gui/look/KelCLAF_VerticalLabel.h"
#include "gui/master/CompDispPanel2.h"
#include "gui/master/FxOrderPanel3.h"
#include "gui/master/LofiDispPanel2.h"
#include "gui/master/TiltEqDispPanel2.h"
#include "gui/widgets/AniControls.h"
#include "gui/widgets/ChoiceButtons.h"
#include "gui/widgets/KelGuiBase.h"
#include "gui/widgets/KelTreeBinder.h"

#include <array>
#include <vector>

class MasterData;

// A page of one step track's four effects side by side, each in a framed
// panel with its on switch in a narrow strip at its left. The panels use the
// quick panel's keys ("B_C_" + track letter + "_R_" + effect letter + "_" +
// item) and its displays.

// The frame, the on switch (prefix + "a") and the name of one effect panel.
class StepMode_FxPanelBase : public KelGuiBase
{
public:
    explicit StepMode_FxPanelBase (const juce::String& name = {});
    ~StepMode_FxPanelBase() override;

    // The key stem the panel adds its item letters to.
    void setKeyPrefix (const juce::String& prefix) { keyPrefix = prefix; }
    const juce::String& getKeyPrefix() const noexcept { return keyPrefix; }

    // Binds the on switch to "stepmodetree" / prefix + "a" (off when missing).
    virtual void setTree (juce::ValueTree root);
    // Enables every control and the display exactly while the switch is on.
    virtual void updateEnablement() {}

    void resized() override;

    AniButton& getOnOffButton() noexcept { return onOff; }
    juce::Rectangle<int> getContentArea() const noexcept { return content; }

protected:
    juce::ValueTree stepModeTree() const { return tree.getChildWithName ("stepmodetree"); }
    juce::String key (char item) const { return keyPrefix + juce::String::charToString ((juce::juce_wchar) item); }

    // Enables each of `controls` exactly while the on switch is on.
    void enableWithSwitch (std::initializer_list<juce::Component*> controls);

    // A captioned 0..1 knob with its value text.
    void setupKnob (AniSlider& knob, const juce::String& caption, const juce::String& tooltip);
    void setupCaption (juce::Label& label, const juce::String& text);

    // The base's looks outlive the derived panels' controls.
    juce::SharedResourcePointer<KelTreeBinder> binder;
    juce::SharedResourcePointer<KelCLAF_FlatButton> powerLook;
    juce::SharedResourcePointer<KelCLAF_VerticalLabel> nameLook;
    juce::SharedResourcePointer<KelCLAF_FlatKnob> knobLook;
    juce::SharedResourcePointer<KelCLAF_Base> labelLook;
    juce::String keyPrefix;
    juce::DrawablePath frame;
    AniButton onOff;
    juce::Label name;
    juce::ValueTree tree;
    juce::Rectangle<int> content;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StepMode_FxPanelBase)
};

// "Center" (b), "Tilt" (c), "Q" (d) over the tilt EQ display.
class StepTrkFxTiltPanel : public StepMode_FxPanelBase,
                           public juce::MultiTimer,
                           public TiltEqDispPanel2::KnobOwner
{
public:
    StepTrkFxTiltPanel();
    ~StepTrkFxTiltPanel() override;

    void setTree (juce::ValueTree root) override;
    void updateEnablement() override;
    void resized() override;
    void timerCallback (int timerId) override;

    juce::Slider* getTiltFrequencyKnob() override { return &knobs[0]; }
    juce::Slider* getTiltAmountKnob() override { return &knobs[1]; }

    AniSlider& getKnob (int i) { return knobs[(size_t) juce::jlimit (0, 2, i)]; }
    TiltEqDispPanel2& getDisplay() noexcept { return display; }

private:
    std::array<juce::Label, 3> labels;
    std::array<AniSlider, 3> knobs;
    TiltEqDispPanel2 display;
};

// Threshold (b), ratio (c), attack (d), release (e), output gain (f), mix (g),
// auto make-up (h) and the track's compressor display.
class StepTrkFxCompPanel : public StepMode_FxPanelBase,
                           public juce::MultiTimer
{
public:
    StepTrkFxCompPanel (int track, MasterData& model);
    ~StepTrkFxCompPanel() override;

    void setTree (juce::ValueTree root) override;
    void updateEnablement() override;
    void resized() override;
    void timerCallback (int timerId) override;

    AniSlider& getKnob (int i) { return knobs[(size_t) juce::jlimit (0, 5, i)]; }
    AniButton& getMakeupButton() noexcept { return makeup; }
    CompDispPanel2& getDisplay() noexcept { return display; }

private:
    juce::SharedResourcePointer<KelCLAF_FlatButton2> buttonLook;
    std::array<juce::Label, 6> labels;
    std::array<AniSlider, 6> knobs;
    AniButton makeup;
    CompDispPanel2 display;
};

// Sample rate (b), bit depth (c), "d" and "e" (modulatable), "f" and "g",
// the bit-depth mode (h) and the lofi display.
class StepTrkFxLofiPanel : public StepMode_FxPanelBase
{
public:
    StepTrkFxLofiPanel();

    void setTree (juce::ValueTree root) override;
    void updateEnablement() override;
    void resized() override;

    // The display's rate and steps from the "b" and "c" knobs.
    void updateDisplay();

    KelModulatableKnob& getModKnob (int i) { return modKnobs[(size_t) juce::jlimit (0, 3, i)]; }
    AniSlider& getKnob (int i) { return knobs[(size_t) juce::jlimit (0, 1, i)]; }
    LofiTypeButton2& getModeButton() noexcept { return mode; }
    LofiDispPanel2& getDisplay() noexcept { return display; }

private:
    juce::SharedResourcePointer<SyncRateTable> rates;
    std::array<juce::Label, 4> labels;
    std::array<KelModulatableKnob, 4> modKnobs;
    std::array<AniSlider, 2> knobs;
    LofiTypeButton2 mode;
    LofiDispPanel2 display;
};

// Drive (b), "c", "d" (modulatable) and the drive mode buttons (e).
class StepTrkFxDrivePanel : public StepMode_FxPanelBase
{
public:
    StepTrkFxDrivePanel();

    void setTree (juce::ValueTree root) override;
    void updateEnablement() override;
    void resized() override;

    KelModulatableKnob& getKnob (int i) { return knobs[(size_t) juce::jlimit (0, 2, i)]; }
    OdDistModeButton& getModeButtons() noexcept { return mode; }

private:
    std::array<juce::Label, 3> labels;
    std::array<KelModulatableKnob, 3> knobs;
    OdDistModeButton mode;
};

// The page: the track's effect order strip and its four effect panels.
class StepMode_TrackFX : public KelGuiBase
{
public:
    StepMode_TrackFX (int track, MasterData& model);

    void setTree (juce::ValueTree root);
    // 1000 refreshes the displays, the enablement and the order.
    void handleCommandMessage (int commandId) override;
    void resized() override;

    struct Layout
    {
        juce::Rectangle<int> order, tilt, comp, lofi, drive;
    };
    static Layout layoutFor (int width, int height);

    FxOrderPanel3& getOrder() noexcept { return order; }
    StepTrkFxTiltPanel& getTilt() noexcept { return tilt; }
    StepTrkFxCompPanel& getComp() noexcept { return comp; }
    StepTrkFxLofiPanel& getLofi() noexcept { return lofi; }
    StepTrkFxDrivePanel& getDrive() noexcept { return drive; }

private:
    const int track;
    juce::DrawablePath outline;
    std::array<juce::Label, 4> labels;
    std::array<AniButton, 4> buttons;
    FxOrderPanel3 order;
    std::array<StepMode_FxPanelBase, 4> plainPanels;
    StepTrkFxTiltPanel tilt;
    StepTrkFxCompPanel comp;
    StepTrkFxLofiPanel lofi;
    StepTrkFxDrivePanel drive;
    juce::ValueTree tree;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StepMode_TrackFX)
};
