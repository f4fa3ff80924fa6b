/*
 * Tests the modulation source units of a grid track: their wave and envelope drawings, the dot
 * that follows the live phase, and the switches that enable a unit. The drawing maths is checked
 * through static functions on plain settings, without a panel. The panel tests then bind a unit to
 * a model and tree, switch its power on and call the rebuild or follow step themselves, so no
 * timer is involved. Values run from 0 at the bottom to 1 at the top, and vertical positions are
 * flipped when they are drawn.
 */
#include "gui/grid/ModSourceUnits.h"

#include "gui/grid/GridTestHelpers.h"

TEST (LfoDisplay, DepthZeroDrawsAFlatLineOnTheCentreOrTheBottom)
{
    juce::SharedResourcePointer<LfoWaveTables> tables;

    for (int waveform = 0; waveform < LfoWaveTables::numWaveforms; ++waveform)
    {
        LfoDisplaySettings s;
        s.waveform = waveform;
        s.depth = 0.0f;
        // A non-zero offset shows that depth 0 flattens the line wherever the offset would have
        // moved it. The line then rests at 0.5 when bipolar and at 0 when unipolar.
        s.offset = 0.6f;

        s.options[0] = true;
        for (float v : LfoWaveDispPanel::waveValues (s, *tables))
            ASSERT_FLOAT_EQ (v, 0.5f) << "bipolar, waveform " << waveform;

        s.options[0] = false;
        for (float v : LfoWaveDispPanel::waveValues (s, *tables))
            ASSERT_FLOAT_EQ (v, 0.0f) << "unipolar, waveform " << waveform;
    }
}

TEST (LfoDisplay, TheWaveFollowsThePhaseOffsetAndTheOptions)
{
    juce::SharedResourcePointer<LfoWaveTables> tables;
    LfoDisplaySettings s;
    s.waveform = 2;   // "Up": the phase itself

    auto values = LfoWaveDispPanel::waveValues (s, *tables);
    EXPECT_NEAR (values[0], 0.0f, 1.0e-3f);
    // 0.007874 is 1 / 127, the step between two of the 128 values, so value 64 lies near 0.504.
    EXPECT_NEAR (values[64], 64.0f * 0.007874f, 2.0e-3f);

    s.phase = 0.5f;
    values = LfoWaveDispPanel::waveValues (s, *tables);
    // A phase of half a cycle starts the ramp at its middle, so the first value moves from 0 to
    // 0.5.
    EXPECT_NEAR (values[0], 0.5f, 2.0e-3f);

    // Phase goes back to 0 so that inversion alone explains the first value: the ramp's 0 becomes
    // 1.
    s.phase = 0.0f;
    s.options[1] = true;   // invert
    values = LfoWaveDispPanel::waveValues (s, *tables);
    EXPECT_NEAR (values[0], 1.0f, 1.0e-3f);

    for (float v : values)
        EXPECT_TRUE (v >= 0.0f && v <= 1.0f);
}

TEST (LfoDisplay, TheDotIndexCoversTheLastValueAtTheEndOfTheCycle)
{
    struct Case { float phase; int index; };
    // A phase of 1.0 must give 127, the last value, and not 128, which would read past the end.
    // Phases beyond either end are held at the first or last index.
    const Case cases[] = { { 0.0f, 0 }, { 0.5f, 64 }, { 0.999f, 127 }, { 1.0f, 127 }, { 7.0f, 127 }, { -0.5f, 0 } };

    for (auto c : cases)
        EXPECT_EQ (LfoWaveDispPanel::dotIndex (c.phase), c.index) << c.phase;

    // NaN fails every comparison, so ordinary range limits can let it through, and converting it
    // to an integer is undefined. It has to end at index 0.
    EXPECT_EQ (LfoWaveDispPanel::dotIndex (std::numeric_limits<float>::quiet_NaN()), 0);
}

TEST (LfoDisplay, TheDotRidesTheLivePhaseAndANegativePhaseRemovesIt)
{
    gridtest::GridModel grid;
    // Track 1, LFO 0: the same pair of indices picks the live record that the test writes to
    // below.
    LfoUnitPanel unit (1, 0, grid.model);
    unit.setSize (400, 120);
    unit.setModelTree (grid.root);
    unit.getPowerSwitch().setToggleState (true, juce::sendNotificationSync);

    auto& display = dynamic_cast<LfoWaveDispPanel&> (unit.getDisplay());
    // Rebuilt by hand so that the values and the inner area are current before the dot is placed
    // against them.
    display.rebuildWavePath();
    const auto inner = display.getInner();

    grid.model.gridTracks[1].lfo[0].displayPhase = 1.0f;
    display.followLiveValues();
    const auto dot = display.getDot().getPath().getBounds();
    ASSERT_FALSE (dot.isEmpty());
    EXPECT_NEAR (dot.getCentreX(), inner.getRight(), 0.01f);
    // Screen y grows downwards, so the height is 1 minus the value. At phase 1.0 the dot sits at
    // the right edge on the last value.
    EXPECT_NEAR (dot.getCentreY(), inner.getY() + (1.0f - display.getValues()[127]) * inner.getHeight(), 0.01f);

    grid.model.gridTracks[1].lfo[0].displayPhase = -1.0f;
    display.followLiveValues();
    EXPECT_TRUE (display.getDot().getPath().isEmpty());
}

TEST (LfoDisplay, AWaveformIndexOutsideTheEightDrawsNothing)
{
    gridtest::GridModel grid;
    LfoUnitPanel unit (0, 1, grid.model);
    unit.setSize (400, 120);
    unit.setModelTree (grid.root);
    unit.getPowerSwitch().setToggleState (true, juce::sendNotificationSync);

    auto& display = dynamic_cast<LfoWaveDispPanel&> (unit.getDisplay());
    display.rebuildWavePath();
    EXPECT_FALSE (display.getWave().getPath().isEmpty());

    auto* selector = unit.getWaveformSelector();
    ASSERT_NE (selector, nullptr);

    // Two numbers above the range 0 to 7 and one below it. -7 clears the selection, unlike -1,
    // which is tested separately below.
    for (int stored : { 8, 12, -7 })
    {
        // Assigning to the value object avoids the slider's own limiting, and handleAsyncUpdate is
        // then called directly in place of waiting for the message.
        selector->getSlider().getValueObject() = stored;
        selector->handleAsyncUpdate();
        display.rebuildWavePath();
        EXPECT_TRUE (display.getWave().getPath().isEmpty()) << stored;

        for (int i = 0; i < selector->getNumButtons(); ++i)
            EXPECT_FALSE (selector->getButton (i).getToggleState()) << stored << " lights no button";
    }

    // -1 leaves the selector as it is.
    selector->getSlider().getValueObject() = 3;
    selector->handleAsyncUpdate();
    selector->getSlider().getValueObject() = -1;
    selector->handleAsyncUpdate();
    EXPECT_EQ (selector->getIndex(), 3);
    EXPECT_TRUE (selector->getButton (3).getToggleState());
}

TEST (LfoDisplay, AnEmptyInnerWidthEmptiesTheWave)
{
    gridtest::GridModel grid;
    LfoUnitPanel unit (0, 0, grid.model);
    unit.setSize (400, 120);
    unit.getPowerSwitch().setToggleState (true, juce::sendNotificationSync);

    auto& display = dynamic_cast<LfoWaveDispPanel&> (unit.getDisplay());
    // One pixel of width is used up by the inset, so there is no room to spread the values over
    // and the path must be empty.
    display.setBounds (0, 0, 1, 40);
    display.rebuildWavePath();
    EXPECT_TRUE (display.getWave().getPath().isEmpty());
}

TEST (EnvelopeDisplay, AllZeroCollapsesToAVerticalLineAtTheLeft)
{
    const juce::Rectangle<float> inner (10.0f, 5.0f, 100.0f, 40.0f);
    // The three stage values of 0 take no width, so the points share x = 10 and only a vertical
    // line remains.
    const auto shape = EnvDispPanel::envelopeShape (inner, 0.0f, 0.0f, 0.0f, 0.5f);
    const auto bounds = shape.getBounds();

    EXPECT_FLOAT_EQ (bounds.getX(), 10.0f);
    EXPECT_NEAR (bounds.getWidth(), 0.0f, 1.0e-4f);

    const auto full = EnvDispPanel::envelopeShape (inner, 1.0f, 1.0f, 1.0f, 0.5f).getBounds();
    EXPECT_NEAR (full.getRight(), 10.0f + 100.0f, 1.0e-3f) << "the whole inner width: 0.3 + 0.35 + 0.35";
}

TEST (TwoDLfoDisplay, OnlyTheSixShapesDraw)
{
    const juce::Rectangle<float> square (0.0f, 0.0f, 100.0f, 100.0f);

    // Runs one below and two above the valid shapes 0 to 5, so both ends of the range are covered.
    for (int shape = -1; shape <= 7; ++shape)
    {
        juce::Path p;
        TwoDLfoWaveDispPanel::addTwoDLfoShape (p, shape, square, 0.0f, 1.0f);
        EXPECT_EQ (p.isEmpty(), shape < 0 || shape > 5) << shape;

        if (! p.isEmpty())
        {
            const auto b = p.getBounds();
            // The hundredth of a pixel allows for rounding in the path coordinates.
            EXPECT_TRUE (square.expanded (0.01f).contains (b)) << shape;
        }
    }

    // Depth scales the path about the centre.
    juce::Path half;
    TwoDLfoWaveDispPanel::addTwoDLfoShape (half, 4, square, 0.0f, 0.5f);
    // Half depth makes the shape half as wide as the 100 pixel square.
    EXPECT_NEAR (half.getBounds().getWidth(), 50.0f, 0.5f);
}

TEST (ModSourceUnits, ThePowerSwitchEnablesTheUnitAndShowsItsHandles)
{
    gridtest::GridModel grid;
    // Track index 4 and unit index 1 lead to names counted from 1: the handles end in 2 and the
    // switch is stored under "modtree5".
    TwoDLfoUnitPanel unit (4, 1, grid.model);
    unit.setSize (420, 130);
    unit.setModelTree (grid.root);

    EXPECT_EQ (unit.getHandle (0).getSourceId(), "2dlfox2");
    EXPECT_EQ (unit.getHandle (1).getSourceId(), "2dlfoy2");
    EXPECT_FALSE (unit.getHandle (0).isVisible());
    EXPECT_FALSE (unit.getSlider (2).isEnabled());

    // Clicks arrive as messages.
    unit.getPowerSwitch().triggerClick();
    EXPECT_TRUE (testhelpers::runMessageLoopUntil ([&] { return unit.getHandle (1).isVisible(); }, 5000));
    EXPECT_TRUE ((bool) grid.gridTree().getChildWithName ("gridtrksettingtree").getChildWithName ("modtree5")["G_E_E_a"]);
    EXPECT_TRUE (unit.getSlider (2).isEnabled());

    // Sync shows the synced rate and the clock type instead of the free rate.
    EXPECT_TRUE (unit.getSlider (0).isVisible());
    unit.getSyncSwitch().triggerClick();
    // Slider 0 is the free rate and slider 1 the synced rate; waiting for the first to vanish
    // proves the click has been handled.
    EXPECT_TRUE (testhelpers::runMessageLoopUntil ([&] { return ! unit.getSlider (0).isVisible(); }, 5000));
    EXPECT_TRUE (unit.getSlider (1).isVisible());
}

TEST (ModSourceUnits, LayoutsStayInsideTheUnitAndCollapseAtZeroSize)
{
    using Kind = ModUnitPanelBase::Kind;

    for (auto kind : { Kind::lfo, Kind::lfo2d, Kind::sampleHold, Kind::envelope })
    {
        const auto l = ModUnitPanelBase::layoutFor (kind, 420.0f, 130.0f);
        const juce::Rectangle<float> unit (0.0f, 0.0f, 420.0f, 130.0f);
        EXPECT_TRUE (unit.contains (l.display));
        EXPECT_TRUE (unit.contains (l.power));
        EXPECT_LE (l.display.getRight(), l.sliderSlots[0].getX()) << "display left of the knobs";
        EXPECT_LE (l.power.getRight(), l.name.getX());

        // The insets exceed a unit of zero size, so each area has to be held at 0 or above.
        const auto zero = ModUnitPanelBase::layoutFor (kind, 0.0f, 0.0f);
        for (const auto& r : { zero.display, zero.power, zero.name, zero.sliderSlots[0] })
        {
            EXPECT_GE (r.getWidth(), 0.0f);
            EXPECT_GE (r.getHeight(), 0.0f);
        }
    }
}
