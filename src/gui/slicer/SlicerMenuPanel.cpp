/*
 * Places a thin line and the unit selector in proportion to the panel's size, skipping the line
 * when no width is left.
 */
#include "gui/slicer/SlicerMenuPanel.h"

SlicerMenuPanel::SlicerMenuPanel()
{
    line.setFill (juce::Colour (0xff404040));
    line.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (line);
    addAndMakeVisible (unitSelector);
}

void SlicerMenuPanel::resized()
{
    const float w = (float) juce::jmax (getWidth() - 1, 0), h = (float) juce::jmax (getHeight() - 1, 0);

    juce::Path p;
    if (w > 0.0f)
        p.addRectangle (0.0f, 0.5f, w, 1.0f);
    line.setPath (p);

    const float m = juce::jmax (0.1f * h, 1.0f);
    // A panel of 501 by 31 has a margin of 3 and a selector 98.8 by 24, before rounding.
    unitSelector.setBounds (juce::Rectangle<float> (0.5f + m, 0.5f + m, 0.2f * juce::jmax (w - 2.0f * m, 0.0f),
                                                    juce::jmax (h - 2.0f * m, 0.0f)).toNearestInt());
}
