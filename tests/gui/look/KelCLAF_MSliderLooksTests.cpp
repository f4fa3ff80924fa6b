/*
 * Draws the bar-shaped slider cells of two related looks and checks the bars, the split value text
 * and the text box. `makeCell` builds a cell with fixed colours and `drawCell` paints it at a
 * position given separately from its value, so a test can tell which of the two a bar follows. The
 * first fill is the cell's background and the second the bar; text is recorded as path fills with
 * its clip region, after the bars. Behaviour is steered by the properties `bgc`, `biflag`,
 * `bitype`, `mouseover` and `mousedown`.
 */
#include "gui/look/KelCLAF_MSliderLooks.h"
#include "gui/look/LookTestHelpers.h"

using namespace looktest;

namespace
{
const juce::Colour bar { 0xff7fa8d8 };          // the slider's thumb colour
const juce::Colour textOnBar { 0xff18191a };    // its background colour
const juce::Colour cellColour { 0xff202224 };   // "bgc"
const juce::Colour warning { 0xffea5550 };
const juce::Colour disabledBar { 0xff404142 };

std::unique_ptr<juce::Slider> makeCell (juce::LookAndFeel& look, int w, int h, double min, double max, double value)
{
    auto cell = std::make_unique<juce::Slider> (juce::Slider::LinearBarVertical, juce::Slider::NoTextBox);
    cell->setLookAndFeel (&look);
    // The range has to be set before the value, because a JUCE slider limits a value to its
    // current range. An interval of 0 keeps values such as -0.5 from snapping to a step.
    cell->setRange (min, max, 0.0);
    cell->setNumDecimalPlacesToDisplay (0);
    cell->setValue (value, juce::dontSendNotification);
    cell->setSize (w, h);
    cell->setColour (juce::Slider::thumbColourId, bar);
    cell->setColour (juce::Slider::backgroundColourId, textOnBar);
    // The colour travels as hexadecimal text, ARGB without a prefix, and must match `cellColour`.
    cell->getProperties().set ("bgc", "ff202224");
    return cell;
}

ClipRecordingContext drawCell (juce::LookAndFeel& look, juce::Slider& cell, float p)
{
    // The inner scope ends the `Graphics` object before the context it draws on is returned.
    ClipRecordingContext context;
    {
        juce::Graphics g (context);
        look.drawLinearSlider (g, 0, 0, cell.getWidth(), cell.getHeight(), p, 0.0f, (float) cell.getHeight(),
                               juce::Slider::LinearBarVertical, cell);
    }
    return context;
}

bool roundedAtTop (const guitest::Recorded& r)
{
    const auto b = r.deviceBounds();
    const auto path = r.devicePath();
    // A point 0.1 inside a square corner belongs to the path, but a rounded corner leaves it out.
    // The left corners stand for the whole edge, and the opposite end has to be square.
    return ! path.contains (b.getX() + 0.1f, b.getY() + 0.1f) && path.contains (b.getX() + 0.1f, b.getBottom() - 0.1f);
}

bool roundedAtBottom (const guitest::Recorded& r)
{
    const auto b = r.deviceBounds();
    const auto path = r.devicePath();
    return path.contains (b.getX() + 0.1f, b.getY() + 0.1f) && ! path.contains (b.getX() + 0.1f, b.getBottom() - 0.1f);
}
} // namespace

TEST (KelCLAF_MSlider, UnipolarBarRisesFromTheBottomOnTheCellsBackground)
{
    KelCLAF_MSlider look;

    auto cell = makeCell (look, 20, 100, 0, 1, 0.6);
    auto fills = drawCell (look, *cell, 40.0f).fills();

    ASSERT_EQ (fills.size(), 2u);
    EXPECT_EQ (fills[0].colour, cellColour);
    EXPECT_TRUE (nearRect (fills[0].deviceBounds(), { 0.25f, 0.0f, 19.5f, 100.0f }));
    EXPECT_EQ (fills[1].colour, bar);
    // The bar spans from the position, y 40, to the cell's bottom, y 100, with a quarter pixel
    // kept free on either side.
    EXPECT_TRUE (nearRect (fills[1].deviceBounds(), { 0.25f, 40.0f, 19.5f, 60.0f }));
    EXPECT_TRUE (roundedAtTop (fills[1]));

    // Without "bgc" the cell stays unpainted; disabled, the bar turns grey.
    cell->getProperties().remove ("bgc");
    cell->setEnabled (false);
    fills = drawCell (look, *cell, 40.0f).fills();
    ASSERT_EQ (fills.size(), 2u);
    // The background is still filled without the property, but fully transparent, so the bar keeps
    // index 1.
    EXPECT_EQ (fills[0].colour.getAlpha(), 0);
    EXPECT_EQ (fills[1].colour, disabledBar);
}

TEST (KelCLAF_MSlider, BipolarBarsGoUpOrDownFromTheMiddleScaledByBitype)
{
    KelCLAF_MSlider look;

    struct Case
    {
        const char* what;
        int bitype;
        double value;
        float p;
        juce::Rectangle<float> bar;   // in a 20 x 100 cell
        int rounded;                  // 1 top, -1 bottom, 0 a plain line
    };

    // Below zero the length fits |value| / full scale x 50, the full scale being 1, 24 or 100 for
    // `bitype` 0, 1 or 2: 12 / 24 x 50 = 25. Above zero the bar follows the position: the value 12
    // at y 20 gives a bar 30 high, not 25. The rounded end is the one away from the middle.
    const Case cases[] = {
        { "zero: a line across the middle", 0, 0.0, 50.0f, { 0.25f, 49.5f, 19.5f, 1.0f }, 0 },
        { "-0.5 of 1", 0, -0.5, 75.0f, { 0.25f, 50.0f, 19.5f, 25.0f }, -1 },
        { "-12 of 24", 1, -12.0, 75.0f, { 0.25f, 50.0f, 19.5f, 25.0f }, -1 },
        { "-100 of 100", 2, -100.0, 100.0f, { 0.25f, 50.0f, 19.5f, 50.0f }, -1 },
        { "-50 of 100", 2, -50.0, 75.0f, { 0.25f, 50.0f, 19.5f, 25.0f }, -1 },
        { "positive, any bitype", 1, 12.0, 20.0f, { 0.25f, 20.0f, 19.5f, 30.0f }, 1 },
        { "positive, no bitype", 0, 0.5, 20.0f, { 0.25f, 20.0f, 19.5f, 30.0f }, 1 },
    };

    for (const auto& c : cases)
    {
        // The range of -100 to 100 is there to admit the values of all the rows; the full scale
        // comes from `bitype`, not from this range.
        auto cell = makeCell (look, 20, 100, -100, 100, c.value);
        cell->getProperties().set ("biflag", "1");
        cell->getProperties().set ("bitype", c.bitype);
        const auto fills = drawCell (look, *cell, c.p).fills();

        ASSERT_EQ (fills.size(), 2u) << c.what;
        EXPECT_EQ (fills[1].colour, bar);
        EXPECT_TRUE (nearRect (fills[1].deviceBounds(), c.bar, 0.001f)) << c.what;

        if (c.rounded > 0)
        {
            EXPECT_TRUE (roundedAtTop (fills[1])) << c.what;
        }

        if (c.rounded < 0)
        {
            EXPECT_TRUE (roundedAtBottom (fills[1])) << c.what;
        }
    }
}

TEST (KelCLAF_MSlider, ValueTextShowsOnlyWhileTheCellIsDraggedInTwoColours)
{
    KelEditorLook editorLook;
    KelCLAF_MSlider look;

    struct Case { int over, down; bool enabled; bool text; };
    // The text needs both flags and an enabled cell. One flag is stored as a number and the other
    // as text, so both forms have to be understood.
    const Case cases[] = {
        { 1, 1, true, true }, { 1, 0, true, false }, { 0, 1, true, false }, { 1, 1, false, false },
    };

    for (const auto& c : cases)
    {
        auto cell = makeCell (look, 40, 100, 0, 100, 85);
        cell->getProperties().set ("mouseover", c.over);
        cell->getProperties().set ("mousedown", juce::String (c.down));
        cell->setEnabled (c.enabled);
        // Value 85 of 100 puts the top of the bar at y 15 in a cell 100 high, and the text is
        // split at that line.
        const auto drawn = drawCell (look, *cell, 15.0f);
        const auto fills = drawn.fills();

        ASSERT_EQ (fills.size(), c.text ? 4u : 2u) << "over " << c.over << " down " << c.down << " enabled " << c.enabled;

        if (! c.text)
            continue;

        // The same text twice: over the bar (below 15) in the background
        // colour, above it in the bar colour.
        EXPECT_EQ (fills[2].colour, textOnBar);
        EXPECT_EQ (drawn.clips[2], juce::Rectangle<int> (0, 15, 40, 85));
        EXPECT_EQ (fills[3].colour, bar);
        EXPECT_EQ (drawn.clips[3], juce::Rectangle<int> (0, 0, 40, 15));
        // Two identical outlines under complementary clips make a character that straddles the
        // bar's edge change colour exactly there.
        EXPECT_TRUE (samePath (fills[2].devicePath(), fills[3].devicePath()));

        // At the top of the cell, from x 5.25, no more than 22 high.
        const auto b = fills[2].deviceBounds();
        EXPECT_GE (b.getX(), 5.25f);
        EXPECT_GE (b.getY(), 2.0f);
        EXPECT_LE (b.getBottom(), 24.0f);
        EXPECT_NEAR (b.getHeight(), 17.0f * 0.7f, 3.0f) << "digits of a 17-point face";
    }
}

TEST (KelCLAF_MSlider2, MarksTheBarAboveTheFixedHeightInTheWarningColour)
{
    KelCLAF_MSlider2 look;

    struct Case
    {
        const char* what;
        int h;
        double value;
        float p;
        std::vector<std::pair<juce::Colour, juce::Rectangle<float>>> bars;
    };

    // The split lies at y 61.9939 from the top of the cell, whatever its height. At 0.7 the bar
    // from 30 to 100 breaks into 31.9939 of warning and 38.0061 of plain bar. The value counts as
    // well: 0.6 at the same position stays plain, so the warning sets in somewhere above 0.6 and
    // no later than 0.7.
    const Case cases[] = {
        { "0.7 at 30", 100, 0.7, 30.0f, { { bar, { 0.25f, 61.9939f, 19.5f, 38.0061f } }, { warning, { 0.25f, 30.0f, 19.5f, 31.9939f } } } },
        { "0.6 at 30", 100, 0.6, 30.0f, { { bar, { 0.25f, 30.0f, 19.5f, 70.0f } } } },
        { "bipolar flags are not read", 100, 0.6, 30.0f, { { bar, { 0.25f, 30.0f, 19.5f, 70.0f } } } },
        // The fixed split would draw negative heights: a short cell shows the warning only...
        { "short cell", 40, 0.9, 10.0f, { { warning, { 0.25f, 10.0f, 19.5f, 30.0f } } } },
        // ...and a tall one whose bar stays under the split shows the plain bar only.
        { "tall cell", 200, 0.7, 100.0f, { { bar, { 0.25f, 100.0f, 19.5f, 100.0f } } } },
    };

    for (const auto& c : cases)
    {
        auto cell = makeCell (look, 20, c.h, 0, 1, c.value);

        // The flags are switched on by the start of the case's description, so renaming that row
        // would silently drop them.
        if (juce::String (c.what).startsWith ("bipolar"))
        {
            cell->getProperties().set ("biflag", 1);
            cell->getProperties().set ("bitype", 2);
        }

        const auto fills = drawCell (look, *cell, c.p).fills();
        // The background comes first, so bar i is fill i + 1.
        ASSERT_EQ (fills.size(), 1 + c.bars.size()) << c.what;

        for (size_t i = 0; i < c.bars.size(); ++i)
        {
            EXPECT_EQ (fills[i + 1].colour, c.bars[i].first) << c.what << " bar " << i;
            EXPECT_TRUE (nearRect (fills[i + 1].deviceBounds(), c.bars[i].second, 0.001f)) << c.what << " bar " << i;
        }

        // A bar with its split outside the cell would stick out here, which guards the short and
        // tall cases.
        for (const auto& f : fills)
            EXPECT_TRUE (juce::Rectangle<float> (0.0f, 0.0f, 20.0f, (float) c.h).contains (f.deviceBounds())) << c.what;
    }
}

TEST (KelCLAF_MSlider2, ValueTextSplitsAtTheSliderPosition)
{
    KelEditorLook editorLook;
    KelCLAF_MSlider2 look;
    // The value 0.3 stays under the warning threshold, so there is one bar and the two texts keep
    // indexes 2 and 3.
    auto cell = makeCell (look, 60, 100, 0, 1, 0.3);
    cell->getProperties().set ("mouseover", 1);
    cell->getProperties().set ("mousedown", 1);

    const auto drawn = drawCell (look, *cell, 70.0f);
    const auto fills = drawn.fills();
    ASSERT_EQ (fills.size(), 4u);
    EXPECT_EQ (fills[2].colour, textOnBar);
    EXPECT_EQ (drawn.clips[2], juce::Rectangle<int> (0, 70, 60, 30));
    EXPECT_EQ (fills[3].colour, bar);
    EXPECT_EQ (drawn.clips[3], juce::Rectangle<int> (0, 0, 60, 70));
}

TEST (MSliderLooks, TextBoxIsMediumBoldAtTheCellsHeightCentredInLightGrey)
{
    KelEditorLook editorLook;
    KelCLAF_MSlider one;
    KelCLAF_MSlider2 two;

    // The list needs a single element type, hence the cast. Calling through the base pointer also
    // shows that both looks give the same text box.
    for (KelCLAF_MSlider* look : { &one, static_cast<KelCLAF_MSlider*> (&two) })
    {
        auto cell = makeCell (*look, 20, 30, 0, 1, 0.5);
        // `createSliderTextBox` hands ownership to the caller. The box is declared after the cell
        // and so is destroyed before it.
        std::unique_ptr<juce::Label> box (look->createSliderTextBox (*cell));

        EXPECT_EQ (box->getFont().getTypefaceName(), "Medium");
        EXPECT_TRUE (box->getFont().isBold());
        // The size follows the height of the cell in points, not pixels: 0.99 x 30 = 29.7.
        EXPECT_NEAR (box->getFont().getHeightInPoints(), 0.99f * 30.0f, 0.01f);
        EXPECT_EQ (box->getJustificationType(), juce::Justification::centred);
        EXPECT_EQ (box->findColour (juce::Label::textColourId), juce::Colour (0xffc0c0c0));
    }
}
