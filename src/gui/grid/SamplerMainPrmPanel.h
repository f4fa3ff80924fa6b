#pragma once

#include "gui/grid/FilterDispPanel.h"
#include "gui/grid/SamplerBgPanel.h"
#include "gui/grid/SamplerPitchPanel.h"

#include <array>

class MasterData;

// The play-mode switches of a grid track's voice: reverse, invert (and a
// third, drive, never placed). The reverse switch hides while the pattern's
// reverse lane sets it per step.
class SamplerButtonPanel : public SamplerSectionBase
{
public:
    SamplerButtonPanel (int track, MasterData& model);
    ~SamplerButtonPanel() override;

    void setModelTree (juce::ValueTree root);
    void updateFromGridLanes();
    void resized() override;

    AniButton& getButton (int i) { return buttons[(size_t) juce::jlimit (0, 2, i)]; }

private:
    juce::SharedResourcePointer<KelCLAF_FlatButton2> look;
    std::array<AniButton, 3> buttons;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SamplerButtonPanel)
};

// The amplitude section: "Volume", "Pan", "Rnd Pan" above, "Velo Amt",
// "Attack", "Hold", "Decay" below. The pan knob is disabled while the
// pattern's pan lane sets the pan per step.
class SamplerEnvPanel : public SamplerSectionBase
{
public:
    static constexpr int numKnobs = 7;   // 0..3 lower row, 4..6 upper row (5 = pan)
    static constexpr int panKnob = 5;

    SamplerEnvPanel (int track, MasterData& model);

    void setModelTree (juce::ValueTree root);
    void updateFromGridLanes();
    void resized() override;

    KelModulatableKnob& getKnob (int i) { return knobs[(size_t) juce::jlimit (0, numKnobs - 1, i)]; }
    juce::Label& getCaption (int i) { return captions[(size_t) juce::jlimit (0, numKnobs - 1, i)]; }

private:
    std::array<juce::Label, numKnobs> captions;
    std::array<KelModulatableKnob, numKnobs> knobs;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SamplerEnvPanel)
};

// The filter section: its response display, the type selector, "Cutoff",
// "Reso" and "Drive" with the drive switch. The cutoff is disabled while the
// pattern's cutoff lane sets it per step.
class SamplerFilterPanel : public SamplerSectionBase,
                           public juce::Timer,
                           public FilterDispPanel::KnobOwner
{
public:
    static constexpr int numKnobs = 3;

    SamplerFilterPanel (int track, MasterData& model);
    ~SamplerFilterPanel() override;

    void setModelTree (juce::ValueTree root);
    void updateFromGridLanes();
    void resized() override;

    // Hands the knobs and the type to the display.
    void timerCallback() override;

    juce::Slider* getCutoffKnob() override { return &knobs[0].mainKnob; }
    juce::Slider* getResonanceKnob() override { return &knobs[1].mainKnob; }

    KelModulatableKnob& getKnob (int i) { return knobs[(size_t) juce::jlimit (0, numKnobs - 1, i)]; }
    juce::Label& getCaption (int i) { return captions[(size_t) juce::jlimit (0, numKnobs - 1, i)]; }
    FilterDispPanel& getDisplay() noexcept { return display; }
    FilterTypeButton& getTypeSelector() noexcept { return typeSelector; }
    AniButton& getDriveSwitch() noexcept { return driveSwitch; }

private:
    juce::SharedResourcePointer<KelCLAF_FlatButton2> buttonLook;
    std::array<juce::Label, numKnobs> captions;
    std::array<KelModulatableKnob, numKnobs> knobs;
    FilterTypeButton typeSelector;
    AniButton driveSwitch;
    FilterDispPanel display;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SamplerFilterPanel)
};

// The main page of a grid track's sampler panel: the play-mode switches, the
// pitch section, the filter and the amplitude section.
class SamplerMainPrmPanel : public KelGuiBase
{
public:
    SamplerMainPrmPanel (int track, MasterData& model);

    void setModelTree (juce::ValueTree root);
    void updateFromGridLanes();
    void resized() override;

    struct Layout
    {
        juce::Rectangle<float> strip, pitch, filter, amplitude;
        std::array<juce::Rectangle<float>, 3> titles;
        juce::Rectangle<float> buttons, pitchContent, filterContent, amplitudeContent;
        juce::Path separators;
    };
    static Layout layoutFor (float width, float height);

    SamplerBgPanel2& getBackground() noexcept { return background; }
    SamplerButtonPanel& getButtons() noexcept { return buttons; }
    SamplerPitchPanel& getPitch() noexcept { return pitch; }
    SamplerFilterPanel& getFilter() noexcept { return filter; }
    SamplerEnvPanel& getAmplitude() noexcept { return amplitude; }

private:
    SamplerBgPanel2 background;
    SamplerButtonPanel buttons;
    SamplerPitchPanel pitch;
    SamplerFilterPanel filter;
    SamplerEnvPanel amplitude;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SamplerMainPrmPanel)
};
