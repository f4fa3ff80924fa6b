/*
 * Owns one display per unit and shows them as pages of a tabbed component, passing model and file
 * changes on to all of them, hidden pages included. Choosing a page changes only what is visible,
 * so a display is already up to date when its tab comes up.
 */
#include "gui/slicer/SlicerMainPanel.h"

SlicerMainPanel::SlicerMainPanel (const slicerunits::Thumbnails& thumbnails)
    : background ((*palette)[2])
{
    for (int unit = 0; unit < slicerunits::numUnits; ++unit)
        displays[(size_t) unit] = std::make_unique<SlicerDispPanel> (thumbnails, unit);

    addAndMakeVisible (background);
    background.setInterceptsMouseClicks (false, false);
    background.toBack();

    tabs.setOutline (0);

    // The panel owns the displays; the tabs only show them.
    for (int unit = 0; unit < slicerunits::numUnits; ++unit)
        tabs.addTab ("Slicer" + juce::String (unit + 1), juce::Colour (0xff000000), displays[(size_t) unit].get(), false);

    addAndMakeVisible (tabs);
}

SlicerMainPanel::~SlicerMainPanel()
{
    // The pages are plain pointers to displays, and the array that owns those is declared after
    // the tabs, so it is destroyed first. Clearing here keeps the tabs from holding dead pages.
    tabs.clearTabs();
}

void SlicerMainPanel::setTree (juce::ValueTree model)
{
    for (auto& display : displays)
        display->setTree (model);

    for (auto& display : displays)
        display->repaint();
}

void SlicerMainPanel::updateFileNames()
{
    for (auto& display : displays)
        display->updateFileName();
}

void SlicerMainPanel::reloadSlicePoints()
{
    for (auto& display : displays)
        display->getPointsPanel().loadPointsFromTree();
}

void SlicerMainPanel::showUnitTab (int unit)
{
    if (juce::isPositiveAndBelow (unit, tabs.getNumTabs()))
        tabs.setCurrentTabIndex (unit);
}

void SlicerMainPanel::resized()
{
    background.setBounds (getLocalBounds());

    // No tab buttons: the unit selector in the header chooses the page.
    tabs.setTabBarDepth (0);
    tabs.setBounds (getLocalBounds());
}
