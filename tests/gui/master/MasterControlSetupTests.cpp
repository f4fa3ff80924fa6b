/*
 * Checks the two helpers that prepare the master section's controls, each on a bare control with a
 * plain component as parent. Each helper has to add the control to the parent, show it and store
 * drawing hints such as the font size as named properties. The rest is behaviour: the button must
 * toggle on a click, and the knob must keep to its range and angles.
 */
#include "gui/master/MasterControlSetup.h"

#include "TestHelpers.h"

#include <gtest/gtest.h>

TEST (MasterControlSetup, SetupButtonMakesAToggleWithItsPropertiesAndNoRadioGroup)
{
    juce::Component parent;
    juce::TextButton button;
    setupButton (button, "Sync", 0.6f, 2.0f, juce::Colour (0xff111111), juce::Colour (0xff222222),
                 juce::Colour (0xff333333), juce::Colour (0xff444444), parent);

    EXPECT_EQ (button.getParentComponent(), &parent);
    EXPECT_TRUE (button.isVisible());
    EXPECT_EQ (button.getButtonText(), "Sync");
    EXPECT_EQ (button.getRadioGroupId(), 0);
    EXPECT_TRUE (button.getProperties()["cornerfactor"].isDouble());
    EXPECT_DOUBLE_EQ ((double) button.getProperties()["cornerfactor"], 2.0);
    EXPECT_TRUE (button.getProperties()["fontsize"].isDouble());
    // The factor is passed as a float and stored as a double, so the expected value is the widened
    // 0.6f, which differs slightly from 0.6.
    EXPECT_DOUBLE_EQ ((double) button.getProperties()["fontsize"], (double) 0.6f);

    // A click arrives as a message.
    button.triggerClick();
    EXPECT_TRUE (testhelpers::runMessageLoopUntil ([&] { return button.getToggleState(); }, 5000));
    // The second click has to switch the button off again, which a button in a radio group would
    // not do.
    button.triggerClick();
    EXPECT_TRUE (testhelpers::runMessageLoopUntil ([&] { return ! button.getToggleState(); }, 5000));
}

TEST (MasterControlSetup, AKnobWithTextBoxTurnsThreeQuartersAndStopsAtItsEnds)
{
    juce::Component parent;
    juce::Slider knob;
    setupRotaryKnobWithTextBox (knob, "Feedback", juce::Colour (0xffeeeeee), juce::Colour (0x1afafdff),
                                juce::Colour (0xff5f5f5f), 0.8f, parent);

    EXPECT_EQ (knob.getParentComponent(), &parent);
    EXPECT_TRUE (knob.isVisible());
    EXPECT_EQ (knob.getName(), "Feedback");
    EXPECT_EQ (knob.getSliderStyle(), juce::Slider::RotaryHorizontalVerticalDrag);
    EXPECT_EQ (knob.getTextBoxPosition(), juce::Slider::TextBoxBelow);
    EXPECT_FALSE (knob.isTextBoxEditable());
    EXPECT_EQ (knob.getTextBoxWidth(), 40);
    EXPECT_EQ (knob.getTextBoxHeight(), 20);

    const auto rotary = knob.getRotaryParameters();
    // From 1.25π to 2.75π is 1.5π, or 270 degrees: three quarters of a turn, with the gap at the
    // bottom.
    EXPECT_FLOAT_EQ (rotary.startAngleRadians, 1.25f * juce::MathConstants<float>::pi);
    EXPECT_FLOAT_EQ (rotary.endAngleRadians, 2.75f * juce::MathConstants<float>::pi);
    EXPECT_TRUE (rotary.stopAtEnd);

    EXPECT_EQ (knob.getMinimum(), 0.0);
    EXPECT_EQ (knob.getMaximum(), 1.0);
    // An interval of 0 means that the value moves without steps.
    EXPECT_EQ (knob.getInterval(), 0.0);
    // A value past the end is held to the maximum: 3.0 becomes 1.0.
    knob.setValue (3.0);
    EXPECT_EQ (knob.getValue(), 1.0);

    EXPECT_EQ (knob.getProperties()["fontface"].toString(), "Medium");
    EXPECT_DOUBLE_EQ ((double) knob.getProperties()["fontsize"], (double) 0.8f);
}
