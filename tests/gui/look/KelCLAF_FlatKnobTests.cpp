/*
 * Renders the flat knob looks into a recording context and compares the recorded fills and glyphs
 * with positions worked out from the layout numbers. The layout test pins `flatKnobLayout`, and
 * the later tests reuse its results for a 60 x 80 slider: the 0.3 band for the knob with a body,
 * the 0.23 band for the one without. Shapes are mainly found by their colour, so an expected
 * colour is also the key that picks the shape out of the recording. State reaches a look through
 * the slider: its name, enabled flag, mouse-over and the properties `fade` and `center`.
 */
#include "gui/look/KelCLAF_FlatKnob.h"
#include "gui/look/KelControlProps.h"
#include "gui/look/LookTestHelpers.h"

namespace
{
constexpr float flatKnobPi = juce::MathConstants<float>::pi;

struct KnobFixture
{
    explicit KnobFixture (const char* name = "Decay", int w = 60, int h = 80)
    {
        slider.setName (name);
        slider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
        slider.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
        slider.setRange (0.0, 1.0);
        slider.setValue (0.75, juce::dontSendNotification);
        slider.setColour (juce::Slider::textBoxTextColourId, juce::Colour (0xff80c0e0));
        slider.setSize (w, h);
    }

    template <typename Look>
    guitest::RecordingContext draw (Look& look, float pos)
    {
        return guitest::record ([&] (juce::Graphics& g)
        {
            // JUCE measures these angles in radians, clockwise from twelve o'clock. The travel is
            // 1.6 pi long, so `pos` 0.5 gives 1.2 pi + 0.8 pi = 2 pi, straight up.
            look.drawRotarySlider (g, 0, 0, slider.getWidth(), slider.getHeight(), pos, 1.2f * flatKnobPi, 2.8f * flatKnobPi, slider);
        });
    }

    juce::Slider slider;
};
} // namespace

TEST (FlatKnobLooks, LayOutTheKnobAboveItsNameBand)
{
    struct Case { int x, y, w, h; float band; juce::Rectangle<float> label, knob; };
    // The first row by hand: half a pixel off each side leaves 59 x 79, and 4 % of 79 off the top
    // puts the knob at y 3.66 with 75.84 below it. The band takes 0.3 x 75.84 = 22.752 at the
    // bottom, and the knob's side is 0.685 x 75.84 = 51.9504, centred at x 30. With a band of 0.23
    // the knob's factor is 0.7585.
    const Case cases[] = {
        { 0, 0, 60, 80, 0.3f,  { 0.5f, 56.748f, 59.0f, 22.752f },  { 4.0248f, 3.66f, 51.9504f, 51.9504f } },
        { 0, 0, 60, 80, 0.23f, { 0.5f, 62.0568f, 59.0f, 17.4432f }, { 1.23768f, 3.66f, 57.52464f, 57.52464f } },
        // Wide: the knob is as high as it may be and centred across.
        { 5, 7, 101, 41, 0.3f, { 5.5f, 35.98f, 100.0f, 11.52f },   { 42.348f, 9.1f, 26.304f, 26.304f } },
        // One pixel: nothing has a size, and nothing fails.
        { 0, 0, 1, 1, 0.23f,   { 0.5f, 0.5f, 0.0f, 0.0f },          { 0.5f, 0.5f, 0.0f, 0.0f } },
    };

    for (const auto& c : cases)
    {
        const auto layout = flatKnobLayout (c.x, c.y, c.w, c.h, c.band);
        EXPECT_TRUE (looktest::near (layout.labelBand, c.label, 0.001f)) << c.w << "x" << c.h << " " << looktest::str (layout.labelBand);
        EXPECT_TRUE (looktest::near (layout.knobBox, c.knob, 0.001f)) << c.w << "x" << c.h << " " << looktest::str (layout.knobBox);
    }
}

TEST (FlatKnobLooks, BodylessKnobDrawsArcDotAndTexts)
{
    KelCLAF_FlatKnob2 look;
    const juce::Rectangle<float> box (1.23768f, 3.66f, 57.52464f, 57.52464f);
    const auto cx = box.getCentreX(), cy = box.getCentreY();
    // `R` is the radius of the arc's centre line and `T` its thickness, so the painted arc reaches
    // half of `T` beyond `R`.
    const auto R = 0.45f * box.getWidth(), T = 0.1f * R;

    struct Case { juce::var fade; float dotDiameter; };
    // The diameters fit 2T x (1 + fade) with fade held to 1 at most: a missing property counts as
    // 0, the text "0.5" gives 3T, and 7.0 gives the same 4T as 1.0.
    const Case cases[] = { { juce::var(), 2.0f * T }, { 1.0, 4.0f * T }, { "0.5", 3.0f * T }, { 7.0, 4.0f * T } };

    for (const auto& c : cases)
    {
        KnobFixture knob;

        // A void case leaves the property unset, which tests the default and not a stored empty
        // value.
        if (! c.fade.isVoid())
            knob.slider.getProperties().set (kelprops::fade, c.fade);

        const auto drawn = knob.draw (look, 0.5f);   // value at twelve o'clock

        // The track: over the top from lower left to lower right, round ends.
        const auto track = looktest::fillsIn (drawn, juce::Colour (0xff404040));
        ASSERT_EQ (track.size(), 1u);
        // The track starts at 1.3 pi, not at the 1.2 pi where the travel starts. The cosine there
        // is about -0.588, so the ends of the centre line lie 0.588 R below the centre, and the
        // round end adds another half of `T`.
        const auto lowEnd = cy - R * std::cos (1.3f * flatKnobPi);
        EXPECT_TRUE (looktest::near (looktest::tightBounds (track[0]),
                                     { cx - R - 0.5f * T, cy - R - 0.5f * T, 2.0f * R + T, lowEnd - cy + R + T }, 0.05f))
            << looktest::str (looktest::tightBounds (track[0]));

        // The value arc runs from the start of the travel to the top.
        const auto arc = looktest::fillsIn (drawn, juce::Colour (0xff989898));
        ASSERT_EQ (arc.size(), 1u);
        // The arc stops at twelve o'clock, so only its round end crosses the centre line, by half
        // the thickness.
        EXPECT_NEAR (looktest::tightBounds (arc[0]).getRight(), cx + 0.5f * T, 0.05f);
        EXPECT_NEAR (looktest::tightBounds (arc[0]).getY(), cy - R - 0.5f * T, 0.05f);

        const auto dot = looktest::fillsIn (drawn, juce::Colour (0xffd0d0d0));
        ASSERT_EQ (dot.size(), 1u);
        // The dot's centre lies on the arc's centre line at the value's angle, here straight above
        // the knob's centre.
        EXPECT_TRUE (looktest::near (dot[0].deviceBounds(),
                                     juce::Rectangle<float> (c.dotDiameter, c.dotDiameter).withCentre ({ cx, cy - R }), 0.05f))
            << c.fade.toString() << " " << looktest::str (dot[0].deviceBounds());
    }
}

TEST (FlatKnobLooks, BodylessKnobTextsUseTheirFacesAndAlphas)
{
    struct Case { const char* name; bool enabled; int nameAlpha; bool valueArc; };
    // A name made of dashes counts as inactive even on an enabled slider. Inactive names drop to
    // 0.4 of full alpha, 102 of 255, and lose both the value arc and the dot.
    const Case cases[] = { { "Decay", true, 255, true }, { "Decay", false, 102, false }, { "----", true, 102, false } };

    for (const auto& c : cases)
    {
        KelCLAF_FlatKnob2 look;
        KnobFixture knob (c.name);
        knob.slider.setEnabled (c.enabled);
        const auto drawn = knob.draw (look, 0.75f);

        EXPECT_EQ (looktest::fillsIn (drawn, juce::Colour (0xff989898)).empty(), ! c.valueArc) << c.name << c.enabled;
        EXPECT_EQ (looktest::fillsIn (drawn, juce::Colour (0xffd0d0d0)).empty(), ! c.valueArc) << c.name << c.enabled;
        EXPECT_EQ (looktest::fillsIn (drawn, juce::Colour (0xff404040)).size(), 1u) << "the track always shows";

        // Both texts share one RGB colour, so alpha is what separates them: 255 or 102 for the
        // name, 178 (0.7 of 255, cut down) for the value.
        const auto nameGlyphs = looktest::glyphsIn (drawn, juce::Colour (0xff80c0e0).withAlpha ((juce::uint8) c.nameAlpha));
        const auto valueGlyphs = looktest::glyphsIn (drawn, juce::Colour (0xff80c0e0).withAlpha ((juce::uint8) 178));
        // One glyph per character is expected. Both assertions must stop the test here, because
        // the first element of each list is read below.
        ASSERT_EQ (nameGlyphs.size(), strlen (c.name)) << c.name;
        ASSERT_FALSE (valueGlyphs.empty()) << "the value text keeps its alpha when inactive";

        EXPECT_EQ (nameGlyphs[0].font.getTypefaceName(), "Medium");
        // The name's font is 0.63 of the band's height, about 10.99; the value's font further down
        // is 0.34 of the knob's side, about 19.56.
        EXPECT_NEAR (nameGlyphs[0].font.getHeight(), 0.63f * 17.4432f, 0.01f);
        EXPECT_TRUE (looktest::glyphsWithin (nameGlyphs, { 0.5f, 62.0568f, 59.0f, 17.4432f }));

        EXPECT_EQ (valueGlyphs[0].font.getTypefaceName(), "Regular");
        EXPECT_NEAR (valueGlyphs[0].font.getHeight(), 0.34f * 57.52464f, 0.01f);
    }
}

TEST (FlatKnobLooks, SmallBodylessKnobKeepsAOnePixelArc)
{
    KelCLAF_FlatKnob2 look;
    KnobFixture knob ("Send", 20, 24);
    const auto drawn = knob.draw (look, 0.3f);

    const auto track = looktest::fillsIn (drawn, juce::Colour (0xff404040));
    ASSERT_EQ (track.size(), 1u);
    // The layout gives a side of about 16.75, so R is about 7.54 and a tenth of it only 0.75. The
    // minimum of 1 makes the track about 16.07 wide instead of 15.83, a difference well outside
    // the tolerance.
    const auto d = flatKnobLayout (0, 0, 20, 24, 0.23f).knobBox.getWidth();
    // Thickness 1 (not 0.1 R): the track's outer width is the diameter plus 1.
    EXPECT_NEAR (track[0].deviceBounds().getWidth(), 0.9f * d + 1.0f, 0.05f);
}

TEST (FlatKnobLooks, BodyKnobValueArcFollowsItsMode)
{
    // Travel 1.2 flatKnobPi to 2.8 flatKnobPi: 0.6 is 0.16 flatKnobPi right of the top, 0.52 only 0.032 flatKnobPi.
    struct Case { juce::var center; float pos; bool arc; int side; };   // side: -1 left of the top, 1 right, 0 from the start
    const Case cases[] = {
        { juce::var(), 0.5f, true, 0 },
        { 1, 0.5f, false, 0 },    // at the detent
        { 1, 0.52f, false, 0 },   // within 0.08 flatKnobPi of it
        { 1, 0.6f, true, 1 },
        { 1, 0.4f, true, -1 },
        { "1", 0.6f, true, 1 },   // text reads like the number
        { 2, 0.5f, true, 0 },     // any other value is a normal knob
    };

    const juce::Rectangle<float> box (4.0248f, 3.66f, 51.9504f, 51.9504f);
    // This look puts its arc on the edge of the knob box, so `r` is half the side (about 25.98)
    // and the thickness is a tenth of the side (about 5.2). The bodyless knob uses 0.45 and 0.045
    // of the side.
    const auto cx = box.getCentreX(), cy = box.getCentreY(), r = 0.5f * box.getWidth(), t = 0.1f * box.getWidth();

    for (const auto& c : cases)
    {
        KelCLAF_FlatKnob look;
        KnobFixture knob;

        if (! c.center.isVoid())
            knob.slider.getProperties().set (kelprops::center, c.center);

        const auto drawn = knob.draw (look, c.pos);
        const auto arc = looktest::fillsIn (drawn, juce::Colour (0xffdddddd));
        ASSERT_EQ (arc.size(), c.arc ? 1u : 0u) << c.center.toString() << " at " << c.pos;

        // The centre-mode track leaves a gap about the top.
        const auto track = looktest::fillsIn (drawn, juce::Colour (0xff404040));
        ASSERT_GE (track.size(), 1u);
        // Comparing as text lets the number 1 and the text "1" both count as centre mode, while a
        // void value and 2 do not.
        const bool centreMode = c.center.toString() == "1";
        // Probes a single point on the arc's centre line at twelve o'clock: a continuous track
        // covers it, a track with a gap does not.
        EXPECT_EQ (track[0].devicePath().contains (cx, cy - r), ! centreMode) << c.center.toString();

        if (! c.arc)
            continue;

        const auto b = looktest::tightBounds (arc[0]);

        if (c.side == 0)
        {
            EXPECT_NEAR (b.getX(), cx - r - 0.5f * t, 0.05f);   // from the start of the travel
            EXPECT_NEAR (b.getRight(), cx + 0.5f * t, 0.05f);
        }
        else if (c.side > 0)
        {
            // In centre mode the arc starts at the edge of the dead zone, not at the top. At 0.6
            // it spans 0.08 pi to 0.16 pi, so its centre line runs from about 6.46 to 12.51 right
            // of the centre, and the round ends widen that to about 3.86 and 15.11.
            EXPECT_NEAR (b.getX(), cx + r * std::sin (0.08f * flatKnobPi) - 0.5f * t, 0.3f);
            EXPECT_NEAR (b.getRight(), cx + r * std::sin (0.16f * flatKnobPi) + 0.5f * t, 0.3f);
        }
        else
        {
            EXPECT_NEAR (b.getRight(), cx - r * std::sin (0.08f * flatKnobPi) + 0.5f * t, 0.3f);
            EXPECT_NEAR (b.getX(), cx - r * std::sin (0.16f * flatKnobPi) - 0.5f * t, 0.3f);
        }
    }
}

TEST (FlatKnobLooks, BodyKnobGlowsPointsAndDimsItsName)
{
    const juce::Rectangle<float> box (4.0248f, 3.66f, 51.9504f, 51.9504f);
    const auto cx = box.getCentreX(), cy = box.getCentreY(), r = 0.5f * box.getWidth();
    // The glow disc covers the body, whose diameter is 0.6 of the knob's side, about 31.17.
    const auto body = 0.6f * box.getWidth();

    struct Case { juce::var fade; bool enabled; bool hovered; juce::uint8 glowAlpha; juce::uint32 pointer; };
    // The glow's alpha is fade x 255, so 0.5 gives 128. Only the enabled, hovered knob gets the
    // lighter pointer.
    const Case cases[] = {
        { juce::var(), true, false, 0, 0xff101010 },
        { 0.5, true, true, 128, 0xff404040 },
        { 1.0, false, true, 255, 0xff101010 },   // a disabled knob never lights its pointer
    };

    for (const auto& c : cases)
    {
        KelCLAF_FlatKnob look;
        KnobFixture knob;
        knob.slider.setEnabled (c.enabled);

        if (! c.fade.isVoid())
            knob.slider.getProperties().set (kelprops::fade, c.fade);

        // The mouse-over has to last until the drawing is done, so it is held outside the `if`.
        // Being declared after the knob, it is also destroyed before the slider it refers to.
        std::unique_ptr<looktest::ScopedMouseOver> mouse;

        if (c.hovered)
        {
            mouse = std::make_unique<looktest::ScopedMouseOver> (knob.slider);
            ASSERT_TRUE (mouse->isOver());
        }

        const auto drawn = knob.draw (look, 0.5f);

        const auto glow = looktest::fillsIn (drawn, juce::Colour (0xffc0c0c0).withAlpha (c.glowAlpha));
        // The glow is filled even when its alpha is 0, so a knob without `fade` still records one.
        ASSERT_EQ (glow.size(), 1u) << c.fade.toString();
        EXPECT_TRUE (looktest::near (glow[0].deviceBounds(), juce::Rectangle<float> (body, body).withCentre ({ cx, cy }), 0.02f));

        // The pointer runs radially from 0.35 r to 0.65 r; at the top value it stands upright.
        bool pointerFound = false;

        // The lit pointer has the same colour as the track, so colour alone is not enough and the
        // bounds decide which fill is the pointer.
        for (const auto& fill : looktest::fillsIn (drawn, juce::Colour (c.pointer)))
            pointerFound = pointerFound || looktest::near (fill.deviceBounds(), { cx - 0.5f, cy - 0.65f * r, 1.0f, 0.3f * r }, 0.02f);

        EXPECT_TRUE (pointerFound) << c.fade.toString();

        // A disabled name is darkened and stays opaque, unlike the bodyless knob's name, which
        // loses alpha.
        const auto nameColour = c.enabled ? juce::Colour (0xff80c0e0) : juce::Colour (0xff80c0e0).darker (0.9f);
        EXPECT_EQ (looktest::glyphsIn (drawn, nameColour).size(), 5u);
        EXPECT_EQ (looktest::fillsIn (drawn, juce::Colour (0xffdddddd)).size(), c.enabled ? 1u : 0u);
    }
}

TEST (FlatKnobLooks, BodyKnobLabelTextIsTranslucent)
{
    KelCLAF_FlatKnob look;

    for (const bool enabled : { true, false })
    {
        juce::Label label ({}, "0.25 s");
        label.setColour (juce::Label::textColourId, juce::Colour (0x40ffffff));
        label.setSize (50, 16);
        label.setEnabled (enabled);

        const auto drawn = guitest::record ([&] (juce::Graphics& g) { look.drawLabel (g, label); });
        // The text's alpha replaces the colour's own 0x40: 0.6 of 255 is 153 when enabled, 0.3 is
        // 76 when disabled. The space in "0.25 s" leaves no glyph, hence five for six characters.
        const auto glyphs = looktest::glyphsIn (drawn, juce::Colour (0xffffffff).withAlpha ((juce::uint8) (enabled ? 153 : 76)));
        ASSERT_EQ (glyphs.size(), 5u) << enabled;
        EXPECT_EQ (glyphs[0].font.getTypefaceName(), "Medium");
        // The font takes 0.6 of the label's height of 16.
        EXPECT_NEAR (glyphs[0].font.getHeight(), 9.6f, 0.001f);
        EXPECT_TRUE (drawn.fills().empty()) << "no background, no outline";
    }
}
