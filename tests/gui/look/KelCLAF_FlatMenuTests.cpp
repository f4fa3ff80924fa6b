/*
 * Draws a combo box through the menu look and checks the background, the arrow, the place of the
 * text label and the font. The properties `arrowsize`, `fontsize` and `fontface` on the box steer
 * the result, and leaving one unset tests its default. `drawComboBox` records the background first
 * and the arrow second, so the tests address the fills by index.
 */
#include "gui/look/KelCLAF_FlatMenu.h"
#include "gui/look/KelControlProps.h"
#include "gui/look/KelEditorLook.h"
#include "gui/look/LookTestHelpers.h"

namespace
{
struct MenuFixture
{
    MenuFixture (int w, int h)
    {
        box.setColour (juce::ComboBox::backgroundColourId, juce::Colour (0xff2a2a2a));
        box.setColour (juce::ComboBox::arrowColourId, juce::Colour (0xc0e0e0e0));
        box.setSize (w, h);
    }

    guitest::RecordingContext draw (KelCLAF_FlatMenu& look)
    {
        return guitest::record ([&] (juce::Graphics& g)
        {
            // The button rectangle is passed as zeros, so the arrow's place can only come from the
            // box's size and its properties.
            look.drawComboBox (g, box.getWidth(), box.getHeight(), false, 0, 0, 0, 0, box);
        });
    }

    juce::ComboBox box;
};
} // namespace

TEST (FlatMenuLook, ArrowZoneAndLabelFollowArrowSize)
{
    struct Case { juce::var arrowsize; int w, h; juce::Point<float> a, b, tip; int labelWidth; };
    // The label widths fit the box's width less 0.7 of the arrow zone, cut to whole pixels: 0.25
    // gives 100 - 17.5, so 82. At 2.0 that would be -40 and is held to 0, while the arrow zone is
    // held to the box. With a size of 0 the 2-pixel margin goes too, and the arrow collapses at x
    // 100.
    const Case cases[] = {
        // 100 x 20 at the default 0.1: zone 10 wide less 2 at its right end,
        // 22 % of the height in the middle; the label keeps only 7 pixels clear.
        { juce::var(), 100, 20, { 90.0f, 7.8f }, { 98.0f, 7.8f }, { 94.0f, 12.2f }, 93 },
        { "0.25", 100, 20, { 75.0f, 7.8f }, { 98.0f, 7.8f }, { 86.5f, 12.2f }, 82 },
        { 0.0, 100, 20, { 100.0f, 7.8f }, { 100.0f, 7.8f }, { 100.0f, 12.2f }, 100 },
        { 2.0, 100, 20, { 0.0f, 7.8f }, { 98.0f, 7.8f }, { 49.0f, 12.2f }, 0 },   // never past the box
    };

    for (const auto& c : cases)
    {
        KelCLAF_FlatMenu look;
        MenuFixture menu (c.w, c.h);

        if (! c.arrowsize.isVoid())
            menu.box.getProperties().set (kelprops::arrowsize, c.arrowsize);

        const auto fills = menu.draw (look).fills();
        // An arrow of zero width is still recorded as a fill, so the count holds for each case.
        ASSERT_EQ (fills.size(), 2u);
        EXPECT_EQ (fills[0].colour, juce::Colour (0xff2a2a2a));
        EXPECT_EQ (fills[0].deviceBounds(), juce::Rectangle<float> (0.0f, 0.0f, (float) c.w, (float) c.h));

        juce::Path expected;
        expected.addTriangle (c.a, c.b, c.tip);
        EXPECT_TRUE (looktest::near (fills[1].deviceBounds(), expected.getBounds(), 0.001f))
            << c.arrowsize.toString() << " " << looktest::str (fills[1].deviceBounds());
        EXPECT_EQ (fills[1].colour, juce::Colour (0xc0e0e0e0));

        juce::Label label;
        look.positionComboBoxText (menu.box, label);
        EXPECT_EQ (label.getBounds(), juce::Rectangle<int> (1, 0, c.labelWidth, c.h)) << c.arrowsize.toString();
        EXPECT_EQ (label.getJustificationType(), juce::Justification::centred);
        EXPECT_FLOAT_EQ (label.getMinimumHorizontalScale(), 0.1f);
    }
}

TEST (FlatMenuLook, DisabledBoxDimsOnlyItsArrow)
{
    KelCLAF_FlatMenu look;
    juce::Component panel;
    MenuFixture menu (100, 20);
    panel.addAndMakeVisible (menu.box);
    // The box itself is never disabled. JUCE reports a component as disabled when its parent is,
    // and the look has to follow that state.
    panel.setEnabled (false);

    const auto fills = menu.draw (look).fills();
    ASSERT_EQ (fills.size(), 2u);
    EXPECT_EQ (fills[0].colour, juce::Colour (0xff2a2a2a));
    EXPECT_EQ (fills[1].colour, juce::Colour (0xc0e0e0e0).withAlpha ((juce::uint8) 77)) << "0.4 of alpha 192";
}

TEST (FlatMenuLook, TextIsABoldFaceAtAWholePointSize)
{
    KelEditorLook editorLook;   // point sizes resolve through the embedded faces

    struct Case { juce::var fontsize; juce::var fontface; int h; float points; const char* face; };
    // The default is 0.6 of the height in "SemiBold". For a height of 23 that makes 13.8, which
    // rounds to 14; plain truncation would give 13.
    const Case cases[] = {
        { juce::var(), juce::var(), 20, 12.0f, "SemiBold" },
        { "0.7", "Light", 25, 18.0f, "Light" },   // 17.5 rounds to 18
        { 0.6, juce::var(), 23, 14.0f, "SemiBold" },
    };

    for (const auto& c : cases)
    {
        KelCLAF_FlatMenu look;
        MenuFixture menu (100, c.h);

        if (! c.fontsize.isVoid())
            menu.box.getProperties().set (kelprops::fontsize, c.fontsize);

        if (! c.fontface.isVoid())
            menu.box.getProperties().set (kelprops::fontface, c.fontface);

        const auto font = look.getComboBoxFont (menu.box);
        EXPECT_EQ (font.getTypefaceName(), c.face);
        // The style is bold even for the "Light" face, as the property changes the face only.
        EXPECT_EQ (font.getTypefaceStyle(), "Bold");
        EXPECT_NEAR (font.getHeightInPoints(), c.points, 0.01f) << c.h;
    }
}
