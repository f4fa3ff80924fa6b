#pragma once

#include "gui/look/KelCLAF_FlatButton.h"
#include "gui/look/KelCLAF_Numbox.h"
#include "gui/look/KelCLAF_VerticalLabel.h"
#include "gui/master/MasterChainBinding.h"
#include "gui/widgets/AniControls.h"
#include "gui/widgets/KelGuiBase.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <memory>

class MasterData;

// The limiter section of the master effects page: "LIMIT" with its power
// switch and three value boxes in a rounded box: threshold, input gain and
// release ("I_D_…" host parameters; the grid chain's "H_D_…", see
// MasterChainBinding).
class MasterLimitPanel : public KelGuiBase
{
public:
    static constexpr int numBoxes = 3;

    // stepMode false: the grid chain's section, as the model-only form.
    MasterLimitPanel (juce::AudioProcessorValueTreeState& parameters, MasterData& model, bool stepMode);
    // The grid chain's section.
    explicit MasterLimitPanel (MasterData& model);
    ~MasterLimitPanel() override;

    // The grid chain's keys in a (new) model root; nothing for the step chain.
    void setTree (juce::ValueTree modelRoot);

    // The value boxes are usable exactly while the limiter is on.
    void updateEnablement();

    void resized() override;

    juce::Label title;
    AniButton power;
    std::array<AniSlider, numBoxes> boxes;
    juce::DrawablePath background, captions;

private:
    MasterLimitPanel (juce::AudioProcessorValueTreeState* stepParameters, MasterData& model);

    juce::SharedResourcePointer<KelCLAF_Numbox> numboxLook;
    juce::SharedResourcePointer<KelCLAF_VerticalLabel2> titleLook;
    juce::SharedResourcePointer<KelCLAF_FlatButton> powerLook;

    MasterChainBinding binding;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MasterLimitPanel)
};
