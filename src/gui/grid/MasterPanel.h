#pragma once

#include "gui/look/KelCLAF_ConnectButton.h"
#include "gui/look/KelCLAF_DirButton.h"
#include "gui/look/KelCLAF_FlatKnob.h"
#include "gui/look/KelCLAF_MixerSlider.h"
#include "gui/look/KelCLAF_VerticalLabel.h"
#include "gui/widgets/AniControls.h"
#include "gui/widgets/KelGuiBase.h"
#include "gui/widgets/KelTreeBinder.h"

#include <array>

// A four-page selector of a master section: four page buttons stacked, the
// page kept in a hidden slider an owner may bind. A click that leaves a
// button on selects its page; an outside change of the slider lights its
// button 100 ms later. Values outside 0..3 select nothing.
class MasterPageSelector : public KelGuiBase,
                           public juce::MultiTimer,
                           public juce::Slider::Listener,
                           public juce::Button::Listener,
                           public juce::Value::Listener
{
public:
    static constexpr int numPages = 4;
    static constexpr int followTimer = 0;
    static constexpr int followDelayMs = 100;

    ~MasterPageSelector() override;

    int getCurrentPage() const noexcept { return currentPage; }
    juce::Slider& getPageSlider() noexcept { return pageSlider; }
    AniButton& getButton (int i) { return buttons[(size_t) juce::jlimit (0, numPages - 1, i)]; }

    void resized() override;
    void buttonClicked (juce::Button*) override;
    void sliderValueChanged (juce::Slider*) override { startTimer (followTimer, followDelayMs); }
    void valueChanged (juce::Value&) override { startTimer (followTimer, followDelayMs); }
    void timerCallback (int timerId) override;

    // The four buttons of a w × h selector.
    static std::array<juce::Rectangle<int>, numPages> layoutFor (int width, int height);

protected:
    MasterPageSelector();

    // The page a click chose.
    virtual void pageChosen() = 0;

    juce::SharedResourcePointer<KelCLAF_ConnectButton> look;
    int currentPage = 0;
    juce::Slider pageSlider;
    std::array<AniButton, numPages> buttons;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MasterPageSelector)
};

// The grid master section's selector: a click shows its page.
class MasterPanelSelButton : public MasterPageSelector
{
public:
    MasterPanelSelButton() = default;

private:
    void pageChosen() override;
};

// A second selector of the same kind with two further buttons it never
// places; a click opens nothing.
class MasterPanelSelButton2 : public MasterPageSelector
{
public:
    MasterPanelSelButton2();

private:
    void pageChosen() override;

    juce::SharedResourcePointer<KelCLAF_PopButton> popLook;
    std::array<AniButton, 2> spareButtons;
};

//==============================================================================
// One grid track's strip of the grid mixer: its track button (the track's
// name; a click focuses the track), level fader and pan.
class GridMixerStrip : public KelGuiBase
{
public:
    explicit GridMixerStrip (int track);
    ~GridMixerStrip() override;

    // Binds the fader to the track's level "A_<letter>_p" and the pan to
    // "A_<letter>_o" of its "prmtree<n>", and shows the track's name.
    void setTree (juce::ValueTree root);
    void setTrackName (const juce::String& name);
    void setTrackButtonState (bool on) { trackButton.setToggleState (on, juce::dontSendNotification); }

    void resized() override;

    AniButton& getTrackButton() noexcept { return trackButton; }
    AniSlider& getVolume() noexcept { return volume; }
    AniSlider& getPan() noexcept { return pan; }

private:
    juce::SharedResourcePointer<KelCLAF_MixerTrkButton> buttonLook;
    juce::SharedResourcePointer<KelCLAF_MixerSlider> faderLook;
    juce::SharedResourcePointer<KelCLAF_PanSlider> panLook;
    juce::SharedResourcePointer<KelTreeBinder> binder;
    const int track;
    AniSlider pan, volume;
    AniButton trackButton;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GridMixerStrip)
};

// The grid mixer: sixteen strips at a sixteenth of the width each, with
// separator lines between them.
class MixerPanel : public KelGuiBase
{
public:
    static constexpr int numStrips = 16;

    MixerPanel();

    void setTree (juce::ValueTree root);
    void resized() override;

    GridMixerStrip& getStrip (int i) { return *strips[(size_t) juce::jlimit (0, numStrips - 1, i)]; }
    const juce::DrawablePath& getSeparators() const noexcept { return separators; }

private:
    juce::DrawablePath separators;
    std::array<std::unique_ptr<GridMixerStrip>, numStrips> strips;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MixerPanel)
};

// The grid tracks' send levels to one send effect: a "SEND LEVELS" title and
// one knob per grid track, named after it, bound to "X_<letter>_E_a" (delay)
// or "X_<letter>_E_b" (reverb).
class GridSendLevelsPanel : public KelGuiBase
{
public:
    static constexpr int numTracks = 16;

    explicit GridSendLevelsPanel (bool isDelay);
    ~GridSendLevelsPanel() override;

    void setTree (juce::ValueTree root);
    void setTrackName (int track, const juce::String& name);
    void resized() override;

    AniSlider& getKnob (int i) { return knobs[(size_t) juce::jlimit (0, numTracks - 1, i)]; }

private:
    juce::SharedResourcePointer<KelCLAF_VerticalLabel2> titleLook;
    juce::SharedResourcePointer<KelCLAF_FlatKnob2> knobLook;
    juce::SharedResourcePointer<KelTreeBinder> binder;
    const bool isDelay;
    juce::Label title;
    std::array<AniSlider, numTracks> knobs;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GridSendLevelsPanel)
};

//==============================================================================
// The master section beside the grid mode: its pages in tabs without a tab
// bar, chosen by the selector column at its left: 0 the sixteen-strip mixer,
// 1 the delay send levels, 2 the reverb send levels, 3 the master effects.
class MasterPanel : public KelGuiBase
{
public:
    MasterPanel();
    ~MasterPanel() override;

    void setTree (juce::ValueTree root);

    // Shows the tab of the selector's page (held to 0..3).
    void showSelectedPage();

    // The strip of the focused track shows its track button on, the others
    // off (without notification).
    void selectTrackStrip (int track);

    // A track's new name on its strip and in both send-level panels.
    void showTrackName (int track, const juce::String& name);

    void resized() override;

    struct Layout
    {
        juce::Rectangle<int> selector, tabs;
    };
    static Layout layoutFor (int width, int height);

    MasterPanelSelButton& getSelector() noexcept { return selector; }
    MixerPanel& getMixer() noexcept { return mixer; }
    GridSendLevelsPanel& getDelaySends() noexcept { return delaySends; }
    GridSendLevelsPanel& getReverbSends() noexcept { return reverbSends; }
    juce::TabbedComponent& getTabs() noexcept { return tabs; }

private:
    juce::TabbedComponent tabs { juce::TabbedButtonBar::TabsAtTop };
    MasterPanelSelButton selector;
    MixerPanel mixer;
    GridSendLevelsPanel delaySends { true }, reverbSends { false };
    juce::Component masterEffects;
    juce::ValueTree tree;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MasterPanel)
};
