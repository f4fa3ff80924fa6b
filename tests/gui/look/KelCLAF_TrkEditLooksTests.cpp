/*
 * Paints small buttons through four look-and-feel classes into a recording context and checks the
 * fills and glyph runs that come back. The tests build a button with makeButton, set its state or
 * its named properties, and read the fills in painting order, where the icon comes last. The looks
 * are declared before the buttons, since a button only points at its look and must be gone before
 * the look is destroyed.
 */
#include "gui/look/KelCLAF_TrkEditLooks.h"
#include "gui/look/LookTestHelpers.h"

using namespace looktest;

namespace
{
// A 40 x 30 button: A = (0.5, 0.5, 39, 29), inset by 0.29 on every side.
const juce::Rectangle<float> inner (0.79f, 0.79f, 38.42f, 28.42f);

struct IconCase
{
    const char* what;
    juce::LookAndFeel& look;
    KelIcon icon;
    juce::Rectangle<float> area;
    float scale;
};
} // namespace

TEST (TrkEditLooks, EachClassFitsItsIconIntoItsAreaAtItsScale)
{
    KelCLAF_TrkEditButton trkEdit;
    KelCLAF_TrkEditButton2 trkEdit2;
    KelCLAF_StpButton stp;
    KelCLAF_EditButton edit;

    // withHeight keeps the top edge, so the track edit icon gets the upper 80 percent of the inset
    // area: 28.42 * 0.8 = 22.74, from y 0.79 to about 23.53. The scale then shrinks the icon about
    // that area's own centre, not the button's.
    const IconCase cases[] = {
        { "track edit", trkEdit, KelIcon::pencil, inner.withHeight (28.42f * 0.8f), 0.65f },
        { "track edit 2", trkEdit2, KelIcon::pencil, inner, 0.8f },
        { "step", stp, KelIcon::barChart, inner, 0.71f },
        { "edit", edit, KelIcon::faders, inner, 1.0f },
    };

    for (const auto& c : cases)
    {
        auto button = makeButton (c.look, {}, 40, 30);
        const auto fills = guitest::recordComponent (*button).fills();
        // Stops the test before back() is called on an empty vector.
        ASSERT_FALSE (fills.empty()) << c.what;
        EXPECT_TRUE (isPath (fills.back(), fitted (c.icon, c.area, c.scale))) << c.what;
    }

    // "scale" is read by the edit button only.
    auto button = makeButton (edit, {}, 40, 30);
    // Set as text here and as a number for the step button below, where it changes nothing: the
    // step icon stays at 0.71.
    button->getProperties().set ("scale", "0.5");
    EXPECT_TRUE (isPath (guitest::recordComponent (*button).fills().back(), fitted (KelIcon::faders, inner, 0.5f)));

    auto step = makeButton (stp, {}, 40, 30);
    step->getProperties().set ("scale", 0.5);
    EXPECT_TRUE (isPath (guitest::recordComponent (*step).fills().back(), fitted (KelIcon::barChart, inner, 0.71f)));
}

TEST (TrkEditLooks, TintFollowsTheFadeUnderTheLitOrRestingFill)
{
    KelCLAF_TrkEditButton2 tinted;
    KelCLAF_EditButton single;

    // The icon colour of the tinted buttons, then of the edit button, which
    // is never brightened. A held button is under the mouse.
    struct Case { State state; double fade; juce::uint8 alpha; juce::Colour body, icon, editIcon; };
    // The tint's alpha is the fade limited to 0..1 times 255, rounded: 0.5 gives 127.5 and so 128,
    // -0.5 gives 0 and 1.7 gives 255. Holding a button down picks the lit body although its toggle
    // is off.
    const Case cases[] = {
        { State::normal, 0.0, 0, buttonColour, textOffColour, textOffColour },
        { State::normal, 0.5, 128, buttonColour, textOffColour, textOffColour },
        { State::normal, -0.5, 0, buttonColour, textOffColour, textOffColour },
        { State::normal, 1.7, 255, buttonColour, textOffColour, textOffColour },
        { State::on, 1.0, 255, onColour, textOnColour, textOnColour },
        { State::down, 0.0, 0, onColour, textOnColour.brighter (0.75f), textOnColour },
        { State::hovered, 1.0, 255, buttonColour, textOffColour.brighter (0.75f), textOffColour },
        // Disabled and on: the background stays lit, the icon goes to text-off.
        { State::disabledOn, 0.0, 0, onColour, textOffColour, textOffColour },
    };

    for (const auto& c : cases)
    {
        auto button = makeButton (tinted, {}, 40, 30);
        applyState (*button, c.state);
        button->getProperties().set ("fade", c.fade);
        auto fills = guitest::recordComponent (*button).fills();

        // A tint at alpha 0 is still recorded, so the indexes 0 for tint, 1 for body and 2 for
        // icon hold for every fade in the table.
        ASSERT_EQ (fills.size(), 3u) << nameOf (c.state);
        EXPECT_EQ (fills[0].colour, buttonColour.withAlpha (c.alpha)) << nameOf (c.state) << " fade " << c.fade;
        EXPECT_EQ (fills[1].colour, c.body) << nameOf (c.state);
        EXPECT_EQ (fills[2].colour, c.icon) << nameOf (c.state);
        EXPECT_TRUE (nearRect (fills[1].deviceBounds(), { 0.5f, 0.5f, 39.0f, 29.0f }));

        // The edit button has one fill, the lit or resting colour at the fade's alpha,
        // and no hover brightening.
        auto editButton = makeButton (single, {}, 40, 30);
        applyState (*editButton, c.state);
        editButton->getProperties().set ("fade", c.fade);
        fills = guitest::recordComponent (*editButton).fills();

        ASSERT_EQ (fills.size(), 2u) << nameOf (c.state);
        EXPECT_EQ (fills[0].colour, c.body.withAlpha (c.alpha)) << nameOf (c.state);
        EXPECT_EQ (fills[1].colour, c.editIcon) << nameOf (c.state);
    }
}

TEST (TrkEditLooks, HoverBrighteningKeepsWhiteAndLiftsBlack)
{
    KelCLAF_StpButton look;
    auto button = makeButton (look, {}, 24, 24);
    // paintButton passes this flag on as highlighted, so no window or mouse event is needed.
    button->hover = true;

    struct Case { juce::Colour text, icon; };
    const Case cases[] = {
        { juce::Colours::white, juce::Colours::white },
        { juce::Colours::black, juce::Colour (0xff6d6d6d) },   // 255 - 255 / 1.75 = 109
    };

    for (const auto& c : cases)
    {
        button->setColour (juce::TextButton::textColourOffId, c.text);
        EXPECT_EQ (guitest::recordComponent (*button).fills().back().colour, c.icon);
    }
}

TEST (KelCLAF_TrkEditButton, WritesItsTextAtTheBottomRightInTheIconColour)
{
    KelEditorLook editorLook;
    KelCLAF_TrkEditButton look;

    auto button = makeButton (look, "B", 40, 30);
    button->setToggleState (true, juce::dontSendNotification);
    auto drawn = guitest::recordComponent (*button);
    auto glyphs = drawn.glyphs();

    ASSERT_EQ (glyphs.size(), 1u);
    EXPECT_EQ (glyphs[0].colour, textOnColour);
    EXPECT_EQ (glyphs[0].font.getTypefaceName(), "Medium");
    // The text height is 0.9 * 0.6 of the 28.42 pixel inner height, about 15.35.
    EXPECT_NEAR (glyphs[0].font.getHeight(), 0.9f * 28.42f * 0.6f, 0.01f);
    // x is where the run starts; past 20 it is in the right half of the 40 pixel button.
    EXPECT_GT (glyphs[0].deviceBounds().getX(), 20.0f) << "right-aligned";

    button->setButtonText ({});
    drawn = guitest::recordComponent (*button);
    EXPECT_TRUE (drawn.glyphs().empty());
    EXPECT_EQ (drawn.fills().size(), 3u) << "tint, fill and icon";
}

TEST (TrkEditLooks, AButtonOnePixelWideOrHighCoversNothing)
{
    KelCLAF_TrkEditButton trkEdit;
    KelCLAF_TrkEditButton2 trkEdit2;
    KelCLAF_StpButton stp;
    KelCLAF_EditButton edit;

    for (juce::LookAndFeel* look : std::initializer_list<juce::LookAndFeel*> { &trkEdit, &trkEdit2, &stp, &edit })
    {
        // An inset of half a pixel on both sides takes the whole of a one pixel side, 1 - 2 * 0.5
        // = 0, and the further 0.29 would turn the icon's area negative. The other side keeps its
        // normal length, so one dimension collapses at a time.
        for (auto [w, h] : { std::pair { 1, 30 }, std::pair { 40, 1 } })
        {
            auto button = makeButton (*look, "A", w, h);
            button->getProperties().set ("fade", 1.0);

            for (const auto& f : guitest::recordComponent (*button).fills())
                EXPECT_FALSE (coversArea (f)) << w << " x " << h;
        }
    }
}
