/*
 * Paints whole button components and checks the shapes that their looks produce for each state. A
 * look is declared before the buttons that use it, so it outlives them. The state is applied
 * before recording, and the fills are then read in paint order: background shape before icon for
 * the preview button, left half before right for the mono/poly one.
 */
#include "gui/look/KelCLAF_PreviewLooks.h"
#include "gui/look/LookTestHelpers.h"

using namespace looktest;

TEST (KelCLAF_PrevButton, LitIsLightGreyOtherwiseAFrameDarkenedAwayFromTheMouse)
{
    KelCLAF_PrevButton look;

    // 0x20, 0x30, 0x40 at 62.5 %.
    const juce::Colour dimmed (0xff141e28);

    // A framed shape is an outline in the same colour as the icon; otherwise the plate is filled
    // and the icon is dark on it. Being on and being pressed look the same. The dimmed colour is
    // 32, 48, 64 times 0.625, which gives 20, 30, 40.
    struct Case { State state; bool framed; juce::Colour shape, icon; };
    const Case cases[] = {
        { State::normal, true, dimmed, dimmed },
        { State::hovered, true, buttonColour, buttonColour },
        { State::on, false, juce::Colour (0xffc0c0c0), juce::Colour (0xff202020) },
        { State::down, false, juce::Colour (0xffc0c0c0), juce::Colour (0xff202020) },
    };

    // 24 x 20: A = (1, 1, 22, 18.5).
    const juce::Rectangle<float> A (1.0f, 1.0f, 22.0f, 18.5f);

    for (const auto& c : cases)
    {
        auto button = makeButton (look, "prev2", 24, 20);
        applyState (*button, c.state);
        const auto fills = guitest::recordComponent (*button).fills();

        ASSERT_EQ (fills.size(), 2u) << nameOf (c.state);
        EXPECT_EQ (fills[0].colour, c.shape) << nameOf (c.state);
        // A one-pixel line centred on the edge of A reaches half a pixel beyond it, so the frame
        // measures (0.5, 0.5, 23, 19.5). A filled plate ends exactly at A.
        EXPECT_TRUE (nearRect (fills[0].deviceBounds(), c.framed ? A.expanded (0.5f) : A)) << nameOf (c.state);
        EXPECT_EQ (fills[1].colour, c.icon) << nameOf (c.state);
        EXPECT_TRUE (isPath (fills[1], fitted (KelIcon::loop, A))) << "any text but \"prev\" shows the loop";
    }

    // Only the bottom-right corner is rounded.
    auto lit = makeButton (look, "prev", 24, 20);
    // The button is switched on so that the first fill is the solid plate and not a frame. The
    // points below lie 0.1 inside corners of A, whose right and bottom edges are at 23 and 19.5.
    lit->setToggleState (true, juce::dontSendNotification);
    const auto shape = guitest::recordComponent (*lit).fills()[0].devicePath();
    EXPECT_TRUE (shape.contains (1.1f, 1.1f));
    EXPECT_TRUE (shape.contains (1.1f, 19.4f));
    EXPECT_FALSE (shape.contains (22.9f, 19.4f));
}

TEST (KelCLAF_PrevButton, PrevShowsAPlayTriangleSizedByTheHeight)
{
    KelCLAF_PrevButton look;

    // Width plays no part in the size: a height of 20 gives 18.5 - 4 = 14.5 and a height of 6
    // gives 4.5 - 4 = 0.5, the smallest triangle tested.
    struct Case { int w, h; float side; };   // K = max(H - 4, 0) with H = h - 1.5
    const Case cases[] = { { 24, 20, 14.5f }, { 40, 30, 24.5f }, { 24, 6, 0.5f } };

    for (const auto& c : cases)
    {
        auto button = makeButton (look, "prev", c.w, c.h);
        const auto fills = guitest::recordComponent (*button).fills();
        ASSERT_EQ (fills.size(), 2u);

        // Rounded corners pull the triangle in, never out.
        const auto b = fills[1].deviceBounds();
        // This is the centre of the button's inner area, (12, 10.25) for 24 x 20. It is not the
        // centre of the component, because the margins above and below differ.
        const juce::Point<float> centre (1.0f + ((float) c.w - 2.0f) / 2.0f, 1.0f + ((float) c.h - 1.5f) / 2.0f);
        const auto square = juce::Rectangle<float> (c.side, c.side).withCentre (centre);

        EXPECT_TRUE (square.expanded (0.01f).contains (b)) << c.h << ": " << b.toString();
        // Containment above sets the upper limit, so this tolerance matters only downwards:
        // rounding may take up to about 30 % of the height, 4.35 of 14.5.
        EXPECT_NEAR (b.getHeight(), c.side, c.side * 0.3f + 0.01f) << c.h;
        EXPECT_NEAR (b.getCentreY(), centre.y, 0.05f) << c.h;
        EXPECT_GT (fills[1].devicePath().getBounds().getWidth(), 0.0f);
    }
}

TEST (KelCLAF_MonoPolyButton, TheToggleLightsOneHalfAndEachTextTakesTheOtherHalfsColourDarkened)
{
    KelEditorLook editorLook;
    KelCLAF_MonoPolyButton look;
    auto button = makeButton (look, "", 80, 20);

    // 80 x 20: halves (0.5, 1.5, 39.5, 18) and (40, 1.5, 39.5, 18).
    const juce::Rectangle<float> left (0.5f, 1.5f, 39.5f, 18.0f), right (40.0f, 1.5f, 39.5f, 18.0f);

    // Darkening by 1 / 1.3, truncated: 0x20, 0x30, 0x40 become 24, 36, 49 and
    // 0x50, 0xa0, 0xf0 become 61, 123, 184.
    const juce::Colour darkButton (0xff182431), darkOn (0xff3d7bb8);

    // The text on a half uses the fill colour of the opposite half, darkened. When the toggle is
    // on, the left half is filled with onColour and "Mono" is written in darkButton.
    struct Case { State state; juce::Colour leftFill, rightFill, leftText, rightText; };
    const Case cases[] = {
        { State::on, onColour, buttonColour, darkButton, darkOn },
        { State::normal, buttonColour, onColour, darkOn, darkButton },
        { State::down, buttonColour, onColour, darkOn, darkButton },   // pressing changes nothing until the toggle does
        { State::disabled, buttonColour, onColour, darkOn, darkButton },
    };

    for (const auto& c : cases)
    {
        // One button goes through all the states in turn, so each call has to replace the state
        // left by the previous row.
        applyState (*button, c.state);
        const auto drawn = guitest::recordComponent (*button);
        const auto fills = drawn.fills();
        const auto glyphs = drawn.glyphs();

        ASSERT_EQ (fills.size(), 2u) << nameOf (c.state);
        EXPECT_EQ (fills[0].colour, c.leftFill) << nameOf (c.state);
        EXPECT_EQ (fills[1].colour, c.rightFill) << nameOf (c.state);
        EXPECT_TRUE (nearRect (fills[0].deviceBounds(), left));
        EXPECT_TRUE (nearRect (fills[1].deviceBounds(), right));

        // Glyphs 0 to 3 spell "Mono" and 4 to 7 spell "Poly". The last letter of the first word
        // and the first of the second are therefore the ones to compare with the seam at x = 40.
        ASSERT_EQ (glyphs.size(), 8u) << "Mono and Poly";
        EXPECT_EQ (glyphs[0].colour, c.leftText) << nameOf (c.state);
        EXPECT_EQ (glyphs[4].colour, c.rightText) << nameOf (c.state);
        EXPECT_LT (glyphs[3].deviceBounds().getX(), 40.0f);
        EXPECT_GT (glyphs[4].deviceBounds().getX(), 40.0f);
        EXPECT_FLOAT_EQ (glyphs[0].font.getHeight(), 18.0f * 0.88f);
    }

    // Rounded on the outer sides only, so the halves meet square.
    applyState (*button, State::normal);
    // The probes lie 0.1 inside the top corners of each half. Those at 39.9 and 40.1 are on either
    // side of the seam and must be filled, while those at 0.6 and 79.4 fall in the rounded
    // corners.
    const auto fills = guitest::recordComponent (*button).fills();
    EXPECT_FALSE (fills[0].devicePath().contains (0.6f, 1.6f));
    EXPECT_TRUE (fills[0].devicePath().contains (39.9f, 1.6f));
    EXPECT_TRUE (fills[1].devicePath().contains (40.1f, 1.6f));
    EXPECT_FALSE (fills[1].devicePath().contains (79.4f, 1.6f));
}
