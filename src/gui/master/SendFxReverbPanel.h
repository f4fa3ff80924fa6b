#pragma once

#include "gui/look/KelCLAF_FlatButton.h"
#include "gui/look/KelCLAF_FlatKnob.h"
#include "gui/look/KelCLAF_VerticalLabel.h"
#include "gui/master/SendFxCtrlPanel.h"
#include "gui/master/SendFxPage.h"
#include "gui/widgets/AniControls.h"
#include "gui/widgets/KelGuiBase.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <memory>

class MasterData;

// The send reverb's controls ("F_D_…" host parameters): pre-delay, damping,
// decay, filters, modulation, output gain and ducking, in two rows of five.
class ReverbPanel : public KelGuiBase
{
public:
    static constexpr int numKnobs = 10;

    explicit ReverbPanel (juce::AudioProcessorValueTreeState& parameters);
    ~ReverbPanel() override;

    // The power switch's action: the whole page follows the switch.
    void updateEnablement();

    void resized() override;

    // The host parameter of knob 0..9.
    static const char* parameterFor (int knob) noexcept;

    juce::Label title;
    AniButton power;
    std::array<AniSlider, numKnobs> knobs;
    juce::DrawablePath background;

private:
    juce::SharedResourcePointer<KelCLAF_VerticalLabel2> titleLook;
    juce::SharedResourcePointer<KelCLAF_FlatButton> powerLook;
    juce::SharedResourcePointer<KelCLAF_FlatKnob> knobLook;

    std::array<std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment>, numKnobs> knobAttachments;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment> powerAttachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ReverbPanel)
};

// The "REVERB" page: the send reverb's section and the tracks' reverb send
// levels. Lives in the call-out box the master section opens; tells the
// master section when it closes.
class SendFxReverbPanel : public SendFxPage<ReverbPanel>
{
public:
    static constexpr int closedCommand = 6002;

    SendFxReverbPanel (juce::AudioProcessorValueTreeState& parameters, MasterData&, juce::Component* owner, bool)
        : SendFxPage (parameters, owner, closedCommand, false)
    {
    }
};
