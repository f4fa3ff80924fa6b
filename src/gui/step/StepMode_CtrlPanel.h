#pragma once

#include "gui/look/KelCLAF_ConnectButton.h"
#include "gui/look/KelCLAF_FlatButton.h"
#include "gui/look/KelCLAF_Numbox.h"
#include "gui/look/KelCLAF_PreviewLooks.h"
#include "gui/step/MidiMapButton.h"
#include "gui/widgets/AniControls.h"
#include "gui/widgets/ChoiceButtons.h"
#include "gui/widgets/KelGuiBase.h"
#include "gui/widgets/KelTreeBinder.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <memory>

class MasterData;

// The strip between the lock lane and the mixer, three blocks left to right:
// - the step-effect MIDI block: the key button that switches the step-effect
//   panel between its step rows and its MIDI trigger pads ("Z_y"), and
//   "MIDI MAP", which opens the MIDI map;
// - the clock: power, speed, note type and shuffle of the step clock;
// - the track voices: Mono or Poly for each of the five tracks.
// The clock and voice controls are host parameters; the key is a tree flag.
class StepMode_CtrlPanel : public KelGuiBase
{
public:
    static constexpr int numTracks = 5;
    static constexpr int stepFxViewDelayMs = 300;

    // The background and caption paths, in drawing order.
    enum PathIndex
    {
        blockBackgroundPath = 0,
        titleTabPath,
        stepFxBackgroundPath,
        knobCaptionPath,
        trackCaptionPath,
        unusedPath,
        titleTextPath,
        stepFxLabelPath,
        stepFxTopLinePath,
        numPaths
    };

    StepMode_CtrlPanel (juce::AudioProcessorValueTreeState& parameters, MasterData& model);
    ~StepMode_CtrlPanel() override;

    // Binds the key button to the new root's "stepmodetree" and, 300 ms
    // later, applies its state to the step-effect panel.
    void setModelTree (juce::ValueTree model);

    // The step-effect MIDI block shows only while the centre tabs show the
    // step-effect panel; the main panel tells it whenever the edit track
    // changes.
    void showStepFxMidiBlock (bool stepFxTabShown);
    bool isStepFxMidiBlockShown() const noexcept { return stepFxBlockShown; }

    // The key's state reaches the step-effect panel (trigger pads or step
    // rows) and "MIDI MAP".
    void applyStepFxMidiView();
    // Opens the MIDI map at "MIDI MAP"; null outside an editor.
    juce::CallOutBox* openMidiMapPanel();

    void resized() override;

    std::array<juce::DrawablePath, numPaths> paths;

private:
    juce::SharedResourcePointer<KelCLAF_FlatButton> flatButtonLook;
    juce::SharedResourcePointer<KelCLAF_MonoPolyButton> monoPolyLook;
    juce::SharedResourcePointer<KelCLAF_Numbox> numboxLook;
    juce::SharedResourcePointer<KelCLAF_PopButton> popButtonLook;
    juce::SharedResourcePointer<KelTreeBinder> binder;

public:
    AniButton powerButton;
    AniSlider speedKnob;
    ClockTypeButton clockTypeButton;
    AniSlider shuffleKnob;
    std::array<AniButton, numTracks> voiceButtons;
    AniButton keyButton;
    MidiMapButton midiMapButton;

private:
    std::array<std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment>, numTracks> voiceAttachments;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment> powerAttachment;
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> speedAttachment, shuffleAttachment;

    juce::ValueTree modelTree;
    bool stepFxBlockShown = true;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StepMode_CtrlPanel)
};
