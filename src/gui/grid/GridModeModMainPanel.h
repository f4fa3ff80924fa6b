#pragma once

#include "gui/grid/GridTrkModPanel.h"

class MasterData;

// The grid mode's modulation area: one modulation page per grid track
// (GridTrkModPanel) in a tab container without a tab bar.
class GridModeModMainPanel : public KelGuiBase
{
public:
    static constexpr int numTracks = 16;

    explicit GridModeModMainPanel (MasterData& model);

    // Binds every track page to the state.
    void setModelTree (juce::ValueTree root);

    // Shows the page of a track (0..15); other values change nothing.
    void showTrack (int track);

    // Posts 1000 + page to the page shown, when there is one.
    void showSourcePage (int page);

    juce::TabbedComponent& getTabs() noexcept { return tabs; }
    GridTrkModPanel* getTrackPage (int track) const;

    void resized() override;

private:
    juce::TabbedComponent tabs { juce::TabbedButtonBar::TabsAtTop };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GridModeModMainPanel)
};
