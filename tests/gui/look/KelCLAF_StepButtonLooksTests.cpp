/*
 * Paints buttons off screen with three look classes and compares the recorded fills and letters
 * with expected colours and shapes. Each test walks a table: it makes a button of a fixed size,
 * puts it in a state, records a painting and reads the result in painting order, the background
 * first and an icon or outline second. The expected rectangles are worked out for that size, so
 * the two change together. Counts are asserted before an element is read, because a look draws
 * less for a disabled button or an unknown name.
 */
#include "gui/look/KelCLAF_StepButtonLooks.h"
#include "gui/look/LookTestHelpers.h"

using namespace looktest;

// At fade 1 a lit cell is brightened by 0.5 and an unlit one by 0.1. A disabled lit cell is not
// brightened: it keeps the plain on colour at alpha 0x4c, 76 of 255 or about 0.3. A disabled unlit
// cell keeps its brightening and drops to 0x61, 97 of 255 or about 0.38.
TEST (KelCLAF_StepButton, CellColoursFollowFadeLitAndEnabled)
{
    KelCLAF_StepButton look;
    const juce::Colour on (0xff204050);
    // The alpha of 0x80 must not reach the screen: if the look passed it on, the unlit rows would
    // come out half transparent instead of opaque.
    const juce::Colour translucentOff = buttonColour.withAlpha ((juce::uint8) 0x80);

    struct Case { State state; double fade; juce::Colour fill; };
    const Case cases[] = {
        { State::on, 1.0, juce::Colour (0xff6a7f8a) },                     // 32, 64, 80 brightened by 0.5: 106, 127, 138
        { State::on, 0.0, on },
        { State::down, 0.0, on },
        { State::normal, 0.0, buttonColour },                               // opaque whatever the colour's alpha
        { State::normal, 1.0, buttonColour.brighter (0.1f) },
        { State::disabledOn, 1.0, on.withAlpha ((juce::uint8) 0x4c) },
        { State::disabled, 1.0, buttonColour.brighter (0.1f).withAlpha ((juce::uint8) 0x61) },
    };

    for (const auto& c : cases)
    {
        auto cell = makeButton (look, "", 30, 40);
        cell->setColour (juce::TextButton::buttonOnColourId, on);
        cell->setColour (juce::TextButton::buttonColourId, translucentOff);
        cell->getProperties().set ("fade", c.fade);
        // A known icon name is needed for the second fill counted below; an enabled cell with an
        // unknown or empty name records its background alone.
        cell->getProperties().set ("svgname", "onoff");
        applyState (*cell, c.state);

        const auto fills = guitest::recordComponent (*cell).fills();
        const bool enabled = c.state != State::disabled && c.state != State::disabledOn;

        ASSERT_EQ (fills.size(), enabled ? 2u : 1u) << nameOf (c.state) << ": no icon while disabled";
        EXPECT_EQ (fills[0].colour, c.fill) << nameOf (c.state) << " fade " << c.fade;
        EXPECT_EQ (fills[0].kind, guitest::Recorded::Kind::rect) << "square corners";
        // Half a pixel comes off each side of the 30 x 40 cell, which leaves 29 x 39, enabled or
        // not.
        EXPECT_TRUE (nearRect (fills[0].deviceBounds(), { 0.5f, 0.5f, 29.0f, 39.0f }));
    }
}

// Names are compared with case, so "Lock" gets no icon and no substitute. For "lock" the toggle
// state also picks the shape, while "onoff" keeps one shape and changes colour.
TEST (KelCLAF_StepButton, IconsByExactNameWithTheLockOpenWhileOff)
{
    KelCLAF_StepButton look;

    // 30 x 40: h' = 39, the icon area A less 0.39 all round and 4 more at top and bottom.
    const juce::Rectangle<float> area (0.89f, 4.89f, 28.22f, 30.22f);
    // The fractions are cut, not rounded: 128 / 1.1 = 116.4 gives 0x74 and 112 / 1.1 = 101.8 gives
    // 0x65.
    const juce::Colour darkOff (0xff747465);   // 0x80, 0x80, 0x70 times 1 / 1.1

    struct Case { const char* name; State state; bool drawn; KelIcon icon; juce::Colour colour; };
    // Hovering brightens the colour that has already been darkened, so the order of the two steps
    // matters. KelIcon::count fills the unused icon column and never reaches fitted, because drawn
    // is false in those rows.
    const Case cases[] = {
        { "onoff", State::on, true, KelIcon::powerStep, textOnColour },
        { "onoff", State::normal, true, KelIcon::powerStep, darkOff },
        { "onoff", State::hovered, true, KelIcon::powerStep, darkOff.brighter (0.75f) },
        { "lock", State::on, true, KelIcon::padlockClosed, textOnColour },
        { "lock", State::normal, true, KelIcon::padlockOpen, darkOff },
        { "connect", State::normal, true, KelIcon::returnArrow, darkOff },
        { "rev", State::on, true, KelIcon::reverseChevron2, textOnColour },
        { "Lock", State::on, false, KelIcon::count, {} },
        { "", State::on, false, KelIcon::count, {} },
    };

    for (const auto& c : cases)
    {
        auto cell = makeButton (look, "", 30, 40);
        cell->getProperties().set ("svgname", c.name);
        applyState (*cell, c.state);
        const auto fills = guitest::recordComponent (*cell).fills();

        ASSERT_EQ (fills.size(), c.drawn ? 2u : 1u) << "\"" << c.name << "\" " << nameOf (c.state);

        if (c.drawn)
        {
            EXPECT_TRUE (isPath (fills[1], fitted (c.icon, area))) << c.name << " " << nameOf (c.state);
            EXPECT_EQ (fills[1].colour, c.colour) << c.name << " " << nameOf (c.state);
        }
    }
}

// A disabled lit button falls back to the plain button colour and loses its icon, where a disabled
// KelCLAF_StepButton cell keeps the on colour at a lower alpha. Hovering changes the icon and not
// the fill.
TEST (KelCLAF_RvrsButton, ChevronOnASlightlyRoundedFill)
{
    KelCLAF_RvrsButton look;
    // 3.5 pixels come off each side: 30 - 2 x 3.5 = 23.
    const juce::Rectangle<float> area (3.5f, 3.5f, 23.0f, 23.0f);   // a 30 x 30 button

    struct Case { State state; juce::Colour fill; bool icon; juce::Colour colour; };
    const Case cases[] = {
        { State::normal, buttonColour, true, textOffColour },
        { State::hovered, buttonColour, true, textOffColour.brighter (0.75f) },
        { State::on, onColour, true, textOnColour },
        { State::disabledOn, buttonColour, false, {} },
    };

    for (const auto& c : cases)
    {
        auto button = makeButton (look, "", 30, 30);
        applyState (*button, c.state);
        const auto fills = guitest::recordComponent (*button).fills();

        ASSERT_EQ (fills.size(), c.icon ? 2u : 1u) << nameOf (c.state);
        EXPECT_EQ (fills[0].colour, c.fill) << nameOf (c.state);

        if (c.icon)
        {
            EXPECT_TRUE (isPath (fills[1], fitted (KelIcon::reverseChevron2, area)));
            EXPECT_EQ (fills[1].colour, c.colour) << nameOf (c.state);
        }
    }
}

// Two fills are recorded even when no outline colour is set, because a fully transparent outline
// is still painted.
TEST (KelCLAF_StepPrmButton, BackgroundFollowsJoinedEdgesWithItsOutline)
{
    KelCLAF_StepPrmButton look;

    struct Case { State state; bool hover; juce::Colour fill; };
    const Case cases[] = {
        { State::normal, false, buttonColour },
        { State::normal, true, buttonColour.brighter (0.3f) },
        { State::on, true, onColour.brighter (0.3f) },
        { State::disabledOn, true, buttonColour },   // no lit fill and no brightening when disabled
    };

    for (const auto& c : cases)
    {
        auto button = makeButton (look, "", 100, 30);
        applyState (*button, c.state);
        // The background method is called directly so that each row can give the hover flag apart
        // from the state. Red is passed as the background colour and appears in no expected fill,
        // since the look does not use that argument.
        const auto fills = guitest::record ([&] (juce::Graphics& g)
        {
            look.drawButtonBackground (g, *button, juce::Colours::red, c.hover, false);
        }).fills();

        ASSERT_EQ (fills.size(), 2u) << nameOf (c.state);
        EXPECT_EQ (fills[0].colour, c.fill) << nameOf (c.state) << (c.hover ? " hovered" : "");
        EXPECT_EQ (fills[1].colour, juce::Colours::transparentBlack) << "the default outline";
    }

    // The stroke lies half outside its rectangle: 0.5 - 0.4 = 0.1 for the position and 99 + 0.8 =
    // 99.8 for the width.
    auto button = makeButton (look, "", 100, 30);
    button->getProperties().set ("outlinecolor", "ff101010");
    button->getProperties().set ("cornerfactor", 4.0);
    button->setConnectedEdges (juce::Button::ConnectedOnBottom);
    const auto fills = guitest::recordComponent (*button).fills();
    ASSERT_EQ (fills.size(), 2u);
    EXPECT_EQ (fills[1].colour, juce::Colour (0xff101010));
    EXPECT_TRUE (nearRect (fills[1].deviceBounds(), { 0.1f, 0.1f, 99.8f, 29.8f })) << "0.8 wide round (0.5, 0.5, 99, 29)";
    // The point is 0.3 in from the corner at (0.5, 0.5). With radius 4 the arc's centre is (4.5,
    // 4.5), 3.7 x 1.41 = 5.2 away, so a rounded corner leaves the point out and a square one takes
    // it in.
    EXPECT_FALSE (fills[0].devicePath().contains (0.8f, 0.8f)) << "top corners rounded";
    EXPECT_TRUE (fills[0].devicePath().contains (0.8f, 29.2f)) << "joined at the bottom: square";

    // One pixel less half a pixel on either side leaves no width, and then neither background nor
    // outline is painted.
    auto thin = makeButton (look, "", 1, 30);
    EXPECT_TRUE (guitest::recordComponent (*thin).fills().empty());
}

TEST (KelCLAF_StepPrmButton, TextOrOnRequestAnIconInsideTheInset)
{
    KelEditorLook editorLook;
    KelCLAF_StepPrmButton look;

    // 100 x 30: d = 2, R = (2, 2, 96, 26); with "svg" 1, u = 2.
    const juce::Rectangle<float> iconArea (4.0f, 4.0f, 92.0f, 22.0f);

    struct Case { const char* text; int svg; State state; size_t letters; bool icon; KelIcon shape; };
    // With "svg" 0 the text is written, even for "Sync", which has an icon. With 1 the text is
    // held back, so "Velocity", which matches no icon, draws nothing. Disabled rows draw neither.
    const Case cases[] = {
        { "Velocity", 0, State::normal, 8, false, KelIcon::count },
        { "Velocity", 1, State::normal, 0, false, KelIcon::count },
        { "Sync", 1, State::on, 0, true, KelIcon::metronome },
        { "Ppng", 1, State::normal, 0, true, KelIcon::pingPong },
        { "Rev", 1, State::normal, 0, true, KelIcon::reverseChevron },
        { "Sync", 0, State::normal, 4, false, KelIcon::count },
        { "Sync", 1, State::disabledOn, 0, false, KelIcon::count },
        { "Velocity", 0, State::disabled, 0, false, KelIcon::count },
    };

    for (const auto& c : cases)
    {
        auto button = makeButton (look, c.text, 100, 30);
        // Set as text, "0" or "1", so the look has to read the number out of a string.
        button->getProperties().set ("svg", juce::String (c.svg));
        applyState (*button, c.state);
        // The text method runs alone, so the background is not in this recording and a single fill
        // can only be the icon.
        const auto drawn = guitest::record ([&] (juce::Graphics& g) { look.drawButtonText (g, *button, false, false); });

        ASSERT_EQ (drawn.glyphs().size(), c.letters) << c.text << " svg " << c.svg << " " << nameOf (c.state);
        ASSERT_EQ (drawn.fills().size(), c.icon ? 1u : 0u) << c.text << " svg " << c.svg;

        // Disabled rows need no colour of their own, since nothing is drawn for them.
        const auto colour = c.state == State::on ? textOnColour : textOffColour;

        if (c.letters > 0)
        {
            EXPECT_EQ (drawn.glyphs()[0].colour, colour);
            EXPECT_FLOAT_EQ (drawn.glyphs()[0].font.getHeight(), 26.0f * 0.65f);
            EXPECT_EQ (drawn.glyphs()[0].font.getTypefaceName(), "Medium");
        }

        if (c.icon)
        {
            EXPECT_TRUE (isPath (drawn.fills()[0], fitted (c.shape, iconArea))) << c.text;
            EXPECT_EQ (drawn.fills()[0].colour, colour);
        }
    }
}
