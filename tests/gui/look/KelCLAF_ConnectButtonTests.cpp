/*
 * Checks three button looks by drawing a button and reading back the recorded plate, icon and
 * glyphs. KelCLAF_SlicerUnitSelButton turns the button's text into one of two icons,
 * KelCLAF_PopButton puts text beside an icon, and KelCLAF_ConnectButton shows either text or an
 * icon depending on a property. The plate is expected as the first fill and the icon as the
 * second, so the number of fills is asserted before the second is read. Expected rectangles are
 * worked out by hand from the button's size.
 */
#include "gui/look/KelCLAF_ConnectButton.h"
#include "gui/look/KelControlProps.h"
#include "gui/look/LookTestHelpers.h"

using namespace looktest::buttonColours;

TEST (SlicerUnitSelButtonLook, IconTellsWhetherTheUnitHoldsASample)
{
    struct Case { const char* text; bool toggled; bool loaded; };
    // Only the exact text "1" counts as loaded: "0", an empty text and "1 " with a trailing space
    // all give the flat line. Toggling is varied separately, as it changes the colours but not the
    // icon.
    const Case cases[] = { { "1", false, true }, { "1", true, true }, { "0", false, false }, { "", true, false }, { "1 ", false, false } };

    // 30 x 20: inset 2.9, zone (3.4, 3.4, 23.2, 13.2). The waveform (23.15 x 21.05)
    // takes the zone's height, the flat line (640 x 80) its width.
    const juce::Point<float> centre (15.0f, 10.0f);
    // The zone is the button less 3.4 on each side (0.5 + 2.9). At the zone's full height of 13.2
    // the waveform is about 14.5 wide, which fits in 23.2, so height is its limit.
    const auto waveform = juce::Rectangle<float> (13.2f * 23.15f / 21.05f, 13.2f).withCentre (centre);
    // 640 x 80 is 8 to 1, so at the full width of 23.2 the line is 2.9 high and width is its
    // limit.
    const auto flatLine = juce::Rectangle<float> (23.2f, 23.2f / 8.0f).withCentre (centre);

    for (const auto& c : cases)
    {
        KelCLAF_SlicerUnitSelButton look;
        looktest::ButtonFixture fixture (c.text, 30, 20);
        fixture.button.setToggleState (c.toggled, juce::dontSendNotification);

        // Hover and press change nothing.
        for (const bool highlighted : { false, true })
        {
            const auto drawn = fixture.draw (look, highlighted);
            const auto fills = drawn.fills();
            ASSERT_EQ (fills.size(), 2u) << c.text;
            EXPECT_EQ (fills[0].colour, c.toggled ? plateOn : plateOff);
            // Alpha 153 is 0.6 of 255: the icon on an off plate is the on colour, dimmed.
            EXPECT_EQ (fills[1].colour, c.toggled ? juce::Colour (0xff101010) : plateOn.withAlpha ((juce::uint8) 153));
            EXPECT_TRUE (looktest::near (fills[1].deviceBounds(), c.loaded ? waveform : flatLine, 0.02f))
                << "\"" << c.text << "\" " << looktest::str (fills[1].deviceBounds());
            EXPECT_TRUE (drawn.glyphs().empty()) << "the text is never drawn";
        }
    }
}

TEST (SlicerUnitSelButtonLook, InsetIsAtLeastOnePixel)
{
    // The widths lie at and below the point where the minimum takes over. A tenth of the width
    // less one gives the 2.9 used above for 30, exactly 1 for 11, and only 0.4 for 5, where 1 is
    // still expected.
    for (const int width : { 11, 5 })
    {
        KelCLAF_SlicerUnitSelButton look;
        looktest::ButtonFixture fixture ("0", width, 20);
        const auto fills = fixture.draw (look).fills();
        ASSERT_EQ (fills.size(), 2u);
        // The flat line spans the full width of its zone, so its left edge shows the inset
        // directly: 0.5 + 1 = 1.5. The same on both sides leaves 8 pixels of 11 and 2 of 5.
        EXPECT_NEAR (fills[1].deviceBounds().getX(), 1.5f, 0.001f) << width;
        EXPECT_NEAR (fills[1].deviceBounds().getWidth(), (float) width - 3.0f, 0.001f) << width;
    }
}

TEST (PopButtonLook, TextLeftOfThePopOutIcon)
{
    struct Case { bool toggled, enabled, highlighted; juce::Colour plate; bool content; juce::Colour ink; };
    const Case cases[] = {
        { false, true, false, plateOff, true, textOff },
        { true, true, false, plateOn, true, textOn },
        { false, true, true, plateOff.brighter (0.1f), true, textOff },
        { true, true, true, plateOn.brighter (0.25f), true, textOn },
        { true, false, false, plateOff, false, {} },   // disabled: off plate, nothing on it
    };

    for (const auto& c : cases)
    {
        KelCLAF_PopButton look;
        looktest::ButtonFixture fixture ("MIDI MAP", 80, 24);
        fixture.button.setToggleState (c.toggled, juce::dontSendNotification);
        fixture.button.setEnabled (c.enabled);
        const auto drawn = fixture.draw (look, c.highlighted);
        const auto fills = drawn.fills();

        ASSERT_EQ (fills.size(), c.content ? 2u : 1u);
        EXPECT_EQ (fills[0].colour, c.plate);

        if (! c.content)
        {
            EXPECT_TRUE (drawn.glyphs().empty());
            continue;
        }

        // Inset d = 1: inner area (3, 1, 74, 22); the icon square at its right end, 3.5 in.
        EXPECT_EQ (fills[1].colour, c.ink);
        EXPECT_TRUE (looktest::near (fills[1].deviceBounds(), { 58.5f, 4.5f, 15.0f, 15.0f }, 0.01f)) << looktest::str (fills[1].deviceBounds());

        const auto glyphs = looktest::glyphsIn (drawn, c.ink);
        // "MIDI MAP" has eight characters but the space leaves no glyph, hence 7. Filtering by the
        // ink colour makes this count check the text colour too.
        ASSERT_EQ (glyphs.size(), 7u);
        EXPECT_EQ (glyphs[0].font.getTypefaceName(), "Medium");
        EXPECT_NEAR (glyphs[0].font.getHeight(), 22.0f * 0.65f, 0.001f);
        // The icon square takes 22 of the inner width of 74, which leaves the text 52 pixels from
        // x = 3.
        EXPECT_TRUE (looktest::glyphsWithin (glyphs, { 3.0f, 1.0f, 52.0f, 22.0f }));
    }

    // Narrower than high: the icon takes the whole inner width, the text none.
    KelCLAF_PopButton look;
    looktest::ButtonFixture narrow ("SET", 20, 30);
    EXPECT_TRUE (narrow.draw (look).glyphs().empty());
}

TEST (ConnectButtonLook, TextOrIconOnAJoinedPlate)
{
    using B = juce::Button;
    struct Case { const char* text; juce::var svg; int edges; bool icon; int glyphs; };
    // A void svg leaves the property unset and gives text. The number 1 and the string "1" both
    // select icons, and the button's text then names the icon instead of being drawn.
    const Case cases[] = {
        { "HP", {}, 0, false, 2 },
        { "Sync", 1, 0, true, 0 },
        { "Ppng", "1", B::ConnectedOnRight, true, 0 },
        { "Rev", 1, B::ConnectedOnLeft, true, 0 },
        { "Hello", 1, 0, false, 0 },   // names no icon: plate only
        { "Sync", 2, 0, false, 4 },    // only 1 selects icons
    };

    for (const auto& c : cases)
    {
        KelCLAF_ConnectButton look;
        looktest::ButtonFixture fixture (c.text, 50, 25);
        fixture.button.setConnectedEdges (c.edges);

        if (! c.svg.isVoid())
            fixture.button.getProperties().set (kelprops::svg, c.svg);

        const auto drawn = fixture.draw (look);
        const auto fills = drawn.fills();
        ASSERT_EQ (fills.size(), c.icon ? 2u : 1u) << c.text;

        // Default corner 1: a point 0.45 pixel inside a corner is outside its rounding.
        const auto plate = fills[0].devicePath();
        // One corner per side is enough here: top left answers for the left edge, bottom right for
        // the right. A connected side must be square and so contain its point.
        EXPECT_EQ (plate.contains (0.6f, 0.6f), (c.edges & B::ConnectedOnLeft) != 0) << c.text;
        EXPECT_EQ (plate.contains (49.4f, 24.4f), (c.edges & B::ConnectedOnRight) != 0) << c.text;

        if (c.icon)
        {
            // d = 2, u = 2: the icon zone (4, 4, 42, 17).
            EXPECT_EQ (fills[1].colour, textOff);
            EXPECT_TRUE (juce::Rectangle<float> (4.0f, 4.0f, 42.0f, 17.0f).expanded (0.01f).contains (fills[1].deviceBounds())) << c.text;
            // The icon's own proportions decide how much of the zone it fills, so only containment
            // and centring are checked: 4 + 42 / 2 = 25.
            EXPECT_NEAR (fills[1].deviceBounds().getCentreX(), 25.0f, 0.02f);
        }

        EXPECT_EQ ((int) drawn.glyphs().size(), c.glyphs) << c.text;
    }
}

TEST (ConnectButtonLook, DisabledShowsTheOffPlateOnly)
{
    KelCLAF_ConnectButton look;
    juce::Component panel;
    looktest::ButtonFixture fixture ("Sync", 50, 25);
    panel.addAndMakeVisible (fixture.button);
    fixture.button.setToggleState (true, juce::dontSendNotification);
    fixture.button.getProperties().set (kelprops::svg, 1);
    // Disabling the parent also makes the button report itself as disabled, so this covers a
    // button that was never switched off itself. The toggle state and icon set above must then
    // have no effect.
    panel.setEnabled (false);

    const auto drawn = fixture.draw (look);
    ASSERT_EQ (drawn.fills().size(), 1u);
    EXPECT_EQ (drawn.fills()[0].colour, plateOff);
    EXPECT_TRUE (drawn.glyphs().empty());

    // The disabled plate still reads its corner property, so the same fixture is drawn again with
    // only that changed.
    fixture.button.getProperties().set (kelprops::cornerfactor, 0);
    EXPECT_TRUE (fixture.draw (look).fills()[0].devicePath().contains (0.55f, 0.55f)) << "square at cornerfactor 0";
}
