#include "gui/look/KelCLAF_MasterVolBox.h"
#include "gui/look/KelControlProps.h"
#include "gui/look/LookTestHelpers.h"

namespace
{
const juce::Colour volBoxOutlineColour (0xff404850);
const juce::Colour volBoxTextColour (0xffc8c8c8);
const juce::Colour thumbColour (0x1afafdff);

struct VolumeFixture
{
    VolumeFixture (double value, int w, int h)
    {
        slider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
        slider.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
        slider.setRange (0.0, 2.0);
        slider.setValue (value, juce::dontSendNotification);
        slider.setColour (juce::Slider::textBoxOutlineColourId, volBoxOutlineColour);
        slider.setColour (juce::Slider::textBoxTextColourId, volBoxTextColour);
        slider.setColour (juce::Slider::thumbColourId, thumbColour);
        slider.setColour (juce::Slider::rotarySliderOutlineColourId, juce::Colour (0xff303030));
        slider.setColour (juce::Slider::trackColourId, juce::Colour (0xffb0b0b0));
        slider.setSize (w, h);
    }

    template <typename Look>
    guitest::RecordingContext draw (Look& look, float pos = 0.0f)
    {
        constexpr float pi = juce::MathConstants<float>::pi;
        return guitest::record ([&] (juce::Graphics& g)
        {
            look.drawRotarySlider (g, 3, 4, slider.getWidth(), slider.getHeight(), pos, 1.2f * pi, 2.8f * pi, slider);
        });
    }

    juce::Slider slider;
};
} // namespace

TEST (MasterVolBoxLook, LevelBarFollowsTheValueAndHeight)
{
    struct Case { double value; int h; float inset; };
    const Case cases[] = {
        { 1.0, 40, 2.73f },    // 0.07 x 39
        { 0.5, 40, 2.73f },
        { 1.0, 10, 1.0f },     // the lower limit
        { 1.0, 200, 8.0f },    // the upper limit
    };

    for (const auto& c : cases)
    {
        KelCLAF_MasterVolBox look;
        VolumeFixture box (c.value, 200, c.h);
        const auto drawn = box.draw (look);

        const auto bar = looktest::fillsIn (drawn, thumbColour);
        ASSERT_EQ (bar.size(), 1u) << c.h;
        const auto inner = 199.0f - 2.0f * c.inset;
        EXPECT_TRUE (looktest::near (bar[0].deviceBounds(), { 0.5f + c.inset, 0.5f + c.inset, inner * (float) c.value, (float) c.h - 1.0f - 2.0f * c.inset }, 0.001f))
            << c.h << " " << looktest::str (bar[0].deviceBounds());

        // The end mark: a one-pixel outline over the bar's right end, alpha 0.3.
        const auto mark = looktest::fillsIn (drawn, thumbColour.withAlpha ((juce::uint8) 76));
        ASSERT_FALSE (mark.empty());
        EXPECT_NEAR (looktest::boundsOf (mark).getRight(), 0.5f + c.inset + inner * (float) c.value, 0.001f);
    }
}

TEST (MasterVolBoxLook, CaptionLeftValueRightUnderTheBar)
{
    KelCLAF_MasterVolBox look;
    VolumeFixture box (0.0, 200, 40);
    box.slider.textFromValueFunction = [] (double) { return juce::String ("-inf dB"); };
    const auto drawn = box.draw (look);

    const auto glyphs = looktest::glyphsIn (drawn, volBoxTextColour);
    ASSERT_EQ (glyphs.size(), 12u) << "\"Master\" and the value text (spaces draw no glyph)";
    EXPECT_EQ (glyphs[0].font.getTypefaceName(), "Medium");
    EXPECT_NEAR (glyphs[0].font.getHeight(), 0.685f * 37.0f, 0.001f);

    // d = 6.965: the caption starts at 7.965; the value ends near 192.035.
    EXPECT_NEAR (glyphs[0].deviceBounds().getX(), 7.465f + 0.5f, 0.6f);
    EXPECT_GT (glyphs[6].deviceBounds().getX(), 0.5f * 200.0f) << "the value text sits at the right";

    // Value 0: no bar width.
    const auto bar = looktest::fillsIn (drawn, thumbColour);
    ASSERT_EQ (bar.size(), 1u);
    EXPECT_EQ (bar[0].deviceBounds().getWidth(), 0.0f);
}

TEST (MasterVolBoxLook, HoverBrightensTheOutlineAndDisabledShowsOnlyIt)
{
    struct Case { juce::var fade; bool enabled; juce::Colour outline; bool content; };
    const Case cases[] = {
        { {}, true, volBoxOutlineColour, true },
        { 1.0, true, volBoxOutlineColour.brighter (0.35f), true },
        { 0.5, true, volBoxOutlineColour.brighter (0.175f), true },
        { 1.0, false, volBoxOutlineColour.brighter (0.35f), false },
    };

    for (const auto& c : cases)
    {
        KelCLAF_MasterVolBox look;
        VolumeFixture box (0.7, 200, 40);
        box.slider.setEnabled (c.enabled);

        if (! c.fade.isVoid())
            box.slider.getProperties().set (kelprops::fade, c.fade);

        const auto drawn = box.draw (look);
        const auto outline = looktest::fillsIn (drawn, c.outline);
        ASSERT_EQ (outline.size(), 1u) << c.fade.toString();
        EXPECT_TRUE (looktest::near (outline[0].deviceBounds(), { 0.0f, 0.0f, 200.0f, 40.0f }, 0.01f));
        EXPECT_EQ (drawn.glyphs().empty(), ! c.content);
        EXPECT_EQ (looktest::fillsIn (drawn, thumbColour).size(), c.content ? 1u : 0u);
        EXPECT_EQ (looktest::fillsIn (drawn, thumbColour.withAlpha ((juce::uint8) 76)).empty(), ! c.content);

        if (! c.content)
        {
            EXPECT_EQ (drawn.fills().size(), 1u) << "the outline only";
        }
    }
}

TEST (VolKnobLook, TwoArcsOfTheWorkedSizes)
{
    constexpr float pi = juce::MathConstants<float>::pi;
    const juce::Colour background (0xff303030), value (0xffb0b0b0);

    struct Case { int w, h; float pos; float radius, stroke; };
    const Case cases[] = { { 40, 40, 1.0f, 17.28775f, 5.6f }, { 40, 40, 0.5f, 17.28775f, 5.6f }, { 5, 40, 1.0f, 17.28775f, 1.0f } };

    for (const auto& c : cases)
    {
        KelCLAF_VolKnob look;
        VolumeFixture knob (0.0, c.w, c.h);
        const auto drawn = knob.draw (look, c.pos);

        const auto back = looktest::fillsIn (drawn, background);
        const auto front = looktest::fillsIn (drawn, value);
        ASSERT_EQ (back.size(), 1u);
        ASSERT_EQ (front.size(), 1u);

        // Centred on the knob (x and y of the call are ignored); over the top.
        const auto cx = 0.5f * (float) c.w, cy = 0.5f * (float) c.h;
        const auto b = looktest::tightBounds (back[0]);
        EXPECT_NEAR (b.getY(), cy - c.radius - 0.5f * c.stroke, 0.05f);
        EXPECT_NEAR (b.getCentreX(), cx, 0.05f);

        const auto f = looktest::tightBounds (front[0]);

        if (c.pos == 1.0f)
        {
            EXPECT_TRUE (looktest::near (f, b, 0.05f)) << "covers the whole background arc";
        }
        else
        {
            // Ends at twelve o'clock; the square cap reaches half the stroke past it.
            EXPECT_NEAR (f.getRight(), cx + 0.5f * c.stroke, 0.05f);
            EXPECT_NEAR (f.getX(), b.getX(), 0.05f) << "starts with the background arc";
        }

        (void) pi;
    }
}
