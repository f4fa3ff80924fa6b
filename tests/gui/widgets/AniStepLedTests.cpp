/*
 * Checks the step lights, which go on at once but fade out over ten timer ticks. The tests switch
 * a light with setLit, step its timer by hand and read the colour back, where only the alpha
 * changes during a fade. The last test checks the shape drawn for a given cell size.
 */
#include "gui/widgets/AniStepLed.h"
#include "gui/widgets/WidgetTestHelpers.h"

#include <gtest/gtest.h>

using namespace widgettest;

TEST (AniStepLed, SwitchingOffFadesOutInTenSteps)
{
    AniStepLed2 led (3);
    EXPECT_EQ (led.index, 3);
    EXPECT_EQ (led.getLedColour(), juce::Colours::transparentBlack) << "a light never lit shows nothing";

    led.setLit (true);
    EXPECT_EQ (led.getLedColour(), juce::Colour (0xffeb6372));
    EXPECT_FALSE (led.isTimerRunning());
    led.setLit (true);
    EXPECT_FALSE (led.isTimerRunning()) << "staying lit starts nothing";

    led.setLit (false);
    ASSERT_TRUE (led.isTimerRunning());
    EXPECT_EQ (led.getTimerInterval(), 25);

    auto alphas = stepUntilStopped (led, [&] { return (double) led.getLedColour().getAlpha(); });
    // Each alpha is 255 times the remaining fade with the fraction cut off: 0.9 × 255 = 229.5
    // gives 229, and 0.7 × 255 = 178.5 gives 178.
    const std::vector<double> expected { 229, 204, 178, 153, 127, 102, 76, 51, 25, 0 };
    ASSERT_GE (alphas.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ (alphas[i], expected[i]) << "tick " << i + 1;
    EXPECT_EQ (alphas.size(), 11u) << "the eleventh tick only stops the timer";
    EXPECT_EQ (alphas.back(), 0.0);
    // A fully faded light keeps its red, green and blue, so restoring the alpha gives the lit
    // colour again.
    EXPECT_EQ (led.getLedColour().withAlpha ((juce::uint8) 255), juce::Colour (0xffeb6372));
}

TEST (AniStepLed, LightingDuringAFadeShowsFullColourAtOnce)
{
    AniStepLed3 led (0);
    led.setLit (false);
    EXPECT_TRUE (led.isTimerRunning()) << "switching off an unlit light flashes it out";
    led.timerCallback();
    led.timerCallback();

    led.setLit (true);
    EXPECT_FALSE (led.isTimerRunning());
    EXPECT_EQ (led.getLedColour(), juce::Colour (0xffb3404c));
}

TEST (AniStepLed, TheLightFillsTheCellOrANarrowerBar)
{
    struct Case { int width, height; juce::Rectangle<float> two, three; };
    // The bar leaves 4 pixels on either side: 57 - 8 = 49. For a width of 6 that would be -2,
    // which is held at 0.
    const Case cases[] = {
        { 57, 20, { 0, 0, 57, 20 }, { 4, 0, 49, 20 } },
        { 6, 10, { 0, 0, 6, 10 }, { 4, 0, 0, 10 } },   // too narrow for the bar: nothing drawn
    };

    for (const auto& c : cases)
    {
        AniStepLed2 two (0);
        AniStepLed3 three (0);
        two.setSize (c.width, c.height);
        three.setSize (c.width, c.height);

        EXPECT_EQ (two.getLed().getPath().getBounds(), c.two) << c.width;
        EXPECT_EQ (three.getLed().getPath().getBounds(), c.three) << c.width;
    }
}
