// The master EQ: the display's response rules, the handles' mapping both
// ways, and the section's knobs, handles and power switch on the host
// parameters.
#include "gui/master/MasterEqPanel.h"
#include "gui/editor/EditorTestHelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
// The processor is built last and destroyed first, inside the lifetime of the look and the
// settings guard. Each test makes its own panel as a local, so the panel is gone before the
// processor is.
struct EqSection : ::testing::Test
{
    // Gives the parameter's current value as the processor reads it. An unknown id would give a
    // null pointer here, so only existing ids may be passed.
    float parameter (const char* id) { return processor.valueTreeState.getRawParameterValue (id)->load(); }

    KelEditorLook look;
    editortest::CleanSettings cleanSettings;
    TembrixAudioProcessor processor;
};
} // namespace

TEST (MasterEqRules, TheDefaultKnobsGiveAFlatResponse)
{
    const auto response = mastereq::responseDb ({});
    for (int i = 0; i < mastereq::numPoints; ++i)
        EXPECT_NEAR (response[(size_t) i], 0.0f, 1.0e-4f) << "point " << i;

    // The points are spaced evenly in pitch: 20 · 1000^(i / 80) Hz. Point 40 gives 20 · √1000 =
    // 632.456 Hz. The last point, 79, stops at about 18.3 kHz, since 20 kHz would be point 80.
    EXPECT_NEAR (mastereq::pointFrequency (0), 20.0, 1.0e-9);
    EXPECT_NEAR (mastereq::pointFrequency (40), 632.456, 1.0e-3);
    EXPECT_NEAR (mastereq::pointFrequency (79), 18345.5, 0.1);
}

TEST (MasterEqRules, EachBandLiftsItsOwnRegion)
{
    // The mid peak is measured at its centre and reaches the full 9 dB, so its tolerance is small.
    // The shelves are measured at the ends of the plot, where they only come close to 9 dB, so
    // theirs are wider.
    struct Case { int band; float gain; int point; float dB; float tolerance; };
    const Case cases[] = {
        { 1, 1.0f, 40, 9.0f, 0.01f },      // the mid peak at 632.5 Hz
        { 1, 0.0f, 40, -9.0f, 0.01f },
        { 0, 1.0f, 0, 9.0f, 0.2f },        // the low shelf far below its 112 Hz corner
        { 2, 1.0f, 79, 9.0f, 0.6f },       // the high shelf above its 3.6 kHz corner
        { 2, 1.0f, 0, 0.0f, 0.01f },       // and nothing at 20 Hz
    };

    for (const auto& c : cases)
    {
        // Fresh values for each case: the other two bands keep their default gain, which adds
        // nothing, so the result belongs to one band alone.
        mastereq::BandValues v;
        v.gains[(size_t) c.band] = c.gain;
        EXPECT_NEAR (mastereq::responseDb (v)[(size_t) c.point], c.dB, c.tolerance) << "band " << c.band << " gain " << c.gain;
    }

    // Knob values run from 0 to 1. For the frequency, 0.5 gives 20 · 1000^0.5 Hz. For the gain,
    // 0.5 is 0 dB and the ends are ±9 dB, so 0.75 gives 0.25 · 18 = 4.5 dB.
    EXPECT_NEAR (mastereq::bandFrequency (0.5f), 632.456, 1.0e-3);
    EXPECT_NEAR (mastereq::bandGainDb (0.75f), 4.5, 1.0e-9);

    // Damaged values never give a non-number.
    mastereq::BandValues damaged;
    damaged.gains[0] = std::numeric_limits<float>::quiet_NaN();
    damaged.frequencies[2] = std::numeric_limits<float>::infinity();
    for (float dB : mastereq::responseDb (damaged))
        EXPECT_TRUE (std::isfinite (dB));
}

TEST (MasterEqRules, HandlesMapToKnobValuesAndBack)
{
    // A handle is 16 pixels in size, so in 300 × 200 its corner travels 284 across and 184 down. A
    // frequency of 0.25 gives 0.25 · 284 = 71. The gain runs upwards, so 0.5 gives 0.5 · 184 = 92
    // and 1.0 gives y 0. These cases fall on whole pixels, which is why the way back is nearly
    // exact.
    struct Case { float frequency, gain; juce::Point<int> at; };
    const Case cases[] = {
        { 0.25f, 0.5f, { 71, 92 } },
        { 0.5f, 0.5f, { 142, 92 } },
        { 0.75f, 0.5f, { 213, 92 } },
        { 1.0f, 1.0f, { 284, 0 } },
        { 0.0f, 0.0f, { 0, 184 } },
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (mastereq::handlePosition (c.frequency, c.gain, 300, 200), c.at) << c.frequency << ", " << c.gain;
        const auto back = mastereq::valuesForHandle (c.at, 300, 200);
        ASSERT_TRUE (back.has_value());
        EXPECT_NEAR (back->x, c.frequency, 1.0e-6f);
        EXPECT_NEAR (back->y, c.gain, 1.0e-6f);
    }

    // Past the travel: held to the ends.
    const auto outside = mastereq::valuesForHandle ({ 400, -30 }, 300, 200);
    ASSERT_TRUE (outside.has_value());
    EXPECT_EQ (*outside, juce::Point<float> (1.0f, 1.0f));

    // No room to move: no values at all.
    for (auto size : { juce::Point<int> (16, 200), juce::Point<int> (300, 16), juce::Point<int> (10, 10), juce::Point<int> (0, 0) })
        EXPECT_FALSE (mastereq::valuesForHandle ({ 0, 0 }, size.x, size.y).has_value()) << size.toString();

    // A frequency that is not a number is placed at 0, and a gain of 2 is held to 1, which is y 0.
    EXPECT_EQ (mastereq::handlePosition (std::numeric_limits<float>::quiet_NaN(), 2.0f, 300, 200), juce::Point<int> (0, 0));
}

TEST_F (EqSection, KnobsMoveTheHandlesAndTheCurve)
{
    MasterEqPanel eq (processor.valueTreeState, *processor.masterData, true);
    eq.setSize (287, 300);
    // Without more than 16 pixels the handles have no travel and the positions below would say
    // nothing.
    ASSERT_GT (eq.display.getWidth(), 16);

    const auto W = eq.display.getWidth(), H = eq.display.getHeight();
    for (int b = 0; b < 3; ++b)
    {
        // The default frequency knobs are 0.25, 0.5 and 0.75 for the three bands, with each gain
        // in the middle.
        const float f = 0.25f + 0.25f * (float) b;
        EXPECT_EQ (eq.display.getHandle (b).getPosition(), mastereq::handlePosition (f, 0.5f, W, H)) << "band " << b;
    }

    // The curve of the default knobs lies on the 0 dB line.
    const auto flat = eq.display.getCurveDrawable().getPath().getBounds();
    EXPECT_NEAR (flat.getCentreY(), 0.5f * (float) (H - 2), 1.0f);
    EXPECT_LT (flat.getHeight(), 3.0f);

    eq.gainKnobs[1].setValue (1.0, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (parameter ("I_A_c"), 1.0f);
    // The parameter is set at once, but the handle follows through the message loop, so its
    // position has to be waited for. Full gain puts it at the top, y 0.
    ASSERT_TRUE (testhelpers::runMessageLoopUntil ([&] { return eq.display.getHandle (1).getY() == 0; }, 5000));
    // Point 40 lies at 632 Hz, the centre of the mid band while its frequency knob stands at 0.5.
    EXPECT_NEAR (eq.display.getResponse()[40], 9.0f, 0.01f);
    EXPECT_LT (eq.display.getCurveDrawable().getPath().getBounds().getY(), 0.2f * (float) H) << "the peak rises";
}

TEST_F (EqSection, DraggingAHandleSetsItsBandsKnobsAndParameters)
{
    MasterEqPanel eq (processor.valueTreeState, *processor.masterData, true);
    eq.setSize (287, 300);
    auto& display = eq.display;
    const auto W = display.getWidth(), H = display.getHeight();

    // A right-button press neither selects nor drags.
    auto& mid = display.getHandle (1);
    mid.mouseDown (editortest::rightClickOn (mid));
    EXPECT_FALSE (display.isDraggingHandle());

    // The mid handle dragged to the top-right corner.
    const auto down = editortest::leftClickOn (mid);
    mid.mouseDown (down);
    ASSERT_TRUE (display.isDraggingHandle());

    // Moving the component directly takes the place of real mouse movement. The corner at W - 16,
    // 0 is the end of the travel both ways, so both values must become 1.
    mid.setTopLeftPosition (W - 16, 0);   // where the dragger leaves it
    mid.mouseUp (down);
    display.reportHandleValues();

    EXPECT_FLOAT_EQ (parameter ("I_A_f"), 1.0f);
    EXPECT_FLOAT_EQ (parameter ("I_A_c"), 1.0f);
    EXPECT_FLOAT_EQ ((float) eq.frequencyKnobs[1].getValue(), 1.0f);

    // A handle in a display no larger than itself reads nothing.
    eq.gainKnobs[1].setValue (0.3, juce::sendNotificationSync);
    display.setBounds (display.getX(), display.getY(), 16, 16);
    display.getHandle (1).setTopLeftPosition (0, 0);
    display.reportHandleValues();
    EXPECT_FLOAT_EQ (parameter ("I_A_c"), 0.3f);
    EXPECT_FLOAT_EQ (parameter ("I_A_f"), 1.0f);
    EXPECT_TRUE (std::isfinite ((float) eq.gainKnobs[1].getValue()));
    juce::ignoreUnused (H);
}

TEST_F (EqSection, TheSectionFollowsThePowerSwitchFromTheStart)
{
    // The power is switched off before the panel exists, so the panel has to read the state when
    // it is built instead of waiting for a change.
    processor.valueTreeState.getParameter ("I_A_a")->setValueNotifyingHost (0.0f);
    MasterEqPanel eq (processor.valueTreeState, *processor.masterData, true);
    eq.setSize (287, 300);

    EXPECT_FALSE (eq.power.getToggleState());
    EXPECT_FALSE (eq.gainKnobs[0].isEnabled());
    EXPECT_FALSE (eq.frequencyKnobs[2].isEnabled());
    EXPECT_FALSE (eq.display.getCurveDrawable().isVisible());
    EXPECT_FALSE (eq.display.getHandle (0).isVisible());

    processor.valueTreeState.getParameter ("I_A_a")->setValueNotifyingHost (1.0f);
    ASSERT_TRUE (testhelpers::runMessageLoopUntil ([&] { return eq.gainKnobs[0].isEnabled(); }, 5000))
        << "the host's change reaches the section";
    EXPECT_TRUE (eq.display.getCurveDrawable().isVisible());
    EXPECT_TRUE (eq.display.getHandle (2).isVisible());

    // In the other direction nothing is waited for: a click on the switch reaches the parameter
    // and the display before the call returns.
    eq.power.setToggleState (false, juce::sendNotificationSync);
    EXPECT_EQ (parameter ("I_A_a"), 0.0f);
    EXPECT_FALSE (eq.display.isEnabled());
}
