#pragma once

// What every gallery picture shares: a component drawn at a scale over a
// plain background, and the PNG written beside the gallery program.

#include "gui/editor/EditorTestHelpers.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

namespace gallery
{
// Under the grid mode's panels, which leave parts of themselves unpainted.
inline const juce::Colour gridBackground { 0xff1a1b1c };

// The component and its children, drawn `scale` times their size (at least
// one pixel each way) over `background`.
inline juce::Image snapshot (juce::Component& component, float scale,
                             juce::Colour background = juce::Colours::transparentBlack)
{
    juce::Image image (juce::Image::ARGB, juce::jmax (1, juce::roundToInt ((float) component.getWidth() * scale)),
                       juce::jmax (1, juce::roundToInt ((float) component.getHeight() * scale)), true);
    juce::Graphics g (image);
    g.fillAll (background);
    g.addTransform (juce::AffineTransform::scale (scale));
    component.paintEntireComponent (g, false);
    return image;
}

// Writes the picture beside the program; a picture that cannot be written
// fails its run.
inline void writePicture (const juce::Image& image, const juce::String& name)
{
    const auto file = editortest::besideTheTests (name);
    EXPECT_TRUE (editortest::writePng (image, file)) << file.getFullPathName();
}
} // namespace gallery
