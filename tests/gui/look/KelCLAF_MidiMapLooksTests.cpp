#include "gui/look/KelCLAF_MidiMapLooks.h"
#include "gui/look/LookTestHelpers.h"

#include <limits>

using namespace looktest;

TEST (KelCLAF_ChoiseButton3, TheCurrentModesBoxIsFilledAndTheOtherOutlined)
{
    KelEditorLook editorLook;
    KelCLAF_ChoiseButton3 look;
    auto button = makeButton (look, "", 60, 21);

    // 60 x 21: W 58, H 20, A 54, half 29, B 16.
    const juce::Rectangle<float> box1 (4.0f, 2.5f, 27.0f, 16.0f), box2 (33.0f, 2.5f, 23.0f, 16.0f);

    struct Case { State state; juce::Rectangle<float> filled, outlined; int hoverLines; };
    const Case cases[] = {
        { State::normal, box1, box2, 0 },
        { State::on, box2, box1, 0 },
        { State::hovered, box1, box2, 2 },
    };

    for (const auto& c : cases)
    {
        applyState (*button, c.state);
        const auto drawn = guitest::recordComponent (*button);
        const auto filled = fillsIn (drawn, onColour);
        const auto outlined = fillsIn (drawn, buttonColour);

        ASSERT_EQ (filled.size(), 1u + (size_t) c.hoverLines) << nameOf (c.state);
        EXPECT_TRUE (nearRect (filled[0].deviceBounds(), c.filled)) << nameOf (c.state);
        ASSERT_EQ (outlined.size(), 1u) << nameOf (c.state);
        EXPECT_TRUE (nearRect (outlined[0].deviceBounds(), c.outlined.expanded (0.5f))) << "a 1-pixel stroke";

        // The lit box's label in the text-on colour, the other in text-off.
        const auto glyphs = drawn.glyphs();
        ASSERT_EQ (glyphs.size(), 2u);
        EXPECT_FLOAT_EQ (glyphs[0].font.getHeight(), 11.2f);
        const bool firstIsLit = c.filled == box1;
        EXPECT_EQ (glyphs[0].colour, firstIsLit ? textOnColour : textOffColour);
        EXPECT_EQ (glyphs[1].colour, firstIsLit ? textOffColour : textOnColour);
        EXPECT_LT (glyphs[0].deviceBounds().getX(), glyphs[1].deviceBounds().getX()) << "1 left of 2";

        if (c.hoverLines > 0)
        {
            // Side lines at x 1 and x W + 1, from y 0.5 to H + 0.5.
            EXPECT_TRUE (nearRect (filled[1].deviceBounds(), { 0.5f, 0.5f, 1.0f, 20.0f }));
            EXPECT_TRUE (nearRect (filled[2].deviceBounds(), { 58.5f, 0.5f, 1.0f, 20.0f }));
        }
    }

    // Narrower than 6 pixels the boxes have no width and nothing is drawn.
    button->setSize (5, 21);
    applyState (*button, State::normal);
    const auto narrow = guitest::recordComponent (*button);
    EXPECT_TRUE (narrow.fills().empty());
    EXPECT_TRUE (narrow.glyphs().empty());
}

TEST (KelCLAF_MwScrlButton, FillsOnWhileLitAndEnabledWithAHoverRing)
{
    KelEditorLook editorLook;
    KelCLAF_MwScrlButton look;
    auto button = makeButton (look, "Learn", 50, 18);

    struct Case { State state; juce::Colour fill; bool ring; bool text; };
    const Case cases[] = {
        { State::normal, buttonColour, false, true },
        { State::on, onColour, false, true },
        { State::down, onColour, true, true },   // a held button is under the mouse
        { State::hovered, buttonColour, true, true },
        { State::disabledOn, buttonColour, false, false },
    };

    // The hover ring: 255 - (255 - c) * 0.9090909 of 0x50, 0xa0, 0xf0.
    const juce::Colour ring (0xff5fa8f1);

    for (const auto& c : cases)
    {
        applyState (*button, c.state);
        const auto drawn = guitest::recordComponent (*button);
        const auto fills = drawn.fills();

        ASSERT_EQ (fills.size(), c.ring ? 4u : 3u) << nameOf (c.state);
        EXPECT_EQ (fills[0].colour, juce::Colours::black) << "the default background";
        EXPECT_TRUE (fills[0].deviceBounds().contains (juce::Rectangle<float> (0, 0, 50, 18)));
        EXPECT_EQ (fills[1].colour, c.fill) << nameOf (c.state);
        EXPECT_EQ (fills[2].colour.getAlpha(), 0) << "the default outline is transparent";

        if (c.ring)
        {
            EXPECT_EQ (fills[3].colour, ring);
        }

        EXPECT_EQ (! drawn.glyphs().empty(), c.text) << nameOf (c.state);
    }
}

TEST (KelCLAF_MwScrlButton, CornersAreSquareOnJoinedEdges)
{
    KelCLAF_MwScrlButton look;
    auto button = makeButton (look, "", 50, 18);

    const auto boxOf = [&button]
    {
        return guitest::recordComponent (*button).fills()[1].devicePath();
    };

    // With the default corner size of 2 a point 0.1 in from a corner lies
    // outside a rounded corner and inside a square one.
    const auto topRight = juce::Point<float> (49.4f, 0.6f), topLeft = juce::Point<float> (0.6f, 0.6f);

    EXPECT_FALSE (boxOf().contains (topRight));
    EXPECT_FALSE (boxOf().contains (topLeft));

    button->setConnectedEdges (juce::Button::ConnectedOnRight);
    EXPECT_TRUE (boxOf().contains (topRight));
    EXPECT_TRUE (boxOf().contains ({ 49.4f, 17.4f }));
    EXPECT_FALSE (boxOf().contains (topLeft));

    button->setConnectedEdges (juce::Button::ConnectedOnTop);
    EXPECT_TRUE (boxOf().contains (topRight));
    EXPECT_TRUE (boxOf().contains (topLeft));
    EXPECT_FALSE (boxOf().contains ({ 0.6f, 17.4f }));
}

TEST (KelCLAF_MwScrlButton, OnOffTextShowsTheStateInSemiBoldInsideItsMargin)
{
    KelEditorLook editorLook;
    KelCLAF_MwScrlButton look;
    auto button = makeButton (look, "onoff", 50, 25);
    button->getProperties().set ("fontface", "Light");   // not read: the face is fixed

    struct Case { State state; size_t letters; juce::Colour colour; };
    const Case cases[] = {
        { State::normal, 3, textOffColour },   // "OFF"
        { State::down, 2, textOnColour },      // "ON" while pressed
        { State::on, 2, textOnColour },
    };

    for (const auto& c : cases)
    {
        applyState (*button, c.state);
        const auto glyphs = guitest::recordComponent (*button).glyphs();
        ASSERT_EQ (glyphs.size(), c.letters) << nameOf (c.state);
        EXPECT_EQ (glyphs[0].colour, c.colour);
        EXPECT_EQ (glyphs[0].font.getTypefaceName(), "SemiBold");
        // Margin trunc(25 * 0.08) = 2: a 21-pixel area at 0.65.
        EXPECT_FLOAT_EQ (glyphs[0].font.getHeight(), 21.0f * 0.65f);
    }

    // 12 high: the margin 12 * 0.08 = 0.96 is cut to 0.
    button->setSize (50, 12);
    applyState (*button, State::normal);
    const auto small = guitest::recordComponent (*button).glyphs();
    ASSERT_FALSE (small.empty());
    EXPECT_FLOAT_EQ (small[0].font.getHeight(), 12.0f * 0.65f);
}

namespace
{
std::unique_ptr<juce::Slider> makeNumberBox (juce::LookAndFeel& look, int w, int h, double min, double max, double value)
{
    auto s = std::make_unique<juce::Slider> (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox);
    s->setLookAndFeel (&look);
    s->setRange (min, max, 0.0);
    s->setValue (value, juce::dontSendNotification);
    s->setSize (w, h);
    s->setColour (juce::Slider::textBoxBackgroundColourId, buttonColour);
    s->setColour (juce::Slider::trackColourId, onColour);
    s->setColour (juce::Slider::textBoxTextColourId, textOnColour);
    return s;
}
} // namespace

TEST (KelCLAF_CenterNumbBox, ValueBarFollowsValueMaxvalAndPolarity)
{
    KelCLAF_CenterNumbBox look;

    struct Case
    {
        const char* what;
        double min, max, value;
        juce::var barflag, bipolar, maxval;
        bool bar;
        float left, width;   // of a 100-pixel box
    };

    const juce::var none;
    const Case cases[] = {
        { "half of 127", 0, 127, 63.5, 1, 0, 127, true, 0, 50 },
        { "at the minimum", 0, 127, 0, 1, 0, 127, false, 0, 0 },
        { "no barflag", 0, 127, 63.5, 0, 0, 127, false, 0, 0 },
        { "bipolar below the centre", -1, 1, -0.5, 1, 1, 1, true, 25, 25 },
        { "bipolar above the centre", -1, 1, 0.5, 1, 1, 1, true, 50, 25 },
        { "bipolar at the centre", -1, 1, 0, 1, 1, 1, false, 0, 0 },
        { "bipolar at its minimum", -1, 1, -1, 1, 1, 1, true, 0, 50 },
        // A "maxval" that cannot scale the bar reads as 1; a value past it fills the box.
        { "maxval 0", 0, 1, 0.5, 1, 0, 0, true, 0, 50 },
        { "maxval negative", 0, 1, 0.5, 1, 0, "-3", true, 0, 50 },
        { "maxval not finite", 0, 1, 0.5, 1, 0, std::numeric_limits<double>::infinity(), true, 0, 50 },
        { "value past maxval", 0, 300, 300, 1, 0, 127, true, 0, 100 },
        { "bipolar value past maxval", -300, 300, -300, 1, 1, 127, true, 0, 50 },
    };

    for (const auto& c : cases)
    {
        auto box = makeNumberBox (look, 100, 20, c.min, c.max, c.value);
        box->getProperties().set ("barflag", c.barflag);
        box->getProperties().set ("bipolar", c.bipolar);
        box->getProperties().set ("maxval", c.maxval);

        const auto drawn = guitest::recordComponent (*box);
        const auto bars = fillsIn (drawn, onColour);

        ASSERT_EQ (bars.size(), c.bar ? 1u : 0u) << c.what;

        if (c.bar)
        {
            EXPECT_TRUE (nearRect (bars[0].deviceBounds(), { c.left, 0.0f, c.width, 20.0f })) << c.what;
        }

        for (const auto& f : drawn.fills())
            EXPECT_TRUE (juce::Rectangle<float> (-0.01f, -0.01f, 100.02f, 20.02f).contains (f.deviceBounds())) << c.what;
    }

    EXPECT_DOUBLE_EQ (KelCLAF_CenterNumbBox::barProportion (std::numeric_limits<double>::quiet_NaN(), 1.0, false), 0.0);
}

TEST (KelCLAF_CenterNumbBox, NameAndValueSitInsideTheTextMargin)
{
    KelEditorLook editorLook;
    KelCLAF_CenterNumbBox look;

    struct Case { int width; float margin; };
    const Case cases[] = { { 100, 11.0f }, { 10, 2.0f }, { 200, 22.0f } };

    for (const auto& c : cases)
    {
        auto box = makeNumberBox (look, c.width, 20, 0, 127, 64);
        box->setName ("Note");
        const auto glyphs = guitest::recordComponent (*box).glyphs();
        ASSERT_FALSE (glyphs.empty()) << c.width;
        EXPECT_NEAR (glyphs.front().deviceBounds().getX(), c.margin, 0.01f) << "name starts at the margin, width " << c.width;
        EXPECT_EQ (glyphs.front().colour, textOnColour);
        EXPECT_FLOAT_EQ (glyphs.front().font.getHeight(), 12.0f) << "0.6 of the height";
    }

    // Without a name the value alone is centred.
    auto box = makeNumberBox (look, 100, 20, 0, 127, 64);
    box->setNumDecimalPlacesToDisplay (0);
    const auto glyphs = guitest::recordComponent (*box).glyphs();
    ASSERT_FALSE (glyphs.empty());
    EXPECT_GT (glyphs.front().deviceBounds().getX(), 30.0f);
    EXPECT_LT (glyphs.back().deviceBounds().getX(), 70.0f);
}

TEST (KelCLAF_CenterNumbBox, DisabledShowsTheBackgroundOnly)
{
    KelCLAF_CenterNumbBox look;
    auto box = makeNumberBox (look, 100, 20, 0, 127, 64);
    box->setName ("Note");
    box->getProperties().set ("barflag", 1);
    box->setEnabled (false);

    const auto drawn = guitest::recordComponent (*box);
    ASSERT_EQ (drawn.fills().size(), 1u);
    EXPECT_EQ (drawn.fills()[0].colour, buttonColour);
    EXPECT_TRUE (drawn.glyphs().empty());

    // The frame for bracketed boxes: open at the middle of each side.
    EXPECT_EQ (look.getFrame().getBounds(), juce::Rectangle<float> (0, 0, 200, 100));
}

TEST (KelCLAF_CenterNumbBox, UnderTheMouseTheBoxAndBarBrighten)
{
    KelCLAF_CenterNumbBox look;
    auto box = makeNumberBox (look, 100, 20, 0, 1, 0.5);
    box->getProperties().set ("barflag", 1);

    ScopedMouseOver mouse (*box);
    ASSERT_TRUE (mouse.isOver());

    const auto fills = guitest::recordComponent (*box).fills();
    ASSERT_GE (fills.size(), 2u);
    // Divisors 1.08 for the box and 1.3 for the bar.
    EXPECT_EQ (fills[0].colour, buttonColour.brighter (0.08f));
    EXPECT_EQ (fills[1].colour, onColour.brighter (0.3f));
}
