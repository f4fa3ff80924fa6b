#include "gui/look/KelCLAF_Numbox.h"
#include "gui/look/KelControlProps.h"
#include "gui/look/LookTestHelpers.h"

#include <cmath>

namespace
{
const juce::Colour numboxOutlineColour (0xff505050);
const juce::Colour numboxTextColour (0xffd0d0d0);
const juce::Colour barColour (0x40a0c0ff);

struct NumboxFixture
{
    explicit NumboxFixture (double value, int w = 100, int h = 20)
    {
        slider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
        slider.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
        slider.setRange (0.0, 1.0);
        slider.setValue (value, juce::dontSendNotification);
        slider.setColour (juce::Slider::textBoxOutlineColourId, numboxOutlineColour);
        slider.setColour (juce::Slider::textBoxTextColourId, numboxTextColour);
        slider.setColour (juce::Slider::thumbColourId, barColour);
        slider.setSize (w, h);
    }

    void set (const char* name, const juce::var& value) { slider.getProperties().set (name, value); }

    guitest::RecordingContext draw (KelCLAF_Numbox& look)
    {
        // The box ignores the area it is given and fills the whole slider.
        return guitest::record ([&] (juce::Graphics& g) { look.drawRotarySlider (g, 7, 9, 3, 3, 0.0f, 0.0f, 1.0f, slider); });
    }

    juce::Slider slider;
};
} // namespace

TEST (NumboxLook, ValueBarGrowsFromTheLeftOrTheCentre)
{
    struct Case { const char* what; double value; juce::var biflag, barflag; int h; juce::Rectangle<float> bar; bool centreLine; };
    const juce::Rectangle<float> none;
    const Case cases[] = {
        // 100 x 20: inset 0.08 x 19 = 1.52, bar height 15.96.
        { "unipolar", 0.25, {}, {}, 20, { 0.5f, 2.02f, 24.75f, 15.96f }, false },
        { "no bar", 0.25, {}, 0, 20, none, false },
        { "bipolar at the centre", 0.5, 1, {}, 20, none, true },
        { "bipolar at the minimum", 0.0, 1, {}, 20, { 0.5f, 2.02f, 49.5f, 15.96f }, true },
        { "bipolar at the maximum", 1.0, "1", {}, 20, { 50.0f, 2.02f, 49.5f, 15.96f }, true },
        { "bipolar ignores barflag", 0.75, 1, 0, 20, { 50.0f, 2.02f, 24.75f, 15.96f }, true },
        { "low box: inset 1", 0.5, {}, {}, 13, { 0.5f, 1.5f, 49.5f, 10.0f }, false },
        { "tall box: inset 8", 0.5, {}, {}, 120, { 0.5f, 8.5f, 49.5f, 103.0f }, false },
    };

    for (const auto& c : cases)
    {
        KelCLAF_Numbox look;
        NumboxFixture box (c.value, 100, c.h);

        if (! c.biflag.isVoid())  box.set ("biflag", c.biflag);
        if (! c.barflag.isVoid()) box.set ("barflag", c.barflag);

        const auto drawn = box.draw (look);

        const auto bars = looktest::fillsIn (drawn, barColour);
        ASSERT_EQ (bars.size(), c.bar.isEmpty() ? 0u : 1u) << c.what;

        if (! c.bar.isEmpty())
        {
            EXPECT_TRUE (looktest::near (bars[0].deviceBounds(), c.bar, 0.001f)) << c.what << " " << looktest::str (bars[0].deviceBounds());
        }

        // Hairlines along the top and bottom, and the centre line when bipolar.
        const auto lines = looktest::fillsIn (drawn, numboxOutlineColour);
        ASSERT_EQ (lines.size(), c.centreLine ? 2u : 1u) << c.what;
        EXPECT_TRUE (looktest::near (lines.back().deviceBounds(), { 0.5f, 0.0f, 99.0f, (float) c.h }, 0.001f));

        if (c.centreLine)
        {
            EXPECT_EQ (lines[0].deviceBounds(), juce::Rectangle<float> (49.5f, 0.0f, 1.0f, (float) c.h));
        }

        const auto glyphs = looktest::glyphsIn (drawn, numboxTextColour);
        ASSERT_FALSE (glyphs.empty()) << c.what;
        EXPECT_EQ (glyphs[0].font.getTypefaceName(), "Medium");
        EXPECT_NEAR (glyphs[0].font.getHeight(), 0.75f * (float) (c.h - 2), 0.001f);

        // The bar lies over the text.
        if (! c.bar.isEmpty())
        {
            size_t lastGlyph = 0, barIndex = 0;

            for (size_t i = 0; i < drawn.records.size(); ++i)
            {
                if (drawn.records[i].kind == guitest::Recorded::Kind::glyph) lastGlyph = i;
                if (drawn.records[i].colour == barColour) barIndex = i;
            }

            EXPECT_GT (barIndex, lastGlyph) << c.what;
        }
    }
}

TEST (NumboxLook, EmptyRangeGivesNoBarAndOnlyFiniteRectangles)
{
    KelCLAF_Numbox look;
    NumboxFixture box (5.0);
    box.slider.setRange (5.0, 5.0);
    box.set ("biflag", 1);
    box.set ("Mod1", 0.5);
    EXPECT_EQ (KelCLAF_Numbox::valueProportion (box.slider), 0.0f);

    const auto drawn = box.draw (look);

    for (const auto& r : drawn.fills())
    {
        const auto b = r.deviceBounds();
        EXPECT_TRUE (std::isfinite (b.getX()) && std::isfinite (b.getWidth()) && std::isfinite (b.getY()) && std::isfinite (b.getHeight()))
            << looktest::str (b);
    }

    // t = 0 in a bipolar box: the bar runs from the left edge to the centre.
    const auto bars = looktest::fillsIn (drawn, barColour);
    ASSERT_EQ (bars.size(), 1u);
    EXPECT_TRUE (looktest::near (bars[0].deviceBounds(), { 0.5f, 2.02f, 49.5f, 15.96f }, 0.001f));
}

TEST (NumboxLook, ModulationStripsRunFromTheValue)
{
    struct Strip { juce::Rectangle<float> r; juce::uint32 colour; };
    struct Case { const char* what; double value; const char* key; juce::var amount; juce::var polarity; std::vector<Strip> strips; };

    // The default track colour 0xff202020 lightened gives 0xff454545; the
    // bipolar halves are that lightened again (0xff646464) and darkened (0xff333333).
    const Case cases[] = {
        { "up from the value, past the right edge", 0.8, "Mod1", 0.5, {}, { { { 79.7f, 0.5f, 49.5f, 1.0f }, 0xff454545 } } },
        { "down to the left edge and no further", 0.2, "Mod2", -0.5, {}, { { { 0.5f, 18.5f, 19.8f, 1.0f }, 0xff454545 } } },
        { "bipolar: lighter right, darker left", 0.5, "Mod1", 0.4, 1,
          { { { 50.5f, 0.5f, 19.8f, 1.0f }, 0xff646464 }, { { 29.7f, 0.5f, 19.8f, 1.0f }, 0xff333333 } } },
        { "bipolar negative: tones swap", 0.5, "Mod1", -0.4, "1",
          { { { 50.5f, 0.5f, 19.8f, 1.0f }, 0xff333333 }, { { 29.7f, 0.5f, 19.8f, 1.0f }, 0xff646464 } } },
        { "bipolar near the left edge: the left part is shorter", 0.1, "Mod2", 0.4, 1,
          { { { 10.9f, 18.5f, 19.8f, 1.0f }, 0xff646464 }, { { 0.5f, 18.5f, 9.9f, 1.0f }, 0xff333333 } } },
        { "zero amount draws nothing", 0.5, "Mod1", 0.0, {}, {} },
    };

    for (const auto& c : cases)
    {
        KelCLAF_Numbox look;
        NumboxFixture box (c.value);
        box.set ("barflag", 0);
        box.set (c.key, c.amount);

        if (! c.polarity.isVoid())
            box.set (juce::String (c.key) == "Mod1" ? "polindex1" : "polindex2", c.polarity);

        std::vector<guitest::Recorded> strips;

        for (const auto& r : box.draw (look).fills())
            if (r.colour != numboxOutlineColour)
                strips.push_back (r);

        ASSERT_EQ (strips.size(), c.strips.size()) << c.what;

        for (size_t i = 0; i < strips.size(); ++i)
        {
            EXPECT_TRUE (looktest::near (strips[i].deviceBounds(), c.strips[i].r, 0.001f)) << c.what << " " << looktest::str (strips[i].deviceBounds());
            EXPECT_EQ (strips[i].colour, juce::Colour (c.strips[i].colour)) << c.what;
        }
    }
}

TEST (NumboxLook, ModulationColourAndHugeAmounts)
{
    KelCLAF_Numbox look;
    NumboxFixture box (0.8);
    box.set ("barflag", 0);
    box.set ("Mod1", 1.0e30);
    box.set ("mod1trkcolor", "0xff804020");
    box.set ("Mod2", "-1e300");
    box.set ("mod2trkcolor", "ff804020");

    std::vector<guitest::Recorded> strips;

    for (const auto& r : box.draw (look).fills())
        if (r.colour != numboxOutlineColour)
            strips.push_back (r);

    ASSERT_EQ (strips.size(), 2u);

    for (const auto& s : strips)
    {
        EXPECT_EQ (s.colour, juce::Colour (0xff955f45)) << "lightened track colour, with or without the prefix";
        EXPECT_TRUE (std::isfinite (s.deviceBounds().getWidth()));
    }

    // Up past the right edge; down exactly to the left edge.
    EXPECT_GE (strips[0].deviceBounds().getRight(), 100.0f);
    EXPECT_TRUE (looktest::near (strips[1].deviceBounds(), { 0.5f, 18.5f, 79.2f, 1.0f }, 0.001f));
}

TEST (NumboxLook, DisabledBoxShowsOnlyItsLines)
{
    for (const bool bipolar : { false, true })
    {
        KelCLAF_Numbox look;
        juce::Component panel;
        NumboxFixture box (0.7);
        panel.addAndMakeVisible (box.slider);
        panel.setEnabled (false);
        box.set ("biflag", bipolar ? 1 : 0);
        box.set ("Mod1", 0.3);

        const auto drawn = box.draw (look);
        EXPECT_TRUE (drawn.glyphs().empty());
        EXPECT_EQ (drawn.fills().size(), bipolar ? 2u : 1u);
        EXPECT_EQ (looktest::fillsIn (drawn, numboxOutlineColour).size(), drawn.fills().size());
    }
}

TEST (NumboxLook, SideLinesAppearOnlyUnderTheMouse)
{
    struct Case { bool hovered; juce::var fade; int sideLines; juce::uint8 alpha; };
    const Case cases[] = { { false, 1.0, 0, 0 }, { true, juce::var(), 1, 0 }, { true, 1.0, 1, 255 }, { true, "0.5", 1, 128 } };

    for (const auto& c : cases)
    {
        KelCLAF_Numbox look;
        NumboxFixture box (0.5);

        if (! c.fade.isVoid())
            box.set ("fade", c.fade);

        std::unique_ptr<looktest::ScopedMouseOver> mouse;

        if (c.hovered)
            mouse = std::make_unique<looktest::ScopedMouseOver> (box.slider);

        const auto sides = looktest::fillsIn (box.draw (look), juce::Colour (0xff909090).withAlpha (c.alpha));
        ASSERT_EQ ((int) sides.size(), c.sideLines) << c.hovered << " " << c.fade.toString();

        if (c.sideLines > 0)
        {
            EXPECT_TRUE (looktest::near (sides[0].deviceBounds(), { 0.0f, 2.5f, 100.0f, 15.0f }, 0.001f)) << looktest::str (sides[0].deviceBounds());
            EXPECT_FALSE (sides[0].devicePath().contains (50.0f, 10.0f));
        }
    }
}
