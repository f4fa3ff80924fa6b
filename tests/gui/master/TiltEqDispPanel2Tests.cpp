/*
 * Checks a display that draws the response of a tilt filter and lets a drag set two knobs. Static
 * functions turn knob values into decibels or a handle position, and a pointer back into knob
 * values; they are tested with plain numbers. The drawn curve and handle are then read from a
 * display without a window, after setValues or updateResponse has renewed their paths. A drag goes
 * further: the display keeps the pointer position, and the owner's knobs are set later, on the
 * message loop.
 */
#include "gui/master/TiltEqDispPanel2.h"
#include "gui/widgets/WidgetTestHelpers.h"
#include "TestHelpers.h"

#include <gtest/gtest.h>

#include <limits>

#include <cmath>

namespace
{
// Stands in for the quick panel's tilt page: the two knobs a drag sets.
struct TiltKnobs : juce::Component, TiltEqDispPanel2::KnobOwner
{
    TiltKnobs()
    {
        for (auto* k : { &frequency, &tilt })
        {
            k->setRange (0.0, 1.0);
            k->setValue (0.5, juce::dontSendNotification);
        }
        // The display is handed no pointer to its owner; being a child of this component is the
        // only link a drag has to the two knobs.
        addAndMakeVisible (display);
    }

    juce::Slider* getTiltFrequencyKnob() override { return &frequency; }
    juce::Slider* getTiltAmountKnob() override { return &tilt; }

    juce::Slider frequency, tilt;
    TiltEqDispPanel2 display;
};

// Looks at the bounds alone; an empty path has zero bounds and passes.
bool isFinitePath (const juce::Path& p)
{
    const auto b = p.getBounds();
    return std::isfinite (b.getX()) && std::isfinite (b.getY()) && std::isfinite (b.getWidth())
           && std::isfinite (b.getHeight());
}
} // namespace

TEST (TiltEqDisplay, TheDefaultsGiveAFlatLineAtMidHeight)
{
    TiltEqDispPanel2 display;
    // The extra two pixels leave a drawing area of 200 x 100, so 0 dB lies at y 50.
    display.setSize (202, 102);
    display.updateResponse();

    for (int i = 0; i < TiltEqDispPanel2::numPoints; ++i)
        EXPECT_NEAR (20.0 * std::log10 (display.getMagnitude (i)), 0.0, 1.0e-6) << "point " << i;

    const auto bounds = display.getCurveLine().getBounds();
    EXPECT_NEAR (bounds.getY(), 50.0f, 1.0e-3f);
    EXPECT_NEAR (bounds.getHeight(), 0.0f, 1.0e-3f);
    EXPECT_FLOAT_EQ (bounds.getX(), 0.0f);
    EXPECT_GT (bounds.getRight(), 200.0f) << "the curve reaches past the right edge";
}

TEST (TiltEqDisplay, FullTiltLowersTheLowsAndRaisesTheHighsByTwelveDecibels)
{
    // The knob covers the corner frequency exponentially: 12000 / 50 = 240, and 50 * sqrt (240) is
    // 774.6 Hz at the middle.
    EXPECT_NEAR (TiltEqDispPanel2::cornerFrequency (0.5f), 774.6, 0.05);
    EXPECT_NEAR (TiltEqDispPanel2::cornerFrequency (0.0f), 50.0, 1.0e-9);
    EXPECT_NEAR (TiltEqDispPanel2::cornerFrequency (1.0f), 12000.0, 1.0e-6);
    EXPECT_NEAR (TiltEqDispPanel2::analysisFrequency (0), 20.0, 1.0e-9);
    EXPECT_NEAR (TiltEqDispPanel2::analysisFrequency (79), 21000.0, 5.0);

    struct Case { float tilt; double at20, at21k; };
    for (auto c : { Case { 1.0f, -12.0, 12.0 }, Case { 0.0f, 12.0, -12.0 }, Case { 0.5f, 0.0, 0.0 } })
    {
        EXPECT_NEAR (TiltEqDispPanel2::responseDb (0.5f, c.tilt, 0.5f, 20.0), c.at20, 0.3) << c.tilt;
        EXPECT_NEAR (TiltEqDispPanel2::responseDb (0.5f, c.tilt, 0.5f, 21000.0), c.at21k, 0.3) << c.tilt;
    }

    // The curve of tilt 1 rises from the bottom band to the top band.
    TiltEqDispPanel2 display;
    display.setSize (202, 102);
    display.setValues (0.5f, 1.0f, 0.5f);
    const auto& line = display.getCurveLine();
    const auto bounds = line.getBounds();
    const float H = 100.0f;
    // Heights map -12.9..12.9 dB to the middle 90 %, with 5 % left at each edge. For 12 dB that is
    // 24.9 * 0.9 / 25.8 + 0.05 = 0.919 from the bottom, so y is about 8.1; -12 dB mirrors it at
    // 91.9.
    const float yOf12 = (1.0f - ((12.0f + 12.9f) * 0.9f / 25.8f + 0.05f)) * H;
    EXPECT_NEAR (bounds.getY(), yOf12, 1.0f);
    EXPECT_NEAR (bounds.getBottom(), H - yOf12, 1.0f);
}

TEST (TiltEqDisplay, TheHandleSitsAtTheKnobValuesAndStaysInsideANarrowDisplay)
{
    // The centre (100, 50) less half of 16.5 gives the corner (91.75, 41.75).
    const auto centred = TiltEqDispPanel2::handleFor (200.0f, 100.0f, 0.5f, 0.5f);
    EXPECT_FLOAT_EQ (centred.size, 16.5f);
    EXPECT_FLOAT_EQ (centred.hitArea.getX(), 91.75f);
    EXPECT_FLOAT_EQ (centred.hitArea.getY(), 41.75f);
    EXPECT_EQ (centred.drawn, centred.hitArea);

    struct Case { float w, h, frequency, tilt; };
    // Corners of the value range, then displays narrower or lower than the handle. For 1 x 1 and
    // 0.5 x 0.5 the limits below collapse to the single value 0.5, so the drawn handle has
    // practically no width left there.
    const Case cases[] = {
        { 200.0f, 100.0f, 1.0f, 1.0f }, { 200.0f, 100.0f, 0.0f, 0.0f },
        { 10.0f, 100.0f, 0.5f, 0.5f }, { 10.0f, 100.0f, 1.0f, 0.0f }, { 3.0f, 300.0f, 0.0f, 1.0f },
        { 1.0f, 1.0f, 0.5f, 0.5f }, { 0.5f, 0.5f, 0.5f, 0.5f }, { 200.0f, 2.0f, 0.5f, 0.5f },
    };

    for (auto c : cases)
    {
        const auto h = TiltEqDispPanel2::handleFor (c.w, c.h, c.frequency, c.tilt);
        const auto where = juce::String (c.w) + " x " + juce::String (c.h);
        EXPECT_GE (h.drawn.getWidth(), 0.0f) << where;
        EXPECT_GE (h.drawn.getX(), 0.5f) << where;
        EXPECT_LE (h.drawn.getRight(), juce::jmax (c.w - 0.5f, 0.5f) + 1.0e-4f) << where;
        EXPECT_GE (h.drawn.getY(), 0.5f) << where;
        EXPECT_LE (h.drawn.getBottom(), juce::jmax (c.h - 0.5f, 0.5f) + 1.0e-4f) << where;
    }

    EXPECT_EQ (TiltEqDispPanel2::handleFor (0.0f, 100.0f, 0.5f, 0.5f).size, 0.0f);

    // A display too small for its handle draws whatever is left, never a NaN.
    TiltEqDispPanel2 narrow;
    narrow.setSize (4, 100);
    narrow.updateResponse();
    EXPECT_TRUE (isFinitePath (narrow.getHandle().getPath()));
    EXPECT_TRUE (isFinitePath (narrow.getCurve().getPath()));
}

TEST (TiltEqDisplay, APointerMapsToTheKnobsAbsolutelyAndOnlyOnADisplayThatHoldsItsHandle)
{
    struct Case { float x, y; double frequency, tilt; };
    // y counts downwards and tilt upwards, so y 75 of 100 gives 0.25. Pointers outside the display
    // are held to the nearest edge: y -30 gives tilt 1, x 900 gives frequency 1.
    const Case cases[] = {
        { 100.0f, 50.0f, 0.5, 0.5 }, { 50.0f, 75.0f, 0.25, 0.25 },
        { 100.0f, -30.0f, 0.5, 1.0 }, { 100.0f, 300.0f, 0.5, 0.0 },
        { -10.0f, 50.0f, 0.0, 0.5 }, { 900.0f, 50.0f, 1.0, 0.5 },
    };

    for (auto c : cases)
    {
        const auto v = TiltEqDispPanel2::knobValuesFor ({ c.x, c.y }, 200.0f, 100.0f);
        ASSERT_TRUE (v.has_value());
        EXPECT_DOUBLE_EQ (v->frequency, c.frequency) << c.x << ", " << c.y;
        EXPECT_DOUBLE_EQ (v->tilt, c.tilt) << c.x << ", " << c.y;
    }

    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE (TiltEqDispPanel2::knobValuesFor ({ 5.0f, 5.0f }, 0.0f, 100.0f).has_value());
    EXPECT_FALSE (TiltEqDispPanel2::knobValuesFor ({ 5.0f, 5.0f }, 200.0f, 0.0f).has_value());
    EXPECT_FALSE (TiltEqDispPanel2::knobValuesFor ({ 5.0f, 5.0f }, 10.0f, 100.0f).has_value()) << "narrower than its handle";
    // A NaN must be refused outright, since comparisons with it are false and a range limit can
    // let it through to the knobs.
    EXPECT_FALSE (TiltEqDispPanel2::knobValuesFor ({ nan, 5.0f }, 200.0f, 100.0f).has_value());
}

TEST (TiltEqDisplay, ADragSetsTheOwnersKnobsOnTheMessageLoop)
{
    TiltKnobs owner;
    owner.setSize (200, 100);
    owner.display.setSize (200, 100);
    int changes = 0;
    owner.tilt.onValueChange = [&] { ++changes; };

    // The press alone would give 0.25 and 0.8. Only the last position counts when the message loop
    // runs: 150 / 200 = 0.75 and 1 - 80 / 100 = 0.2.
    owner.display.mouseDown (widgettest::mouseAt (owner.display, 50.0f, 20.0f));
    owner.display.mouseDrag (widgettest::mouseAt (owner.display, 150.0f, 80.0f));
    EXPECT_DOUBLE_EQ (owner.frequency.getValue(), 0.5) << "the knobs move on the message loop";

    ASSERT_TRUE (testhelpers::runMessageLoopUntil ([&] { return changes > 0; }, 5000));
    EXPECT_DOUBLE_EQ (owner.frequency.getValue(), 0.75);
    EXPECT_DOUBLE_EQ (owner.tilt.getValue(), 0.2);
    EXPECT_EQ (changes, 1) << "several drags collapse into one update";

    // Too narrow for the handle: nothing moves.
    owner.display.setSize (10, 100);
    owner.display.mouseDrag (widgettest::mouseAt (owner.display, 2.0f, 90.0f));
    // Calling the update directly means there is no need to wait for something that must not
    // happen. If it were accepted, this pointer would give 0.2 and 0.1.
    owner.display.applyPointerToKnobs();
    EXPECT_DOUBLE_EQ (owner.frequency.getValue(), 0.75);
    EXPECT_DOUBLE_EQ (owner.tilt.getValue(), 0.2);

    // Without an owner a drag does nothing at all.
    TiltEqDispPanel2 loose;
    loose.setSize (200, 100);
    loose.mouseDown (widgettest::mouseAt (loose, 10.0f, 10.0f));
    loose.applyPointerToKnobs();
}

TEST (TiltEqDisplay, TheHandleIsARingUntilThePointerIsOverItOrPressed)
{
    TiltEqDispPanel2 display;
    display.setSize (200, 100);
    display.updateResponse();
    const juce::Point<float> centre (100.0f, 50.0f);

    EXPECT_FALSE (display.getHandle().getPath().contains (centre)) << "a ring";

    display.mouseMove (widgettest::mouseAt (display, centre, widgettest::none));
    EXPECT_TRUE (display.isHandleHovered());
    EXPECT_TRUE (display.getHandle().getPath().contains (centre)) << "a disc";

    // The leaving pointer renews the handle by itself; no updateResponse call is needed here.
    display.mouseExit (widgettest::mouseAt (display, { 300.0f, 300.0f }, widgettest::none));
    EXPECT_FALSE (display.getHandle().getPath().contains (centre));

    // The press is away from the handle and the display has no owner, so the handle stays at the
    // centre and only its shape changes.
    display.mouseDown (widgettest::mouseAt (display, 10.0f, 10.0f));
    display.updateResponse();
    EXPECT_TRUE (display.getHandle().getPath().contains (centre)) << "pressed on the display";
    display.mouseUp (widgettest::mouseAt (display, 10.0f, 10.0f));
    EXPECT_FALSE (display.getHandle().getPath().contains (centre));
}

TEST (TiltEqDisplay, WhileDisabledOnlyTheGridShowsAndValuesStayInRange)
{
    TiltEqDispPanel2 display;
    display.setSize (200, 100);
    display.setValues (0.5f, 1.0f, 0.5f);
    display.setEnabled (false);
    EXPECT_TRUE (display.getGridMinor().isVisible());
    EXPECT_TRUE (display.getGridMajor().isVisible());
    EXPECT_FALSE (display.getCurve().isVisible());
    EXPECT_FALSE (display.getHandle().isVisible());

    display.setEnabled (true);
    EXPECT_TRUE (display.getCurve().isVisible());
    EXPECT_FALSE (display.getCurve().getPath().isEmpty());

    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The arguments are Q, tilt and frequency, as the getters below show. The NaN leaves Q at 0.5,
    // while 7 and -3 are held to 1 and 0.
    display.setValues (nan, 7.0f, -3.0f);
    EXPECT_FLOAT_EQ (display.getQValue(), 0.5f) << "a non-number keeps the value";
    EXPECT_FLOAT_EQ (display.getTiltValue(), 1.0f);
    EXPECT_FLOAT_EQ (display.getFrequencyValue(), 0.0f);
    EXPECT_TRUE (isFinitePath (display.getCurve().getPath()));
}
