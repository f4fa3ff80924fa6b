/*
 * Checks how settings are read back from a component's property set, where a value may be missing,
 * a number or free text. Each table row gets a new component: the value is stored under a kelprops
 * name, then read by the matching reader along with a default. The cases fix when that default
 * wins and when a value is limited instead. The knob test then reads back, through the same
 * readers, what setupRotaryKnob stored.
 */
#include "gui/look/KelControlProps.h"

#include <gtest/gtest.h>

namespace
{
struct NumberCase
{
    const char* what;
    juce::var stored;
    // False leaves the property unset, which is a different case from storing empty text.
    bool present;
    double expected;   // with the default 0.6
};
} // namespace

TEST (ControlProperties, NumbersReadFromNumbersAndNumericTextOnly)
{
    const NumberCase cases[] = {
        { "absent", {}, false, 0.6 },
        { "number", 0.8, true, 0.8 },
        { "numeric text", "0.8", true, 0.8 },
        { "text with blanks", " 0.8 ", true, 0.8 },
        { "integer", 2, true, 2.0 },
        { "negative text", "-0.25", true, -0.25 },
        { "not a number", "big", true, 0.6 },
        { "number then junk", "0.8px", true, 0.6 },
        { "empty text", "", true, 0.6 },
        { "not finite", "inf", true, 0.6 },
        { "NaN value", std::numeric_limits<double>::quiet_NaN(), true, 0.6 },
    };

    for (const auto& c : cases)
    {
        juce::Component control;

        if (c.present)
            control.getProperties().set (kelprops::fontsize, c.stored);

        // Text counts when the whole of it, apart from blanks around it, is a finite number:
        // "0.8px" gives the default 0.6, not 0.8.
        EXPECT_DOUBLE_EQ (kelprops::readNumber (control, kelprops::fontsize, 0.6), c.expected) << c.what;
        EXPECT_FLOAT_EQ (kelprops::readFloat (control, kelprops::fontsize, 0.6f), (float) c.expected) << c.what;
    }
}

TEST (ControlProperties, IntegersTruncateAndFallBackToTheDefault)
{
    struct Case { juce::var stored; int expected; };
    // Truncation is towards zero, so -1.7 gives -1 and not -2. 1e12 does not fit an int and is
    // held at the largest one, since converting it directly would be undefined.
    const Case cases[] = { { "1", 1 }, { 1.7, 1 }, { "-1.7", -1 }, { "two", 5 }, { "1e12", std::numeric_limits<int>::max() } };

    for (const auto& c : cases)
    {
        juce::Component control;
        control.getProperties().set (kelprops::textpos, c.stored);
        EXPECT_EQ (kelprops::readInt (control, kelprops::textpos, 5), c.expected) << c.stored.toString();
    }
}

TEST (ControlProperties, FadeIsHeldBetweenZeroAndOne)
{
    struct Case { juce::var stored; float expected; };
    const Case cases[] = { { 0.5, 0.5f }, { -0.5, 0.0f }, { "-3", 0.0f }, { 1.7, 1.0f }, { "soon", 0.0f }, { juce::var(), 0.0f } };

    for (const auto& c : cases)
    {
        juce::Component control;

        if (! c.stored.isVoid())
            control.getProperties().set (kelprops::fade, c.stored);

        // brighter scales each channel's distance from 255 by 1 / (1 + fade). A fade of 0.5 lifts
        // red from 0x20 to 106, but -0.5 would double the distance and push the channel below
        // zero.
        const auto fade = kelprops::readFade (control);
        EXPECT_FLOAT_EQ (fade, c.expected) << c.stored.toString();

        // What the fade feeds must stay a colour.
        const auto brightened = juce::Colour (0xff204050).brighter (fade);
        EXPECT_GE (brightened.getRed(), 0x20);
    }
}

TEST (ControlProperties, ColoursReadWithOrWithoutThePrefix)
{
    const auto fallback = juce::Colour (0xff123456);
    struct Case { juce::var stored; bool present; juce::uint32 expected; };
    // "0" is a valid hex number and gives transparent black, while "pink" is not one and falls
    // back.
    const Case cases[] = {
        { "0x80ff0000", true, 0x80ff0000 },
        { "80ff0000", true, 0x80ff0000 },
        { "ff212223", true, 0xff212223 },
        { "0", true, 0x00000000 },
        { "pink", true, 0xff123456 },
        { {}, false, 0xff123456 },
    };

    for (const auto& c : cases)
    {
        juce::Component control;

        if (c.present)
            control.getProperties().set (kelprops::bgcolor, c.stored);

        EXPECT_EQ (kelprops::readColour (control, kelprops::bgcolor, fallback).getARGB(), c.expected) << c.stored.toString();
    }
}

TEST (ControlProperties, TextReadsAsStoredOrTheDefault)
{
    juce::Component control;
    EXPECT_EQ (kelprops::readText (control, kelprops::fontface, "Medium"), "Medium");

    control.getProperties().set (kelprops::fontface, "Numb");
    EXPECT_EQ (kelprops::readText (control, kelprops::fontface, "Medium"), "Numb");
}

TEST (ControlProperties, AlphaOfAFractionRoundsAndSaturates)
{
    struct Case { float fraction; int alpha; };
    // 0.9f is a little below 0.9, so its exact product with 255 lies just under 229.5 and gives
    // 229. NaN needs its own answer because converting it to an integer is undefined.
    const Case cases[] = { { -1.0f, 0 }, { 0.0f, 0 }, { 0.15f, 38 }, { 0.5f, 128 }, { 0.6f, 153 }, { 0.9f, 229 }, { 1.0f, 255 }, { 4.0f, 255 },
                           { std::numeric_limits<float>::quiet_NaN(), 0 } };

    for (auto c : cases)
        EXPECT_EQ ((int) kelprops::alphaFromFraction (c.fraction), c.alpha) << c.fraction;
}

TEST (SetupRotaryKnob, GivesTheKnobItsPlaceColoursAndTextProperties)
{
    juce::Component parent;
    juce::Slider knob;
    setupRotaryKnob (knob, "Master Vol", juce::Colour (0x1afafdff), juce::Colour (0xff656565), 0.71f, parent);

    EXPECT_EQ (knob.getParentComponent(), &parent);
    EXPECT_TRUE (knob.isVisible());
    EXPECT_EQ (knob.findColour (juce::Slider::thumbColourId), juce::Colour (0x1afafdff));
    EXPECT_EQ (knob.findColour (juce::Slider::textBoxOutlineColourId), juce::Colour (0xff656565));
    // The empty and zero defaults differ from the expected values, so these two checks pass only
    // if the properties were really stored.
    EXPECT_EQ (kelprops::readText (knob, kelprops::fontface, {}), "Medium");
    EXPECT_FLOAT_EQ (kelprops::readFloat (knob, kelprops::fontsize, 0.0f), 0.71f);
    EXPECT_EQ (knob.getSliderStyle(), juce::Slider::RotaryHorizontalVerticalDrag);
    EXPECT_EQ (knob.getTextBoxPosition(), juce::Slider::NoTextBox);
}
