// The master clipper: the curves it draws, the type buttons on the clip-type
// parameter and the power switch.
#include "gui/master/MasterClipPanel.h"
#include "gui/editor/EditorTestHelpers.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// Members are built in this order and destroyed in reverse: the look and the settings guard exist
// before the processor and outlast it. A panel is a local of its test body, so it goes before the
// parameters it is bound to.
struct ClipSection : ::testing::Test
{
    // Reads the parameter's value in its own range, not the host's 0..1, so a choice parameter
    // gives its index. The id must exist: the pointer is null for an unknown one and is not
    // checked.
    float parameter (const char* id) { return processor.valueTreeState.getRawParameterValue (id)->load(); }

    KelEditorLook look;
    editortest::CleanSettings cleanSettings;
    TembrixAudioProcessor processor;
};
} // namespace

TEST (MasterClipCurves, GiveEachTypesOutput)
{
    // A tolerance of 0 demands the exact value. Type 2 follows x - x³ / 3 and stays at ±2/3 from
    // an input of ±1 on: 0.5 gives 0.5 - 0.125 / 3, about 0.458, while 1.5 gives 2/3. Type 3 fits
    // sin (x · π/4): 2 gives sin (π/2) = 1, and -3 gives sin (-3π/4), about -0.707.
    struct Case { int type; float input, output, tolerance; };
    const Case cases[] = {
        { 0, 0.5f, 0.5f, 0.0f },
        { 0, 2.0f, 1.0f, 0.0f },
        { 0, -3.0f, -1.0f, 0.0f },
        { 1, 1.0f, 0.70710678f, 1.0e-6f },
        { 1, 0.0f, 0.0f, 0.0f },
        { 2, 1.5f, 2.0f / 3.0f, 1.0e-7f },
        { 2, -1.0f, -2.0f / 3.0f, 1.0e-7f },
        { 2, 0.5f, 0.5f - 0.125f * 0.333333f, 1.0e-7f },
        { 3, -3.0f, -0.70710678f, 2.0e-3f },   // the fast sine's error at 3π/4
        { 3, 2.0f, 1.0f, 2.0e-3f },
        { 9, 0.5f, 0.5f, 0.0f },                // unknown types clip hard
    };

    for (const auto& c : cases)
        EXPECT_NEAR (masterClipCurve (c.type, c.input), c.output, c.tolerance) << "type " << c.type << " input " << c.input;
}

TEST (MasterClipCurves, FillThePlotWhateverTheirHeight)
{
    const juce::Rectangle<float> area (10.0f, 20.0f, 200.0f, 100.0f);

    // The cubic type peaks at 2/3 and the hard clip at 1, yet each path has to touch the four
    // edges of the area: x 10 to 210 and y 20 to 120.
    for (int type = 0; type < 4; ++type)
    {
        const auto bounds = masterClipCurvePath (type, area).getBounds();
        EXPECT_NEAR (bounds.getX(), area.getX(), 1.0e-3f) << type;
        EXPECT_NEAR (bounds.getRight(), area.getRight(), 1.0e-3f) << type;
        EXPECT_NEAR (bounds.getY(), area.getY(), 1.0e-3f) << type;
        EXPECT_NEAR (bounds.getBottom(), area.getBottom(), 1.0e-3f) << type;
    }

    // Hard clip rises through the middle third and is flat outside it.
    const auto hard = masterClipCurvePath (0, area);
    // The iterator breaks the path into straight pieces; x2, y2 is the end of each. `u` is that
    // end's share of the width. The ranges leave out narrow strips round 1/3 and 2/3, where the
    // line bends and a point may belong to either side. A smaller y is higher on screen, so the
    // low inputs lie at the bottom edge.
    juce::PathFlatteningIterator it (hard);
    while (it.next())
    {
        const float u = (it.x2 - area.getX()) / area.getWidth();
        if (u < 0.33f)
        {
            EXPECT_NEAR (it.y2, area.getBottom(), 1.0e-3f) << u;
        }
        else if (u > 0.34f && u < 0.66f)
        {
            EXPECT_GT (it.y2, area.getY());
            EXPECT_LT (it.y2, area.getBottom());
        }
        else if (u > 0.67f)
        {
            EXPECT_NEAR (it.y2, area.getY(), 1.0e-3f) << u;
        }
    }

    // An area without size gives an empty path, not one scaled to nothing.
    EXPECT_TRUE (masterClipCurvePath (1, {}).isEmpty());
}

TEST_F (ClipSection, AClickOnSineSetsTheTypeAtOnceAndTheHostsChangeFollows)
{
    MasterClipPanel clip (processor.valueTreeState, *processor.masterData, true);
    clip.setSize (289, 300);
    auto& type = clip.typeButton;
    EXPECT_TRUE (type.getButton (0).getToggleState()) << "the stored type shows at once";

    // This is a copy of the path, so it still holds the hard curve after the panel has redrawn its
    // own.
    const auto hardCurve = clip.curve.getPath();
    ASSERT_FALSE (hardCurve.isEmpty());

    auto& sine = type.getButton (3);
    EXPECT_EQ (sine.getButtonText(), "Sine");
    // The synchronous notification carries the click to the parameter and the curve before the
    // call returns. The checks below need no message loop, unlike the host's change further down.
    sine.setToggleState (true, juce::sendNotificationSync);
    EXPECT_EQ (parameter ("I_C_b"), 3.0f);
    EXPECT_EQ (type.getCurrentIndex(), 3);
    EXPECT_FALSE (type.getButton (0).getToggleState());
    EXPECT_TRUE (clip.curve.getPath() != hardCurve) << "the sine curve is drawn";

    // Automation: "Soft Clip" lights once the follow timer (100 ms) ran.
    auto* p = processor.valueTreeState.getParameter ("I_C_b");
    // The host side takes values from 0 to 1, so the index 1 has to be converted first; a bare 1.0
    // would pick the last type.
    p->setValueNotifyingHost (p->convertTo0to1 (1.0f));
    EXPECT_EQ (type.getCurrentIndex(), 3) << "not at once";
    EXPECT_TRUE (type.isTimerRunning (0));
    ASSERT_TRUE (testhelpers::runMessageLoopUntil ([&] { return type.getCurrentIndex() == 1; }, 5000));
    EXPECT_TRUE (type.getButton (1).getToggleState());
    EXPECT_FALSE (sine.getToggleState());
}

TEST_F (ClipSection, ThePowerSwitchHidesTheCurveAndDisablesTheControls)
{
    MasterClipPanel clip (processor.valueTreeState, *processor.masterData, true);
    clip.setSize (289, 300);
    ASSERT_FALSE (clip.power.getToggleState()) << "the clipper starts off";

    // Only the curve goes with the power; the axes stay visible.
    EXPECT_FALSE (clip.curve.isVisible());
    EXPECT_TRUE (clip.axes.isVisible());
    EXPECT_FALSE (clip.typeButton.isEnabled());
    EXPECT_FALSE (clip.knobs[0].isEnabled());

    processor.valueTreeState.getParameter ("I_C_a")->setValueNotifyingHost (1.0f);
    ASSERT_TRUE (testhelpers::runMessageLoopUntil ([&] { return clip.curve.isVisible(); }, 5000));
    EXPECT_TRUE (clip.typeButton.isEnabled());
    EXPECT_TRUE (clip.knobs[2].isEnabled());

    clip.knobs[0].setValue (0.8, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (parameter ("I_C_c"), 0.8f);
}

TEST_F (ClipSection, LaysOutTheKnobsTypesAndPlot)
{
    MasterClipPanel clip (processor.valueTreeState, *processor.masterData, true);
    clip.setSize (289, 200);

    // aw 281, ah 196; t 249; hb 80, yb 122; i 241, k 80; r 18, q 52.
    EXPECT_EQ (clip.knobs[0].getBounds(), juce::Rectangle<int> (46, 158, 64, 20));
    EXPECT_EQ (clip.knobs[1].getBounds(), juce::Rectangle<int> (126, 158, 64, 20));
    EXPECT_EQ (clip.knobs[2].getBounds(), juce::Rectangle<int> (206, 158, 65, 20));
    EXPECT_EQ (clip.typeButton.getBounds(), juce::Rectangle<int> (34, 3, 80, 114));
    EXPECT_EQ (clip.getCurveArea(), juce::Rectangle<float> (121.0f, 7.0f, 158.0f, 106.0f));
    EXPECT_EQ (clip.power.getBounds(), juce::Rectangle<int> (6, 6, 16, 16));
}
