#pragma once

#include "gui/widgets/KelGuiBase.h"

// The grid mode's modulation area: one page per grid track in a tab
// container without a tab bar. The track pages themselves (their five
// source pages) come with the modulation panels; until then each tab holds
// an empty page.
class GridModeModMainPanel : public KelGuiBase
{
public:
    static constexpr int numTracks = 16;

    GridModeModMainPanel();

    // Shows the page of a track (0..15); other values change nothing.
    void showTrack (int track);

    // Posts 1000 + page to the page shown, when there is one.
    void showSourcePage (int page);

    juce::TabbedComponent& getTabs() noexcept { return tabs; }

    void resized() override;

private:
    juce::TabbedComponent tabs { juce::TabbedButtonBar::TabsAtTop };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GridModeModMainPanel)
};
