/*
 * Checks that the background component paints its whole area in one opaque colour and takes no
 * mouse clicks itself.
 */
#include "gui/GuiTestHelpers.h"
#include "gui/look/KelBgComp.h"

#include <gtest/gtest.h>

TEST (KelBgComp, FillsItselfOpaquelyWithoutAnImageBuffer)
{
    KelBgComp background (juce::Colour (0xff121212));
    background.setSize (64, 48);

    EXPECT_TRUE (background.isOpaque());
    EXPECT_EQ (background.getCachedComponentImage(), nullptr);

    const auto image = guitest::renderComponent (background);

    // Two opposite corners and an inner point; 63, 47 is the last pixel of a 64 x 48 image.
    for (auto [x, y] : { std::pair { 0, 0 }, { 63, 47 }, { 31, 20 } })
        EXPECT_EQ (image.getPixelAt (x, y).getARGB(), 0xff121212u) << x << ", " << y;
}

TEST (KelBgComp, LetsClicksThroughToItsChildrenOnly)
{
    KelBgComp background (juce::Colour (0xff303030));
    juce::TextButton child;
    background.setSize (100, 100);
    background.setVisible (true);
    child.setBounds (10, 10, 20, 20);
    background.addAndMakeVisible (child);

    EXPECT_EQ (background.getComponentAt (15, 15), &child);
    // The background's own area answers with null, so a click there goes to whatever lies behind
    // it.
    EXPECT_EQ (background.getComponentAt (60, 60), nullptr);
}
