/*
 * Calls the look's slider drawing directly and sorts what was recorded by colour and kind. The
 * outline colour identifies the brackets, a tint of it the hover frame, and the text colour the
 * content. Content appears either as glyphs or as a filled icon, chosen by the exact text that the
 * fixture's slider returns. The colours are set on the slider before drawing and differ from one
 * another, which keeps the groups apart.
 */
#include "gui/look/KelCLAF_SizeBox.h"
#include "gui/look/KelControlProps.h"
#include "gui/look/LookTestHelpers.h"

namespace
{
const juce::Colour sizeBoxOutlineColour (0xff707070);
const juce::Colour sizeBoxTextColour (0xffe0e0e0);

// A slider whose value text is chosen by the test.
struct SizeBoxTextSlider : juce::Slider
{
    juce::String text;
    // The value is ignored, so a test can show any string without setting up a range or a number
    // that would format to it.
    juce::String getTextFromValue (double) override { return text; }
};

struct SizeBoxFixture
{
    SizeBoxFixture (const juce::String& text, int w = 40, int h = 20)
    {
        slider.text = text;
        slider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
        // The slider gets no text box of its own, which leaves the look's drawing as the only
        // source of the value text.
        slider.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
        slider.setColour (juce::Slider::textBoxOutlineColourId, sizeBoxOutlineColour);
        slider.setColour (juce::Slider::textBoxTextColourId, sizeBoxTextColour);
        slider.setSize (w, h);
    }

    guitest::RecordingContext draw (KelCLAF_SizeBox& look)
    {
        // The area passed in is just 1 x 1 and the position is zero. The expected geometry follows
        // the slider's own size, so the look must take its measurements from there.
        return guitest::record ([&] (juce::Graphics& g) { look.drawRotarySlider (g, 0, 0, 1, 1, 0.0f, 0.0f, 1.0f, slider); });
    }

    SizeBoxTextSlider slider;
};

// Value text has this colour too, but it is recorded as glyphs and not as fills, so only icons are
// returned.
std::vector<guitest::Recorded> iconsOf (const guitest::RecordingContext& drawn)
{
    return looktest::fillsIn (drawn, sizeBoxTextColour);
}
} // namespace

TEST (SizeBoxLook, PlainValueTextInsideTheBrackets)
{
    KelCLAF_SizeBox look;
    SizeBoxFixture box ("16", 40, 20);
    const auto drawn = box.draw (look);

    const auto glyphs = looktest::glyphsIn (drawn, sizeBoxTextColour);
    ASSERT_EQ (glyphs.size(), 2u);
    EXPECT_EQ (glyphs[0].font.getTypefaceName(), "Medium");
    // The font height derives from the box height less 2.2: 20 - 2.2 = 17.8, and 0.75 x 17.8 =
    // 13.35.
    EXPECT_NEAR (glyphs[0].font.getHeight(), 0.75f * 17.8f, 0.001f);
    EXPECT_TRUE (iconsOf (drawn).empty());

    // Brackets stretched to the box: on a square box the arms are 15 % of the
    // width and 25 % of the height.
    SizeBoxFixture square ("16", 41, 41);
    // Both brackets form a single path, spanning 40 x 40.3 from (0.5, 0.5). The probes sit just
    // either side of each arm's end: across, the arm stops at 0.5 + 0.15 x 40 = 6.5, so 6.1 is
    // inside and 6.9 outside. Down, it stops at 10.575.
    const auto brackets = looktest::fillsIn (square.draw (look), sizeBoxOutlineColour);
    ASSERT_EQ (brackets.size(), 1u);
    const auto path = brackets[0].devicePath();
    EXPECT_TRUE (path.contains (0.5f + 0.14f * 40.0f, 0.5f));
    EXPECT_FALSE (path.contains (0.5f + 0.16f * 40.0f, 0.5f));
    EXPECT_TRUE (path.contains (0.5f, 0.5f + 0.24f * 40.3f));
    EXPECT_FALSE (path.contains (0.5f, 0.5f + 0.26f * 40.3f));
    EXPECT_TRUE (path.contains (40.5f, 40.8f - 0.24f * 40.3f)) << "lower right bracket";
}

TEST (SizeBoxLook, DirectionSymbolsAreDrawnAsIcons)
{
    struct Case { const char* text; bool icon; float iconWidthFactor; };
    // The last three rows are near misses. A capital letter, a trailing space or an unlisted digit
    // is enough to make the look fall back to text.
    const Case cases[] = {
        { "<", true, 1.0f }, { ">", true, 1.0f }, { "?", true, 1.0f }, { "x", true, 1.0f },
        { "><1", true, 1.0f }, { "><2", true, 1.0f }, { "?1", true, 0.7f }, { "?2", true, 0.7f },
        { "X", false, 0.0f }, { "< ", false, 0.0f }, { "?3", false, 0.0f },
    };

    for (const auto& c : cases)
    {
        KelCLAF_SizeBox look;
        SizeBoxFixture box (c.text, 60, 30);
        const auto drawn = box.draw (look);
        const auto icons = iconsOf (drawn);
        ASSERT_EQ (icons.size(), c.icon ? 1u : 0u) << c.text;

        if (! c.icon)
        {
            EXPECT_FALSE (looktest::glyphsIn (drawn, sizeBoxTextColour).empty()) << c.text << " is shown as text";
            continue;
        }

        // Fitted into (3, 3, P, Q) with P = 54 (less 30 % for the numbered marks) and Q = 23.8.
        const juce::Rectangle<float> area (3.0f, 3.0f, 54.0f * c.iconWidthFactor, 23.8f);
        const auto b = icons[0].deviceBounds();
        EXPECT_TRUE (area.expanded (0.01f).contains (b)) << c.text << " " << looktest::str (b);
        EXPECT_NEAR (b.getCentreX(), area.getCentreX(), 0.02f) << c.text;
        // Being inside the area, centred across it and as large as it in one direction together
        // mean the biggest fit without distortion. Either direction will do, since wide and tall
        // icons meet different edges. For "?1" the width available is 54 x 0.7 = 37.8.
        EXPECT_TRUE (std::abs (b.getWidth() - area.getWidth()) < 0.02f || std::abs (b.getHeight() - area.getHeight()) < 0.02f) << c.text;
    }
}

TEST (SizeBoxLook, MirroredChevronsAndNumberedMarks)
{
    KelCLAF_SizeBox look;
    SizeBoxFixture left ("<", 60, 30), right (">", 60, 30);
    const auto l = iconsOf (left.draw (look)), r = iconsOf (right.draw (look));
    ASSERT_EQ (l.size(), 1u);
    ASSERT_EQ (r.size(), 1u);
    EXPECT_TRUE (looktest::near (l[0].deviceBounds(), r[0].deviceBounds(), 0.01f)) << "same size and place";
    const auto b = l[0].deviceBounds();
    // Equal bounds cannot tell the two directions apart, so the tip is probed instead: half a
    // pixel in from the left edge for "<", from the right edge for ">", both at mid-height.
    EXPECT_TRUE (l[0].devicePath().contains (b.getX() + 0.5f, b.getCentreY()));
    EXPECT_TRUE (r[0].devicePath().contains (b.getRight() - 0.5f, b.getCentreY()));

    SizeBoxFixture numbered ("?2", 60, 30);
    // The digit has a fixed grey of its own and not the slider's text colour. Its font is based on
    // half the box height, 1.05 x 15 = 15.75.
    const auto digits = looktest::glyphsIn (numbered.draw (look), juce::Colour (0xffc0c0c0));
    ASSERT_EQ (digits.size(), 1u);
    EXPECT_EQ (digits[0].font.getTypefaceName(), "Medium");
    EXPECT_NEAR (digits[0].font.getHeight(), 1.05f * 15.0f, 0.001f);
    EXPECT_GT (digits[0].deviceBounds().getX(), 27.0f) << "in the right part of the box";

    // A narrow box: the icon area is (3, 3, 4, 13.8).
    SizeBoxFixture narrow ("x", 10, 20);
    const auto cross = iconsOf (narrow.draw (look));
    ASSERT_EQ (cross.size(), 1u);
    // The width of 4 is the limit here, so the square cross is 4 x 4 although 13.8 is available in
    // height. Its centre is (3 + 2, 3 + 6.9) = (5, 9.9).
    EXPECT_TRUE (looktest::near (cross[0].deviceBounds(), juce::Rectangle<float> (4.0f, 4.0f).withCentre ({ 5.0f, 9.9f }), 0.01f))
        << looktest::str (cross[0].deviceBounds());
}

TEST (SizeBoxLook, HoverFrameAndDisabledBox)
{
    // An unset fade gives alpha 0, and a fade stored as text is accepted: "0.5" becomes 127.5,
    // rounded to 128. Disabling removes the icon only, while the brackets and the frame remain.
    struct Case { bool enabled; juce::var fade; juce::uint8 frameAlpha; bool content; };
    const Case cases[] = { { true, juce::var(), 0, true }, { true, 1.0, 255, true }, { false, "0.5", 128, false } };

    // The frame colour is the outline tinted: 255 - (255 - 0x70) * 0.9090909 = 0x7d.
    const juce::Colour frame (0xff7d7d7d);

    for (const auto& c : cases)
    {
        KelCLAF_SizeBox look;
        SizeBoxFixture box ("<");
        box.slider.setEnabled (c.enabled);

        if (! c.fade.isVoid())
            box.slider.getProperties().set (kelprops::fade, c.fade);

        const auto drawn = box.draw (look);
        // The filter colour includes the alpha, so the first row looks for a fully transparent
        // frame that is still recorded.
        const auto frameFills = looktest::fillsIn (drawn, frame.withAlpha (c.frameAlpha));
        ASSERT_FALSE (frameFills.empty()) << "drawn on every paint";
        EXPECT_EQ (looktest::boundsOf (frameFills), juce::Rectangle<float> (0.0f, 0.0f, 40.0f, 20.0f));
        EXPECT_EQ (looktest::fillsIn (drawn, sizeBoxOutlineColour).size(), 1u) << "brackets";
        EXPECT_EQ (iconsOf (drawn).empty(), ! c.content);
    }
}
