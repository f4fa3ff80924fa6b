/*
 * Paints labels with five look classes and checks their backgrounds, letters and icon. makeLabel
 * gives each label a translucent text colour, a background colour and left alignment, so a look
 * that overrides one of these shows it in the recording. The expected letter heights hold for
 * labels 20 pixels high. The rules differ by class: some looks dim the text of a disabled label,
 * others draw it the same in both states.
 */
#include "gui/look/KelCLAF_TextLabelLooks.h"
#include "gui/look/LookTestHelpers.h"

using namespace looktest;

namespace
{
std::unique_ptr<juce::Label> makeLabel (juce::LookAndFeel& look, const juce::String& text, int w, int h)
{
    auto label = std::make_unique<juce::Label>();
    // A JUCE component holds only a weak reference to its look, so the look passed in must outlive
    // the returned label. The tests declare their looks before the labels for that reason.
    label->setLookAndFeel (&look);
    label->setText (text, juce::dontSendNotification);
    label->setSize (w, h);
    label->setJustificationType (juce::Justification::centredLeft);
    // The alpha of 0x80 matches none of the alphas expected in the tests, so a look that used it
    // unchanged would be caught.
    label->setColour (juce::Label::textColourId, juce::Colour (0x80ffffff));
    label->setColour (juce::Label::backgroundColourId, buttonColour);
    return label;
}
} // namespace

TEST (LabelLooks, TextColourFaceHeightAndPlacementPerClass)
{
    KelEditorLook editorLook;
    KelCLAF_Label caption;
    KelCLAF_TrigPtrnLabel trigger;
    KelCLAF_TooltipLabel tooltip;
    KelCLAF_BoxLabel box;

    struct Case
    {
        const char* what;
        juce::LookAndFeel& look;
        bool enabled;
        juce::uint8 alpha;      // the text colour's own alpha is 0x80
        const char* face;
        float height;           // of a 400 x 20 label
        bool leftAligned;       // the label is set to centred-left
    };

    // The alpha is replaced, not scaled: scaling could never raise 0x80 to 0xff. The tooltip has
    // 178 in both states, and its height comes from 20 - 1 = 19 pixels: 19 x 0.93 = 17.67.
    const Case cases[] = {
        { "caption", caption, true, 0xff, "Medium", 12.0f, false },    // centred whatever the label says
        { "caption disabled", caption, false, 0x61, "Medium", 12.0f, false },
        { "trigger label", trigger, true, 0xff, "Medium", 12.0f, true },
        { "trigger label disabled", trigger, false, 0x61, "Medium", 12.0f, true },
        { "tooltip", tooltip, true, 178, "Regular", 19.0f * 0.93f, true },
        { "tooltip disabled", tooltip, false, 178, "Regular", 19.0f * 0.93f, true },
        { "box label", box, true, 0xff, "Medium", 12.0f, true },
        { "box label disabled", box, false, 0x61, "Medium", 12.0f, true },
    };

    for (const auto& c : cases)
    {
        auto label = makeLabel (c.look, "Tembrix", 400, 20);
        label->setEnabled (c.enabled);
        const auto glyphs = guitest::recordComponent (*label).glyphs();

        ASSERT_EQ (glyphs.size(), 7u) << c.what;
        EXPECT_EQ (glyphs[0].colour, juce::Colours::white.withAlpha (c.alpha)) << c.what;
        EXPECT_EQ (glyphs[0].font.getTypefaceName(), c.face) << c.what;
        EXPECT_NEAR (glyphs[0].font.getHeight(), c.height, 0.01f) << c.what;

        // Seven letters of this height take up a small part of 400 pixels, so centred text starts
        // far from the left edge and x < 1 tells the two alignments apart.
        const auto x = glyphs[0].deviceBounds().getX();
        EXPECT_EQ (x < 1.0f, c.leftAligned) << c.what << ": first letter at " << x;
    }
}

TEST (LabelLooks, BackgroundsByClass)
{
    KelCLAF_Label caption;
    KelCLAF_TrigPtrnLabel trigger;
    KelCLAF_TooltipLabel tooltip;
    KelCLAF_BoxLabel box;

    // This look takes its background from "bgcolor" and not from the label's background colour,
    // which makeLabel has set.
    auto plain = makeLabel (caption, "MIDI", 100, 20);
    auto fills = guitest::recordComponent (*plain).fills();
    ASSERT_EQ (fills.size(), 1u);
    EXPECT_EQ (fills[0].colour, juce::Colours::black) << "opaque black without \"bgcolor\"";

    // The colour is given as hexadecimal text. Its alpha is zero, and then no fill is recorded at
    // all, not even a transparent one.
    plain->getProperties().set ("bgcolor", "0x00000000");
    EXPECT_TRUE (guitest::recordComponent (*plain).fills().empty()) << "a transparent \"bgcolor\" paints nothing";

    auto rounded = makeLabel (trigger, "Chain", 100, 20);
    fills = guitest::recordComponent (*rounded).fills();
    ASSERT_EQ (fills.size(), 1u);
    EXPECT_EQ (fills[0].colour, buttonColour) << "the label's own background colour";
    EXPECT_TRUE (nearRect (fills[0].deviceBounds(), { 0, 0, 100, 20 }));
    // With radius 1 the arc's centre is (1, 1), 0.9 x 1.41 = 1.27 from this point, which therefore
    // lies just outside.
    EXPECT_FALSE (fills[0].devicePath().contains (0.1f, 0.1f)) << "corners rounded by 1";

    // Neither look paints the background colour that makeLabel has set. The temporary label lives
    // to the end of the statement, long enough to be recorded.
    EXPECT_TRUE (guitest::recordComponent (*makeLabel (tooltip, "Tip", 100, 20)).fills().empty());
    EXPECT_TRUE (guitest::recordComponent (*makeLabel (box, "Box", 100, 20)).fills().empty());
}

TEST (KelCLAF_TooltipLabel, DrawsOnePixelDownAndKeepsTheLabelsFont)
{
    KelEditorLook editorLook;
    KelCLAF_TooltipLabel look;
    auto label = makeLabel (look, "Selects the running direction", 400, 20);
    // A height of 31 is far from the drawn one, so the two can't be confused: getLabelFont hands
    // this font back unchanged, while painting uses 17.67.
    label->setFont (juce::Font (31.0f));

    EXPECT_EQ (look.getLabelFont (*label), label->getFont());

    const auto glyphs = guitest::recordComponent (*label).glyphs();
    ASSERT_FALSE (glyphs.empty());
    EXPECT_NEAR (glyphs[0].font.getHeight(), 17.67f, 0.01f) << "drawn at its area's size, not the font's";
}

TEST (KelCLAF_BoxLabel, SqueezesALongTextDownToAThirdBeforeShorteningIt)
{
    KelEditorLook editorLook;
    KelCLAF_BoxLabel look;
    const juce::String text ("Attack Attack");

    // Measured at the letter height this look uses for a label 20 high, so the widths below are
    // shares of the text's real width, whatever the font's metrics.
    const auto naturalWidth = juce::Font ("Medium", "Bold", 12.0f).getStringWidthFloat (text);

    struct Case { float widthShare; bool ellipsis; };
    // The text is squeezed to no less than 0.3 of its width: 0.5 and 0.35 lie above that and keep
    // the whole text, 0.2 lies below and forces the ellipsis.
    const Case cases[] = { { 0.5f, false }, { 0.35f, false }, { 0.2f, true } };

    for (const auto& c : cases)
    {
        auto label = makeLabel (look, text, (int) (naturalWidth * c.widthShare), 20);
        const auto glyphs = guitest::recordComponent (*label).glyphs();
        ASSERT_FALSE (glyphs.empty());

        if (! c.ellipsis)
        {
            // The text has 13 characters, but the space between the words leaves no glyph in the
            // recording.
            EXPECT_EQ (glyphs.size(), 12u) << "every letter, squeezed, at " << c.widthShare;
            // The tolerance covers the label's width being cut to whole pixels.
            EXPECT_NEAR (glyphs[0].font.getHorizontalScale(), c.widthShare, 0.05f);
        }
        else
        {
            EXPECT_LT (glyphs.size(), 12u) << "shortened with an ellipsis";
            EXPECT_GE (glyphs[0].font.getHorizontalScale(), 0.3f - 1e-3f);
        }
    }
}

TEST (KelCLAF_InfoSvgLabel, FillsTheIconInTheTextColourAndNeverTheText)
{
    KelCLAF_InfoSvgLabel look;

    struct Case { int w, h; bool drawn; };
    // The icon's area is the label less 1 on each side. A width of 2 leaves 0 and a width of 1
    // leaves -1, so nothing is drawn.
    const Case cases[] = { { 20, 20, true }, { 40, 20, true }, { 2, 20, false }, { 1, 1, false } };

    for (const auto& c : cases)
    {
        for (bool enabled : { true, false })
        {
            auto label = makeLabel (look, "info", c.w, c.h);
            label->setEnabled (enabled);
            const auto drawn = guitest::recordComponent (*label);

            EXPECT_TRUE (drawn.glyphs().empty());
            ASSERT_EQ (drawn.fills().size(), c.drawn ? 1u : 0u) << c.w << " x " << c.h;

            if (c.drawn)
            {
                // Kept in a variable because icon refers to an element inside it.
                const auto fills = drawn.fills();
                const auto& icon = fills[0];
                // 0.9 x 255 = 229.5, rounded to 230; it replaces the label's alpha of 0x80 and
                // does not change when the label is disabled.
                EXPECT_EQ (icon.colour, juce::Colours::white.withAlpha ((juce::uint8) 230)) << "enabled " << enabled;
                const auto expected = fitted (KelIcon::infoDisc, { 1.0f, 1.0f, (float) c.w - 2.0f, (float) c.h - 2.0f });
                EXPECT_TRUE (isPath (icon, expected)) << c.w << " x " << c.h;
            }
        }
    }
}
