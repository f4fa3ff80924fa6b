/*
 * Paints buttons with seven look classes off screen and checks their backgrounds, corners, icons
 * and letters. Tests of behaviour shared by several classes keep the looks by reference in a
 * table; the others take one class each. An expected icon is its area, often R reduced by shrunk,
 * passed to fitted, and the resulting path is compared with the recorded one. The background is
 * recorded first and the icon second, except in the class that draws its icon alone. What remains
 * of a disabled button differs by class, so a rule seen in one test does not carry over to the
 * next.
 */
#include "gui/look/KelCLAF_SwitchButtonLooks.h"
#include "gui/look/LookTestHelpers.h"

using namespace looktest;

namespace
{
juce::Rectangle<float> shrunk (juce::Rectangle<float> r, float fx, float fy)
{
    return { r.getX() + fx * r.getWidth(), r.getY() + fy * r.getHeight(),
             r.getWidth() * (1.0f - 2.0f * fx), r.getHeight() * (1.0f - 2.0f * fy) };
}

// A 40 x 20 button: d = trunc(1.6) = 1, R = (1, 1, 38, 18).
const juce::Rectangle<float> R (1.0f, 1.0f, 38.0f, 18.0f);

// hover is kept apart from the state so that a lit button can be tried both with and without the
// mouse over it.
struct FillCase
{
    State state;
    bool hover;
    juce::Colour fill;
};
} // namespace

// The state picks the colour first and hovering then brightens it, by an amount that depends on
// both class and toggle state: 0.1 unlit and 0.25 lit for direction and connect, 0.08 and 0.15 for
// the tab.
TEST (SwitchButtonLooks, BackgroundsBrightenOnHoverByClass)
{
    KelCLAF_DirButton2 dir;
    KelCLAF_TabSelButton tab;
    KelCLAF_ConnectButton2 connect;

    // The looks are referenced, not copied, so they are declared above the table and outlive it
    // and the buttons made from it.
    struct Case { const char* what; juce::LookAndFeel& look; std::vector<FillCase> fills; };
    const Case cases[] = {
        { "direction", dir, { { State::normal, false, buttonColour },
                              { State::normal, true, buttonColour.brighter (0.1f) },
                              { State::on, false, onColour },
                              { State::on, true, onColour.brighter (0.25f) },
                              { State::down, false, onColour.brighter (0.25f) },         // held is under the mouse
                              { State::disabledOn, false, buttonColour } } },             // disabled shows the button colour
        { "tab", tab, { { State::normal, true, buttonColour.brighter (0.08f) },
                        { State::on, true, onColour.brighter (0.15f) },
                        { State::disabledOn, false, onColour } } },                        // the chosen tab stays marked
        { "connect", connect, { { State::normal, true, buttonColour.brighter (0.1f) },
                                { State::on, true, onColour.brighter (0.25f) },
                                { State::disabledOn, false, buttonColour } } },
    };

    for (const auto& c : cases)
    {
        for (const auto& f : c.fills)
        {
            // A new button for each row, so nothing carries over from the state before.
            auto button = makeButton (c.look, "x", 40, 20);
            applyState (*button, f.state);
            // Written after applyState, so the row's flag has the last word.
            button->hover = f.hover;
            const auto fills = guitest::recordComponent (*button).fills();
            // An icon or letters may follow the background, depending on the class, so only the
            // presence of a fill is asserted and the first one compared.
            ASSERT_FALSE (fills.empty()) << c.what;
            EXPECT_EQ (fills[0].colour, f.fill) << c.what << " " << nameOf (f.state) << (f.hover ? " hovered" : "");
        }

        // Nothing at all on a button without inner width.
        auto thin = makeButton (c.look, "", 1, 20);
        // Accepts an empty recording as well as fills that cover no area.
        for (const auto& f : guitest::recordComponent (*thin).fills())
            EXPECT_FALSE (coversArea (f)) << c.what;
    }
}

TEST (SwitchButtonLooks, JoinedTabsRoundOnlyTheirOuterCorners)
{
    KelCLAF_TabSelButton tab;
    KelCLAF_DirButton2 dir;

    // The corner size property of each class: a point 0.3 in from a corner lies
    // outside a corner rounded by 4 and inside a square one.
    struct Case { juce::LookAndFeel& look; const char* property; };
    const Case cases[] = { { tab, "cornerfactor" }, { dir, "curvefactor" } };

    for (const auto& c : cases)
    {
        struct Joined { int edges; bool topLeftSquare, topRightSquare; };
        // The first, middle and last button of a row. Joining an edge makes both corners on that
        // side square, so the middle button is square all round.
        const Joined row[] = {
            { juce::Button::ConnectedOnRight, false, true },
            { juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight, true, true },
            { juce::Button::ConnectedOnLeft, true, false },
        };

        for (const auto& j : row)
        {
            auto button = makeButton (c.look, "", 40, 20);
            // The radius is set because the sample points tell round from square only if it is
            // large enough: (0.8, 0.8) is 3.7 x 1.41 = 5.2 from the arc's centre at (4.5, 4.5),
            // more than 4.
            button->getProperties().set (c.property, 4.0);
            button->setConnectedEdges (j.edges);
            const auto shape = guitest::recordComponent (*button).fills()[0].devicePath();

            EXPECT_EQ (shape.contains (0.8f, 0.8f), j.topLeftSquare) << c.property << " edges " << j.edges;
            // 39.2 is 0.3 in from the right edge at 39.5.
            EXPECT_EQ (shape.contains (39.2f, 0.8f), j.topRightSquare) << c.property << " edges " << j.edges;
            // The bottom-left corner shares the flag of the top-left one, since joining on the
            // left squares both.
            EXPECT_EQ (shape.contains (0.8f, 19.2f), j.topLeftSquare) << c.property << " edges " << j.edges;
        }
    }
}

TEST (KelCLAF_DirButton2, ShowsDirectionSymbolsAsIconsAndOtherTextsAsText)
{
    KelEditorLook editorLook;
    KelCLAF_DirButton2 look;

    struct Case { const char* text; int svgflag; bool hasIcon; KelIcon icon; float margin; size_t letters; };
    // Symbols such as ">" become icons even with "svgflag" 0. With 1 no text is written at all, so
    // "A" leaves the background alone. The margin is a share of R taken off each side: 0.22 leaves
    // 38 x 0.56 = 21.28 by 18 x 0.56 = 10.08.
    const Case cases[] = {
        { ">", 0, true, KelIcon::chevronRightBold, 0.22f, 0 },
        { "<", 0, true, KelIcon::chevronLeftBold, 0.22f, 0 },
        { "><1", 0, true, KelIcon::swapArrows, 0.12f, 0 },
        { "><2", 0, true, KelIcon::swapArrowsDotted, 0.12f, 0 },
        { "Menu", 0, false, KelIcon::count, 0, 4 },           // text unless "svgflag" is 1
        { "Menu", 1, true, KelIcon::menuBarsRound, 0.25f, 0 },
        { "A", 1, false, KelIcon::count, 0, 0 },              // no such symbol: nothing on the background
        { "1/16", 0, false, KelIcon::count, 0, 4 },
    };

    for (const auto& c : cases)
    {
        auto button = makeButton (look, c.text, 40, 20);
        button->getProperties().set ("svgflag", juce::String (c.svgflag));
        const auto drawn = guitest::recordComponent (*button);
        const auto fills = drawn.fills();

        // The background counts as one and an icon adds one; text is recorded as glyphs and adds
        // no fill.
        ASSERT_EQ (fills.size(), c.hasIcon ? 2u : 1u) << c.text << " svgflag " << c.svgflag;
        EXPECT_EQ (drawn.glyphs().size(), c.letters) << c.text;

        if (c.hasIcon)
        {
            EXPECT_TRUE (isPath (fills[1], fitted (c.icon, shrunk (R, c.margin, c.margin)))) << c.text;
            EXPECT_EQ (fills[1].colour, textOffColour);
        }
        else if (c.letters > 0)
        {
            EXPECT_FLOAT_EQ (drawn.glyphs()[0].font.getHeight(), 18.0f * 0.65f) << "R's height at 0.65";
        }
    }

    // Lit: the text-on colour, never brightened; disabled: the background only.
    auto button = makeButton (look, ">", 40, 20);
    applyState (*button, State::on);
    button->hover = true;
    EXPECT_EQ (guitest::recordComponent (*button).fills()[1].colour, textOnColour);

    applyState (*button, State::disabledOn);
    const auto disabled = guitest::recordComponent (*button).fills();
    ASSERT_EQ (disabled.size(), 1u);
    EXPECT_EQ (disabled[0].colour, buttonColour);
}

TEST (KelCLAF_TabSelButton, ZeroShowsTheTabGridOtherTextsAreWritten)
{
    KelEditorLook editorLook;
    KelCLAF_TabSelButton look;

    auto grid = makeButton (look, "0", 40, 20);
    auto fills = guitest::recordComponent (*grid).fills();
    ASSERT_EQ (fills.size(), 2u);
    // The grid's area is R less one more pixel all round: 38 - 2 = 36 by 18 - 2 = 16.
    EXPECT_TRUE (isPath (fills[1], fitted (KelIcon::tabGrid, { 2.0f, 2.0f, 36.0f, 16.0f })));

    // "00" has the same numeric value as "0" but is written out, so the grid depends on the exact
    // text.
    auto text = makeButton (look, "00", 40, 20);
    text->setToggleState (true, juce::dontSendNotification);
    const auto glyphs = guitest::recordComponent (*text).glyphs();
    ASSERT_EQ (glyphs.size(), 2u);
    EXPECT_EQ (glyphs[0].colour, textOnColour);
    EXPECT_FLOAT_EQ (glyphs[0].font.getHeight(), 18.0f * 0.65f);

    // Disabling leaves the toggle state on; the letters go and the background remains as the
    // single fill.
    text->setEnabled (false);
    const auto disabled = guitest::recordComponent (*text);
    EXPECT_TRUE (disabled.glyphs().empty());
    EXPECT_EQ (disabled.fills().size(), 1u);
}

TEST (KelCLAF_RsButton, DrawsOnlyItsIconAndNothingWhenDisabled)
{
    KelCLAF_RsButton look;
    // One hundredth comes off each side of R, which gives (1.38, 1.18, 37.24, 17.64).
    const auto area = shrunk (R, 0.01f, 0.01f);

    struct Case { const char* text; State state; bool hover; bool drawn; KelIcon icon; juce::Colour colour; };
    // With no background to carry the state, the icon takes the background colours and their hover
    // brightening instead of the text colours. "Dice" differs from "dice" in case alone and draws
    // nothing; its text is not written in place of the icon.
    const Case cases[] = {
        { "dice", State::normal, false, true, KelIcon::dice, buttonColour },
        { "dice", State::normal, true, true, KelIcon::dice, buttonColour.brighter (0.1f) },
        { "reset", State::on, false, true, KelIcon::eraseKey, onColour },
        { "reset", State::on, true, true, KelIcon::eraseKey, onColour.brighter (0.25f) },
        { "Dice", State::normal, false, false, KelIcon::count, {} },
        { "dice", State::disabled, false, false, KelIcon::count, {} },
    };

    for (const auto& c : cases)
    {
        auto button = makeButton (look, c.text, 40, 20);
        applyState (*button, c.state);
        button->hover = c.hover;
        const auto drawn = guitest::recordComponent (*button);

        EXPECT_TRUE (drawn.glyphs().empty());
        ASSERT_EQ (drawn.fills().size(), c.drawn ? 1u : 0u) << c.text << " " << nameOf (c.state);

        if (c.drawn)
        {
            EXPECT_TRUE (isPath (drawn.fills()[0], fitted (c.icon, area))) << c.text;
            EXPECT_EQ (drawn.fills()[0].colour, c.colour) << c.text << (c.hover ? " hovered" : "");
        }
    }
}

TEST (SwitchButtonLooks, CloseAndConnectButtonsPlaceTheirIconsAndDropThemWhenDisabled)
{
    KelCLAF_CloseButton2 close;
    KelCLAF_ConnectButton2 connect;

    struct Case
    {
        const char* what;
        juce::LookAndFeel& look;
        KelIcon icon;
        juce::Rectangle<float> area;   // of a 40 x 20 button
    };

    // The cross gets the middle 0.6 of a 39 x 19 area: y = 0.5 + 3.8 = 4.3 and a height of 11.4.
    // The arrow's area is the tab's bounds, (0.5, 0, 39, 20), less 1 on each side.
    const Case cases[] = {
        { "close", close, KelIcon::crossThin, { 0.5f, 0.5f + 0.2f * 19.0f, 39.0f, 0.6f * 19.0f } },
        { "connect", connect, KelIcon::returnArrow, { 1.5f, 1.0f, 37.0f, 18.0f } },
    };

    for (const auto& c : cases)
    {
        for (auto state : { State::normal, State::on, State::disabledOn })
        {
            auto button = makeButton (c.look, "", 40, 20);
            applyState (*button, state);
            const auto fills = guitest::recordComponent (*button).fills();
            const bool enabled = state != State::disabledOn;

            ASSERT_EQ (fills.size(), enabled ? 2u : 1u) << c.what << " " << nameOf (state);
            // disabledOn takes the unlit colour here, so a disabled button does not show that it
            // is on.
            EXPECT_EQ (fills[0].colour, state == State::on ? onColour : buttonColour) << c.what << " " << nameOf (state);

            if (enabled)
            {
                EXPECT_TRUE (isPath (fills[1], fitted (c.icon, c.area))) << c.what;
                EXPECT_EQ (fills[1].colour, state == State::on ? textOnColour : textOffColour) << c.what;
            }
        }
    }

    // The close button's corners follow "corner" (4 by default); the connect
    // button is a tab, square at the top and rounded at the bottom.
    auto closeButton = makeButton (close, "", 40, 20);
    EXPECT_FALSE (guitest::recordComponent (*closeButton).fills()[0].devicePath().contains (0.8f, 0.8f));
    // The property is read again at the next painting, so the same button turns square without
    // being made anew.
    closeButton->getProperties().set ("corner", 0);
    EXPECT_TRUE (guitest::recordComponent (*closeButton).fills()[0].devicePath().contains (0.8f, 0.8f));

    auto tabButton = makeButton (connect, "", 40, 20);
    const auto tabShape = guitest::recordComponent (*tabButton).fills()[0].devicePath();
    // The tab fills the full height, with half a pixel taken off at left and right alone. The
    // points below are therefore 0.1 in from its edges.
    EXPECT_TRUE (nearRect (tabShape.getBounds(), { 0.5f, 0.0f, 39.0f, 20.0f }));
    EXPECT_TRUE (tabShape.contains (0.6f, 0.1f));
    EXPECT_FALSE (tabShape.contains (0.6f, 19.9f));
}

// A disabled switch keeps its icon and its lit or unlit colours, and both layers drop to alpha 89,
// about 0.35 of 255.
TEST (KelCLAF_StepButton2, DimsTheWholeSwitchWhenDisabledWhateverTheColoursAlpha)
{
    KelCLAF_StepButton2 look;
    auto button = makeButton (look, "", 22, 22);
    // Neither this alpha nor the one below may show. Enabled layers are opaque, and disabling
    // replaces the alpha; scaling it would give about 128 x 0.35 = 45 for the fill instead of 89.
    button->setColour (juce::TextButton::buttonOnColourId, onColour.withAlpha ((juce::uint8) 0x80));
    button->setColour (juce::TextButton::textColourOnId, textOnColour.withAlpha ((juce::uint8) 0x20));

    struct Case { State state; juce::Colour fill, icon; };
    const Case cases[] = {
        { State::normal, buttonColour, textOffColour },
        { State::on, onColour, textOnColour },
        { State::disabled, buttonColour.withAlpha ((juce::uint8) 89), textOffColour.withAlpha ((juce::uint8) 89) },
        { State::disabledOn, onColour.withAlpha ((juce::uint8) 89), textOnColour.withAlpha ((juce::uint8) 89) },
    };

    // 22 high: t = 1 and H = 22 - 1 - 0.5 = 20.5.
    for (const auto& c : cases)
    {
        applyState (*button, c.state);
        const auto fills = guitest::recordComponent (*button).fills();
        ASSERT_EQ (fills.size(), 2u) << nameOf (c.state);
        EXPECT_EQ (fills[0].colour, c.fill) << nameOf (c.state);
        EXPECT_EQ (fills[1].colour, c.icon) << nameOf (c.state);
        EXPECT_TRUE (nearRect (fills[0].deviceBounds(), { 0.0f, 1.0f, 22.0f, 20.5f }));
        // The icon's area is the background rectangle less half a pixel all round: 22 - 1 = 21 by
        // 20.5 - 1 = 19.5.
        EXPECT_TRUE (isPath (fills[1], fitted (KelIcon::powerLarge, { 0.5f, 1.5f, 21.0f, 19.5f })));

        // Only the bottom-left corner is rounded.
        EXPECT_TRUE (fills[0].devicePath().contains (0.1f, 1.1f));
        // The bottom edge is at 1 + 20.5 = 21.5, so this point and the next are each 0.1 in from
        // two edges.
        EXPECT_TRUE (fills[0].devicePath().contains (21.9f, 21.4f));
        EXPECT_FALSE (fills[0].devicePath().contains (0.1f, 21.4f));
    }
}

TEST (KelCLAF_PlyFxButton, StrokesTheShapeNumberedByWaveClampedToTheSet)
{
    KelCLAF_PlyFxButton look;
    // SharedResourcePointer gives access to one common ShapeIconSet, which stays alive while a
    // pointer to it exists.
    const juce::SharedResourcePointer<ShapeIconSet> shapes;

    struct Case { juce::var wave; int shape; };
    // Numbers outside 0 to 39 are pulled to the nearer end. The property may also be text: "2.7"
    // is read as 2, without its fraction, and "ramp", which holds no number, as 0.
    const Case cases[] = { { 14, 14 }, { 55, 39 }, { -3, 0 }, { "2.7", 2 }, { "ramp", 0 } };

    for (const auto& c : cases)
    {
        for (auto state : { State::normal, State::on, State::disabledOn })
        {
            auto button = makeButton (look, "", 40, 30);
            button->getProperties().set ("wave", c.wave);
            applyState (*button, state);
            const auto fills = guitest::recordComponent (*button).fills();

            ASSERT_EQ (fills.size(), 2u);
            // A disabled button that is on counts as lit and keeps its shape, so disabledOn
            // expects the same as on.
            const bool lit = state != State::normal;
            EXPECT_EQ (fills[0].colour, lit ? onColour : buttonColour) << "drawn alike when disabled";
            EXPECT_TRUE (nearRect (fills[0].deviceBounds(), { 0.5f, 0.5f, 39.0f, 29.0f }));

            juce::Path expected;
            juce::PathStrokeType (2.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt)
                .createStrokedPath (expected, fitted (shapes->getIcon (c.shape), { 0.5f, 4.5f, 39.0f, 21.0f }));
            EXPECT_TRUE (isPath (fills[1], expected)) << "wave " << c.wave.toString();
            EXPECT_EQ (fills[1].colour, lit ? textOnColour : textOffColour);
        }
    }
}
