/*
 * Checks the filter display's arithmetic and its link to the knobs and the model. Static functions
 * turn knob values into a Q, filter coefficients, a height on the decibel scale and back from a
 * pointer position, and are tested with plain numbers. The remaining tests put a display or a
 * whole filter section on a grid model and follow a change through it: a drag moves the knobs and
 * the model tree, and a type choice reaches the tree first and the drawn response later, once the
 * message loop runs.
 */
#include "gui/grid/SamplerMainPrmPanel.h"

#include "gui/grid/GridTestHelpers.h"

TEST (FilterDisplay, ResonanceSpansAQOf0707To8)
{
    juce::SharedResourcePointer<CurveTables> curves;
    EXPECT_DOUBLE_EQ (FilterDispPanel::qFor (0.0, *curves), 0.707);
    EXPECT_NEAR (FilterDispPanel::qFor (1.0, *curves), 8.0, 1.0e-4);
    // The resonance is raised to 1.6 and passed through the curve 3x² - 2x³, which is why the
    // exponents are 3.2 and 4.8. At 0.5 the curve gives about 0.255, and 0.707 + 7.293 * 0.255 is
    // a Q of about 2.56.
    EXPECT_NEAR (FilterDispPanel::qFor (0.5, *curves), 0.707 + 7.293 * (3.0 * std::pow (0.5, 3.2) - 2.0 * std::pow (0.5, 4.8)), 0.01);
    EXPECT_DOUBLE_EQ (FilterDispPanel::qFor (std::numeric_limits<double>::quiet_NaN(), *curves), 0.707);
}

TEST (FilterDisplay, LowAndHighPassPeakAtQOnTheirCutoff)
{
    juce::SharedResourcePointer<CurveTables> curves;

    for (int type : { 0, 2 })
        for (double cutoff : { 0.2, 0.5, 0.8 })
            for (double resonance : { 0.0, 0.6, 1.0 })
            {
                const auto c = FilterDispPanel::coefficientsFor ({ resonance, cutoff, type }, *curves);
                // The six values are b0, b1, b2, a0, a1, a2. Dividing by c[3] brings a0 to 1. For
                // these two types the gain at the cutoff equals Q, so one magnitude checks the
                // cutoff and the resonance together.
                juce::dsp::IIR::Coefficients<double> filter (c[0] / c[3], c[1] / c[3], c[2] / c[3], 1.0, c[4] / c[3], c[5] / c[3]);
                const double magnitude = filter.getMagnitudeForFrequency (FilterDispPanel::cutoffHz (cutoff), FilterDispPanel::displaySampleRate);
                EXPECT_NEAR (magnitude, FilterDispPanel::qFor (resonance, *curves), 1.0e-6)
                    << "type " << type << " cutoff " << cutoff << " resonance " << resonance;
            }
}

TEST (FilterDisplay, MagnitudesMapOntoTheDisplaysDecibelScale)
{
    const float Hp = 100.0f;
    // A magnitude of 0.01 is -40 dB, already below the floor, so it must land at the same height
    // as silence.
    EXPECT_FLOAT_EQ (FilterDispPanel::yForMagnitude (0.0, Hp), FilterDispPanel::yForMagnitude (0.01, Hp)) << "-24 dB floor";
    EXPECT_FLOAT_EQ (FilterDispPanel::yForMagnitude (-3.0, Hp), FilterDispPanel::yForMagnitude (0.0, Hp));
    EXPECT_NEAR (FilterDispPanel::yForMagnitude (1.0, Hp), (1.0f - 1.0f * 0.58332f) * 1.25f * Hp, 1.0e-3f);
    EXPECT_FLOAT_EQ (FilterDispPanel::yForMagnitude (100.0, Hp), FilterDispPanel::yForMagnitude (23.9, Hp)) << "limited first";
    // Heights count down from the top: this is about 1.8 of 100, while the unity gain above lies
    // at about 52.1.
    EXPECT_NEAR (FilterDispPanel::yForMagnitude (23.9, Hp), (1.0f - 1.69f * 0.58332f) * 1.25f * Hp, 1.0e-3f) << "the top at l = 1.69";
    EXPECT_TRUE (std::isfinite (FilterDispPanel::yForMagnitude (std::numeric_limits<double>::infinity(), Hp)));
}

TEST (FilterDisplay, ADragSetsCutoffAndResonanceHeldToTheDisplay)
{
    struct Case { juce::Point<float> p; double cutoff, resonance; };
    // On a display of 200 by 100, x = 100 is a cutoff of 100 / 200 = 0.5 and y = 25 is a resonance
    // of 1 - 25 / 100 = 0.75. Points outside are held to the nearest edge.
    const Case cases[] = {
        { { 100.0f, 25.0f }, 0.5, 0.75 },
        { { -40.0f, 500.0f }, 0.0, 0.0 },
        { { 900.0f, -30.0f }, 1.0, 1.0 },
    };

    gridtest::GridModel grid;
    SamplerFilterPanel section (3, grid.model);
    section.setSize (240, 200);
    section.setModelTree (grid.root);
    auto& display = section.getDisplay();
    // Set after the section has laid itself out, so that the display has the size the cases are
    // computed for.
    display.setSize (200, 100);

    for (auto c : cases)
    {
        const auto v = FilterDispPanel::knobValuesFor (c.p, 200.0f, 100.0f);
        ASSERT_TRUE (v.has_value());
        EXPECT_DOUBLE_EQ (v->first, c.cutoff);
        EXPECT_DOUBLE_EQ (v->second, c.resonance);

        display.mouseDrag (gridtest::eventAt (display, c.p.toInt(), widgettest::left, true, { 100, 50 }));
        // Carries the position taken by mouseDrag to the knobs at once, without waiting for the
        // message loop. Section 3 then writes to prmtree4, as the node names count from one.
        display.applyPointerToKnobs();
        EXPECT_DOUBLE_EQ (section.getKnob (0).mainKnob.getValue(), c.cutoff);
        EXPECT_DOUBLE_EQ (section.getKnob (1).mainKnob.getValue(), c.resonance);
        EXPECT_DOUBLE_EQ ((double) grid.gridTree().getChildWithName ("gridtrksettingtree").getChildWithName ("prmtree4")["A_D_h"], c.cutoff);
    }

    EXPECT_FALSE (FilterDispPanel::knobValuesFor ({ 5.0f, 5.0f }, 0.0f, 100.0f).has_value()) << "no size: nothing";
}

TEST (FilterDisplay, TheHandleStaysInsideTheDisplay)
{
    gridtest::GridModel grid;
    FilterDispPanel display (0, grid.model);
    display.setSize (200, 100);

    for (float cutoff : { 0.0f, 1.0f })
        for (float resonance : { 0.0f, 1.0f })
        {
            grid.model.gridTracks[0].paramH.value = cutoff;
            grid.model.gridTracks[0].paramI.value = resonance;
            display.updateResponse();
            const auto r = display.getMarkerRect();
            EXPECT_GE (r.getX(), 0.0f);
            EXPECT_GE (r.getY(), 0.0f);
            EXPECT_LE (r.getRight(), 200.0f);
            EXPECT_LE (r.getBottom(), 100.0f);
        }

    display.setSize (0, 0);
    display.updateResponse();   // no size: the handle is left as it was, nothing fails
}

TEST (FilterDisplay, TheTypeButtonsStackAndAChoiceRedrawsTheDisplay)
{
    gridtest::GridModel grid;
    SamplerFilterPanel section (0, grid.model);
    section.setSize (240, 200);
    section.setModelTree (grid.root);

    auto& type = section.getTypeSelector();
    type.setSize (40, 92);
    // H = 90, rows of (int) (0.33 × 90) = 29 from y = 1 + (90 - 87) / 2 = 2.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ (type.getButton (i).getBounds(), juce::Rectangle<int> (1, 2 + 29 * i, 38, 29)) << i;

    const auto lowPass = section.getDisplay().getCoefficients();
    type.getButton (2).setToggleState (true, juce::dontSendNotification);
    // The toggle state was set without a notification, so the click handler is called by hand. It
    // stores the choice; the coefficients follow later.
    type.buttonClicked (&type.getButton (2));
    EXPECT_EQ ((int) grid.gridTree().getChildWithName ("gridtrksettingtree").getChildWithName ("prmtree1")["A_A_j"], 2);
    ASSERT_TRUE (testhelpers::runMessageLoopUntil ([&] { return section.getDisplay().getCoefficients() != lowPass; }, 5000));
    EXPECT_LT (section.getDisplay().getCoefficients()[1], 0.0) << "high-pass: b1 = -2c";
}
