/*
 * Checks two kinds of drawing helper on their own, without a look: the outline of a button plate
 * whose connected edges lose their rounding, and colour shifts that leave alpha alone.
 */
#include "gui/look/KelLookDrawing.h"
#include "gui/look/LookTestHelpers.h"

TEST (ConnectedPlate, SquaresTheCornersWhereNeighboursTouch)
{
    using B = juce::Button;
    struct Case { int flags; bool tl, tr, bl, br; };   // true: square
    const Case cases[] = {
        { 0, false, false, false, false },
        { B::ConnectedOnRight, false, true, false, true },    // first segment of a row
        { B::ConnectedOnLeft | B::ConnectedOnRight, true, true, true, true },
        { B::ConnectedOnLeft, true, false, true, false },
        { B::ConnectedOnTop, true, true, false, false },
        { B::ConnectedOnBottom, false, false, true, true },
    };

    const juce::Rectangle<float> r (0.5f, 0.5f, 59.0f, 20.0f);

    for (const auto& c : cases)
    {
        juce::TextButton button;
        button.setConnectedEdges (c.flags);
        const auto plate = keldraw::connectedPlate (r, 4.0f, button);

        // The plate spans 0.5 to 59.5 by 0.5 to 20.5, so each probe is 0.3 in from both edges of
        // its corner. With radius 4 the arc's centre is 3.7 away on both axes, a distance of 5.2,
        // which is outside the rounding.
        EXPECT_EQ (looktest::cornerIsSquare (plate, 0.8f, 0.8f), c.tl) << c.flags;
        EXPECT_EQ (looktest::cornerIsSquare (plate, 59.2f, 0.8f), c.tr) << c.flags;
        EXPECT_EQ (looktest::cornerIsSquare (plate, 0.8f, 20.2f), c.bl) << c.flags;
        EXPECT_EQ (looktest::cornerIsSquare (plate, 59.2f, 20.2f), c.br) << c.flags;
        EXPECT_EQ (plate.getBounds(), r);
    }
}

TEST (ColourShifts, CutEachChannelToAnInteger)
{
    const juce::Colour c (0x80203040);
    // 255 - (255 - v) * 0.8333333 and v * 0.7407407, truncated.
    EXPECT_EQ (keldraw::towardsWhite (c, 0.8333333f), juce::Colour (0x8045525f));
    // 0x30 is 48, and 48 * 0.7407407 = 35.56 gives 35 = 0x23; rounding would give 0x24.
    EXPECT_EQ (keldraw::scaledChannels (c, 0.7407407f), juce::Colour (0x8017232f));
    EXPECT_EQ (keldraw::towardsWhite (juce::Colour (0xffffffff), 0.9090909f), juce::Colour (0xffffffff));
}
