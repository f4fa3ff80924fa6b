#pragma once

#include "gui/grid/GridBgPanel.h"
#include "gui/grid/GridModeModMainPanel.h"
#include "gui/grid/GridPanel.h"
#include "gui/grid/GridStepEditPanel.h"
#include "gui/grid/GridTrkSettingPanel.h"
#include "gui/grid/MasterPanel.h"
#include "gui/grid/SamplerPanel.h"

class MasterData;

// The top-level panel of the grid mode: the grid's pattern strip, the
// column of track units beside the 16 × 32 block grid (with its background
// and step lights), the track tabs with one sampler panel per grid track,
// and a bottom strip that shows either the grid's master section or the
// modulation area. It owns the step editor while one is open, and the grid
// panels reach each other through it: they find it above them and call it,
// and it posts numbered commands to the track panels.
//
// Built like the step-mode main panel: constructed with the data model and
// the unit thumbnails, bound to a state with setModelTree.
class GridMainPanel : public KelGuiBase
{
public:
    static constexpr int numTracks = 16;

    // Commands posted to the track panels (the sampler panels).
    enum Command
    {
        trackNameChanged = 1000,
        modulationAreaOpened = 1001,
        laneSwitchesChanged = 2000,
        showPageBase = 3000,        // + page 0 or 1
        sourcePageBase = 1000       // + page 0..4, to the modulation area's shown tab
    };

    GridMainPanel (MasterData& model, GridUnitThumbnails thumbnails);
    ~GridMainPanel() override;

    // Binds every child to a new or restored state (the root whose child is
    // "gridtree") and shows the current pattern.
    void setModelTree (juce::ValueTree root);

    // bank × 8 + the bank's pattern, clamped to 0..31.
    int currentPatternIndex() const;

    void createStepEditor (int track, juce::Rectangle<int> anchor);
    void closeStepEditor();
    void refreshForPattern();
    void showTrackTab (int track);
    void setFocusTrack (int track);
    void showModulationArea (bool show, int trackTab, int sourcePage);
    void applyTrackName (const juce::String& name, int track);
    void notifyOtherTracks (int sourceTrack, int value);
    void refreshTrackPanel (int track);

    // Tab content of the track tabs, nullptr for a track without one.
    juce::Component* getTrackPanel (int track) const;

    GridPanel& getBlockGrid() noexcept { return blockGrid; }
    GridBgPanel& getGridBackground() noexcept { return gridBackground; }
    GridLedPanel& getLedLayer() noexcept { return ledLayer; }
    GridTrkSettingPanel& getTrackColumn() noexcept { return trackColumn; }
    juce::TabbedComponent& getTrackTabs() noexcept { return trackTabs; }
    MasterPanel& getMasterSection() noexcept { return masterSection; }
    GridModeModMainPanel& getModulationArea() noexcept { return modulationArea; }
    // Where the grid's pattern panel goes.
    juce::Component& getPatternArea() noexcept { return patternArea; }
    GridStepEditPanel* getStepEditor() const noexcept { return stepEditor.get(); }
    const GridCellRows& getCellRows() const noexcept { return cellRows; }

    void resized() override;

    // The layout of a W × H panel, in floats (children get it rounded).
    struct Layout
    {
        juce::Rectangle<float> trackTabs, patternPanel, grid, trackColumn, masterSection, modulationArea;
    };
    static Layout layoutFor (float width, float height);

    // Where createStepEditor puts the editor in a panel of this width.
    static juce::Rectangle<int> stepEditorBounds (int width, juce::Rectangle<int> anchor);

private:
    MasterData& model;
    GridCellRows cellRows;
    GridBgPanel gridBackground;
    GridPanel blockGrid;
    GridLedPanel ledLayer;
    juce::TabbedComponent trackTabs { juce::TabbedButtonBar::TabsAtTop };
    MasterPanel masterSection { model };
    GridModeModMainPanel modulationArea { model };
    juce::Component patternArea;
    GridTrkSettingPanel trackColumn;
    std::unique_ptr<GridStepEditPanel> stepEditor;
    std::unique_ptr<juce::DropShadower> shadower;
    juce::ValueTree modelTree;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GridMainPanel)
};
