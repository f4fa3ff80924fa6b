/*
 * Checks the plates, corners and text that KelCLAF_MixerTrkButton and KelCLAF_DirButton draw for
 * combinations of toggle, press, hover and enablement. A case describes a button and the expected
 * result; the test sets up the button, draws it once through the look and compares the recorded
 * fills and glyphs. The two looks differ when a toggled button is disabled: the first keeps its on
 * plate and its text, the second falls back to the off plate and drops the text.
 */
#include "gui/look/KelCLAF_DirButton.h"
#include "gui/look/KelControlProps.h"
#include "gui/look/LookTestHelpers.h"

using namespace looktest::buttonColours;

TEST (MixerTrkButtonLook, PlateAndTextFollowStateAndHover)
{
    struct Case { bool toggled; bool enabled; bool highlighted; juce::Colour plate; juce::Colour text; };
    const Case cases[] = {
        { false, true, false, plateOff, textOff },
        { true, true, false, plateOn, textOn },
        { false, true, true, plateOff.brighter (0.1f), textOff },
        { true, true, true, plateOn.brighter (0.25f), textOn },
        { true, false, false, plateOn, textOff },   // on but disabled: on plate, off text
    };

    for (const auto& c : cases)
    {
        KelCLAF_MixerTrkButton look;
        looktest::ButtonFixture fixture ("Mute", 40, 20);
        fixture.button.setToggleState (c.toggled, juce::dontSendNotification);
        fixture.button.setEnabled (c.enabled);
        const auto drawn = fixture.draw (look, c.highlighted);

        ASSERT_EQ (drawn.fills().size(), 1u);
        EXPECT_EQ (drawn.fills()[0].colour, c.plate) << c.toggled << c.enabled << c.highlighted;
        // The plate sits half a pixel in on all sides, so a 40 x 20 button has a 39 x 19 plate.
        // The font heights below are fractions of that 19.
        EXPECT_TRUE (looktest::near (drawn.fills()[0].deviceBounds(), { 0.5f, 0.5f, 39.0f, 19.0f }));

        // Only glyphs in the expected colour are kept, so a wrong text colour shows up as a wrong
        // count.
        const auto glyphs = looktest::glyphsIn (drawn, c.text);
        ASSERT_EQ (glyphs.size(), 4u);
        EXPECT_EQ (glyphs[0].font.getTypefaceName(), "Medium");
        EXPECT_NEAR (glyphs[0].font.getHeight(), 0.9f * 19.0f, 0.001f);
    }
}

TEST (MixerTrkButtonLook, ReadsItsFaceAndSize)
{
    KelCLAF_MixerTrkButton look;
    looktest::ButtonFixture fixture ("S", 40, 20);
    fixture.button.getProperties().set (kelprops::fontface, "Light");
    // The size is given as a string to show that it is read as a number all the same: 0.5 of the
    // plate's 19 is 9.5, where the default of 0.9 gives 17.1.
    fixture.button.getProperties().set (kelprops::fontsize, "0.5");
    const auto glyphs = fixture.draw (look).glyphs();
    ASSERT_EQ (glyphs.size(), 1u);
    EXPECT_EQ (glyphs[0].font.getTypefaceName(), "Light");
    EXPECT_NEAR (glyphs[0].font.getHeight(), 9.5f, 0.001f);
}

TEST (DirButtonLook, SegmentPlatesAndText)
{
    struct Case
    {
        const char* what;
        int w, h;
        bool toggled, down, enabled;
        int edges;
        juce::var corner;
        juce::Colour plate;      // transparent: no plate
        int glyphs;
        juce::Colour text;
        float fontHeight;
    };

    using B = juce::Button;
    // A button 21 high loses 1 pixel at top and bottom, so its font is 0.65 of 19, or 12.35. At 12
    // high there is no inset and the font is 0.65 of 12, or 7.8. The 6.0 in the segment rows asks
    // for rounder corners, which connected sides must ignore.
    const Case cases[] = {
        { "off", 60, 21, false, false, true, 0, juce::var(), plateOff, 1, textOff, 19.0f * 0.65f },
        { "on", 60, 21, true, false, true, 0, juce::var(), plateOn, 1, textOn, 19.0f * 0.65f },
        { "held", 60, 21, false, true, true, 0, juce::var(), plateOn, 1, textOn, 19.0f * 0.65f },
        { "on, disabled", 60, 21, true, false, false, 0, juce::var(), plateOff, 0, {}, 0.0f },
        { "low: no inset", 60, 12, false, false, true, 0, juce::var(), plateOff, 1, textOff, 12.0f * 0.65f },
        { "middle segment", 60, 21, false, false, true, B::ConnectedOnLeft | B::ConnectedOnRight, 6.0, plateOff, 1, textOff, 19.0f * 0.65f },
        { "first segment", 60, 21, false, false, true, B::ConnectedOnRight, 6.0, plateOff, 1, textOff, 19.0f * 0.65f },
        { "square by property", 60, 21, false, false, true, 0, 0.0, plateOff, 1, textOff, 19.0f * 0.65f },
        { "one pixel wide", 1, 21, false, false, true, 0, juce::var(), {}, 0, {}, 0.0f },
    };

    for (const auto& c : cases)
    {
        KelCLAF_DirButton look;
        looktest::ButtonFixture fixture ("T", c.w, c.h);
        fixture.button.setToggleState (c.toggled, juce::dontSendNotification);
        fixture.button.setEnabled (c.enabled);
        fixture.button.setConnectedEdges (c.edges);

        if (c.down)
            fixture.button.setState (juce::Button::buttonDown);

        if (! c.corner.isVoid())
            fixture.button.getProperties().set (kelprops::cornerfactor, c.corner);

        const auto drawn = fixture.draw (look);
        const auto fills = drawn.fills();

        // A default juce::Colour is transparent, which is how the one-pixel case says that no
        // plate is expected. There is then no first fill to look at.
        if (c.plate.isTransparent())
        {
            EXPECT_TRUE (fills.empty()) << c.what;
        }
        else
        {
            ASSERT_EQ (fills.size(), 1u) << c.what;
            EXPECT_EQ (fills[0].colour, c.plate) << c.what;

            // Corners: 2 pixels round by default, square where connected or at "cornerfactor" 0.
            const auto plate = fills[0].devicePath();
            // A void var also converts to 0.0, so without the isVoid test the cases that leave the
            // property unset would be expected to be square.
            const bool squareAll = ! c.corner.isVoid() && (double) c.corner == 0.0;
            const bool squareLeft = (c.edges & B::ConnectedOnLeft) != 0 || squareAll;
            const bool squareRight = (c.edges & B::ConnectedOnRight) != 0 || squareAll;
            EXPECT_EQ (looktest::cornerIsSquare (plate, 0.8f, 0.8f), squareLeft) << c.what;
            // The left end is probed at its top corner and the right end at its bottom corner, 0.8
            // pixel in: (59.2, 20.2) for a 60 x 21 button.
            EXPECT_EQ (looktest::cornerIsSquare (plate, (float) c.w - 0.8f, (float) c.h - 0.8f), squareRight) << c.what;
        }

        const auto glyphs = drawn.glyphs();
        ASSERT_EQ ((int) glyphs.size(), c.glyphs) << c.what;

        // Cases without text have no first glyph, and their colour and font height are only
        // fillers.
        if (c.glyphs > 0)
        {
            EXPECT_EQ (glyphs[0].colour, c.text) << c.what;
            EXPECT_EQ (glyphs[0].font.getTypefaceName(), "Medium");
            EXPECT_NEAR (glyphs[0].font.getHeight(), c.fontHeight, 0.001f) << c.what;
        }
    }
}
