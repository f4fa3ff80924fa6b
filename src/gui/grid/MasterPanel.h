#pragma once

#include "gui/look/KelCLAF_ConnectButton.h"
#include "gui/look/KelCLAF_DirButton.h"
#include "gui/master/MasterFxPanel.h"
#include "gui/master/MixerPanel2.h"
#include "gui/master/SendFxCtrlPanel.h"
#include "gui/widgets/AniControls.h"
#include "gui/widgets/KelGuiBase.h"

#include <array>
#include <memory>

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
// The grid mixer: the sixteen grid tracks' strips (the mixer strip in its grid
// form) at a sixteenth of the width each, with separator lines between them.
// A click that switches a strip's track button on focuses that track.
class MixerPanel : public KelGuiBase
{
public:
    static constexpr int numStrips = MixerUnitPanel::numGridTracks;

    MixerPanel();

    void setTree (juce::ValueTree root);
    void resized() override;

    MixerUnitPanel& getStrip (int i) { return *strips[(size_t) juce::jlimit (0, numStrips - 1, i)]; }
    const juce::DrawablePath& getSeparators() const noexcept { return separators; }

private:
    juce::DrawablePath separators;
    std::array<std::unique_ptr<MixerUnitPanel>, numStrips> strips;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MixerPanel)
};

//==============================================================================
// The master section beside the grid mode: its pages in tabs without a tab
// bar, chosen by the selector column at its left: 0 the sixteen-strip mixer,
// 1 the delay send levels, 2 the reverb send levels, 3 the master effects of
// the grid's master chain.
class MasterPanel : public KelGuiBase
{
public:
    explicit MasterPanel (MasterData& model);
    ~MasterPanel() override;

    void setTree (juce::ValueTree root);

    // Shows the tab of the selector's page (held to 0..3).
    void showSelectedPage();

    // The strip of the focused track shows its track button on, the others
    // off (without notification).
    void selectTrackStrip (int track);

    // A track's new name on its strip; both send-level panels re-read every
    // track's name from the state, where the caller has stored it.
    void showTrackName (int track, const juce::String& name);

    void resized() override;

    struct Layout
    {
        juce::Rectangle<int> selector, tabs;
    };
    static Layout layoutFor (int width, int height);

    MasterPanelSelButton& getSelector() noexcept { return selector; }
    MixerPanel& getMixer() noexcept { return mixer; }
    SendFxCtrlPanel& getDelaySends() noexcept { return delaySends; }
    SendFxCtrlPanel& getReverbSends() noexcept { return reverbSends; }
    MasterFxPanel& getMasterEffects() noexcept { return masterEffects; }
    juce::TabbedComponent& getTabs() noexcept { return tabs; }

private:
    juce::TabbedComponent tabs { juce::TabbedButtonBar::TabsAtTop };
    MasterPanelSelButton selector;
    MixerPanel mixer;
    SendFxCtrlPanel delaySends { true, SendFxCtrlPanel::Tracks::grid };
    SendFxCtrlPanel reverbSends { false, SendFxCtrlPanel::Tracks::grid };
    MasterFxPanel masterEffects;
    juce::ValueTree tree;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MasterPanel)
};
