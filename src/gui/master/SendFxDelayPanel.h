#pragma once

#include "gui/look/KelCLAF_ConnectButton.h"
#include "gui/look/KelCLAF_FlatButton.h"
#include "gui/look/KelCLAF_FlatKnob.h"
#include "gui/look/KelCLAF_VerticalLabel.h"
#include "gui/master/SendFxCtrlPanel.h"
#include "gui/master/SendFxPage.h"
#include "gui/widgets/AniControls.h"
#include "gui/widgets/ChoiceButtons.h"
#include "gui/widgets/KelGuiBase.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <memory>

class MasterData;

// The send delay's controls ("F_C_…" host parameters): time (free, or synced
// with its note type), left-right offset, feedback, filters, modulation,
// drive and ducking, and the Sync and ping-pong switches.
class DelayPanel : public KelGuiBase
{
public:
    static constexpr int numKnobs = 11;

    explicit DelayPanel (juce::AudioProcessorValueTreeState& parameters);
    ~DelayPanel() override;

    // The power switch's action: the whole page follows the switch.
    void updateEnablement();

    // Sync on shows the synced time and its note type, off the free time.
    void updateSyncVisibility();

    void resized() override;

    // The host parameter of knob 0..10.
    static const char* parameterFor (int knob) noexcept;

    juce::Label title;
    AniButton power;
    std::array<AniSlider, numKnobs> knobs;
    AniButton sync, pingPong, reverse;
    ClockTypeButton noteType;
    juce::DrawablePath background;

private:
    juce::SharedResourcePointer<KelCLAF_VerticalLabel2> titleLook;
    juce::SharedResourcePointer<KelCLAF_ConnectButton> switchLook;
    juce::SharedResourcePointer<KelCLAF_FlatButton> powerLook;
    juce::SharedResourcePointer<KelCLAF_FlatKnob> knobLook;

    std::array<std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment>, numKnobs> knobAttachments;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment> powerAttachment, syncAttachment,
        pingPongAttachment, reverseAttachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DelayPanel)
};

// The "DELAY" page: the send delay's section and the tracks' delay send
// levels. Lives in the call-out box the master section opens; tells the
// master section when it closes.
class SendFxDelayPanel : public SendFxPage<DelayPanel>
{
public:
    static constexpr int closedCommand = 6001;

    SendFxDelayPanel (juce::AudioProcessorValueTreeState& parameters, MasterData&, juce::Component* owner, bool)
        : SendFxPage (parameters, owner, closedCommand, true)
    {
    }
};
