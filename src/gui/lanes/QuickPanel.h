#pragma once

#include "gui/lanes/EnvGraphComp.h"
#include "gui/lanes/FilterDispPanel2.h"
#include "gui/lanes/QuickPanelKnobs.h"
#include "gui/lanes/QuickPanelLayout.h"
#include "gui/look/KelCLAF_Base.h"
#include "gui/look/KelCLAF_FlatButton.h"
#include "gui/look/KelCLAF_Numbox.h"
#include "gui/look/KelCLAF_TextLabelLooks.h"
#include "gui/look/KelCLAF_TrkEditLooks.h"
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

class MasterData;
class SyncRateTable;
struct ParamTaperTable;

// The "Main" page of a track's lane area: the track's voice settings (MAIN:
// pitch, chance, reverse, level, pan, amp envelope, filter, sends) and its
// four track effects (TRK FX: tilt EQ, compressor, lofi, drive) side by side,
// with the effects' power switches and selectors, the effect-order strip and
// five displays.
//
// Every control is bound to a property of "stepmodetree" under the track's
// own keys ("B_C_" + track letter + "_..."); the data model hears the changes
// and feeds the engines, so the panel writes nothing else. A knob's change
// reaches its display 5 ms later, so a burst of moves redraws once.
class QuickPanel : public KelGuiBase,
                   public TiltEqDispPanel2::KnobOwner,
                   public juce::MultiTimer,
                   private juce::Value::Listener
{
public:
    // One-shot display refresh timers.
    static constexpr int tiltTimer = 0, compTimer = 1, lofiTimer = 2, filterTimer = 3, envelopeTimer = 4;
    static constexpr int refreshDelayMs = 5, bindRefreshDelayMs = 200;

    enum Effect { tiltEffect, compEffect, lofiEffect, driveEffect, numEffects };

    // The step parameters A..K whose step control hides a control here.
    static constexpr int numStepParameters = 11;

    QuickPanel (int track, MasterData& model);
    ~QuickPanel() override;

    // Binds every control to a (new) model root; re-binds, never rebuilds.
    void setTree (juce::ValueTree root);

    // 1000: refresh the displays; 4000: re-apply the step-control visibility.
    void handleCommandMessage (int commandId) override;

    void resized() override;
    void visibilityChanged() override;
    void timerCallback (int timerId) override;

    int getTrack() const noexcept { return track; }

    // Enables an effect's controls and display while its power switch is on.
    void updateTrackFxEnablement (int effect);

    // Shows or hides the control of step parameter 0..10 (A..K) by its step
    // control: while the lane carries the value per step, the panel's own
    // control is hidden. A switch turned on by other means than the tree
    // (fromTree false) also has the lane area choose and show that lane.
    void stepControlChanged (int parameter, bool fromTree);

    void refreshTiltDisplay();
    void refreshCompDisplay();
    void refreshLofiDisplay();
    void refreshFilterDisplay();
    void refreshEnvelopeGraph();

    // The tilt display's drag sets these two knobs.
    juce::Slider* getTiltFrequencyKnob() override { return &knobs[QuickPanelKnobs::centre]; }
    juce::Slider* getTiltAmountKnob() override { return &knobs[QuickPanelKnobs::tilt]; }

    //==========================================================================
    AniSlider& getKnob (int knob) { return knobs[(size_t) juce::jlimit (0, QuickPanelKnobs::numKnobs - 1, knob)]; }
    juce::Label& getKnobCaption (int knob) { return knobCaptions[(size_t) juce::jlimit (0, QuickPanelKnobs::numKnobs - 1, knob)]; }
    juce::Label& getSectionCaption (int section) { return sectionCaptions[(size_t) juce::jlimit (0, 6, section)]; }
    AniButton& getPowerButton (int effect) { return powerButtons[(size_t) juce::jlimit (0, numEffects - 1, effect)]; }
    AniButton& getStepControlMirror (int parameter) { return stepMirrors[(size_t) juce::jlimit (0, numStepParameters - 1, parameter)]; }
    AniButton& getReverseButton() noexcept { return reverseButton; }
    AniButton& getMakeupButton() noexcept { return makeupButton; }
    FilterTypeButton2& getFilterTypeButton() noexcept { return filterTypeButton; }
    LofiTypeButton2& getLofiTypeButton() noexcept { return lofiTypeButton; }
    OdDistModeButton& getDriveModeButton() noexcept { return driveModeButton; }
    FxOrderPanel3& getOrderPanel() noexcept { return orderPanel; }
    TiltEqDispPanel2& getTiltDisplay() noexcept { return tiltDisplay; }
    CompDispPanel2& getCompDisplay() noexcept { return compDisplay; }
    LofiDispPanel2& getLofiDisplay() noexcept { return lofiDisplay; }
    FilterDispPanel2& getFilterDisplay() noexcept { return filterDisplay; }
    EnvGraphComp& getEnvelopeGraph() noexcept { return envelopeGraph; }
    juce::Label& getMainLabel() noexcept { return mainLabel; }
    juce::Label& getFxLabel() noexcept { return fxLabel; }
    const juce::DrawablePath& getTrackNumber() const noexcept { return trackNumber; }
    const QuickPanelLayout& getLayout() const noexcept { return layout; }

private:
    void valueChanged (juce::Value&) override;
    void bindKnob (juce::ValueTree& steps, int knob);
    void bindSwitch (juce::ValueTree& steps, const char* tail, juce::Button& button);
    void setKnobShown (int knob, bool shown);
    void updateReverseChanceVisibility();
    void rebuildBackdrop();
    void fitTexts();

    double knobValue (int knob) const { return knobs[(size_t) knob].getValue(); }

    juce::SharedResourcePointer<KelCLAF_BoxLabel> boxLabelLook;
    juce::SharedResourcePointer<KelCLAF_FlatButton> flatButtonLook;
    juce::SharedResourcePointer<KelCLAF_Numbox> numboxLook;
    juce::SharedResourcePointer<KelCLAF_StpButton> stepButtonLook;
    juce::SharedResourcePointer<KelCLAF_VerticalLabel> verticalLabelLook;
    juce::SharedResourcePointer<KelCLAF_Base> captionLook;
    juce::SharedResourcePointer<KelTreeBinder> binder;
    juce::SharedResourcePointer<SyncRateTable> rates;
    juce::SharedResourcePointer<ParamTaperTable> taper;

    const int track;
    [[maybe_unused]] MasterData& model;

    // The backdrop, in drawing order.
    juce::DrawablePath tabShape, areaBackgrounds, headerBand, gridLines, labelStrips, trackNumber;

    juce::Label mainLabel, fxLabel;
    std::array<juce::Label, QuickPanelLayout::numSections> sectionCaptions;

    AniButton reverseButton, makeupButton;
    std::array<AniButton, numStepParameters> stepMirrors;

    FilterTypeButton2 filterTypeButton;
    LofiTypeButton2 lofiTypeButton;
    OdDistModeButton driveModeButton;
    std::array<AniButton, numEffects> powerButtons;

    FxOrderPanel3 orderPanel;
    TiltEqDispPanel2 tiltDisplay;
    CompDispPanel2 compDisplay;
    LofiDispPanel2 lofiDisplay;
    FilterDispPanel2 filterDisplay;
    EnvGraphComp envelopeGraph;

    std::array<juce::Label, QuickPanelKnobs::numKnobs> knobCaptions;
    std::array<AniSlider, QuickPanelKnobs::numKnobs> knobs;

    // Texts each knob can show, sampled across its range: the value text size
    // is chosen so the widest fits.
    std::array<juce::StringArray, QuickPanelKnobs::numKnobs> knobTexts;

    juce::ValueTree tree;
    QuickPanelLayout layout;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QuickPanel)
};
