/*
 * Draws three button looks off-screen and checks the recorded fills and glyphs, so colour, count
 * and geometry are tested without comparing pixels. The table-driven tests build a new look and
 * fixture for each case, set the button's state first and draw last, because the draw reads that
 * state. Helpers then pick out the shapes or letters of one colour, so a wrong colour shows up as
 * a wrong count. Counts are asserted before anything is indexed, and a failed assert ends the
 * whole test, leaving the later cases unrun.
 */
#include "gui/look/KelCLAF_PresetButton.h"
#include "gui/look/KelControlProps.h"
#include "gui/look/KelEditorLook.h"
#include "gui/look/LookTestHelpers.h"

using namespace looktest::buttonColours;

TEST (PresetButtonLook, PlateDarkensAndOutlinesUnderTheMouse)
{
    // The fills are listed in paint order, and their number matters as much as their colours. Only
    // an enabled button under the mouse gets three: the plate, a darker layer over it, then the
    // outline in plateOn. Disabling darkens a plate that is on but leaves one that is off
    // unchanged.
    struct Case { const char* what; bool toggled, enabled, highlighted; std::vector<juce::Colour> fills; };
    const Case cases[] = {
        { "off", false, true, false, { plateOff } },
        { "on", true, true, false, { plateOn } },
        { "on, disabled", true, false, false, { plateOn.darker (0.38f) } },
        { "hovered off", false, true, true, { plateOff, plateOff.darker (0.55f), plateOn } },
        { "hovered on", true, true, true, { plateOn, plateOn.darker (0.2f), plateOn } },
        { "hovered, disabled", false, false, true, { plateOff } },
    };

    for (const auto& c : cases)
    {
        KelCLAF_PresetButton look;
        looktest::ButtonFixture fixture ("Bottom", 60, 24);   // draws no text or icon
        fixture.button.setToggleState (c.toggled, juce::dontSendNotification);
        fixture.button.setEnabled (c.enabled);
        const auto drawn = fixture.draw (look, c.highlighted);
        const auto fills = drawn.fills();

        // The loop below indexes both lists with one counter, so unequal lengths must stop the
        // test here.
        ASSERT_EQ (fills.size(), c.fills.size()) << c.what;

        for (size_t i = 0; i < fills.size(); ++i)
            EXPECT_EQ (fills[i].colour, c.fills[i]) << c.what << " fill " << i;

        // The corner check below needs a point that a square plate would cover. With an arc of
        // radius 3 centred at (3, 3), the point (0.8, 0.8) is 2.2 x 1.414 = 3.11 away, so it falls
        // just outside the rounding.
        EXPECT_TRUE (drawn.glyphs().empty());
        // Corners of 3 pixels.
        EXPECT_FALSE (fills[0].devicePath().contains (0.8f, 0.8f));
    }
}

TEST (PresetButtonLook, TextColourFollowsTheToggleAndSvgOnColour)
{
    KelEditorLook editorLook;   // the point height resolves through the embedded face

    // A void svgoncolor means the property stays unset and the look uses its own colour for the on
    // state. The pressed case shows that being held down without being on gives textOn, not that
    // on colour.
    struct Case { const char* what; bool toggled, down; juce::var svgoncolor; juce::Colour text; };
    const Case cases[] = {
        { "off", false, false, {}, textOff },
        { "on", true, false, {}, juce::Colour (0xff616263) },
        { "on, own colour", true, false, "ff20c040", juce::Colour (0xff20c040) },
        { "pressed, not on", false, true, {}, textOn },
    };

    for (const auto& c : cases)
    {
        KelCLAF_PresetButton look;
        looktest::ButtonFixture fixture ("Init", 80, 24);
        fixture.button.setToggleState (c.toggled, juce::dontSendNotification);

        if (c.down)
            fixture.button.setState (juce::Button::buttonDown);

        // The property is added only when the case has a value, so the other rows test its absence
        // rather than an empty setting.
        if (! c.svgoncolor.isVoid())
            fixture.button.getProperties().set (kelprops::svgoncolor, c.svgoncolor);

        // Filtering by colour and expecting four letters of "Init" proves in one step that the
        // text is complete and that all of it has the expected colour. The size checked below is
        // 24 x 0.65 = 15.6 points.
        const auto glyphs = looktest::glyphsIn (fixture.draw (look), c.text);
        ASSERT_EQ (glyphs.size(), 4u) << c.what;
        EXPECT_EQ (glyphs[0].font.getTypefaceName(), "Medium");
        EXPECT_NEAR (glyphs[0].font.getHeightInPoints(), 24.0f * 0.65f, 0.01f);
    }
}

TEST (PresetButtonLook, IconTextsFitTheirZones)
{
    // Only the ratio of boxW to boxH counts, as the icon is scaled to the zone's height. For
    // "Menu" that gives 12 x 700 / 500 = 16.8 wide, for "Undo" 16 x 8 / 6 = 21.3. Both inset sizes
    // leave the zone centred at y = 12 in the 24-pixel button.
    struct Case { const char* text; float boxW, boxH; float zoneY, zoneH; };
    const Case cases[] = {
        { "<", 347.3f, 582.0f, 6.0f, 12.0f },    // inset 0.25 x 24
        { ">", 346.0f, 582.0f, 6.0f, 12.0f },
        { "Menu", 700.0f, 500.0f, 6.0f, 12.0f },
        { "Undo", 8.0f, 6.0f, 4.0f, 16.0f },     // inset 0.17 x 24 = 4.08, cut to 4
        { "Redo", 8.0f, 6.0f, 4.0f, 16.0f },
    };

    for (const auto& c : cases)
    {
        for (const bool toggled : { false, true })
        {
            KelCLAF_PresetButton look;
            looktest::ButtonFixture fixture (c.text, 60, 24);
            fixture.button.setToggleState (toggled, juce::dontSendNotification);
            const auto drawn = fixture.draw (look);

            // Icons take the same two toggle colours as plain text, so finding exactly one fill in
            // that colour also rules out the colour of the other state.
            const auto icon = looktest::fillsIn (drawn, toggled ? juce::Colour (0xff616263) : textOff);
            ASSERT_EQ (icon.size(), 1u) << c.text;
            const auto expected = juce::Rectangle<float> (c.zoneH * c.boxW / c.boxH, c.zoneH).withCentre ({ 30.0f, c.zoneY + 0.5f * c.zoneH });
            EXPECT_TRUE (looktest::near (icon[0].deviceBounds(), expected, 0.05f)) << c.text << " " << looktest::str (icon[0].deviceBounds());
            EXPECT_TRUE (drawn.glyphs().empty()) << c.text;
        }
    }
}

TEST (RootButtonLook, TextOnlyAlwaysInTheOnTextColour)
{
    struct Case { bool toggled, down, enabled; };
    // The rows are at rest, on, pressed and disabled. Each must look the same, as this look
    // ignores the button's state.
    const Case cases[] = { { false, false, true }, { true, false, true }, { false, true, true }, { false, false, false } };

    for (const auto& c : cases)
    {
        KelCLAF_RootButton look;
        looktest::ButtonFixture fixture ("Samples", 100, 20);
        fixture.button.setToggleState (c.toggled, juce::dontSendNotification);
        fixture.button.setEnabled (c.enabled);

        if (c.down)
            fixture.button.setState (juce::Button::buttonDown);

        // Highlighted is passed as true in every case, so a hover mark would appear among the
        // fills if the look drew one.
        const auto drawn = fixture.draw (look, true);
        EXPECT_TRUE (drawn.fills().empty()) << "no plate, outline or hover mark";
        const auto glyphs = looktest::glyphsIn (drawn, textOn);
        ASSERT_EQ (glyphs.size(), 7u);
        EXPECT_EQ (glyphs[0].font.getTypefaceName(), "Medium");
        // The font is sized from the height less one pixel: 20 - 1 = 19, and 0.9 x 19 = 17.1.
        EXPECT_NEAR (glyphs[0].font.getHeight(), 0.9f * 19.0f, 0.001f);
    }

    KelCLAF_RootButton look;
    looktest::ButtonFixture styled ("Samples", 100, 20);
    // Both properties replace a default of the look: the typeface "Medium" and the factor 0.9. The
    // size is a factor too, not a pixel height, so 0.5 gives 0.5 x 19 = 9.5.
    styled.button.getProperties().set (kelprops::fontface, "Regular");
    styled.button.getProperties().set (kelprops::fontsize, 0.5);
    const auto glyphs = styled.draw (look).glyphs();
    ASSERT_FALSE (glyphs.empty());
    EXPECT_EQ (glyphs[0].font.getTypefaceName(), "Regular");
    EXPECT_NEAR (glyphs[0].font.getHeight(), 9.5f, 0.001f);
}

TEST (BrowserButtonLook, IconsByTextInTheStateColour)
{
    // The empty ink of the first two rows is never compared, because nothing is drawn for them.
    struct Case { const char* text; bool toggled, enabled, highlighted; int icons; int glyphs; juce::Colour ink; };
    const Case cases[] = {
        { "", true, true, false, 0, 0, {} },
        { "Play", false, true, false, 0, 0, {} },   // names no icon: nothing, there is no plate
        { "play", false, true, false, 1, 0, textOff },
        { "stop", true, true, false, 1, 0, textOn },
        { "auto", true, true, false, 1, 4, textOn },
        { "auto", true, true, true, 1, 4, textOn.brighter (0.3f) },
        { "folder", true, false, false, 1, 0, textOff },   // on inside a disabled panel
    };

    for (const auto& c : cases)
    {
        KelCLAF_BrowserButton look;
        juce::Component panel;
        looktest::ButtonFixture fixture (c.text, 30, 30);
        panel.addAndMakeVisible (fixture.button);
        fixture.button.setToggleState (c.toggled, juce::dontSendNotification);
        // Disabling the parent leaves the button's own flag set, yet isEnabled() on the button
        // returns false. The "folder" row relies on this: it is toggled on but must still be drawn
        // in textOff.
        panel.setEnabled (c.enabled);

        const auto drawn = fixture.draw (look, c.highlighted);
        ASSERT_EQ ((int) drawn.fills().size(), c.icons) << c.text;
        ASSERT_EQ ((int) drawn.glyphs().size(), c.glyphs) << c.text;

        // The zone's numbers come from a half-pixel margin plus 1 % of 29: 0.5 + 0.29 = 0.79, and
        // 29 - 0.58 = 28.42.
        if (c.icons > 0)
        {
            EXPECT_EQ (drawn.fills()[0].colour, c.ink) << c.text;
            // The zone is the button inset by 1 % of its height: (0.79, 0.79, 28.42, 28.42).
            EXPECT_TRUE (juce::Rectangle<float> (0.79f, 0.79f, 28.42f, 28.42f).expanded (0.01f).contains (drawn.fills()[0].deviceBounds()));
        }

        if (c.glyphs > 0)
        {
            EXPECT_EQ (drawn.glyphs()[0].colour, c.ink);
            EXPECT_EQ (drawn.glyphs()[0].font.getTypefaceName(), "Bold");
            EXPECT_NEAR (drawn.glyphs()[0].font.getHeight(), 0.31f * 28.42f, 0.001f);
        }
    }
}

TEST (BrowserButtonLook, PowerIconLosesATenthTopAndBottom)
{
    KelCLAF_BrowserButton look;
    looktest::ButtonFixture fixture ("pwr", 40, 30);
    const auto fills = fixture.draw (look).fills();
    ASSERT_EQ (fills.size(), 1u);
    // Zone (0.79, 0.79, 38.42, 28.42) less 10 % top and bottom: 22.736 high.
    EXPECT_NEAR (fills[0].deviceBounds().getHeight(), 0.8f * 28.42f, 0.02f);
    // Equal cuts keep the centre at 0.79 + 14.21 = 15. Taking a tenth from one end only would move
    // it by 1.42, far beyond the tolerance.
    EXPECT_NEAR (fills[0].deviceBounds().getCentreY(), 15.0f, 0.02f);
}
