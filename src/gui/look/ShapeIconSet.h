#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

// The forty small curve pictures of the selectable shapes (the shape selector
// and the play-effect buttons show them). Each is a path of straight segments,
// or of two quadratic curves, in a 100 x 100 box; users fit a copy into their
// own area, so only the proportions matter.
//
// Shared process-wide through juce::SharedResourcePointer<ShapeIconSet>: built
// by the first holder, deleted with the last, never changed in between.
class ShapeIconSet
{
public:
    static constexpr int numIcons = 40;

    ShapeIconSet();

    // The icon of a shape number; numbers outside 0..39 take the nearest end.
    const juce::Path& getIcon (int index) const noexcept;

    static int clampIndex (int index) noexcept { return juce::jlimit (0, numIcons - 1, index); }

    float x0 = 0.0f, y0 = 0.0f, W = 100.0f, H = 100.0f;

private:
    void build();

    std::array<juce::Path, numIcons> icons;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ShapeIconSet)
};
