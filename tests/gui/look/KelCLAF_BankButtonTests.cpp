/*
 * Draws buttons through KelCLAF_ChoiseButton2 and KelCLAF_BankButton and checks the recorded fills
 * and glyphs for position, colour, font and corner shape. The tests walk tables of cases and build
 * a fresh look and fixture per case, so no toggle state, property or connected edge carries over
 * to the next. Toggle, press and enablement are set on the button before draw is called, whereas
 * hover is passed to draw as an argument. An ASSERT that fails returns from the whole test, so the
 * remaining cases are then not run.
 */
#include "gui/look/KelCLAF_BankButton.h"
#include "gui/look/KelControlProps.h"
#include "gui/look/LookTestHelpers.h"

using namespace looktest::buttonColours;

TEST (ChoiseButton2Look, FillsTheCellOfTheToggleState)
{
    struct Case { bool toggled, down, highlighted; };
    const Case cases[] = { { false, false, false }, { true, false, false }, { false, true, false }, { true, false, true } };

    // 80 x 40: cells 72 x 15.5, at y 2.5 and 22.
    const juce::Rectangle<float> upper (4.0f, 2.5f, 72.0f, 15.5f), lower (4.0f, 22.0f, 72.0f, 15.5f);

    for (const auto& c : cases)
    {
        KelCLAF_ChoiseButton2 look;
        // The look writes its own two captions, so the button's text must not add to the glyph
        // counts below.
        looktest::ButtonFixture fixture ("ignored", 80, 40);
        fixture.button.setToggleState (c.toggled, juce::dontSendNotification);

        if (c.down)
            fixture.button.setState (juce::Button::buttonDown);   // a press alone does not count

        const auto drawn = fixture.draw (look, c.highlighted);
        // plateOn marks the chosen cell and plateOff the outline of the other. The hover lines are
        // also in plateOn, so this list may hold more than the cell, which comes first.
        const auto filled = looktest::fillsIn (drawn, plateOn);
        const auto outlined = looktest::fillsIn (drawn, plateOff);

        ASSERT_GE (filled.size(), 1u);
        ASSERT_EQ (outlined.size(), 1u);
        EXPECT_TRUE (looktest::near (filled[0].deviceBounds(), c.toggled ? lower : upper, 0.01f)) << c.toggled;
        // A 1-pixel stroke lies half outside the edge it follows, so the outline reaches 0.5
        // beyond its cell: around the lower cell it starts at y 21.5, not 22.
        EXPECT_TRUE (looktest::near (looktest::tightBounds (outlined[0]), (c.toggled ? upper : lower).expanded (0.5f), 0.05f))
            << looktest::str (looktest::tightBounds (outlined[0]));

        const auto onGlyphs = looktest::glyphsIn (drawn, textOn);
        const auto offGlyphs = looktest::glyphsIn (drawn, textOff);
        EXPECT_EQ (onGlyphs.size(), c.toggled ? 6u : 7u) << "\"Repeat\" or \"Oneshot\" in the on-text colour";
        EXPECT_EQ (offGlyphs.size(), c.toggled ? 7u : 6u);
        ASSERT_FALSE (onGlyphs.empty());
        EXPECT_EQ (onGlyphs[0].font.getTypefaceName(), "Medium");
        EXPECT_NEAR (onGlyphs[0].font.getHeight(), 0.7f * 15.5f, 0.001f);
        // y = 20 lies in the gap between the cells, as the upper ends at 18 and the lower starts
        // at 22, so one comparison tells which cell holds the text.
        EXPECT_EQ (onGlyphs[0].deviceBounds().getY() > 20.0f, c.toggled) << "the filled cell's text";

        // Hovered: 1-pixel side lines at x = 1 and x = W - 1 in the on colour.
        EXPECT_EQ (filled.size(), c.highlighted ? 3u : 1u);

        if (c.highlighted)
        {
            EXPECT_NEAR (filled[1].deviceBounds().getCentreX(), 1.0f, 0.01f);
            EXPECT_NEAR (filled[2].deviceBounds().getCentreX(), 79.0f, 0.01f);
        }
    }
}

TEST (BankButtonLook, PlateTextAndStates)
{
    struct Case { const char* what; bool toggled, down, enabled, highlighted; juce::Colour plate; int glyphs; juce::Colour text; };
    const Case cases[] = {
        { "off", false, false, true, false, plateOff, 1, textOff },
        { "on", true, false, true, false, plateOn, 1, textOn },
        { "pressed", false, true, true, false, plateOn, 1, textOn },
        { "hovered off", false, false, true, true, plateOff.brighter (0.08f), 1, textOff },
        { "hovered on", true, false, true, true, plateOn.brighter (0.15f), 1, textOn },
        { "disabled", true, false, false, false, plateOn, 0, {} },   // plate as usual, no text
    };

    for (const auto& c : cases)
    {
        KelCLAF_BankButton look;
        looktest::ButtonFixture fixture ("A", 30, 24);
        fixture.button.setToggleState (c.toggled, juce::dontSendNotification);
        fixture.button.setEnabled (c.enabled);

        if (c.down)
            fixture.button.setState (juce::Button::buttonDown);

        const auto drawn = fixture.draw (look, c.highlighted);
        ASSERT_EQ (drawn.fills().size(), 1u) << c.what;
        EXPECT_EQ (drawn.fills()[0].colour, c.plate) << c.what;

        const auto glyphs = drawn.glyphs();
        ASSERT_EQ ((int) glyphs.size(), c.glyphs) << c.what;

        if (c.glyphs > 0)
        {
            EXPECT_EQ (glyphs[0].colour, c.text) << c.what;
            // 22 is the button's height of 24 less 2, which gives a font height of 14.3.
            EXPECT_NEAR (glyphs[0].font.getHeight(), 22.0f * 0.65f, 0.001f);
        }
    }
}

TEST (BankButtonLook, RowsJoinWithSquareCorners)
{
    using B = juce::Button;
    struct Case { int edges; juce::var corner; bool left, right; };   // true: square
    const Case cases[] = { { 0, {}, false, false }, { B::ConnectedOnRight, {}, false, true },
                           { B::ConnectedOnLeft | B::ConnectedOnRight, {}, true, true }, { 0, 0, true, true } };

    for (const auto& c : cases)
    {
        KelCLAF_BankButton look;
        looktest::ButtonFixture fixture ("1", 30, 24);
        fixture.button.setConnectedEdges (c.edges);

        // A void corner leaves the property unset and so tests the default rounding. The last case
        // sets 0, which squares both ends with no edge connected.
        if (! c.corner.isVoid())
            fixture.button.getProperties().set (kelprops::cornerfactor, c.corner);

        const auto plate = fixture.draw (look).fills()[0].devicePath();
        // One corner is probed per side: top left for the left end, bottom right for the right
        // end.
        EXPECT_EQ (looktest::cornerIsSquare (plate, 0.8f, 0.8f), c.left) << c.edges;
        EXPECT_EQ (looktest::cornerIsSquare (plate, 29.2f, 23.2f), c.right) << c.edges;
    }
}
