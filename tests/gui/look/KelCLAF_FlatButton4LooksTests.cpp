/*
 * Paints small buttons through several looks and checks the recorded fills and glyphs. Each case
 * makes a button, applies a state, sets properties such as "fade", "textpos" or "scale", and
 * records the painted component. Fills are compared by index, so the painting order is part of
 * what is tested: outline or plate first, symbol after it. Many expected rectangles follow from A,
 * which is the 41 x 21 bounds inset by half a pixel.
 */
#include "gui/look/KelCLAF_FlatButton4Looks.h"
#include "gui/look/LookTestHelpers.h"

using namespace looktest;

namespace
{
// A 41 x 21 button: w' = 40, h' = 20, A = (0.5, 0.5, 40, 20).
const juce::Rectangle<float> A (0.5f, 0.5f, 40.0f, 20.0f);
} // namespace

// The outline's alpha is fade x 0.6 x 255, whatever the state: 0.25 gives 38.25, stored as 0x26,
// and 1.0 gives 153, or 0x99.
TEST (KelCLAF_FlatButton4, HoverOutlineFollowsTheFadeWhateverTheState)
{
    KelCLAF_FlatButton4 look;

    struct Case { double fade; State state; juce::uint8 alpha; bool onFill; };
    const Case cases[] = {
        { 0.25, State::normal, 0x26, false },
        { 1.0, State::normal, 0x99, false },
        { 0.0, State::normal, 0, false },
        { 1.0, State::on, 0x99, true },
        { 1.0, State::down, 0x99, true },
        { 1.0, State::disabledOn, 0x99, false },   // no lit fill, but the outline stays
    };

    for (const auto& c : cases)
    {
        auto button = makeButton (look, "Level", 41, 21);
        applyState (*button, c.state);
        button->getProperties().set ("fade", c.fade);
        const auto drawn = guitest::recordComponent (*button);
        const auto fills = drawn.fills();

        // The outline is recorded even at fade 0, with alpha 0, so there is at least one fill and
        // the lit fill, when present, is the second.
        ASSERT_EQ (fills.size(), c.onFill ? 2u : 1u) << nameOf (c.state);
        EXPECT_EQ (fills[0].colour, juce::Colours::white.withAlpha (c.alpha)) << "fade " << c.fade;
        EXPECT_TRUE (nearRect (fills[0].deviceBounds(), { 0, 0, 41, 21 })) << "a 1-pixel stroke round A";

        if (c.onFill)
        {
            EXPECT_EQ (fills[1].colour, onColour);
        }

        EXPECT_EQ (drawn.glyphs().empty(), c.state == State::disabledOn) << nameOf (c.state);
    }
}

TEST (KelCLAF_FlatButton4, ChevronsAreMirrorImagesAtSixtyPercentAndCloseIsACross)
{
    KelCLAF_FlatButton4 look;

    // The symbol is painted last, after the hover outline, so the last fill is the one to return.
    const auto iconOf = [&look] (const juce::String& text)
    {
        auto button = makeButton (look, text, 41, 21);
        const auto drawn = guitest::recordComponent (*button);
        EXPECT_TRUE (drawn.glyphs().empty()) << text << " is never written";
        return drawn.fills().back();
    };

    const auto left = iconOf ("<"), right = iconOf (">");
    // The chevron's bounds when fitted to the whole of A, before the 60 % scale; the expected
    // sizes below derive from it.
    const auto full = fitted (KelIcon::chevronLeftWide, A).getBounds();
    const auto l = left.deviceBounds(), r = right.deviceBounds();

    EXPECT_EQ (left.colour, textOffColour);
    EXPECT_NEAR (l.getHeight(), 0.6f * full.getHeight(), 0.01f);
    EXPECT_NEAR (l.getCentreY(), A.getCentreY(), 0.01f);
    EXPECT_NEAR (r.getWidth(), l.getWidth(), 0.01f);
    EXPECT_NEAR (r.getY(), l.getY(), 0.01f);

    // Mirrored by x -> w' - x before the scale about A's centre.
    EXPECT_NEAR (r.getRight(), 0.6f * (40.0f - full.getX()) + 0.4f * A.getCentreX(), 0.01f);

    // "<" has its tip at the left middle, ">" at the right.
    EXPECT_TRUE (left.devicePath().contains (l.getX() + 0.15f * l.getWidth(), l.getCentreY()));
    // A chevron is solid at its tip and open on the other side. Sampling 15 % in from both ends at
    // mid height therefore tells a mirrored path from one that merely has the right bounds.
    EXPECT_TRUE (right.devicePath().contains (r.getRight() - 0.15f * r.getWidth(), r.getCentreY()));
    EXPECT_FALSE (right.devicePath().contains (r.getX() + 0.15f * r.getWidth(), r.getCentreY()));

    const auto cross = iconOf ("close");
    // The cross gets A less 20 % of its height above and below: 0.5 + 4 = 4.5 and 20 - 8 = 12.
    EXPECT_TRUE (isPath (cross, fitted (KelIcon::crossThin, { 0.5f, 4.5f, 40.0f, 12.0f })));

    auto word = makeButton (look, "Close", 41, 21);
    EXPECT_EQ (guitest::recordComponent (*word).glyphs().size(), 5u) << "names compare exactly";
}

TEST (FlatButton4Looks, TextPlacementFollowsTextpos)
{
    KelEditorLook editorLook;
    KelCLAF_FlatButton4 four;
    KelCLAF_FlatButton3 three;

    // The looks are held by reference, so both must be declared before the table and outlive it.
    struct Case { juce::LookAndFeel& look; int textpos; float firstX; bool centred; };
    // Left-aligned text starts at A's left edge, 0.5, plus a margin that textpos 1 adds: 3 pixels
    // in the first look, 2 in the second. Other non-zero values, here 2 and 7, add none.
    const Case cases[] = {
        { four, 1, 3.5f, false }, { four, 2, 0.5f, false }, { four, 0, 0.0f, true },
        { three, 1, 2.5f, false }, { three, 7, 0.5f, false }, { three, 0, 0.0f, true },
    };

    for (const auto& c : cases)
    {
        auto button = makeButton (c.look, "Tune", 101, 21);
        // Stored as text on purpose: the look has to read a number out of a string property.
        button->getProperties().set ("textpos", juce::String (c.textpos));
        const auto glyphs = guitest::recordComponent (*button).glyphs();
        ASSERT_EQ (glyphs.size(), 4u);

        if (c.centred)
        {
            // Only a lower bound, as the exact start depends on glyph widths; it lies well clear
            // of the left-aligned starts, which are at most 3.5.
            EXPECT_GT (glyphs[0].deviceBounds().getX(), 20.0f) << "textpos 0";
        }
        else
        {
            EXPECT_NEAR (glyphs[0].deviceBounds().getX(), c.firstX, 0.01f) << "textpos " << c.textpos;
        }

        EXPECT_FLOAT_EQ (glyphs[0].font.getHeight(), 20.0f * 0.9f);
        EXPECT_EQ (glyphs[0].font.getTypefaceName(), "Regular");
    }
}

TEST (KelCLAF_FlatButton3, HoverFillAndTheCloseMenuAndPowerSymbols)
{
    KelCLAF_FlatButton3 look;

    struct Case { const char* text; KelIcon icon; juce::Rectangle<float> area; };
    // Each symbol has its own inset from A. "close" loses 4 pixels above and below, "menu" also
    // loses 1 at each side, and "pwr" loses 1 at each side but only 1.4 above and below, hence 20
    // - 2.8 = 17.2.
    const Case cases[] = {
        { "close", KelIcon::crossThin, { 0.5f, 4.5f, 40.0f, 12.0f } },
        { "menu", KelIcon::menuLinesThin, { 1.5f, 4.5f, 38.0f, 12.0f } },
        { "pwr", KelIcon::power, { 1.5f, 1.9f, 38.0f, 17.2f } },
    };

    for (const auto& c : cases)
    {
        auto button = makeButton (look, c.text, 41, 21);
        button->getProperties().set ("fade", 0.5);
        applyState (*button, State::on);
        auto fills = guitest::recordComponent (*button).fills();

        ASSERT_EQ (fills.size(), 2u) << c.text;
        // 0.5 x 0.3 x 255 = 38.25, stored as 38.
        EXPECT_EQ (fills[0].colour, juce::Colours::white.withAlpha ((juce::uint8) 38)) << "fade x 0.3, lit or not";
        EXPECT_TRUE (isPath (fills[1], fitted (c.icon, c.area))) << c.text;
        EXPECT_EQ (fills[1].colour, textOnColour);

        // The same button goes on to a disabled state with its fade still set, so the one
        // remaining fill is the hover fill.
        applyState (*button, State::disabledOn);
        fills = guitest::recordComponent (*button).fills();
        EXPECT_EQ (fills.size(), 1u) << c.text << ": no symbol while disabled";
    }
}

TEST (KelCLAF_FlatButton5, FillsByStateAndCentresItsText)
{
    KelEditorLook editorLook;
    KelCLAF_FlatButton5 look;

    struct Case { State state; juce::Colour fill; bool text; juce::Colour textColour; };
    // A disabled button falls back to the off colour even when it is toggled on, and loses its
    // text; the empty text colour in that row is never compared.
    const Case cases[] = {
        { State::normal, buttonColour, true, textOffColour },
        { State::on, onColour, true, textOnColour },
        { State::disabledOn, buttonColour, false, {} },
    };

    for (const auto& c : cases)
    {
        auto button = makeButton (look, "Sync", 41, 21);
        button->getProperties().set ("fontface", "Medium");
        applyState (*button, c.state);
        const auto drawn = guitest::recordComponent (*button);

        ASSERT_EQ (drawn.fills().size(), 1u);
        EXPECT_EQ (drawn.fills()[0].colour, c.fill) << nameOf (c.state);
        EXPECT_TRUE (nearRect (drawn.fills()[0].deviceBounds(), A));
        EXPECT_EQ (drawn.glyphs().empty(), ! c.text) << nameOf (c.state);

        if (c.text)
        {
            EXPECT_EQ (drawn.glyphs()[0].colour, c.textColour);
            EXPECT_EQ (drawn.glyphs()[0].font.getTypefaceName(), "Medium");
        }
    }

    // Corner 1 by default: almost square.
    auto button = makeButton (look, "", 41, 21);
    // The point lies 0.3 pixels inside A's corner on both axes. With radius 1 the arc's centre is
    // (1.5, 1.5), about 0.99 away, so the point is just inside; a radius of 2 would leave it out.
    EXPECT_TRUE (guitest::recordComponent (*button).fills()[0].devicePath().contains (0.8f, 0.8f));
}

TEST (KelCLAF_AddButton, RoundedBoxWithAPlusOnlyWhileEnabled)
{
    KelCLAF_AddButton look;

    struct Case { int w, h; State state; bool box; bool plus; juce::Colour fill; };
    // The box is the bounds less 1 pixel on every side, so a width of 2 leaves nothing to fill.
    // The plus is inset by 15 % of the height, which for 30 is 4.5 a side and more than that width
    // can give.
    const Case cases[] = {
        { 30, 20, State::normal, true, true, buttonColour },
        { 30, 20, State::on, true, true, onColour },
        { 30, 20, State::disabledOn, true, false, onColour },   // lit shows even when disabled
        { 2, 30, State::normal, false, false, {} },              // too narrow for either
    };

    for (const auto& c : cases)
    {
        auto button = makeButton (look, "never drawn", c.w, c.h);
        applyState (*button, c.state);
        const auto drawn = guitest::recordComponent (*button);
        auto fills = drawn.fills();

        EXPECT_TRUE (drawn.glyphs().empty());
        // The plus comes second when both are drawn; the assertion also guards the indexing below.
        ASSERT_EQ (fills.size(), (size_t) (c.box ? 1 : 0) + (size_t) (c.plus ? 1 : 0)) << c.w << " x " << c.h << " " << nameOf (c.state);

        if (c.box)
        {
            EXPECT_EQ (fills[0].colour, c.fill);
            EXPECT_TRUE (nearRect (fills[0].deviceBounds(), { 1.0f, 1.0f, (float) c.w - 2.0f, (float) c.h - 2.0f }));
        }

        if (c.plus && c.box)
        {
            // The bounds less 15 % of the height on every side.
            EXPECT_TRUE (isPath (fills[1], fitted (KelIcon::plus, { 3.0f, 3.0f, 24.0f, 14.0f })));
            EXPECT_EQ (fills[1].colour, c.state == State::on ? textOnColour : textOffColour);
        }
    }
}

TEST (FlatButton4Looks, DotMenuAndCloseIconsBrightenOnHoverAndShowWhenDisabled)
{
    KelCLAF_DotMenuButton dots;
    KelCLAF_CloseButton close;

    // textOff 0x80 0x80 0x70 brightened by 0.11 then 0.6; textOn 0xf0 0xe0 0xd0 by 0.7.
    const auto offHover = textOffColour.brighter (0.11f).brighter (0.6f);

    struct Case { const char* what; juce::LookAndFeel& look; State state; juce::Colour colour; };
    // The two looks differ in when they brighten. The dots do so under the mouse whether lit or
    // not, while the cross does so only when unlit. Both need an enabled button to count as lit,
    // so the disabled toggled case takes the off colour.
    const Case cases[] = {
        { "dots", dots, State::normal, textOffColour },
        { "dots", dots, State::hovered, offHover },
        { "dots", dots, State::on, textOnColour },
        { "dots", dots, State::down, textOnColour.brighter (0.7f) },     // held: under the mouse
        { "dots", dots, State::disabledOn, textOffColour },
        { "close", close, State::normal, textOffColour },
        { "close", close, State::hovered, textOffColour.brighter (0.6f) },
        { "close", close, State::down, textOnColour },                   // lit: never brightened
        { "close", close, State::disabledOn, textOffColour },
    };

    for (const auto& c : cases)
    {
        auto button = makeButton (c.look, "", 41, 21);
        applyState (*button, c.state);
        const auto fills = guitest::recordComponent (*button).fills();
        ASSERT_EQ (fills.size(), 1u) << c.what << " " << nameOf (c.state);
        EXPECT_EQ (fills[0].colour, c.colour) << c.what << " " << nameOf (c.state);
    }

    // Both at 0.9 of the fitted size by default; "scale" 0.5 halves the fit about the same centre.
    auto dotButton = makeButton (dots, "", 41, 21);
    const juce::Rectangle<float> dotArea (0.5f, 2.5f, 40.0f, 16.0f);
    EXPECT_TRUE (isPath (guitest::recordComponent (*dotButton).fills()[0], fitted (KelIcon::threeDots, dotArea, 0.9f)));
    // The property replaces the default 0.9 and does not multiply it: the width expected below is
    // 0.5 of the full fit, not 0.45.
    dotButton->getProperties().set ("scale", 0.5);
    const auto half = guitest::recordComponent (*dotButton).fills()[0].deviceBounds();
    EXPECT_NEAR (half.getWidth(), 0.5f * fitted (KelIcon::threeDots, dotArea).getBounds().getWidth(), 0.01f);
    EXPECT_NEAR (half.getCentreX(), dotArea.getCentreX(), 0.01f);

    auto closeButton = makeButton (close, "", 41, 21);
    // The cross area is A inset by 1 % of its height: 0.5 + 0.2 = 0.7 and 20 - 0.4 = 19.6.
    EXPECT_TRUE (isPath (guitest::recordComponent (*closeButton).fills()[0],
                         fitted (KelIcon::crossThin, { 0.7f, 0.7f, 39.6f, 19.6f }, 0.9f)));
}
