/*
 * Checks the panel that holds the eight slicer displays and passes calls on to them. The displays
 * sit in a tab component whose bar has no depth, so the shown unit is chosen through showUnitTab.
 * The file names and slice points are read when setTree binds the model. After a later change to
 * the model, updateFileNames and reloadSlicePoints have to be called, or the displays go on
 * showing the old values.
 */
#include "gui/editor/EditorTestHelpers.h"
#include "gui/slicer/SlicerMainPanel.h"

#include <gtest/gtest.h>

TEST (SlicerMainPanel, EightDisplaysOneShownAtATime)
{
    slicerunits::Thumbnails thumbnails {};
    SlicerMainPanel panel (thumbnails);
    panel.setSize (1048, 111);

    ASSERT_EQ (panel.tabs.getNumTabs(), 8);
    EXPECT_EQ (panel.tabs.getTabNames()[0], "Slicer1");
    EXPECT_EQ (panel.tabs.getTabNames()[7], "Slicer8");
    EXPECT_EQ (panel.tabs.getTabBarDepth(), 0);
    EXPECT_EQ (panel.tabs.getBounds(), juce::Rectangle<int> (0, 0, 1048, 111));

    for (int unit = 0; unit < 8; ++unit)
    {
        EXPECT_EQ (panel.getDisplay (unit).getUnit(), unit);
        EXPECT_EQ (panel.tabs.getTabContentComponent (unit), &panel.getDisplay (unit));
    }

    for (int unit : { 3, 7, 0 })
    {
        panel.showUnitTab (unit);
        EXPECT_EQ (panel.getShownUnit(), unit);
        EXPECT_TRUE (panel.getDisplay (unit).isVisible());
        EXPECT_EQ (panel.getDisplay (unit).getBounds(), juce::Rectangle<int> (0, 0, 1048, 111));
    }

    // The numbers next to the valid range 0 to 7 and one far outside it. The loop above ended on
    // unit 0, and that tab is still shown after each of them.
    for (int outside : { -1, 8, 1000 })
    {
        panel.showUnitTab (outside);
        EXPECT_EQ (panel.getShownUnit(), 0) << outside;
    }
}

TEST (SlicerMainPanel, BindsEveryDisplayAndReloadsEveryUnitsPoints)
{
    editortest::CleanSettings clean;
    TembrixAudioProcessor processor;
    slicerunits::Thumbnails thumbnails {};
    SlicerMainPanel panel (thumbnails);
    panel.setSize (1048, 111);

    // A handle on the processor's own nodes, so writing through it changes the model the panel is
    // given. Tree names count from 1: unit6tree belongs to display 5.
    auto slicer = processor.modelTree.getChildWithName ("slicertree");
    slicer.getChildWithName ("unit1tree").setProperty ("E_0_fname", "/a/one.wav", nullptr);
    slicer.getChildWithName ("unit6tree").getChildWithName ("sliceptree").setProperty ("E_slp1", 0.5, nullptr);

    panel.setTree (processor.modelTree);
    EXPECT_EQ (panel.getDisplay (0).fileLabel.getText(), "one.wav");
    EXPECT_EQ (panel.getDisplay (5).getPointsPanel().getNumPoints(), 1);

    slicer.getChildWithName ("unit1tree").setProperty ("E_0_fname", "/a/two.wav", nullptr);
    slicer.getChildWithName ("unit8tree").getChildWithName ("sliceptree").setProperty ("E_slp1", 0.25, nullptr);
    EXPECT_EQ (panel.getDisplay (0).fileLabel.getText(), "one.wav") << "until told";
    EXPECT_EQ (panel.getDisplay (7).getPointsPanel().getNumPoints(), 0) << "until told";

    panel.updateFileNames();
    panel.reloadSlicePoints();
    EXPECT_EQ (panel.getDisplay (0).fileLabel.getText(), "two.wav");
    EXPECT_EQ (panel.getDisplay (7).getPointsPanel().getNumPoints(), 1);
}
