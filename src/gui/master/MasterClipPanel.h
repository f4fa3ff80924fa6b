#pragma once

#include "gui/look/KelCLAF_ConnectButton.h"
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

// The clipping curves the clipper section draws: output for input m, for the
// clip type 0 hard, 1 soft, 2 cubic, 3 sine (others read as hard). Only the
// shape: the drive plays no part.
float masterClipCurve (int clipType, float input) noexcept;

// The curve of a clip type as a path over inputs -3 to 3, output upwards,
// fitted into `area`; an empty area gives an empty path.
juce::Path masterClipCurvePath (int clipType, juce::Rectangle<float> area);

// The four joined choice buttons "Hard Clip", "Soft Clip", "Cubic", "Sine".
// The chosen type lives in a hidden slider bound to the chain's clip type;
// the buttons follow it 100 ms after an outside change.
class MasterClipTypeButton : public KelGuiBase,
                             public juce::MultiTimer,
                             public juce::Slider::Listener,
                             public juce::Button::Listener,
                             public juce::Value::Listener
{
public:
    static constexpr int numTypes = 4;
    static constexpr int radioGroup = 1000;
    static constexpr int followDelayMs = 100;

    MasterClipTypeButton();
    ~MasterClipTypeButton() override;

    // Binds the hidden slider to the clip type of a chain (key suffix
    // "_C_b") and shows the type it holds.
    void bind (MasterChainBinding& binding, const juce::String& suffix);

    void resized() override;
    void buttonClicked (juce::Button*) override;
    void sliderValueChanged (juce::Slider*) override;
    void valueChanged (juce::Value&) override;
    void timerCallback (int timerId) override;

    int getCurrentIndex() const noexcept { return currentIndex; }
    AniButton& getButton (int type) noexcept { return buttons[(size_t) juce::jlimit (0, numTypes - 1, type)]; }
    juce::Slider& getTypeSlider() noexcept { return typeSlider; }

private:
    void select (int type, bool fromClick);

    juce::SharedResourcePointer<KelCLAF_ConnectButton> look;
    int currentIndex = 0;
    juce::Slider typeSlider;
    std::array<AniButton, numTypes> buttons;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MasterClipTypeButton)
};

// The clipper section of the master effects page: "CLIP" with its power
// switch, the clip type, a plot of the chosen curve, and drive, low-pass
// ("LP") and mix ("I_C_…" host parameters; the grid chain's "H_C_…", see
// MasterChainBinding).
class MasterClipPanel : public KelGuiBase
{
public:
    static constexpr int numKnobs = 3;

    // stepMode false: the grid chain's section, as the model-only form.
    MasterClipPanel (juce::AudioProcessorValueTreeState& parameters, MasterData& model, bool stepMode);
    // The grid chain's section.
    explicit MasterClipPanel (MasterData& model);
    ~MasterClipPanel() override;

    // The grid chain's keys in a (new) model root; nothing for the step chain.
    void setTree (juce::ValueTree modelRoot);

    // The knobs and the type are usable, and the curve shows, exactly while
    // the clipper is on.
    void updateEnablement();

    // Redraws the curve of the current type into the plot.
    void rebuildCurve();

    void resized() override;

    juce::Rectangle<float> getCurveArea() const noexcept { return curveArea; }

    juce::Label title;
    AniButton power;
    std::array<AniSlider, numKnobs> knobs;
    juce::DrawablePath boxes, texts;
    MasterClipTypeButton typeButton;
    juce::DrawablePath curve, axes;

private:
    MasterClipPanel (juce::AudioProcessorValueTreeState* stepParameters, MasterData& model);

    juce::SharedResourcePointer<KelCLAF_Numbox> numboxLook;
    juce::SharedResourcePointer<KelCLAF_VerticalLabel2> titleLook;
    juce::SharedResourcePointer<KelCLAF_FlatButton> powerLook;

    juce::Rectangle<float> curveArea;
    int drawnType = -1;
    juce::Rectangle<float> drawnArea;

    MasterChainBinding binding;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MasterClipPanel)
};
