/*
 * Paints a pad and a tab of fixed proportions and compares the recorded layers and letters with
 * expected values. The pad records one fill over its whole area; the tab records a hover layer and
 * then its body, so index 1 is the body there. Letter heights are shares of the height of the
 * painted area. One button serves several cases in turn, so each case sets its state, and on the
 * tab its fade, before it records.
 */
#include "gui/look/KelCLAF_StpFxLooks.h"
#include "gui/look/LookTestHelpers.h"

using namespace looktest;

namespace
{
// One row of the pad's table; fill and text colour change together, with the toggle state.
struct PadCase
{
    State state;
    juce::Colour fill, text;
};
} // namespace

TEST (KelCLAF_StpFxTrigButton, FillsByToggleStateAndWritesTheNoteInTheTriggerFace)
{
    KelEditorLook editorLook;
    KelCLAF_StpFxTrigButton look;
    auto pad = makeButton (look, "C#2", 60, 40);

    // A held pad is not on: only the toggle state lights it.
    const PadCase cases[] = {
        { State::normal, buttonColour, textOffColour },
        { State::down, buttonColour, textOffColour },
        { State::on, onColour, textOnColour },
    };

    for (const auto& c : cases)
    {
        applyState (*pad, c.state);
        const auto drawn = guitest::recordComponent (*pad);
        const auto fills = drawn.fills();
        const auto glyphs = drawn.glyphs();

        ASSERT_EQ (fills.size(), 1u) << nameOf (c.state);
        EXPECT_EQ (fills[0].colour, c.fill) << nameOf (c.state);
        EXPECT_TRUE (nearRect (fills[0].deviceBounds(), { 0, 0, 60, 40 })) << nameOf (c.state);

        ASSERT_EQ (glyphs.size(), 3u) << nameOf (c.state);
        EXPECT_EQ (glyphs[0].colour, c.text) << nameOf (c.state);
        EXPECT_EQ (glyphs[0].font.getTypefaceName(), "Trig");
        EXPECT_FLOAT_EQ (glyphs[0].font.getHeight(), 20.0f) << "half the pad's height";
    }

    // The pad is still on after the loop, which does not matter to the sizes, faces and counts
    // read from here on. A share of 0.8 of the 40 pixels gives 32 in place of the default 20.
    pad->getProperties().set ("fontsize", "0.8");
    pad->getProperties().set ("fontface", "Numb");
    const auto resized = guitest::recordComponent (*pad).glyphs();
    ASSERT_FALSE (resized.empty());
    EXPECT_FLOAT_EQ (resized[0].font.getHeight(), 32.0f);
    EXPECT_EQ (resized[0].font.getTypefaceName(), "Numb");

    pad->setButtonText ({});
    const auto empty = guitest::recordComponent (*pad);
    EXPECT_EQ (empty.fills().size(), 1u);
    EXPECT_TRUE (empty.glyphs().empty());
}

TEST (KelCLAF_StpFxTrkButton, TabKeepsItsProportionsCentredInTheButton)
{
    KelEditorLook editorLook;
    KelCLAF_StpFxTrkButton look;
    auto button = makeButton (look, "A", 120, 20);

    const auto fills = guitest::recordComponent (*button).fills();
    ASSERT_EQ (fills.size(), 2u) << "hover layer and body";

    // 69 : 15 scaled to the 19-pixel height of the area (0.5, 0.5, 119, 19).
    const auto width = 69.0f * 19.0f / 15.0f;
    // The left edge is 0.5 + (119 - 87.4) / 2 = 16.3.
    EXPECT_TRUE (nearRect (fills[1].deviceBounds(), { 0.5f + (119.0f - width) / 2.0f, 0.5f, width, 19.0f }));
    // Holds the formula to a number worked out by hand: 69 x 19 / 15.
    EXPECT_NEAR (width, 87.4f, 0.01f);
}

TEST (KelCLAF_StpFxTrkButton, FadeRaisesATranslucentTabAndLitOrHeldShowsTheOnColours)
{
    KelEditorLook editorLook;
    KelCLAF_StpFxTrkButton look;
    auto button = makeButton (look, "A", 120, 20);
    // With a fully transparent body colour the hover layer can be told apart. Its alpha must be
    // set from the fade and not multiplied with the colour's own, as 0 x 0.5 would stay 0.
    const auto clear = buttonColour.withAlpha ((juce::uint8) 0);
    button->setColour (juce::TextButton::buttonColourId, clear);

    struct Case
    {
        State state;
        double fade;
        juce::uint8 hoverAlpha;
        juce::Colour body, text;
    };

    // A fade of 0.5 gives 127.5, rounded up to 128.
    const Case cases[] = {
        { State::normal, 0.0, 0, clear, textOffColour },
        { State::normal, 0.5, 128, clear, textOffColour },
        { State::normal, 1.0, 255, clear, textOffColour },
        { State::down, 0.0, 0, onColour, textOnColour },         // held counts as on
        { State::on, 0.0, 0, onColour, textOnColour },
        { State::disabledOn, 0.0, 0, onColour, textOffColour },  // disabled text stays off
    };

    for (const auto& c : cases)
    {
        applyState (*button, c.state);
        button->getProperties().set ("fade", c.fade);
        const auto drawn = guitest::recordComponent (*button);
        const auto fills = drawn.fills();

        // Both layers are recorded even when both are fully transparent, as in the first row, so
        // the count stays at two.
        ASSERT_EQ (fills.size(), 2u);
        EXPECT_EQ (fills[0].colour, buttonColour.withAlpha (c.hoverAlpha)) << nameOf (c.state) << " fade " << c.fade;
        EXPECT_EQ (fills[1].colour, c.body) << nameOf (c.state);
        ASSERT_FALSE (drawn.glyphs().empty());
        EXPECT_EQ (drawn.glyphs()[0].colour, c.text) << nameOf (c.state);
        // 0.9 of the tab's height of 19 is 17.1.
        EXPECT_FLOAT_EQ (drawn.glyphs()[0].font.getHeight(), 19.0f * 0.9f);
    }
}
