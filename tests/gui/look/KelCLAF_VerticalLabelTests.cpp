/*
 * Records what the vertical label looks paint for one label and checks where the turned text
 * lands, its alpha and the second kind's edge lines. LabelFixture owns the label and hands it
 * straight to a look's drawLabel, so no look is installed and nothing goes on screen. textOf then
 * picks the text out of the fills by exact colour, alpha included, which keeps the grey edge lines
 * apart from the white text.
 */
#include "gui/look/KelCLAF_VerticalLabel.h"
#include "gui/look/KelControlProps.h"
#include "gui/look/LookTestHelpers.h"

namespace
{
struct LabelFixture
{
    LabelFixture (const juce::String& text, int w = 20, int h = 100)
    {
        label.setText (text, juce::dontSendNotification);
        label.setJustificationType (juce::Justification::centred);
        // White at half alpha: text found at alpha 255 shows that the look does not take over this
        // alpha.
        label.setColour (juce::Label::textColourId, juce::Colour (0x80ffffff));
        label.setColour (juce::Label::backgroundColourId, juce::Colour (0xff606060));
        label.setSize (w, h);
    }

    template <typename Look>
    guitest::RecordingContext draw (Look& look)
    {
        return guitest::record ([&] (juce::Graphics& g) { look.drawLabel (g, label); });
    }

    juce::Label label;
};

// The text, as one filled path in the label's text colour at the given alpha.
std::vector<guitest::Recorded> textOf (const guitest::RecordingContext& drawn, juce::uint8 alpha)
{
    return looktest::fillsIn (drawn, juce::Colours::white.withAlpha (alpha));
}
} // namespace

TEST (VerticalLabelLooks, TextReadsUpwardsCentredOnTheLabel)
{
    KelCLAF_VerticalLabel look;
    LabelFixture caption ("REVERB");
    const auto text = textOf (caption.draw (look), 255);
    ASSERT_EQ (text.size(), 1u) << "opaque whatever the colour's own alpha";

    const auto b = text[0].deviceBounds();
    EXPECT_LT (b.getWidth(), 14.0f) << "the text's height lies across the label";
    EXPECT_GT (b.getHeight(), 30.0f) << "and its length along it";
    EXPECT_NEAR (b.getCentreY(), 50.0f, 1.0f);
    EXPECT_NEAR (b.getCentreX(), 10.0f, 3.0f);   // the line box, not the ink, is centred

    // Left justification starts the line at the bottom of the ten-width box,
    // 100 pixels below the label's centre.
    caption.label.setJustificationType (juce::Justification::centredLeft);
    const auto fromBottom = textOf (caption.draw (look), 255);
    ASSERT_EQ (fromBottom.size(), 1u);
    // The box is 10 * 20 = 200 pixels long around y 50, so it runs from -50 to 150, past the label
    // at both ends.
    EXPECT_NEAR (fromBottom[0].deviceBounds().getBottom(), 150.0f, 1.5f);
    EXPECT_GT (fromBottom[0].deviceBounds().getY(), 100.0f);
}

TEST (VerticalLabelLooks, DisabledTextAndFontSizeAcrossTheWidth)
{
    KelCLAF_VerticalLabel3 look;
    juce::Component panel;
    LabelFixture caption ("EQ");
    panel.addAndMakeVisible (caption.label);

    const auto normal = textOf (caption.draw (look), 255);
    ASSERT_EQ (normal.size(), 1u);

    // Half the extent at 0.3 means the look uses about 0.6 of the width when the property is not
    // set.
    caption.label.getProperties().set (kelprops::fontsize, "0.3");
    const auto small = textOf (caption.draw (look), 255);
    ASSERT_EQ (small.size(), 1u);
    EXPECT_NEAR (small[0].deviceBounds().getWidth(), 0.5f * normal[0].deviceBounds().getWidth(), 0.3f)
        << "the size follows the label's width";

    // A component counts as disabled when its parent is, so the label itself is not touched. One
    // fill at 97 and none at 255 show that the dimmed text replaces the opaque one.
    panel.setEnabled (false);
    EXPECT_EQ (textOf (caption.draw (look), 97).size(), 1u);
    EXPECT_TRUE (textOf (caption.draw (look), 255).empty());
}

TEST (VerticalLabelLooks, KindsDifferInTheirTextBox)
{
    // A long caption is narrowed to its box: ten label widths for the first
    // kind, ten widths less one pixel each for the others.
    const juce::String longText = juce::String::repeatedString ("W", 60);
    KelCLAF_VerticalLabel first;
    KelCLAF_VerticalLabel3 third;
    LabelFixture caption (longText);

    const auto a = textOf (caption.draw (first), 255);
    const auto c = textOf (caption.draw (third), 255);
    ASSERT_EQ (a.size(), 1u);
    ASSERT_EQ (c.size(), 1u);
    // The text is turned, so its length is a height here: 10 * 20 = 200 against 10 * (20 - 1) =
    // 190. The tolerance of 2 keeps the two apart.
    EXPECT_NEAR (a[0].deviceBounds().getHeight(), 200.0f, 2.0f);
    EXPECT_NEAR (c[0].deviceBounds().getHeight(), 190.0f, 2.0f);
}

TEST (VerticalLabelLooks, SecondKindDrawsItsEdgeLinesEvenWithoutText)
{
    for (const auto* text : { "", "SEND" })
    {
        KelCLAF_VerticalLabel2 look;
        LabelFixture caption (text);
        const auto drawn = caption.draw (look);

        const auto edges = looktest::fillsIn (drawn, juce::Colour (0xff606060));
        ASSERT_EQ (edges.size(), 2u) << text;
        // The lines are half a pixel wide and lie just inside a half pixel inset of the label: x
        // 0.5 to 1 on the left, 19 to 19.5 on the right.
        EXPECT_EQ (edges[0].deviceBounds(), juce::Rectangle<float> (0.5f, 0.5f, 0.5f, 99.0f));
        EXPECT_EQ (edges[1].deviceBounds(), juce::Rectangle<float> (19.0f, 0.5f, 0.5f, 99.0f));
        EXPECT_EQ (textOf (drawn, 255).size(), juce::String (text).isEmpty() ? 0u : 1u);
    }
}
