/*
 * Checks a small menu in its separate parts: the label that turns an item's text into an icon, the
 * box behind it, and the font and label position that the look supplies. The drawing methods are
 * called directly on components that are never shown, and the recorded shapes are compared with
 * expected paths and colours. Icons depend on an exact text match and on the label being enabled
 * through its parent. The last test applies the same method to a step button's plate.
 */
#include "gui/look/KelCLAF_SmallMenu.h"
#include "gui/look/KelCLAF_StepButtonLooks.h"
#include "gui/look/LookTestHelpers.h"

using namespace looktest;

namespace
{
const juce::Colour smallMenuGrey (0xffc0c0c0);

// A label w × h drawn by the look, with the given text.
guitest::RecordingContext drawLabel (KelCLAF_SmallMenu& look, const juce::String& text, int w, int h, bool enabled = true)
{
    // The label sits in a parent so that a test can disable the menu from above, leaving the
    // label's own enabled flag untouched.
    juce::Component parent;
    juce::Label label;
    parent.addAndMakeVisible (label);
    label.setText (text, juce::dontSendNotification);
    label.setSize (w, h);
    parent.setEnabled (enabled);
    return guitest::record ([&] (juce::Graphics& g) { look.drawLabel (g, label); });
}
} // namespace

TEST (KelCLAF_SmallMenu, ItemsShowAsIconsInsetByAFifthOfTheHeight)
{
    KelCLAF_SmallMenu look;

    // 51 × 21: w = 50, h = 20, the icon box (4.5, 4.5, 42, 12).
    const juce::Rectangle<float> box (4.5f, 4.5f, 42.0f, 12.0f);

    struct Case { const char* text; KelIcon icon; bool mirrored; };
    const Case cases[] = {
        { "Flat", KelIcon::arrowRight, false },
        { "Up", KelIcon::arrowUpRight, false },
        { "Down", KelIcon::arrowDownRight, false },
        { "<", KelIcon::chevronLeft, false },
        { ">", KelIcon::chevronRight, false },
        { "?", KelIcon::dice, false },
        { "x", KelIcon::crossBold, false },
        { "><1", KelIcon::swapArrows, false },
        { "><2", KelIcon::swapArrowsDotted, false },
    };

    for (const auto& c : cases)
    {
        // The size is one pixel more than the round numbers the look works with. A fifth of 20 is
        // 4, plus the half-pixel margin makes 4.5, and 50 - 8 = 42 by 20 - 8 = 12 remains for the
        // icon.
        const auto drawn = drawLabel (look, c.text, 51, 21);
        ASSERT_EQ (drawn.fills().size(), 1u) << c.text;
        EXPECT_TRUE (isPath (drawn.fills()[0], fitted (c.icon, box))) << c.text;
        EXPECT_EQ (drawn.fills()[0].colour, smallMenuGrey);
        EXPECT_TRUE (drawn.glyphs().empty()) << "never as text: " << c.text;
    }
}

TEST (KelCLAF_SmallMenu, NumberedQuestionMarksLeaveRoomForTheirDigit)
{
    KelCLAF_SmallMenu look;
    KelEditorLook editorLook;

    const auto drawn = drawLabel (look, "?2", 51, 21);
    ASSERT_EQ (drawn.fills().size(), 1u);
    // The question mark is fitted into 70 % of the width, 42 x 0.7 = 29.4, and the digit goes into
    // the quarter that starts at (0.5 + 25, 0.5 + 10).
    EXPECT_TRUE (isPath (drawn.fills()[0], fitted (KelIcon::questionMark, { 4.5f, 4.5f, 42.0f * 0.7f, 12.0f })));
    ASSERT_FALSE (drawn.glyphs().empty());
    EXPECT_TRUE (glyphsWithin (drawn.glyphs(), { 25.5f, 10.5f, 25.0f, 10.0f }, 1.0f)) << "in the lower right quarter";
}

TEST (KelCLAF_SmallMenu, UnknownTextsAndDisabledMenusDrawNoIcon)
{
    KelCLAF_SmallMenu look;

    // The whole record must be empty, so a text that names no icon is not written out as letters
    // either. "flat" shows that case matters, and "?3" that only listed digits count.
    for (const auto* text : { "Off", "flat", "", "?3" })
        EXPECT_TRUE (drawLabel (look, text, 51, 21).records.empty()) << "\"" << text << "\"";

    // "Up" has an icon when enabled, so the empty result here comes from the disabled parent
    // alone.
    EXPECT_TRUE (drawLabel (look, "Up", 51, 21, false).records.empty());
}

TEST (KelCLAF_SmallMenu, TheBoxIsAPlainOutlinedRectangle)
{
    KelCLAF_SmallMenu look;
    juce::ComboBox box;
    box.setSize (30, 22);
    box.setColour (juce::ComboBox::backgroundColourId, juce::Colour (0xff262728));
    box.setColour (juce::ComboBox::outlineColourId, juce::Colour (0xff707070));

    const auto drawn = guitest::record ([&] (juce::Graphics& g) { look.drawComboBox (g, 30, 22, false, 0, 0, 30, 22, box); });
    const auto background = fillsIn (drawn, juce::Colour (0xff262728));
    ASSERT_EQ (background.size(), 1u);
    EXPECT_TRUE (nearRect (background[0].deviceBounds(), { 0.5f, 0.5f, 29.0f, 21.0f }));
    EXPECT_TRUE (nearRect (boundsOf (fillsIn (drawn, juce::Colour (0xff707070))), { 0.5f, 0.5f, 29.0f, 21.0f }))
        << "a 1-pixel outline of the same rectangle";
    // The outline may be recorded as several fills, so they are counted rather than assumed to be
    // one. Background and outline together must account for every fill, and an arrow in another
    // colour would break the sum.
    EXPECT_EQ (drawn.fills().size(), 1u + fillsIn (drawn, juce::Colour (0xff707070)).size()) << "no arrow";
}

TEST (KelCLAF_SmallMenu, FontFollowsTheBoxHeight)
{
    KelCLAF_SmallMenu look;
    juce::ComboBox box;
    box.setSize (30, 22);
    // The property is a fraction of the box height: 0.53 x 22 = 11.66, which is expected as a
    // whole 12 points.
    box.getProperties().set ("fontsize", 0.53);

    const auto font = look.getComboBoxFont (box);
    EXPECT_FLOAT_EQ (font.getHeightInPoints(), 12.0f);
    EXPECT_EQ (font.getTypefaceName(), "SemiBold");

    juce::Label label;
    // The label covers the entire box, as no space is set aside for an arrow.
    look.positionComboBoxText (box, label);
    EXPECT_EQ (label.getBounds(), juce::Rectangle<int> (0, 0, 30, 22));
    EXPECT_EQ (label.getJustificationType(), juce::Justification::centred);
}

// The grid step editor's lane buttons brighten their plate by 1.3 under the mouse.
TEST (KelCLAF_StepPrmButton, TheLaneButtonsHoverColour)
{
    KelCLAF_StepPrmButton look;
    auto button = makeButton (look, "Velocity", 100, 16);
    button->setColour (juce::TextButton::buttonColourId, juce::Colour (0xff28292a));

    const auto fillWith = [&] (bool hover)
    {
        return guitest::record ([&] (juce::Graphics& g)
        {
            // Red is passed as the background colour but must not appear in the result, which
            // shows that the look reads the colour set on the button itself.
            look.drawButtonBackground (g, *button, juce::Colours::red, hover, false);
        }).fills()[0].colour;
    };

    // Each channel's distance from white is divided by 1.3: for 0x28, 255 - 215 / 1.3 = 89.6, cut
    // to 89 = 0x59.
    EXPECT_EQ (fillWith (true), juce::Colour (0xff595a5b));
    EXPECT_EQ (fillWith (false), juce::Colour (0xff28292a));

    // The lambda holds the button by reference, so the next call draws this same button in its
    // disabled state.
    button->setEnabled (false);
    EXPECT_EQ (fillWith (true), juce::Colour (0xff28292a)) << "a disabled button is never brightened";
}
