#pragma once

#include "gui/grid/KelModulatableKnob.h"
#include "gui/look/KelCLAF_FlatButton.h"
#include "gui/look/KelCLAF_FlatMenu.h"
#include "gui/widgets/AniControls.h"
#include "gui/widgets/KelGuiBase.h"

#include <array>

class GridSeqData;

// The pitch and sample section of a grid track's sampler page: the coarse
// and fine tune, the start delay and the start offset of the track's voice
// (knobs 0, 1, 2 and 4; knob 3 is never placed), a "Start/End" button that
// opens the start/end editor of the track's slice, and the choke group. A knob whose
// value a switched-on lane of the grid step editor overrides is disabled:
// tune by the tune lane, the start delay by the trigger-delay lane, the
// start offset by the start lane.
//
// Keys, in "gridtree" / "gridtrksettingtree" / "prmtree<t + 1>": "A_<X>_e"
// (coarse tune, -24..24 semitones), "_f" (fine, 0..1), "_g" (start delay,
// 0..1), "_x" (start offset, 0..1) and "_s" (choke group 0..4, 0 none).
class SamplerPitchPanel : public KelGuiBase,
                          public juce::Timer
{
public:
    static constexpr int numKnobs = 5;
    static constexpr int numChokeGroups = 4;
    static constexpr int buttonOffDelayMs = 200;

    SamplerPitchPanel (int track, GridSeqData& sequencer);
    ~SamplerPitchPanel() override;

    void setModelTree (juce::ValueTree root);

    // Enables the knobs from the current grid pattern's lane switches.
    void updateFromGridLanes();

    // Opens the start/end editor of the track's slice (its grid form) in a
    // call-out box at the "Start/End" button; outside an editor nothing
    // opens. The button falls back 200 ms after the editor has gone.
    void openStartEndEditor();

    void resized() override;
    void handleCommandMessage (int commandId) override;
    void timerCallback() override;

    KelModulatableKnob& getKnob (int i) { return knobs[(size_t) juce::jlimit (0, numKnobs - 1, i)]; }
    juce::Label& getCaption (int i) { return captions[(size_t) juce::jlimit (0, numKnobs - 1, i)]; }
    AniCombo& getChokeSelector() noexcept { return chokeSelector; }
    AniButton& getStartEndButton() noexcept { return startEndButton; }
    const juce::DrawablePath& getChokeCaption() const noexcept { return chokeCaption; }
    const juce::DrawablePath& getStartEndCaption() const noexcept { return startEndCaption; }

    // The layout at a size (floats, rounded when placed).
    struct Layout
    {
        std::array<juce::Rectangle<float>, numKnobs> captions, knobs;
        juce::Rectangle<float> startEndText, startEndButton, chokeText, chokeSelector;
        float startEndTextHeight = 0.0f, chokeTextHeight = 0.0f;
    };
    static Layout layoutFor (float width, float height);

private:
    juce::SharedResourcePointer<KelCLAF_FlatMenu> menuLook;
    juce::SharedResourcePointer<KelCLAF_Base> baseLook;
    juce::SharedResourcePointer<KelCLAF_FlatButton2> buttonLook;

    const int track;
    bool active = false;
    std::array<juce::Label, numKnobs> captions;
    std::array<KelModulatableKnob, numKnobs> knobs;
    juce::DrawablePath chokeCaption;
    AniCombo chokeSelector;
    juce::DrawablePath startEndCaption;
    AniButton startEndButton;
    juce::ValueTree root, parameterTree;
    GridSeqData& sequencer;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SamplerPitchPanel)
};

// A frame that holds one sample start/end editor and insets it by a tenth of
// its width on the left and right.
class SampleEditMainPanel2 : public juce::Component
{
public:
    explicit SampleEditMainPanel2 (std::unique_ptr<juce::Component> editor);

    juce::Component* getEditor() const noexcept { return editor.get(); }

    void resized() override;

private:
    std::unique_ptr<juce::Component> editor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SampleEditMainPanel2)
};
