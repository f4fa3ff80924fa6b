#include "gui/widgets/KelConstrainers.h"

namespace
{
// Below lower it snaps to lower; above upper to upper. Written so that an
// area narrower than the handle (upper < lower) still gives one answer.
int keepWithin (int value, int lower, int upper)
{
    return value < lower ? lower : juce::jmin (value, upper);
}
} // namespace

void AreaConstrainer::checkBounds (juce::Rectangle<int>& bounds, const juce::Rectangle<int>&,
                                   const juce::Rectangle<int>&, bool, bool, bool, bool)
{
    if (bounds.getWidth() <= 0 || bounds.getHeight() <= 0)
        return;

    bounds.setPosition (positionWithinArea (bounds));
}

juce::Point<int> MyConstrainer::positionWithinArea (const juce::Rectangle<int>& bounds) const
{
    return { keepWithin (bounds.getX(), area.getX(), area.getRight()), area.getY() };
}

juce::Point<int> MyConstrainer2::positionWithinArea (const juce::Rectangle<int>& bounds) const
{
    // Handles are square, so the height serves for both directions.
    const int half = bounds.getHeight() / 2;

    return { keepWithin (bounds.getX(), area.getX() - half, area.getRight() - half),
             keepWithin (bounds.getY(), area.getY() - half, area.getBottom() - half) };
}
