#pragma once

#include "gui/look/KelCLAF_FlatButton.h"
#include "gui/look/KelCLAF_Numbox.h"
#include "gui/look/KelCLAF_VerticalLabel.h"
#include "gui/master/CompMeterDisplay.h"
#include "gui/master/MasterChainBinding.h"
#include "gui/widgets/AniControls.h"
#include "gui/widgets/KelGuiBase.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <memory>

class MasterData;

// The master compressor's display: transfer curve, crosshair, level dot and
// reduction bar, fed by the master compressor's meter queue and published
// reduction figure.
class MasterCompDispPanel : public CompMeterDisplay
{
public:
    // gridChain: the grid master compressor's meters.
    explicit MasterCompDispPanel (MasterData& model, bool gridChain = false);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MasterCompDispPanel)
};

// The compressor section of the master effects page: "COMP" with its power
// switch, threshold and ratio beside the display, attack and release below
// it, output gain, mix and automatic make-up at the right ("I_B_…" host
// parameters; the grid chain's "H_B_…" and meters, see MasterChainBinding).
class MasterCompPanel : public KelGuiBase
{
public:
    static constexpr int numKnobs = 6;

    // stepMode false: the grid chain's section, as the model-only form.
    MasterCompPanel (juce::AudioProcessorValueTreeState& parameters, MasterData& model, bool stepMode);
    // The grid chain's section.
    explicit MasterCompPanel (MasterData& model);
    ~MasterCompPanel() override;

    // The grid chain's keys in a (new) model root; nothing for the step chain.
    void setTree (juce::ValueTree modelRoot);

    // The knobs, the make-up switch and the display are usable exactly while
    // the compressor is on.
    void updateEnablement();

    void resized() override;

    juce::Label title;
    AniButton power;
    std::array<AniSlider, numKnobs> knobs;
    AniButton makeup;
    MasterCompDispPanel display;
    juce::DrawablePath boxes, texts;

private:
    MasterCompPanel (juce::AudioProcessorValueTreeState* stepParameters, MasterData& model);

    void showThresholdAndRatio();

    juce::SharedResourcePointer<KelCLAF_VerticalLabel2> titleLook;
    juce::SharedResourcePointer<KelCLAF_Numbox> numboxLook;
    juce::SharedResourcePointer<KelCLAF_FlatButton> flatButtonLook;

    MasterChainBinding binding;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MasterCompPanel)
};
