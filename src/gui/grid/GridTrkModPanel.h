#pragma once

#include "gui/grid/DdItem.h"
#include "gui/look/KelCLAF_Base.h"
#include "gui/look/KelCLAF_FlatButton.h"
#include "gui/widgets/AniControls.h"
#include "gui/widgets/KelGuiBase.h"

#include <array>

class MasterData;

// The header of a grid track's modulation page: five tabs (0 track sources,
// 1 LFOs, 2 2D LFOs, 3 S&Hs, 4 envelopes) drawn as outlines that join the
// selected tab to the body below. A click on a tab selects its page.
class ModBgPanel : public KelGuiBase,
                   public juce::MultiTimer
{
public:
    static constexpr int numPages = 5;
    static constexpr int applyTimer = 0;

    ModBgPanel();
    ~ModBgPanel() override;

    // Selects a page (held to 0..4) and lights its tab button.
    void setCurrentPage (int page);
    int getCurrentPage() const noexcept { return currentPage; }

    // The tab under a point, -1 for none (left and top edges inclusive).
    int tabAt (juce::Point<float>) const;

    void resized() override;
    void mouseDown (const juce::MouseEvent&) override;
    void timerCallback (int timerId) override;

    // The header of a w × h panel.
    struct Layout
    {
        float header = 0.0f;
        juce::Point<float> origin;            // top-left corner of the body
        float bodyWidth = 0.0f, bodyHeight = 0.0f;
        std::array<juce::Rectangle<float>, numPages> tabs;
        std::array<juce::Rectangle<float>, numPages> buttons;
    };
    static Layout layoutFor (float width, float height);

    const Layout& getLayout() const noexcept { return layout; }
    AniButton& getTabButton (int i) { return tabButtons[(size_t) juce::jlimit (0, numPages - 1, i)]; }
    const juce::DrawablePath& getShape (int i) const { return shapes[(size_t) juce::jlimit (0, numPages - 1, i)]; }

private:
    void redrawHeader();
    void choosePage (int page);

    juce::SharedResourcePointer<KelCLAF_FlatButton2> buttonLook;
    juce::SharedResourcePointer<KelCLAF_Base> labelLook;
    int currentPage = 0;
    Layout layout;
    std::array<AniButton, numPages> tabButtons;
    std::array<juce::Label, numPages> titles;
    std::array<DdItem, 16> handles;
    std::array<juce::DrawablePath, numPages> shapes;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModBgPanel)
};

// The track sources' page: a label and a drag handle for velocity, random 1,
// random 2 and alternate.
class TrkModSrcPanel : public KelGuiBase
{
public:
    TrkModSrcPanel();
    ~TrkModSrcPanel() override;

    void resized() override;

    struct Layout
    {
        std::array<juce::Rectangle<float>, 4> labels, handles;
    };
    static Layout layoutFor (float width, float height);

    DdItem& getHandle (int i) { return handles[(size_t) juce::jlimit (0, 3, i)]; }

private:
    juce::SharedResourcePointer<KelCLAF_Base> look;
    std::array<DdItem, 4> handles;
    std::array<juce::Label, 4> labels;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TrkModSrcPanel)
};

// An empty slot panel.
class GridModUnitPanel : public KelGuiBase
{
public:
    GridModUnitPanel() = default;
    void resized() override {}
};

// The modulation page of one grid track: the tab header above the five
// source pages. The chosen page is stored per track as "modtab".
class GridTrkModPanel : public KelGuiBase
{
public:
    GridTrkModPanel (int track, MasterData& model);
    ~GridTrkModPanel() override;

    // Binds the source pages to the state and shows the stored page.
    void setModelTree (juce::ValueTree root);

    // Command 1000 + page shows that page (held to 0..4) and stores it.
    void handleCommandMessage (int commandId) override;
    // Shows the header's current page and stores it.
    void applyCurrentPage();

    void resized() override;

    int getTrack() const noexcept { return track; }
    ModBgPanel& getHeader() noexcept { return header; }
    juce::TabbedComponent& getPages() noexcept { return pages; }

private:
    void storePage (int page);

    const int track;
    juce::TabbedComponent pages { juce::TabbedButtonBar::TabsAtTop };
    ModBgPanel header;
    juce::ValueTree root;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GridTrkModPanel)
};
