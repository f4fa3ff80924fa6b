/*
 * Checks the combo box looks for menus: where the item label goes and in which font, what the box
 * and its arrow look like, and how items are shown as text, icons or shapes. The tests call the
 * look's methods directly on boxes and labels made by the helpers and record what is drawn; one
 * paints a real juce::ComboBox instead. Box and label are tested apart because a combo box draws
 * its frame through drawComboBox and its item through a child label. Looks are declared before the
 * components that use them, so they are destroyed after them.
 */
#include "gui/look/KelCLAF_DropMenuLooks.h"
#include "gui/look/LookTestHelpers.h"

using namespace looktest;

namespace
{
// Four distinct colours, one per combo box colour id, so that a recorded fill shows which id the
// look read.
const juce::Colour outline { 0xff4a4a4a };
const juce::Colour arrow { 0xff999999 };
const juce::Colour background { 0xff2a2b2c };
const juce::Colour text { 0xffe0e0e0 };

// The box refers to the look without owning it, so the look must outlive the returned box. Colours
// are set on the box itself and so take precedence over those of the look.
std::unique_ptr<juce::ComboBox> makeBox (juce::LookAndFeel& look, int w, int h)
{
    auto box = std::make_unique<juce::ComboBox>();
    box->setLookAndFeel (&look);
    box->setColour (juce::ComboBox::outlineColourId, outline);
    box->setColour (juce::ComboBox::arrowColourId, arrow);
    box->setColour (juce::ComboBox::backgroundColourId, background);
    box->setColour (juce::ComboBox::textColourId, text);
    box->setSize (w, h);
    return box;
}

std::unique_ptr<juce::Label> makeItemLabel (juce::LookAndFeel& look, const juce::String& item, int w, int h)
{
    auto label = std::make_unique<juce::Label>();
    label->setLookAndFeel (&look);
    label->setText (item, juce::dontSendNotification);
    // The half alpha makes the label's colour recognisable: a look may use it as it is, replace
    // its alpha, or ignore the colour altogether, and the tests below expect one of each.
    label->setColour (juce::Label::textColourId, text.withAlpha ((juce::uint8) 0x80));
    label->setSize (w, h);
    return label;
}

// Calls drawComboBox alone, so the box's child label is not recorded. The arrow area stays empty
// unless given; looks that still draw an arrow work out its place from the box.
guitest::RecordingContext drawBox (juce::LookAndFeel& look, juce::ComboBox& box, juce::Rectangle<int> arrowArea = {})
{
    return guitest::record ([&] (juce::Graphics& g)
    {
        look.drawComboBox (g, box.getWidth(), box.getHeight(), false,
                           arrowArea.getX(), arrowArea.getY(), arrowArea.getWidth(), arrowArea.getHeight(), box);
    });
}

struct Layout
{
    juce::Rectangle<int> bounds;
    float points;
    juce::Justification justification;
    float minimumScale;
};

// positionComboBoxText writes its results into the label, so a plain label is passed in and read
// back. The label is never painted.
Layout layoutOf (juce::LookAndFeel& look, juce::ComboBox& box)
{
    juce::Label label;
    look.positionComboBoxText (box, label);
    return { label.getBounds(), label.getFont().getHeightInPoints(), label.getJustificationType(),
             label.getMinimumHorizontalScale() };
}
} // namespace

TEST (MenuLooks, LabelPlacementAndFontFollowTheBoxPerClass)
{
    KelEditorLook editorLook;
    KelCLAF_Menu output;
    KelCLAF_FlatMenu3 divide;
    KelCLAF_FlatMenu2 direction;
    KelCLAF_PlyFxMenu shape;
    KelCLAF_FxMenu effect;
    KelCLAF_StepMenu step;

    using J = juce::Justification;

    struct Case
    {
        const char* what;
        juce::LookAndFeel& look;
        int w, h;
        // Properties to set on the box before it is laid out; an empty list tests the look's
        // defaults.
        std::vector<std::pair<const char*, juce::var>> props;
        Layout expected;
    };

    // The output menu's 10.44 comes out as 10 points, while 0.75 of 20 gives the divide menu 15.
    // The step and shape rows expect 11 points with or without "fontsize": 0.9 would have given 18
    // and 27. An "arrowsize" of 0 gives the label the full width of the box, where the step menu
    // otherwise keeps 7 pixels free and the shape menu 4.
    const Case cases[] = {
        { "output 60 x 18", output, 60, 18, {}, { { 2, 0, 48, 18 }, 10.0f, J::centred, 0.1f } },             // 18 * 0.58 = 10.44
        { "divide with 0.75", divide, 40, 20, { { "fontsize", 0.75 } }, { { 0, 0, 38, 20 }, 15.0f, J::centred, 0.1f } },
        { "direction", direction, 40, 20, {}, { { 0, 0, 38, 20 }, 12.0f, J::centred, 0.1f } },
        { "effect 100 x 20", effect, 100, 20, {}, { { 6, 0, 93, 20 }, 12.0f, J::centredLeft, 0.1f } },
        { "effect at 0.65", effect, 100, 20, { { "fontsize", 0.65 }, { "arrowsize", 0.09 } }, { { 6, 0, 94, 20 }, 13.0f, J::centredLeft, 0.1f } },
        { "step 100 x 20", step, 100, 20, { { "fontsize", 0.9 } }, { { 0, 2, 93, 16 }, 11.0f, J::centred, 0.1f } },
        { "step without arrow", step, 100, 20, { { "arrowsize", 0 } }, { { 0, 2, 100, 16 }, 11.0f, J::centred, 0.1f } },
        { "shape", shape, 60, 30, { { "fontsize", 0.9 } }, { { 0, 2, 56, 26 }, 11.0f, J::centred, 0.1f } },
        { "shape without arrow", shape, 60, 30, { { "arrowsize", 0 } }, { { 0, 2, 60, 26 }, 11.0f, J::centred, 0.1f } },
    };

    for (const auto& c : cases)
    {
        // A new box per case, since properties stay on a box once set.
        auto box = makeBox (c.look, c.w, c.h);

        for (const auto& [name, value] : c.props)
            box->getProperties().set (name, value);

        const auto layout = layoutOf (c.look, *box);
        EXPECT_EQ (layout.bounds, c.expected.bounds) << c.what;
        EXPECT_NEAR (layout.points, c.expected.points, 0.01f) << c.what;
        EXPECT_EQ (layout.justification, c.expected.justification) << c.what;
        EXPECT_FLOAT_EQ (layout.minimumScale, c.expected.minimumScale) << c.what;
    }

    // Faces: by "fontface", else each class's own.
    auto box = makeBox (effect, 100, 20);
    // The same box is handed to different looks: the face comes from the look that is called, not
    // from the one the box was given.
    EXPECT_EQ (effect.getComboBoxFont (*box).getTypefaceName(), "SemiBold");
    EXPECT_EQ (step.getComboBoxFont (*box).getTypefaceName(), "Regular");
    EXPECT_EQ (shape.getComboBoxFont (*box).getTypefaceName(), "Regular");
    EXPECT_EQ (divide.getComboBoxFont (*box).getTypefaceName(), "Medium");
    // From here the box names a face, which must override the effect menu's own.
    box->getProperties().set ("fontface", "Light");
    EXPECT_EQ (effect.getComboBoxFont (*box).getTypefaceName(), "Light");
    EXPECT_EQ (output.getComboBoxFont (*box).getTypefaceName(), "Medium") << "the output menu reads no face";
}

TEST (MenuLooks, FilledBoxesPutADownArrowInTheirArrowBox)
{
    KelCLAF_FxMenu effect;
    KelCLAF_StepMenu step;
    KelCLAF_PlyFxMenu shape;

    struct Case
    {
        const char* what;
        juce::LookAndFeel& look;
        double arrowsize;
        bool enabled;
        juce::Rectangle<float> arrowBox;   // of a 100 x 20 box; empty: no arrow
        juce::uint8 alpha;
    };

    // The arrow column is "arrowsize" times the box's width: 0.1 of 100 starts it at x 90, 0.15 at
    // 85. The effect and step looks leave 4 pixels free at the right, so their arrow boxes are 6
    // and 11 wide, and the shape look leaves 2. Alpha 102 is 0.4 of 255.
    const Case cases[] = {
        { "effect", effect, 0.1, true, { 90.0f, 6.6f, 6.0f, 6.8f }, 255 },
        { "step", step, 0.1, true, { 90.0f, 6.6f, 6.0f, 6.8f }, 255 },
        { "step disabled", step, 0.1, false, { 90.0f, 6.6f, 6.0f, 6.8f }, 102 },
        { "step wide arrow", step, 0.15, true, { 85.0f, 6.6f, 11.0f, 6.8f }, 255 },
        { "effect without arrow", effect, 0.0, true, {}, 0 },
        { "shape", shape, 0.1, true, { 90.0f, 8.0f, 8.0f, 4.0f }, 255 },
        { "shape disabled", shape, 0.1, false, { 90.0f, 8.0f, 8.0f, 4.0f }, 102 },
        { "shape without arrow", shape, 0.0, true, {}, 0 },
    };

    for (const auto& c : cases)
    {
        auto box = makeBox (c.look, 100, 20);
        box->getProperties().set ("arrowsize", c.arrowsize);
        box->setEnabled (c.enabled);

        const auto fills = drawBox (c.look, *box).fills();
        ASSERT_EQ (fills.size(), c.arrowBox.isEmpty() ? 1u : 2u) << c.what;
        // The background keeps its full colour in disabled cases too; only the arrow is dimmed.
        EXPECT_EQ (fills[0].colour, background) << c.what;
        EXPECT_TRUE (nearRect (fills[0].deviceBounds(), { 0, 0, 100, 20 })) << c.what;

        if (c.arrowBox.isEmpty())
            continue;

        const auto shapeDrawn = fills[1].devicePath();
        const auto b = shapeDrawn.getBounds();
        EXPECT_EQ (fills[1].colour, arrow.withAlpha (c.alpha)) << c.what;
        // The arrow keeps its own proportions inside the arrow box and need not fill it, so
        // containment and a shared centre are checked, not equal bounds.
        EXPECT_TRUE (c.arrowBox.expanded (0.01f).contains (b)) << c.what << ": " << b.toString();
        EXPECT_NEAR (b.getCentreX(), c.arrowBox.getCentreX(), 0.01f) << c.what;
        EXPECT_NEAR (b.getCentreY(), c.arrowBox.getCentreY(), 0.01f) << c.what;

        // It points down: wide at the top, narrow at the bottom.
        EXPECT_TRUE (shapeDrawn.contains (b.getX() + 0.2f * b.getWidth(), b.getY() + 0.2f * b.getHeight())) << c.what;
        // In a triangle pointing down, the left side is 0.1 of the width in at 0.2 of the height,
        // but 0.4 in at 0.8. A point 0.2 in is therefore inside near the top and outside near the
        // bottom; pointing up, both checks would fail.
        EXPECT_FALSE (shapeDrawn.contains (b.getX() + 0.2f * b.getWidth(), b.getBottom() - 0.2f * b.getHeight())) << c.what;
    }
}

TEST (KelCLAF_Menu, OutlinesTheBoxAndDimsItsArrowsWithTheBox)
{
    KelCLAF_Menu look;
    auto box = makeBox (look, 60, 18);
    const juce::Rectangle<int> arrowArea (50, 0, 10, 18);

    struct Case { bool enabled; int arrowflag; float alpha; };
    // Enabled arrows have 0.6 of full alpha, 153, and disabled ones half of that. A flag of 0
    // hides the arrows and 2 acts like 1. The alpha in the flag 0 row is not read.
    const Case cases[] = { { true, 1, 153.0f }, { false, 1, 76.5f }, { true, 0, 0.0f }, { true, 2, 153.0f } };

    for (const auto& c : cases)
    {
        // One box serves all cases, which works because both the enablement and the flag are set
        // anew each time.
        box->setEnabled (c.enabled);
        box->getProperties().set ("arrowflag", c.arrowflag);
        const auto fills = drawBox (look, *box, arrowArea).fills();

        ASSERT_EQ (fills.size(), c.arrowflag >= 1 ? 2u : 1u) << "arrowflag " << c.arrowflag;
        EXPECT_EQ (fills[0].colour, outline);
        EXPECT_TRUE (nearRect (fills[0].deviceBounds(), { 0, 0, 60, 18 })) << "a 1-pixel outline at half a pixel in";
        EXPECT_FALSE (fills[0].devicePath().contains (30.0f, 9.0f)) << "the inside is not filled";

        if (c.arrowflag >= 1)
        {
            // 76.5 is not a whole alpha value, so the tolerance accepts both 76 and 77.
            EXPECT_NEAR ((float) fills[1].colour.getAlpha(), c.alpha, 0.51f) << "enabled " << c.enabled;
            // With the alpha put back to full, the rest of the colour can be compared. These
            // arrows use the box's text colour, not its arrow colour.
            EXPECT_EQ (fills[1].colour.withAlpha ((juce::uint8) 255), text);

            // Up apex at a quarter, down apex at three quarters, bases 0.33 .. 0.67 across.
            EXPECT_TRUE (nearRect (fills[1].deviceBounds(), { 50.0f + 3.3f, 18.0f * 0.25f, 3.4f, 18.0f * 0.5f }, 0.01f));
        }
    }
}

TEST (KelCLAF_FlatMenu3, OutlineAndCornerMarkAlwaysAndTheTextOnlyWhileEnabled)
{
    KelEditorLook editorLook;
    KelCLAF_FlatMenu3 look;

    auto box = makeBox (look, 40, 20);
    const auto fills = drawBox (look, *box).fills();
    const auto outlineFills = fillsIn (drawBox (look, *box), outline);
    // The outline arrives as four fills, one per side, so the corner mark is the fifth, at index
    // 4.
    ASSERT_EQ (outlineFills.size(), 4u) << "a 1-pixel rectangle";
    ASSERT_EQ (fills.size(), 5u);
    EXPECT_EQ (fills[4].colour, arrow);
    EXPECT_TRUE (nearRect (fills[4].deviceBounds(), { 35, 15, 5, 5 })) << "the mark in the bottom-right corner";

    // The item in light grey at 0.8 of the label, at its bottom, whatever the label's own colour.
    auto label = makeItemLabel (look, "4", 38, 20);
    const auto glyphs = guitest::record ([&] (juce::Graphics& g) { look.drawLabel (g, *label); }).glyphs();
    ASSERT_EQ (glyphs.size(), 1u);
    EXPECT_EQ (glyphs[0].colour, juce::Colour (0xffc0c0c0));
    EXPECT_EQ (glyphs[0].font.getTypefaceName(), "Medium");
    // 19 is the label's height of 20 less 1, so the font is 15.2 high.
    EXPECT_FLOAT_EQ (glyphs[0].font.getHeight(), 19.0f * 0.8f);

    // A disabled box still shows its outline and mark, but no item.
    juce::ComboBox real;
    real.setLookAndFeel (&look);
    real.addItemList ({ "1", "2", "4" }, 1);
    // Ids count up from 1 in list order, so id 3 is the third item, "4". An item must be selected,
    // or the absence of glyphs below would prove nothing.
    real.setSelectedId (3, juce::dontSendNotification);
    real.setSize (40, 20);
    real.setEnabled (false);
    // The whole component is painted here because the item belongs to the box's child label, which
    // counts as disabled along with its parent. The five fills are the outline and the mark.
    const auto disabled = guitest::recordComponent (real);
    EXPECT_EQ (disabled.fills().size(), 5u);
    EXPECT_TRUE (disabled.glyphs().empty());
    real.setLookAndFeel (nullptr);
}

TEST (KelCLAF_FlatMenu2, ShowsTheSixDirectionItemsAsSymbols)
{
    KelEditorLook editorLook;
    KelCLAF_FlatMenu2 look;
    const juce::Colour grey (0xffc0c0c0);

    // A 31 x 21 label: c = 30, e = 20, icon box (2.5, 2.5, 26, 16).
    const juce::Rectangle<float> iconBox (2.5f, 2.5f, 26.0f, 16.0f);

    struct Case { const char* item; bool drawn; KelIcon icon; juce::Rectangle<float> area; size_t digits; };
    // Items must match exactly. The digit in "><1" and "><2" only picks the icon, whereas in "?1"
    // and "?2" it is drawn as text beside a question mark kept to 0.7 of the icon box, 18.2 pixels
    // wide. KelIcon::count is a filler for rows that draw nothing and is not read there.
    const Case cases[] = {
        { "<", true, KelIcon::chevronLeft, iconBox, 0 },
        { ">", true, KelIcon::chevronRight, iconBox, 0 },
        { "><1", true, KelIcon::swapArrows, iconBox, 0 },
        { "><2", true, KelIcon::swapArrowsDotted, iconBox, 0 },
        { "?1", true, KelIcon::questionMark, iconBox.withWidth (26.0f * 0.7f), 1 },
        { "?2", true, KelIcon::questionMark, iconBox.withWidth (26.0f * 0.7f), 1 },
        { "?", false, KelIcon::count, {}, 0 },       // not items of this menu
        { "x", false, KelIcon::count, {}, 0 },
        { "Up", false, KelIcon::count, {}, 0 },
    };

    for (const auto& c : cases)
    {
        auto label = makeItemLabel (look, c.item, 31, 21);
        const auto drawn = guitest::record ([&] (juce::Graphics& g) { look.drawLabel (g, *label); });
        const auto fills = drawn.fills();
        const auto glyphs = drawn.glyphs();

        ASSERT_EQ (fills.size(), c.drawn ? 1u : 0u) << c.item;
        ASSERT_EQ (glyphs.size(), c.digits) << c.item;

        if (c.drawn)
        {
            // The expected path is the icon fitted into the area, so both its shape and its
            // placement are compared.
            EXPECT_TRUE (isPath (fills[0], fitted (c.icon, c.area))) << c.item;
            EXPECT_EQ (fills[0].colour, grey);
        }

        if (c.digits > 0)
        {
            // The digit in the bottom-right quarter (15.5, 10.5, 15, 10), 1.05 of its height.
            EXPECT_EQ (glyphs[0].colour, grey);
            // The quarter is 10 high, so 1.05 of it is 10.5.
            EXPECT_FLOAT_EQ (glyphs[0].font.getHeight(), 10.5f);
            EXPECT_GE (glyphs[0].deviceBounds().getX(), 15.5f);
        }

        // A disabled label draws nothing at all, whether or not its item has a symbol.
        label->setEnabled (false);
        EXPECT_TRUE (guitest::record ([&] (juce::Graphics& g) { look.drawLabel (g, *label); }).records.empty()) << c.item;
    }
}

TEST (KelCLAF_PlyFxMenu, ShowsTheItemsShapeStrokedInTheLabelColour)
{
    KelCLAF_PlyFxMenu look;
    // All SharedResourcePointers of a type share one object, which exists as long as one of them
    // does. Holding one here keeps the shapes available for all cases.
    const juce::SharedResourcePointer<ShapeIconSet> shapes;

    struct Case { const char* item; int shape; };
    // Items count from 1 and shapes from 0, so "14" is shape 13. Results outside 0 to 39 are held
    // to the nearer end: "99" gives 39 and "0" gives 0. "wave" has no number in it and also ends
    // at 0.
    const Case cases[] = { { "1", 0 }, { "14", 13 }, { "40", 39 }, { "99", 39 }, { "0", 0 }, { "wave", 0 } };

    for (const auto& c : cases)
    {
        for (bool enabled : { true, false })
        {
            auto label = makeItemLabel (look, c.item, 56, 26);
            label->setEnabled (enabled);
            const auto fills = guitest::record ([&] (juce::Graphics& g) { look.drawLabel (g, *label); }).fills();

            juce::Path expected;
            // The shape is fitted first and stroked afterwards, so the line stays 1.5 pixels wide
            // whatever the scale. The area is the 56 x 26 label less 1 pixel at top and bottom.
            juce::PathStrokeType (1.5f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt)
                .createStrokedPath (expected, fitted (shapes->getIcon (c.shape), { 0.0f, 1.0f, 56.0f, 24.0f }));

            ASSERT_EQ (fills.size(), 1u) << c.item << (enabled ? "" : " disabled");
            EXPECT_TRUE (isPath (fills[0], expected)) << c.item;
            // Enablement must not change the colour: the half alpha given by makeItemLabel comes
            // through in both states.
            EXPECT_EQ (fills[0].colour, text.withAlpha ((juce::uint8) 0x80)) << "the label's own colour, as it is";
        }
    }

    // A menu whose stored id names no item has an empty label: no shape.
    auto empty = makeItemLabel (look, "", 56, 26);
    EXPECT_TRUE (guitest::record ([&] (juce::Graphics& g) { look.drawLabel (g, *empty); }).records.empty());
}

TEST (KelCLAF_StepMenu, ShowsArrowsForFlatUpAndDownAndOtherItemsAsText)
{
    KelEditorLook editorLook;
    KelCLAF_StepMenu look;

    struct Case { const char* item; bool enabled; bool icon; KelIcon shape; juce::uint8 alpha; };
    // The match is exact: "up" in lower case and "Flat " with a trailing space are drawn as text.
    // Disabled items of either kind get alpha 97, about 0.38 of 255.
    const Case cases[] = {
        { "Up", true, true, KelIcon::arrowUpRight, 255 },
        { "Flat", true, true, KelIcon::arrowRight, 255 },
        { "Down", false, true, KelIcon::arrowDownRight, 97 },     // still shown, dimmed
        { "up", true, false, KelIcon::count, 255 },
        { "Flat ", true, false, KelIcon::count, 255 },
        { "----", false, false, KelIcon::count, 97 },
    };

    for (const auto& c : cases)
    {
        auto label = makeItemLabel (look, c.item, 93, 16);
        label->setEnabled (c.enabled);
        const auto drawn = guitest::record ([&] (juce::Graphics& g) { look.drawLabel (g, *label); });
        // The look puts its own alpha in place of the label's 0x80, so an enabled item is fully
        // opaque.
        const auto colour = text.withAlpha (c.alpha);

        if (c.icon)
        {
            ASSERT_EQ (drawn.fills().size(), 1u) << c.item;
            EXPECT_TRUE (drawn.glyphs().empty()) << c.item;
            // The icon is fitted into the middle half of the label's height: 16 / 4 = 4 pixels
            // down and 8 high, over the full width.
            EXPECT_TRUE (isPath (drawn.fills()[0], fitted (c.shape, { 0.0f, 4.0f, 93.0f, 8.0f }))) << c.item;
            EXPECT_EQ (drawn.fills()[0].colour, colour) << c.item;
        }
        else
        {
            EXPECT_TRUE (drawn.fills().empty()) << c.item;
            // Only the first glyph's colour matters here, so it is enough that there is one.
            ASSERT_FALSE (drawn.glyphs().empty()) << c.item;
            EXPECT_EQ (drawn.glyphs()[0].colour, colour) << c.item;
        }
    }
}
