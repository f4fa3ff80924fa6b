#include "gui/look/KelCLAF_MixerSlider.h"
#include "gui/look/KelControlProps.h"
#include "gui/look/LookTestHelpers.h"

namespace
{
struct SliderFixture
{
    SliderFixture (juce::Slider::SliderStyle style, int w, int h, double value = 0.5)
    {
        slider.setSliderStyle (style);
        slider.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
        slider.setRange (0.0, 1.0);
        slider.setValue (value, juce::dontSendNotification);
        slider.setSize (w, h);
    }

    template <typename Look>
    guitest::RecordingContext draw (Look& look, juce::Rectangle<int> area, float pos)
    {
        return guitest::record ([&] (juce::Graphics& g)
        {
            look.drawLinearSlider (g, area.getX(), area.getY(), area.getWidth(), area.getHeight(), pos, 0.0f, 0.0f,
                                   slider.getSliderStyle(), slider);
        });
    }

    juce::Slider slider;
};

const juce::Colour frameGrey (0xffa0a0a0);
} // namespace

TEST (PanSliderLook, CentreMarkerIsFilledOnlyAtTheExactCentre)
{
    KelCLAF_PanSlider look;

    for (const double value : { 0.5, 0.5001, 0.0 })
    {
        SliderFixture pan (juce::Slider::LinearHorizontal, 100, 24, value);
        const auto drawn = pan.draw (look, { 0, 0, 100, 24 }, 50.0f);
        const auto marker = looktest::fillsIn (drawn, juce::Colour (0xff909090));
        ASSERT_EQ (marker.size(), 1u);

        // Filled: exactly the triangle (cx +- 0.07 W, 0.5) to (cx, 0.35 H); an outline reaches past it.
        const juce::Rectangle<float> triangle (50.0f - 6.93f, 0.5f, 13.86f, 0.35f * 23.0f - 0.5f);
        EXPECT_EQ (looktest::near (marker[0].deviceBounds(), triangle, 0.01f), value == 0.5)
            << value << " " << looktest::str (marker[0].deviceBounds());
        EXPECT_TRUE (marker[0].deviceBounds().expanded (0.01f).contains (triangle) || value == 0.5);
    }
}

TEST (PanSliderLook, ThumbStaysSevenPercentFromTheEnds)
{
    struct Case { float pos; float centreX; };
    const Case cases[] = { { 2.0f, 6.93f }, { 50.0f, 50.0f }, { 98.0f, 92.07f }, { 6.93f, 6.93f } };

    for (const auto& c : cases)
    {
        KelCLAF_PanSlider look;
        SliderFixture pan (juce::Slider::LinearHorizontal, 100, 24);
        const auto thumb = looktest::fillsIn (pan.draw (look, { 0, 0, 100, 24 }, c.pos), juce::Colour (0xffc0c0c0));
        ASSERT_EQ (thumb.size(), 1u);
        EXPECT_TRUE (looktest::near (thumb[0].deviceBounds(), juce::Rectangle<float> (10.8f, 10.8f).withCentre ({ c.centreX, 12.0f }), 0.01f))
            << c.pos << " " << looktest::str (thumb[0].deviceBounds());
    }
}

TEST (PanSliderLook, TrackLiesAtHalfTheAreaHeightFromTheTop)
{
    // A text box above the slider moves the area down; the track stays at
    // half the area's height from the component's top, the thumb follows the area.
    KelCLAF_PanSlider look;
    SliderFixture pan (juce::Slider::LinearHorizontal, 100, 30);
    const auto drawn = pan.draw (look, { 4, 10, 92, 20 }, 50.0f);

    const auto track = looktest::fillsIn (drawn, juce::Colour (0xff050505));
    ASSERT_EQ (track.size(), 1u);
    const auto tk = 2.6f;   // 0.13 x 20
    EXPECT_TRUE (looktest::near (looktest::tightBounds (track[0]), { 4.0f - 0.5f * tk, 10.0f - 0.5f * tk, 92.0f + tk, tk }, 0.02f))
        << looktest::str (looktest::tightBounds (track[0]));

    const auto thumb = looktest::fillsIn (drawn, juce::Colour (0xffc0c0c0));
    ASSERT_EQ (thumb.size(), 1u);
    EXPECT_FLOAT_EQ (thumb[0].deviceBounds().getCentreY(), 20.0f);
}

TEST (PanSliderLook, HoverDisabledAndFadeVariants)
{
    struct Case { bool enabled; bool hovered; juce::var fade; int thumbs; juce::uint32 thumb; int frameAlpha; };
    const Case cases[] = {
        { true, false, juce::var(), 1, 0xffc0c0c0, 0 },
        { true, true, 1.0, 1, 0xffffffff, 255 },
        { true, false, "0.5", 1, 0xffc0c0c0, 128 },
        { false, true, 1.0, 0, 0, -1 },   // disabled: marker and track only
    };

    for (const auto& c : cases)
    {
        KelCLAF_PanSlider look;
        SliderFixture pan (juce::Slider::LinearHorizontal, 100, 24);
        pan.slider.setEnabled (c.enabled);

        if (! c.fade.isVoid())
            pan.slider.getProperties().set (kelprops::fade, c.fade);

        std::unique_ptr<looktest::ScopedMouseOver> mouse;

        if (c.hovered)
            mouse = std::make_unique<looktest::ScopedMouseOver> (pan.slider);

        const auto drawn = pan.draw (look, { 0, 0, 100, 24 }, 50.0f);
        EXPECT_EQ ((int) looktest::fillsIn (drawn, juce::Colour (c.thumb)).size(), c.thumbs) << c.enabled << c.hovered;

        if (c.frameAlpha < 0)
        {
            EXPECT_EQ (drawn.fills().size(), 2u) << "marker and track";
            continue;
        }

        const auto frame = looktest::fillsIn (drawn, frameGrey.withAlpha ((juce::uint8) c.frameAlpha));
        ASSERT_EQ (frame.size(), 1u) << c.fade.toString();
        // Brackets stretched to the slider: corners at (0.5, 0.5) and (99.5, 23.5).
        EXPECT_TRUE (looktest::near (frame[0].deviceBounds(), { 0.0f, 0.0f, 100.0f, 24.0f }, 0.01f))
            << looktest::str (frame[0].deviceBounds());
        EXPECT_FALSE (frame[0].devicePath().contains (50.0f, 0.5f)) << "the top edge is open between the brackets";
        EXPECT_TRUE (frame[0].devicePath().contains (9.0f, 0.5f)) << "arms 18 of 200 along the top";
        EXPECT_FALSE (frame[0].devicePath().contains (10.0f, 0.5f));
    }
}

TEST (MixerSliderLook, FaderDrawsTrackValueLineAndThumb)
{
    KelCLAF_MixerSlider look;
    SliderFixture fader (juce::Slider::LinearVertical, 40, 200);
    const auto drawn = fader.draw (look, { 0, 10, 40, 180 }, 100.0f);

    // Track from the area's bottom to its top, 0.13 of its width thick.
    const auto track = looktest::fillsIn (drawn, juce::Colour (0xff101010));
    ASSERT_EQ (track.size(), 1u);
    EXPECT_TRUE (looktest::near (looktest::tightBounds (track[0]), { 20.0f - 2.6f, 10.0f - 2.6f, 5.2f, 185.2f }, 0.02f))
        << looktest::str (looktest::tightBounds (track[0]));

    const auto valueLine = looktest::fillsIn (drawn, juce::Colour (0xff707070));
    ASSERT_EQ (valueLine.size(), 1u);
    EXPECT_TRUE (looktest::near (looktest::tightBounds (valueLine[0]), { 18.4f, 98.4f, 3.2f, 93.2f }, 0.02f))
        << looktest::str (looktest::tightBounds (valueLine[0]));

    // The thumb: 0.8 W by 0.09 H about (l, sliderPos).
    const auto thumb = looktest::fillsIn (drawn, juce::Colour (0xffc8c8c8));
    ASSERT_EQ (thumb.size(), 1u);
    EXPECT_TRUE (looktest::near (thumb[0].deviceBounds(), juce::Rectangle<float> (31.2f, 17.91f).withCentre ({ 20.0f, 100.0f }), 0.01f))
        << looktest::str (thumb[0].deviceBounds());

    // Its shadow is drawn before it, placed from the thumb's corner less the blur room.
    const auto images = drawn.ofKind (guitest::Recorded::Kind::image);
    ASSERT_EQ (images.size(), 1u);
    EXPECT_EQ (images[0].transform.getTranslationX(), 4.0f - 7.0f);   // radius 5, room 7
    EXPECT_EQ (images[0].transform.getTranslationY(), 91.0f - 7.0f);
}

TEST (MixerSliderLook, ShadowIsRenderedAgainOnlyWhenTheThumbSizeChanges)
{
    KelCLAF_MixerSlider look;
    SliderFixture fader (juce::Slider::LinearVertical, 40, 200);

    fader.draw (look, { 0, 10, 40, 180 }, 100.0f);
    fader.draw (look, { 0, 10, 40, 180 }, 37.5f);
    EXPECT_EQ (look.getShadowRenderCount(), 1) << "moving the thumb reuses the shadow";

    fader.slider.setSize (40, 120);
    const auto drawn = fader.draw (look, { 0, 10, 40, 100 }, 60.0f);
    EXPECT_EQ (look.getShadowRenderCount(), 2);
    EXPECT_EQ (drawn.ofKind (guitest::Recorded::Kind::image).size(), 1u);

    // A very short fader keeps a shadow of radius 1 with no offset.
    fader.slider.setSize (30, 12);
    const auto shortDrawn = fader.draw (look, { 0, 0, 30, 12 }, 6.0f);
    EXPECT_EQ (shortDrawn.ofKind (guitest::Recorded::Kind::image).size(), 1u);
}

TEST (MixerSliderLook, DisabledFaderKeepsTrackAndThumbOnly)
{
    struct Case { bool enabled; juce::var fade; bool valueLine; int frameAlpha; };
    const Case cases[] = { { true, juce::var(), true, 0 }, { true, 1.0, true, 255 }, { false, 1.0, false, -1 } };

    for (const auto& c : cases)
    {
        KelCLAF_MixerSlider look;
        SliderFixture fader (juce::Slider::LinearVertical, 40, 200);
        fader.slider.setEnabled (c.enabled);

        if (! c.fade.isVoid())
            fader.slider.getProperties().set (kelprops::fade, c.fade);

        const auto drawn = fader.draw (look, { 0, 10, 40, 180 }, 100.0f);
        EXPECT_EQ (looktest::fillsIn (drawn, juce::Colour (0xff707070)).size(), c.valueLine ? 1u : 0u);
        EXPECT_EQ (looktest::fillsIn (drawn, juce::Colour (0xffc8c8c8)).size(), 1u);
        EXPECT_EQ (drawn.ofKind (guitest::Recorded::Kind::image).size(), 1u);

        if (c.frameAlpha < 0)
        {
            EXPECT_EQ (drawn.fills().size(), 2u) << "track and thumb";
            continue;
        }

        const auto frame = looktest::fillsIn (drawn, frameGrey.withAlpha ((juce::uint8) c.frameAlpha));
        ASSERT_EQ (frame.size(), 1u);
        // Vertical arms 10 % and horizontal arms 15 % of the slider.
        EXPECT_TRUE (frame[0].devicePath().contains (0.5f, 0.5f + 0.09f * 199.0f));
        EXPECT_FALSE (frame[0].devicePath().contains (0.5f, 0.5f + 0.11f * 199.0f));
        EXPECT_TRUE (frame[0].devicePath().contains (0.5f + 0.14f * 39.0f, 0.5f));
        EXPECT_FALSE (frame[0].devicePath().contains (0.5f + 0.16f * 39.0f, 0.5f));
    }
}

TEST (MixerSliderLook, HorizontalStylesPutTheThumbAlongTheWidth)
{
    KelCLAF_MixerSlider look;
    SliderFixture fader (juce::Slider::LinearHorizontal, 200, 40);
    const auto thumb = looktest::fillsIn (fader.draw (look, { 0, 0, 200, 40 }, 70.0f), juce::Colour (0xffc8c8c8));
    ASSERT_EQ (thumb.size(), 1u);
    EXPECT_NEAR (thumb[0].deviceBounds().getCentreX(), 70.0f, 0.001f);
    EXPECT_NEAR (thumb[0].deviceBounds().getCentreY(), 20.0f, 0.001f);
}

TEST (MixerSliderLook, TextBoxIsCentredInGrey)
{
    KelCLAF_MixerSlider look;
    juce::Slider slider;
    std::unique_ptr<juce::Label> box (look.createSliderTextBox (slider));
    EXPECT_EQ (box->getJustificationType(), juce::Justification::centred);
    EXPECT_EQ (box->findColour (juce::Label::textColourId), frameGrey);
}
