/*
 * Keeps one modulation page per track in a tab container with a hidden bar. The tab index is the
 * track number, so pages are bound, fetched and shown by index, while source pages are chosen by a
 * posted command.
 */
#include "gui/grid/GridModeModMainPanel.h"

GridModeModMainPanel::GridModeModMainPanel (MasterData& model)
{
    tabs.setOutline (0);
    tabs.setTabBarDepth (0);

    for (int t = 0; t < numTracks; ++t)
        tabs.addTab (juce::String (t + 1), juce::Colours::transparentBlack, new GridTrkModPanel (t, model), true);

    addAndMakeVisible (tabs);
}

void GridModeModMainPanel::setModelTree (juce::ValueTree root)
{
    for (int t = 0; t < tabs.getNumTabs(); ++t)
        if (auto* page = getTrackPage (t))
            page->setModelTree (root);
}

GridTrkModPanel* GridModeModMainPanel::getTrackPage (int track) const
{
    return juce::isPositiveAndBelow (track, tabs.getNumTabs())
               ? dynamic_cast<GridTrkModPanel*> (tabs.getTabContentComponent (track))
               : nullptr;
}

void GridModeModMainPanel::showTrack (int track)
{
    if (juce::isPositiveAndBelow (track, tabs.getNumTabs()))
        tabs.setCurrentTabIndex (track);
}

// Clamps instead of refusing, so page 7 is posted as 1004. The message goes to the current tab, so
// call showTrack first.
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
