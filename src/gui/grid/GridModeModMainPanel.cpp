#include "gui/grid/GridModeModMainPanel.h"

GridModeModMainPanel::GridModeModMainPanel()
{
    tabs.setOutline (0);
    tabs.setTabBarDepth (0);

    for (int t = 0; t < numTracks; ++t)
        tabs.addTab (juce::String (t + 1), juce::Colours::transparentBlack, new juce::Component(), true);

    addAndMakeVisible (tabs);
}

void GridModeModMainPanel::showTrack (int track)
{
    if (juce::isPositiveAndBelow (track, tabs.getNumTabs()))
        tabs.setCurrentTabIndex (track);
}

void GridModeModMainPanel::showSourcePage (int page)
{
    if (auto* shown = tabs.getCurrentContentComponent())
        shown->postCommandMessage (1000 + juce::jlimit (0, 4, page));
}

void GridModeModMainPanel::resized()
{
    if (tabs.getTabBarDepth() != 0)
        tabs.setTabBarDepth (0);

    tabs.setBounds (getLocalBounds());
}
