/*
 * Checks two button looks by drawing a fixture button and comparing the recorded fills and glyphs
 * by index. In the first look a hover plate comes first, followed by a state plate with text or by
 * an icon when the icon name property is set. The second look paints a state plate, then an
 * outline with text or one of a few symbols chosen by the button's text. Properties have to be set
 * before drawing, and an unset one, written as a void var in the tables, tests the default.
 */
#include "gui/look/KelCLAF_FlatButton.h"
#include "gui/look/KelControlProps.h"
#include "gui/look/LookTestHelpers.h"

using namespace looktest::buttonColours;

namespace
{
// The icon area of a 40 x 20 flat button: inset by 1 % of its height.
const juce::Rectangle<float> iconArea40x20 (0.69f, 0.69f, 38.62f, 18.62f);
} // namespace

TEST (FlatButtonLook, TextModePlatesAndText)
{
    struct Case { const char* what; bool toggled, down, enabled, highlighted; juce::Colour plate, text; };
    // Plate and text follow different rules. The plate lights up when toggled or held, even if
    // disabled, but the text also needs an enabled button, so "on, disabled" pairs a lit plate
    // with the off text colour.
    const Case cases[] = {
        { "off", false, false, true, false, plateOff, textOff },
        { "on", true, false, true, false, plateOn, textOn },
        { "held", false, true, true, false, plateOn, textOn },
        { "on, disabled", true, false, false, false, plateOn, textOff },
        { "hovered: no tint of its own", false, false, true, true, plateOff, textOff },
    };

    for (const auto& c : cases)
    {
        KelCLAF_FlatButton look;
        looktest::ButtonFixture fixture ("Copy", 40, 20);
        fixture.button.setToggleState (c.toggled, juce::dontSendNotification);
        fixture.button.setEnabled (c.enabled);

        // Setting the down state leaves the toggle state alone, so this case shows that being held
        // is enough to light the button.
        if (c.down)
            fixture.button.setState (juce::Button::buttonDown);

        const auto drawn = fixture.draw (look, c.highlighted);
        const auto fills = drawn.fills();
        // The hover plate is recorded even at alpha 0, which puts the state plate at index 1.
        ASSERT_EQ (fills.size(), 2u) << c.what;
        EXPECT_EQ (fills[0].colour, plateOff.withAlpha ((juce::uint8) 0)) << "the hover plate, invisible without fade";
        EXPECT_EQ (fills[1].colour, c.plate) << c.what;
        EXPECT_TRUE (looktest::near (fills[1].deviceBounds(), { 0.5f, 0.5f, 39.0f, 19.0f }));

        const auto glyphs = looktest::glyphsIn (drawn, c.text);
        ASSERT_EQ (glyphs.size(), 4u) << c.what;
        EXPECT_EQ (glyphs[0].font.getTypefaceName(), "Medium");
        // The text height is taken from the icon area. The plate is 19 high, and 1 % of that comes
        // off at top and bottom: 19 - 0.38 = 18.62, and 0.9 of it is 16.758.
        EXPECT_NEAR (glyphs[0].font.getHeight(), 0.9f * 18.62f, 0.001f);
    }
}

TEST (FlatButtonLook, IconModeColoursAndHoverPlate)
{
    struct Case { const char* what; juce::var fade; bool toggled, down, enabled, highlighted; juce::Colour icon; juce::uint8 plateAlpha; };
    // Fade is limited to 0 to 1 before it becomes an alpha: 0.5 gives 127.5, rounded to 128, while
    // 3.0 ends at 255 and -1.0 at 0. It drives only the hover plate; the icon brightens from the
    // highlighted flag, and toggling or holding changes the icon colour without adding a plate.
    const Case cases[] = {
        { "off", juce::var(), false, false, true, false, textOff, 0 },
        { "fade 0.5", 0.5, false, false, true, false, textOff, 128 },
        { "fade above 1", 3.0, false, false, true, false, textOff, 255 },
        { "fade below 0", -1.0, false, false, true, false, textOff, 0 },
        { "on", juce::var(), true, false, true, false, textOn, 0 },
        { "pressed, not toggled", juce::var(), false, true, true, false, textOn, 0 },
        { "on, disabled", juce::var(), true, false, false, false, textOff, 0 },
        { "hovered", 1.0, false, false, true, true, textOff.brighter (0.75f), 255 },
    };

    for (const auto& c : cases)
    {
        KelCLAF_FlatButton look;
        looktest::ButtonFixture fixture ({}, 40, 20);
        fixture.button.getProperties().set (kelprops::svgname, "pwr");
        fixture.button.setToggleState (c.toggled, juce::dontSendNotification);
        fixture.button.setEnabled (c.enabled);

        if (c.down)
            fixture.button.setState (juce::Button::buttonDown);

        // Leaving the property off, and not setting it to 0, is what tests the default.
        if (! c.fade.isVoid())
            fixture.button.getProperties().set (kelprops::fade, c.fade);

        const auto fills = fixture.draw (look, c.highlighted).fills();
        ASSERT_EQ (fills.size(), 2u) << c.what << ": hover plate and icon, no on plate";
        EXPECT_EQ (fills[0].colour, plateOff.withAlpha (c.plateAlpha)) << c.what;
        EXPECT_EQ (fills[1].colour, c.icon) << c.what;

        // The square power symbol takes the area's height, centred.
        EXPECT_TRUE (looktest::near (fills[1].deviceBounds(), juce::Rectangle<float> (18.62f, 18.62f).withCentre (iconArea40x20.getCentre()), 0.02f))
            << c.what << " " << looktest::str (fills[1].deviceBounds());
    }
}

TEST (FlatButtonLook, IconNamesScaleAndMirror)
{
    // Draws one named icon and returns the fills after the hover plate, so an empty result means
    // that no icon was drawn. Removing the first entry relies on the hover plate having been
    // recorded.
    const auto iconOf = [] (const juce::var& name, const juce::var& scale, int w = 40, int h = 20)
    {
        KelCLAF_FlatButton look;
        looktest::ButtonFixture fixture ({}, w, h);
        fixture.button.getProperties().set (kelprops::svgname, name);

        if (! scale.isVoid())
            fixture.button.getProperties().set (kelprops::scale, scale);

        auto fills = fixture.draw (look).fills();
        fills.erase (fills.begin());   // the hover plate
        return fills;
    };

    // "<" is 7.4 x 12: fitted to the area's height, then mirrored for ">".
    const auto left = iconOf ("<", {});
    const auto right = iconOf (">", {});
    ASSERT_EQ (left.size(), 1u);
    ASSERT_EQ (right.size(), 1u);
    // 18.62 x 7.41 / 12 is about 11.5 wide, centred on x = 20. Both chevrons share these bounds
    // because the mirroring is about the area's own centre; only the tip tests below tell them
    // apart.
    const auto fitted = juce::Rectangle<float> (18.62f * 7.41f / 12.0f, 18.62f).withCentre (iconArea40x20.getCentre());
    EXPECT_TRUE (looktest::near (left[0].deviceBounds(), fitted, 0.02f)) << looktest::str (left[0].deviceBounds());
    EXPECT_TRUE (looktest::near (right[0].deviceBounds(), fitted, 0.02f)) << looktest::str (right[0].deviceBounds());
    EXPECT_TRUE (left[0].devicePath().contains (fitted.getX() + 0.5f, fitted.getCentreY())) << "the tip points left";
    EXPECT_TRUE (right[0].devicePath().contains (fitted.getRight() - 0.5f, fitted.getCentreY())) << "the tip points right";

    // The scale is given as text and must be read as a number: 0.79 x 18.62 is about 14.71, kept
    // on the same centre.
    const auto scaled = iconOf ("pwr", "0.79");
    ASSERT_EQ (scaled.size(), 1u);
    EXPECT_TRUE (looktest::near (scaled[0].deviceBounds(), juce::Rectangle<float> (0.79f * 18.62f, 0.79f * 18.62f).withCentre (iconArea40x20.getCentre()), 0.02f));

    EXPECT_TRUE (iconOf ("Dice", {}).empty()) << "names are matched exactly";
    EXPECT_TRUE (iconOf ("nothing", {}).empty());
    EXPECT_EQ (iconOf ("dice", {}).size(), 1u);
    EXPECT_EQ (iconOf ("menu", {}).size(), 1u);
    // At width 1 the half-pixel insets already use up the whole width, before the further 1 %
    // inset.
    EXPECT_TRUE (iconOf ("pwr", {}, 1, 20).empty()) << "a button without width has no icon area";
}

TEST (FlatButtonLook, FontPropertiesReadAsNumbersOrText)
{
    KelCLAF_FlatButton look;
    looktest::ButtonFixture fixture ("A", 40, 20);
    // Set as a string, yet it must act as the factor 0.72 on the 18.62 area height, giving about
    // 13.41.
    fixture.button.getProperties().set (kelprops::fontsize, "0.72");
    fixture.button.getProperties().set (kelprops::fontface, "Bold");
    const auto glyphs = fixture.draw (look).glyphs();
    ASSERT_EQ (glyphs.size(), 1u);
    EXPECT_EQ (glyphs[0].font.getTypefaceName(), "Bold");
    EXPECT_NEAR (glyphs[0].font.getHeight(), 0.72f * 18.62f, 0.001f);
}

//==============================================================================
TEST (FlatButton2Look, TextsChevronsAndCross)
{
    // One drawing of a 60 x 21 button, whose plate is (0.5, 0.5, 59, 20). The fill count and the
    // icon rectangle together decide which checks run below.
    struct Case
    {
        const char* text;
        bool toggled, enabled;
        juce::var textpos;
        juce::Colour plate;
        int fills;                           // plate, then outline or icon
        juce::Rectangle<float> icon;         // when the second fill is an icon
        int glyphs;
        float firstGlyphX;                   // negative: centred, not checked
    };

    // An empty rectangle marks cases without an icon, where a second fill has to be the outline.
    const juce::Rectangle<float> none;
    // Symbols are scaled to 60 % of the plate height, 12 pixels, about the plate's centre at x =
    // 30. For ">" the mirroring comes first and maps 30 to 59 - 30 = 29; scaling about 30 then
    // gives 29.4, and less half the width, 3.535, that is 25.865. Symbol names must match exactly,
    // so " <" is written as text, with one glyph because the space leaves none.
    const Case cases[] = {
        { "Apply", false, true, {}, plateOff, 2, none, 5, -1.0f },
        { "Apply", true, true, {}, plateOn, 2, none, 5, -1.0f },
        { "Apply", true, false, {}, plateOff, 1, none, 0, -1.0f },   // disabled: off plate only
        { "<", false, true, {}, plateOff, 2, { 26.465f, 4.5f, 7.07f, 12.0f }, 0, -1.0f },
        { ">", false, true, {}, plateOff, 2, { 25.865f, 4.5f, 7.07f, 12.0f }, 0, -1.0f },   // mirrored about l / 2
        { "close", true, true, {}, plateOn, 2, { 24.0f, 4.5f, 12.0f, 12.0f }, 0, -1.0f },
        { "Close", false, true, {}, plateOff, 2, none, 5, -1.0f },
        { " <", false, true, {}, plateOff, 2, none, 1, -1.0f },
        { "Apply", false, true, 1, plateOff, 2, none, 5, 3.5f },
        { "Apply", false, true, 2, plateOff, 2, none, 5, 0.5f },
    };

    for (const auto& c : cases)
    {
        KelCLAF_FlatButton2 look;
        looktest::ButtonFixture fixture (c.text, 60, 21);
        fixture.button.setToggleState (c.toggled, juce::dontSendNotification);
        fixture.button.setEnabled (c.enabled);

        if (! c.textpos.isVoid())
            fixture.button.getProperties().set (kelprops::textpos, c.textpos);

        // The highlighted flag is on in every case, so the plain colours expected below also show
        // that hovering does not brighten anything.
        const auto drawn = fixture.draw (look, true);   // hover alone changes nothing
        const auto fills = drawn.fills();
        ASSERT_EQ ((int) fills.size(), c.fills) << c.text;
        EXPECT_EQ (fills[0].colour, c.plate) << c.text;

        if (c.fills > 1 && ! c.icon.isEmpty())
        {
            EXPECT_EQ (fills[1].colour, c.toggled ? textOn : textOff) << c.text;
            EXPECT_TRUE (looktest::near (fills[1].deviceBounds(), c.icon, 0.01f)) << c.text << " " << looktest::str (fills[1].deviceBounds());
        }
        else if (c.fills > 1)
        {
            // A 0.5-pixel outline along the plate, in the on colour.
            EXPECT_EQ (fills[1].colour, plateOn) << c.text;
            // The stroke is centred on the plate's edge and reaches 0.25 to either side, which
            // turns 59 x 20 into 59.5 x 20.5.
            EXPECT_TRUE (looktest::near (looktest::tightBounds (fills[1]), { 0.25f, 0.25f, 59.5f, 20.5f }, 0.05f))
                << looktest::str (looktest::tightBounds (fills[1]));
        }

        const auto glyphs = drawn.glyphs();
        ASSERT_EQ ((int) glyphs.size(), c.glyphs) << c.text;

        if (c.glyphs > 0)
        {
            EXPECT_EQ (glyphs[0].colour, c.toggled ? textOn : textOff);
            EXPECT_EQ (glyphs[0].font.getTypefaceName(), "Regular");
            EXPECT_NEAR (glyphs[0].font.getHeight(), 0.9f * 20.0f, 0.001f);

            // A negative position stands for centred text, which only gets a lower bound above the
            // 3.5 of textpos 1.
            if (c.firstGlyphX >= 0.0f)
                EXPECT_NEAR (glyphs[0].deviceBounds().getX(), c.firstGlyphX, 0.01f) << c.text << " textpos " << c.textpos.toString();
            else
                EXPECT_GT (glyphs[0].deviceBounds().getX(), 4.0f) << "centred";
        }
    }
}

// Two buttons with the same text and size, one held and one toggled, must give the same sequence
// of colours; positions are not compared.
TEST (FlatButton2Look, HeldButtonDrawsLikeAToggledOne)
{
    KelCLAF_FlatButton2 look;
    looktest::ButtonFixture held ("Go", 60, 21), toggled ("Go", 60, 21);
    held.button.setState (juce::Button::buttonDown);
    toggled.button.setToggleState (true, juce::dontSendNotification);

    const auto a = held.draw (look), b = toggled.draw (look);
    // Equal counts are required first, since the loop indexes both lists by the length of one.
    ASSERT_EQ (a.records.size(), b.records.size());

    for (size_t i = 0; i < a.records.size(); ++i)
        EXPECT_EQ (a.records[i].colour, b.records[i].colour) << i;
}

TEST (FlatButton2Look, CornerPropertySetsThePlateAndOutline)
{
    // The void entry leaves the property unset and so tests the default radius; 0.0 is a real
    // value and must not be taken for a missing one.
    for (const auto& corner : { juce::var(), juce::var (0.0) })
    {
        KelCLAF_FlatButton2 look;
        looktest::ButtonFixture fixture ("Apply", 60, 21);

        if (! corner.isVoid())
            fixture.button.getProperties().set (kelprops::corner, corner);

        const auto fills = fixture.draw (look).fills();
        ASSERT_EQ (fills.size(), 2u);
        // 4-pixel corners by default; square at 0.
        EXPECT_EQ (fills[0].devicePath().contains (1.0f, 1.0f), ! corner.isVoid());
        // With a radius of 4 the arc's centre is (4.5, 4.5), and both sample points lie more than
        // 4 from it, so they fall outside the plate and its stroke. With square corners (1, 1) is
        // in the plate, and (0.5, 0.5) is on the stroke's centre line.
        EXPECT_EQ (fills[1].devicePath().contains (0.5f, 0.5f), ! corner.isVoid()) << "the outline follows the plate";
    }
}
