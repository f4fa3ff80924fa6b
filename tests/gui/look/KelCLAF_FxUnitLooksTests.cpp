/*
 * Draws a rotary knob, its text box and a vertical slider into a recording context and compares
 * the result with geometry and colours computed here. `makeKnob` sets up a slider, `drawKnob`
 * paints it into an area of a given size, and `knobOf` works out independently where the knob
 * should sit in that area. The fills are often read by index, so paint order matters: background
 * arc, disc, hover disc, value arc for the knob, and groove, value bar, halo, ring for the slider.
 */
#include "gui/look/KelCLAF_FxUnitLooks.h"
#include "gui/look/LookTestHelpers.h"

using namespace looktest;

namespace
{
constexpr float fxUnitPi = juce::MathConstants<float>::pi;
// The travel is 1.5 pi long and symmetrical about 2 pi, so a position of 0.5 points to twelve
// o'clock.
constexpr float start = 1.25f * fxUnitPi, end = 2.75f * fxUnitPi;

const juce::Colour track { 0xff50a0f0 };
// This is `track` made brighter by 0.2, and the result is cut down, not rounded: 0xa0 is 160, and
// 255 - 95 x 0.8333 = 175.8 becomes 175, which is 0xaf.
const juce::Colour valueArc { 0xff6daff2 };   // 255 - (255 - c) * 0.8333333 of 0x50, 0xa0, 0xf0
const juce::Colour title { 0xfff0e0d0 };
// Channels are cut down here as well: 224 / 1.9 = 117.9 becomes 117, which is 0x75.
const juce::Colour dimTitle { 0xff7e756d };   // 0xf0, 0xe0, 0xd0 times 1 / 1.9

std::unique_ptr<juce::Slider> makeKnob (juce::LookAndFeel& look, const juce::String& name)
{
    auto knob = std::make_unique<juce::Slider> (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox);
    // The slider keeps referring to the look, so a test has to declare the look before the knob;
    // the knob is then destroyed first.
    knob->setLookAndFeel (&look);
    knob->setName (name);
    knob->setColour (juce::Slider::trackColourId, track);
    // The title colour is stored half transparent on purpose, so that the tests can show the title
    // is painted opaque all the same.
    knob->setColour (juce::Slider::textBoxTextColourId, title.withAlpha ((juce::uint8) 0x80));
    knob->setColour (juce::Slider::rotarySliderOutlineColourId, buttonColour);
    knob->setColour (juce::Slider::thumbColourId, onColour);
    knob->setColour (juce::Slider::backgroundColourId, textOnColour);
    return knob;
}

guitest::RecordingContext drawKnob (juce::LookAndFeel& look, juce::Slider& knob, int w, int h, float p)
{
    // The area comes from the arguments. The slider's own size is never set, so the look must not
    // depend on it.
    return guitest::record ([&] (juce::Graphics& g) { look.drawRotarySlider (g, 0, 0, w, h, p, start, end, knob); });
}

// The knob of a w x h area: its centre and radius.
struct Knob { float cx, cy, r, T; };

// For 50 x 60 the inset area is 49 x 59, the knob starts at y 2.86 and H is 56.64. The diameter is
// the smaller of 0.685 x 56.64 = 38.80 and 49, so the radius is about 19.40, the centre is (25,
// 22.26) and `T` is about 3.88.
Knob knobOf (int w, int h)
{
    const auto W1 = (float) w - 1.0f, H1 = (float) h - 1.0f;
    const auto top = 0.5f + 0.04f * H1, H = 0.96f * H1;
    const auto D = juce::jmin (0.685f * H, W1);
    return { 0.5f + W1 / 2.0f, top + D / 2.0f, D / 2.0f, 0.1f * D };
}
} // namespace

TEST (KelCLAF_FlatKnob3, ArcDiscAndTitleOfAnActiveKnob)
{
    KelEditorLook editorLook;
    KelCLAF_FlatKnob3 look;
    auto knob = makeKnob (look, "Rate");
    knob->getProperties().set ("fade", 0.5);

    const auto k = knobOf (50, 60);
    const auto drawn = drawKnob (look, *knob, 50, 60, 0.5f);
    const auto fills = drawn.fills();
    ASSERT_EQ (fills.size(), 4u) << "background arc, disc, hover disc, value arc";

    // The background arc passes through nine and three o'clock and twelve.
    EXPECT_EQ (fills[0].colour, track.withAlpha ((juce::uint8) 51));
    const auto arc = fills[0].deviceBounds();
    EXPECT_NEAR (arc.getX(), k.cx - k.r - k.T / 2.0f, 0.05f);
    EXPECT_NEAR (arc.getRight(), k.cx + k.r + k.T / 2.0f, 0.05f);
    EXPECT_NEAR (arc.getY(), k.cy - k.r - k.T / 2.0f, 0.05f);

    // The disc: the knob square less a fifth of the diameter on each side.
    EXPECT_EQ (fills[1].colour, track.withAlpha ((juce::uint8) 51));
    EXPECT_TRUE (nearRect (fills[1].deviceBounds(), juce::Rectangle<float> (1.2f * k.r, 1.2f * k.r).withCentre ({ k.cx, k.cy }), 0.01f));
    EXPECT_EQ (fills[2].colour, track.withAlpha ((juce::uint8) 128)) << "the fade's alpha";

    EXPECT_EQ (fills[3].colour, valueArc);

    const auto glyphs = drawn.glyphs();
    ASSERT_EQ (glyphs.size(), 4u);
    EXPECT_EQ (glyphs[0].colour, title) << "opaque whatever the colour's alpha";
    // The title band is 0.3 of the 56.64 high area and the font 0.65 of that band, about 11.04.
    EXPECT_NEAR (glyphs[0].font.getHeight(), 0.3f * 0.96f * 59.0f * 0.65f, 0.01f);
    EXPECT_GT (glyphs[0].deviceBounds().getY(), k.cy + k.r) << "under the knob";
}

TEST (KelCLAF_FlatKnob3, InactiveOrDisabledKnobsShowTheArcAndADimmedTitleOnly)
{
    KelEditorLook editorLook;
    KelCLAF_FlatKnob3 look;

    struct Case { const char* name; bool enabled; bool active; };
    const Case cases[] = { { "Rate", true, true }, { "--", true, false }, { "Rate", false, false } };

    for (const auto& c : cases)
    {
        auto knob = makeKnob (look, c.name);
        knob->setEnabled (c.enabled);
        const auto drawn = drawKnob (look, *knob, 50, 60, 0.7f);

        // An active knob records four fills although `fade` is not set here, so the hover disc is
        // filled even without the property. An inactive one keeps only the background arc.
        EXPECT_EQ (drawn.fills().size(), c.active ? 4u : 1u) << c.name << " enabled " << c.enabled;
        ASSERT_FALSE (drawn.glyphs().empty());
        EXPECT_EQ (drawn.glyphs()[0].colour, c.active ? title : dimTitle) << c.name << " enabled " << c.enabled;
    }
}

TEST (KelCLAF_FlatKnob3, ValueArcsUnipolarFromTheStartBipolarFromTwelveWithADeadZone)
{
    KelCLAF_FlatKnob3 look;
    const auto k = knobOf (50, 60);

    struct Case { bool bipolar; float p; bool arc; int side; };   // side: -1 left of twelve, +1 right, 0 both
    // The limit of 0.0533 is a dead zone of 0.08 pi spread over the 1.5 pi travel: 0.55 lies 0.075
    // pi from the top and shows nothing, 0.56 lies 0.09 pi away and shows an arc.
    const Case cases[] = {
        { false, 1.0f, true, 0 },
        { false, 0.3f, true, -1 },
        { true, 0.5f, false, 0 },
        { true, 0.55f, false, 0 },     // |p - 0.5| must pass 0.0533 with this range
        { true, 0.45f, false, 0 },
        { true, 0.56f, true, 1 },
        { true, 0.2f, true, -1 },
    };

    for (const auto& c : cases)
    {
        auto knob = makeKnob (look, "Pan");
        // The flag is stored as text, and "0" has to read as unipolar although the property is
        // present.
        knob->getProperties().set ("center", c.bipolar ? "1" : "0");
        const auto drawn = drawKnob (look, *knob, 50, 60, c.p);
        const auto arcs = fillsIn (drawn, valueArc);

        ASSERT_EQ (arcs.size(), c.arc ? 1u : 0u) << "bipolar " << c.bipolar << " p " << c.p;

        const auto background = drawn.fills()[0].devicePath();

        EXPECT_EQ (background.contains (k.cx, k.cy - k.r), ! c.bipolar) << "bipolar arcs leave a gap at twelve o'clock";

        if (! c.arc)
            continue;

        const auto b = arcs[0].deviceBounds();

        if (c.side < 0)
        {
            EXPECT_LT (b.getRight(), k.cx) << "p " << c.p;
        }

        if (c.side > 0)
        {
            EXPECT_GT (b.getX(), k.cx) << "p " << c.p;
        }

        // Only a full unipolar arc reaches the last part of the travel, where it can be compared
        // with the end of the background arc.
        if (! c.bipolar && c.p == 1.0f)
        {
            // From 1.25 fxUnitPi to 2.75 fxUnitPi: a little past both ends of the background arc.
            EXPECT_GT (b.getBottom(), drawn.fills()[0].deviceBounds().getBottom() + 0.5f);
            EXPECT_GT (b.getRight(), k.cx + k.r);
        }
    }
}

TEST (KelCLAF_FlatKnob3, TheKnobStaysRoundInWideAndTallAreas)
{
    KelCLAF_FlatKnob3 look;
    auto knob = makeKnob (look, "Rate");

    struct Case { int w, h; };
    const Case cases[] = { { 100, 60 }, { 30, 100 } };

    for (const auto& c : cases)
    {
        const auto k = knobOf (c.w, c.h);
        // Index 1 is the disc, which exists only while the knob is active, so the name must not
        // consist of dashes here.
        const auto disc = drawKnob (look, *knob, c.w, c.h, 0.5f).fills()[1].deviceBounds();
        EXPECT_NEAR (disc.getWidth(), disc.getHeight(), 0.01f) << c.w << " x " << c.h;
        EXPECT_NEAR (disc.getCentreX(), (float) c.w / 2.0f, 0.01f) << "centred across";
        // A narrow area shrinks the knob but does not centre it vertically: for 30 x 100 the
        // radius is 14.5 and the centre is at y 0.5 + 3.96 + 14.5 = 18.96.
        EXPECT_NEAR (disc.getCentreY(), k.cy, 0.01f) << "at the top of the area";
    }

    EXPECT_NEAR (knobOf (30, 100).r, 14.5f, 1e-4f) << "a tall narrow area: the width decides";
}

TEST (KelCLAF_FlatKnob3, TextBoxShowsTheValueDimmedAndNothingWhenDisabled)
{
    KelEditorLook editorLook;
    KelCLAF_FlatKnob3 look;
    juce::Label box;
    box.setText ("0.35", juce::dontSendNotification);
    box.setColour (juce::Label::textColourId, juce::Colours::white);
    box.setSize (50, 16);

    auto glyphs = guitest::record ([&] (juce::Graphics& g) { look.drawLabel (g, box); }).glyphs();
    ASSERT_EQ (glyphs.size(), 4u);
    // The text gets 0.6 of full alpha, 153 of 255.
    EXPECT_EQ (glyphs[0].colour, juce::Colours::white.withAlpha ((juce::uint8) 153));
    EXPECT_FLOAT_EQ (glyphs[0].font.getHeight(), 16.0f * 0.7f);

    box.setEnabled (false);
    // No record of any kind may appear, so the disabled box paints neither text nor background.
    EXPECT_TRUE (guitest::record ([&] (juce::Graphics& g) { look.drawLabel (g, box); }).records.empty());
}

TEST (KelCLAF_VerSlider, GrooveValueBarAndAHaloThatFollowsTheFade)
{
    KelCLAF_VerSlider look;
    juce::Slider slider (juce::Slider::LinearVertical, juce::Slider::NoTextBox);
    slider.setColour (juce::Slider::rotarySliderOutlineColourId, buttonColour);
    slider.setColour (juce::Slider::trackColourId, track);
    slider.setColour (juce::Slider::thumbColourId, onColour);
    slider.setColour (juce::Slider::backgroundColourId, textOnColour);

    // The halo is derived from the track colour, not from the thumb colour set above. Fractions
    // are cut: 0x50 gives 120.4 and so 0x78.
    const juce::Colour halo (0xff78b5f3);   // 0x50, 0xa0, 0xf0 brightened by 0.3: 255 - (255 - c) * 0.7692308

    struct Case { bool enabled; double fade; juce::uint8 haloAlpha, ringAlpha; };
    // The halo's alpha is 0.4 x fade, so fade 1 gives 102 and 0.5 gives 51; the ring uses the
    // whole fade. The disabled row's alphas are not read, because that case ends after the groove.
    const Case cases[] = { { true, 1.0, 102, 255 }, { true, 0.0, 0, 0 }, { true, 0.5, 51, 128 }, { false, 1.0, 0, 0 } };

    for (const auto& c : cases)
    {
        slider.setEnabled (c.enabled);
        slider.getProperties().set ("fade", c.fade);
        const auto fills = guitest::record ([&] (juce::Graphics& g)
        {
            look.drawLinearSlider (g, 2, 5, 20, 90, 50.0f, 5.0f, 95.0f, juce::Slider::LinearVertical, slider);
        }).fills();

        // With a fade of 0 the halo and the ring are still filled, at alpha 0, so the count
        // depends only on the enabled state.
        ASSERT_EQ (fills.size(), c.enabled ? 4u : 1u) << "fade " << c.fade;

        // An 8-wide line with round ends down the middle (x 12) from the bottom to the top.
        EXPECT_EQ (fills[0].colour, buttonColour);
        // The line runs from y 5 to 95, and each round end adds half of the width of 8, giving 1
        // to 99. The value bar below starts at 50 - 4 = 46 for the same reason.
        EXPECT_TRUE (nearRect (fills[0].deviceBounds(), { 8.0f, 1.0f, 8.0f, 98.0f }, 0.05f));

        if (! c.enabled)
            continue;

        EXPECT_EQ (fills[1].colour, track);
        EXPECT_TRUE (nearRect (fills[1].deviceBounds(), { 8.0f, 46.0f, 8.0f, 53.0f }, 0.05f)) << "from the bottom to the thumb";
        EXPECT_EQ (fills[2].colour, halo.withAlpha (c.haloAlpha)) << "fade " << c.fade;
        EXPECT_TRUE (nearRect (fills[2].deviceBounds(), { 4.0f, 42.0f, 16.0f, 16.0f }));
        EXPECT_EQ (fills[3].colour, textOnColour.withAlpha (c.ringAlpha)) << "fade " << c.fade;
        // The ring is stroked along the edge of the 16-wide halo, so half of its 0.5 width falls
        // outside: 16.5 across, starting at 3.75.
        EXPECT_TRUE (nearRect (fills[3].deviceBounds(), { 3.75f, 41.75f, 16.5f, 16.5f }, 0.02f)) << "a ring 0.5 wide";
    }
}
