#pragma once

#include "gui/look/KelCLAF_ConnectButton.h"
#include "gui/master/MixerPanel2.h"
#include "gui/widgets/AniControls.h"
#include "gui/widgets/KelGuiBase.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <memory>

class MasterData;
class MyTabbedComp;

// The column of the four page buttons "MFX", "DELAY", "REVERB" and "SETTING"
// at the left of the master section. A button switched on opens its page
// (through the enclosing MasterPanel2) and switches the other three off.
class MasterPanelSelButton3 : public KelGuiBase
{
public:
    static constexpr int numPages = 4;

    MasterPanelSelButton3();
    ~MasterPanelSelButton3() override;

    void resized() override;

    // The click action of page button `page`, which has already toggled.
    void selectPage (int page);

    // Page button 0..3 (held to that range).
    AniButton& getButton (int page) noexcept;

private:
    juce::SharedResourcePointer<KelCLAF_PopButton> look;
    std::array<AniButton, numPages> buttons;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MasterPanelSelButton3)
};

// The master section of the step-mode panel: the page buttons at the left
// and the five-strip mixer filling the rest. The pages (master effects, send
// delay, send reverb, settings) open in a call-out box over the editor; a page
// posts its closed command (6000 + page) when it goes, and the page's button
// goes off 200 ms later.
//
// The section owns the open page and its box, so a page never outlives the
// section (nor the parameters its controls are attached to): the box is
// modal and closes on a click outside it, and the page goes with it.
class MasterPanel2 : public KelGuiBase,
                     private juce::MultiTimer
{
public:
    enum Page
    {
        masterFxPage = 0,
        delayPage = 1,
        reverbPage = 2,
        settingPage = 3
    };

    // Posted by the pages' destructors: page p closed is firstClosedCommand + p.
    static constexpr int firstClosedCommand = 6000;
    static constexpr int buttonOffDelayMs = 200;

    MasterPanel2 (juce::AudioProcessorValueTreeState& parameters, MasterData& model);
    ~MasterPanel2() override;

    // Binds the mixer strips to a (new) model root; a page opened later binds
    // to it too.
    void setTree (juce::ValueTree model);

    // Opens page 0..3 in a call-out box over the editor, closing a page that
    // is open. Needs an editor and a step-mode panel above this panel;
    // without them nothing opens.
    void openPage (int page);

    // Closes the open page, if any.
    void closePage();

    void handleCommandMessage (int commandId) override;
    void resized() override;

    MixerPanel2& getMixer() noexcept { return mixer; }
    MasterPanelSelButton3& getSelector() noexcept { return selector; }

    // Where the call-out box of a page points, in this panel's coordinates.
    juce::Rectangle<int> getPageAnchor (int page) const noexcept;

    // The open page and its box, or null.
    juce::Component* getOpenPage() const noexcept { return openContent.get(); }
    juce::CallOutBox* getOpenPageBox() const noexcept { return openBox.get(); }

    // The size a page gets in a panel of this size.
    static juce::Rectangle<int> pageSizeFor (int page, int panelWidth, int panelHeight) noexcept;

private:
    void timerCallback (int timerId) override;
    void pageBoxDismissed (juce::CallOutBox* box);

    juce::AudioProcessorValueTreeState& parameters;
    std::unique_ptr<MyTabbedComp> tabs;
    MasterPanelSelButton3 selector;
    MixerPanel2 mixer;
    juce::Component anchor;

    // Pages closed since the button timer last ran, one bit per page.
    int closedPages = 0;
    std::array<juce::Rectangle<int>, MasterPanelSelButton3::numPages> pageAnchors;
    juce::ValueTree modelTree;
    MasterData& model;

    // Holds the open page, scaled to the window, inside the box.
    juce::Component pageHolder;
    std::unique_ptr<juce::Component> openContent;
    std::unique_ptr<juce::CallOutBox> openBox;
    int openPageIndex = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MasterPanel2)
};
