#pragma once

#include "gui/grid/SamplerFxPrmPanel.h"
#include "gui/grid/SamplerMainPrmPanel.h"
#include "gui/look/KelCLAF_DirButton.h"

class MasterData;

// The page selector of a grid track's sampler panel: "Main" and "FX" stacked,
// the page kept in a hidden slider. A click selects the page and asks the
// other tracks to show it too; an outside change of the slider only lights
// its button.
class SamplerPanelSelButton : public juce::Component,
                              public juce::MultiTimer,
                              public juce::Slider::Listener,
                              public juce::Button::Listener
{
public:
    static constexpr int numPages = 2;
    static constexpr int followTimer = 0;
    static constexpr int followDelayMs = 100;

    SamplerPanelSelButton();
    ~SamplerPanelSelButton() override;

    // Lights button clamp ((int) x, 0, 1) and keeps it as the page, without
    // asking the other tracks.
    void setIndex (float x);
    int getIndex() const noexcept { return index; }

    void resized() override;
    void buttonClicked (juce::Button*) override;
    void sliderValueChanged (juce::Slider*) override;
    void timerCallback (int timerId) override;

    AniButton& getButton (int i) { return buttons[(size_t) juce::jlimit (0, numPages - 1, i)]; }
    juce::Slider& getSlider() noexcept { return slider; }

private:
    juce::SharedResourcePointer<KelCLAF_DirButton> look;
    juce::SharedResourcePointer<KelGuiPalette> palette;
    int index = 0;
    juce::Slider slider;
    std::array<AniButton, numPages> buttons;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SamplerPanelSelButton)
};

// The sampler panel of one grid track, in the grid main panel's track tabs:
// the track's name, the page selector, the "MOD" toggle that opens the
// modulation area, and the main and effects pages.
//
// Commands: 1000 shows the name kept in the component property "trkname"
// ("TRK n" when there is none); 1001 switches the "MOD" toggle on; 2000
// re-reads the pattern's lane switches; 3000 / 3001 show page 0 / 1 (sent by
// another track, so not passed on again).
class SamplerPanel : public KelGuiBase
{
public:
    SamplerPanel (int track, MasterData& model);
    ~SamplerPanel() override;

    int getTrack() const noexcept { return track; }

    // Binds every section to a state's root and shows the track's name.
    void setModelTree (juce::ValueTree root);

    void handleCommandMessage (int commandId) override;

    // Shows the selector's page; `broadcast` asks the other tracks to follow.
    void selectPage (bool broadcast);
    void toggleModulationArea();
    void refreshGridLanes();

    void resized() override;

    struct Layout
    {
        juce::Rectangle<float> strip, pages, name, selector, toggle;
    };
    static Layout layoutFor (float width, float height);

    juce::Label& getNameLabel() noexcept { return nameLabel; }
    SamplerPanelSelButton& getSelector() noexcept { return selector; }
    AniButton& getModToggle() noexcept { return modToggle; }
    juce::TabbedComponent& getPages() noexcept { return pages; }
    SamplerMainPrmPanel& getMainPage() noexcept { return *mainPage; }
    SamplerFxPrmPanel& getFxPage() noexcept { return *fxPage; }

private:
    juce::SharedResourcePointer<KelCLAF_Base> baseLook;
    juce::SharedResourcePointer<KelCLAF_FlatButton2> buttonLook;
    const int track;
    MasterData& model;
    juce::Label nameLabel;
    SamplerBgPanel background;
    SamplerPanelSelButton selector;
    AniButton modToggle;
    juce::TabbedComponent pages { juce::TabbedButtonBar::TabsAtTop };
    SamplerMainPrmPanel* mainPage = nullptr;
    SamplerFxPrmPanel* fxPage = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SamplerPanel)
};
