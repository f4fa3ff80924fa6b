/*
 * Runs two bounds constrainers through simulated drags and checks where the dragged rectangle ends
 * up. drag builds a fresh constrainer, gives it an area and lets checkBounds edit the local copy
 * of the proposal in place, so each table row stands alone.
 */
#include "gui/widgets/KelConstrainers.h"

#include <gtest/gtest.h>

namespace
{
struct DragCase
{
    juce::Rectangle<int> area, proposed;
    juce::Point<int> expected;
};

template <typename Constrainer>
juce::Rectangle<int> drag (juce::Rectangle<int> area, juce::Rectangle<int> proposed)
{
    Constrainer constrainer;
    constrainer.area = area;
    constrainer.checkBounds (proposed, {}, {}, false, false, false, false);
    return proposed;
}
} // namespace

TEST (MyConstrainer, KeepsAMarkerOnItsRow)
{
    // The top-left corner is limited and the marker's width is not subtracted: x runs from 10 to
    // 10 + 100 = 110. The area has no height, which leaves 5 as the one y to land on.
    const DragCase cases[] = {
        { { 10, 5, 100, 0 }, { 3, 40, 6, 20 }, { 10, 5 } },
        { { 10, 5, 100, 0 }, { 250, 40, 6, 20 }, { 110, 5 } },
        { { 10, 5, 100, 0 }, { 60, -9, 6, 20 }, { 60, 5 } },
        { {}, { 50, 50, 6, 20 }, { 0, 0 } },                // before the owner sets the area
        { { 10, 5, 100, 0 }, { 300, 40, 0, 20 }, { 300, 40 } },   // zero-sized: never moved
    };

    for (const auto& c : cases)
    {
        const auto result = drag<MyConstrainer> (c.area, c.proposed);
        EXPECT_EQ (result.getPosition(), c.expected) << c.proposed.toString();
        EXPECT_EQ (result.getWidth(), c.proposed.getWidth());
        EXPECT_EQ (result.getHeight(), c.proposed.getHeight());
    }
}

TEST (MyConstrainer2, KeepsAHandlesCentreInsideItsArea)
{
    // Here the centre is limited, so half a handle may overhang: the right edge 220 less 5 gives x
    // = 215. Without an area the centre goes to 0 and x to -5.
    const DragCase cases[] = {
        { { 20, 20, 200, 100 }, { -50, -50, 10, 10 }, { 15, 15 } },
        { { 20, 20, 200, 100 }, { 500, 500, 10, 10 }, { 215, 115 } },
        { { 20, 20, 200, 100 }, { 100, 60, 10, 10 }, { 100, 60 } },
        { {}, { 40, 40, 10, 10 }, { -5, -5 } },
        { { 20, 20, 200, 100 }, { 500, 500, 10, 0 }, { 500, 500 } },
    };

    for (const auto& c : cases)
    {
        const auto result = drag<MyConstrainer2> (c.area, c.proposed);
        EXPECT_EQ (result.getPosition(), c.expected) << c.proposed.toString();
        EXPECT_EQ (result.getWidth(), c.proposed.getWidth());
    }
}
