#pragma once

#include "core/SyncRateTable.h"
#include "gui/grid/FxOrderPanel2.h"
#include "gui/grid/GridFxDisplays.h"
#include "gui/grid/SamplerBgPanel.h"

#include <array>

class MasterData;

// The tilt EQ of a grid track: "Center", "Tilt" and "Q" over its display; a
// drag on the display sets the first two.
class SamplerFxTiltPanel : public SamplerSectionBase,
                           public juce::MultiTimer,
                           public TiltEqDispPanel2::KnobOwner
{
public:
    SamplerFxTiltPanel (int track, MasterData& model);
    ~SamplerFxTiltPanel() override;

    void setModelTree (juce::ValueTree root);
    void resized() override;
    void timerCallback (int timerId) override;

    juce::Slider* getTiltFrequencyKnob() override { return &sliders[0]; }
    juce::Slider* getTiltAmountKnob() override { return &sliders[1]; }

    AniSlider& getSlider (int i) { return sliders[(size_t) juce::jlimit (0, 2, i)]; }
    TiltEqDispPanel& getDisplay() noexcept { return display; }

private:
    std::array<juce::Label, 3> captions;
    std::array<AniSlider, 3> sliders;
    TiltEqDispPanel display;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SamplerFxTiltPanel)
};

// The compressor of a grid track: threshold, ratio, attack, release, output
// gain, mix, the auto make-up switch and the track's meter display.
class SamplerFxCompPanel : public SamplerSectionBase,
                           public juce::MultiTimer
{
public:
    SamplerFxCompPanel (int track, MasterData& model);
    ~SamplerFxCompPanel() override;

    void setModelTree (juce::ValueTree root);
    void resized() override;
    void timerCallback (int timerId) override;

    AniSlider& getSlider (int i) { return sliders[(size_t) juce::jlimit (0, 5, i)]; }
    AniButton& getMakeupButton() noexcept { return makeup; }
    CompDispPanel& getDisplay() noexcept { return display; }

private:
    juce::SharedResourcePointer<KelCLAF_FlatButton2> buttonLook;
    std::array<juce::Label, 6> captions;
    std::array<AniSlider, 6> sliders;
    AniButton makeup;
    CompDispPanel display;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SamplerFxCompPanel)
};

// The lofi of a grid track: "SR", "Quality", "Bit" and "Mix" (modulatable),
// the high- and low-pass boxes, the bit-depth mode and the display.
class SamplerFxLofiPanel : public SamplerSectionBase
{
public:
    SamplerFxLofiPanel (int track, MasterData& model);

    void setModelTree (juce::ValueTree root);
    void resized() override;

    // The display's rate and steps from the "SR" and "Bit" knobs.
    void updateDisplay();

    KelModulatableKnob& getKnob (int i) { return knobs[(size_t) juce::jlimit (0, 3, i)]; }
    AniSlider& getSlider (int i) { return sliders[(size_t) juce::jlimit (0, 1, i)]; }
    LofiTypeButton& getModeSelector() noexcept { return mode; }
    LofiDispPanel& getDisplay() noexcept { return display; }

private:
    juce::SharedResourcePointer<SyncRateTable> rates;
    std::array<juce::Label, 4> captions;
    std::array<KelModulatableKnob, 4> knobs;
    std::array<AniSlider, 2> sliders;
    LofiTypeButton mode;
    LofiDispPanel display;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SamplerFxLofiPanel)
};

// The ring modulator of a grid track: "Freq", "L-R Ofst", "Drive", "Mix".
class SamplerFxRmPanel : public SamplerSectionBase
{
public:
    SamplerFxRmPanel (int track, MasterData& model);

    void setModelTree (juce::ValueTree root);
    void resized() override;
    void enablementChanged() override {}

    KelModulatableKnob& getKnob (int i) { return knobs[(size_t) juce::jlimit (0, 3, i)]; }

private:
    std::array<juce::Label, 4> captions;
    std::array<KelModulatableKnob, 4> knobs;
    juce::DrawablePath line;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SamplerFxRmPanel)
};

// The two sends of a grid track, "Delay" and "Reverb"; each is disabled while
// the pattern's send lane sets it per step.
class SamplerFxSendPanel : public SamplerSectionBase
{
public:
    SamplerFxSendPanel (int track, MasterData& model);

    void setModelTree (juce::ValueTree root);
    void updateFromGridLanes();
    void resized() override;

    KelModulatableKnob& getKnob (int i) { return knobs[(size_t) juce::jlimit (0, 1, i)]; }
    juce::Label& getCaption (int i) { return captions[(size_t) juce::jlimit (0, 1, i)]; }

private:
    std::array<juce::Label, 2> captions;
    std::array<KelModulatableKnob, 2> knobs;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SamplerFxSendPanel)
};

// The effects page of a grid track's sampler panel: the effect order strip
// and the tilt EQ, compressor, lofi, ring modulator and send sections, each
// with its on switch in its header.
class SamplerFxPrmPanel : public KelGuiBase
{
public:
    SamplerFxPrmPanel (int track, MasterData& model);

    void setModelTree (juce::ValueTree root);
    void refreshSendLanes();
    // Enables section 0..3 (tilt, compressor, lofi, ring modulator) exactly
    // while its switch is on; other values do nothing.
    void applySectionSwitch (int section);

    void resized() override;

    struct Layout
    {
        juce::Rectangle<float> strip, order;
        std::array<juce::Rectangle<float>, 5> sections, contents;
        std::array<juce::Rectangle<float>, SamplerBgPanel3::numHeaders> headers;
        juce::Path separators;
    };
    static Layout layoutFor (float width, float height);

    SamplerBgPanel3& getBackground() noexcept { return background; }
    FxOrderPanel2& getOrder() noexcept { return order; }
    SamplerFxTiltPanel& getTilt() noexcept { return tilt; }
    SamplerFxCompPanel& getComp() noexcept { return comp; }
    SamplerFxLofiPanel& getLofi() noexcept { return lofi; }
    SamplerFxRmPanel& getRing() noexcept { return ring; }
    SamplerFxSendPanel& getSends() noexcept { return sends; }

private:
    SamplerBgPanel3 background;
    FxOrderPanel2 order;
    SamplerFxTiltPanel tilt;
    SamplerFxCompPanel comp;
    SamplerFxLofiPanel lofi;
    SamplerFxRmPanel ring;
    SamplerFxSendPanel sends;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SamplerFxPrmPanel)
};
